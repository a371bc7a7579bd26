#pragma once
// The built-in test scene: a small board of tiles to press, drag and release (two neighbours swap
// their colours with a sound and a burst), a button, a label, a draining clock and music. The app
// shows it when the build list has no scenes yet; it exercises drawing, input and sound.

namespace engine {
class World;
}

namespace app {

/// Builds the test scene into `world`.
void BuildTestScene(engine::World& world);

}  // namespace app
