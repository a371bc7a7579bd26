/*
 * Ties each presentation component class to a name in the type registry. One call to
 * RegisterPresentationTypes adds them all, and a new component needs both its include and an Add
 * line here.
 */
#include "presentation/PresentationTypes.h"

#include "engine/reflect/TypeRegistry.h"

#include "presentation/AudioManager.h"
#include "presentation/BackKeyButton.h"
#include "presentation/ClearFeedback.h"
#include "presentation/CollectionGoalPanel.h"
#include "presentation/FirstTips.h"
#include "presentation/MessageWindow.h"
#include "presentation/MessageWindow1.h"
#include "presentation/MoveHint.h"
#include "presentation/ParticleManager.h"
#include "presentation/ParticlePlayer.h"
#include "presentation/RectXformMover.h"
#include "presentation/ScreenFader.h"
#include "presentation/SoundManager.h"
#include "presentation/UIManager.h"
#include "presentation/WinStars.h"

// The name is a separate string, so renaming a class does not change the name it is registered
// under. MessageWindowBase has no entry of its own: its two subclasses are registered, and its
// fields reach the reflector through the Reflect they inherit or call.
void RegisterPresentationTypes(engine::TypeRegistry& registry) {
    registry.Add<UIManager>("UIManager");
    registry.Add<CollectionGoalPanel>("CollectionGoalPanel");
    registry.Add<MessageWindow>("MessageWindow");
    registry.Add<MessageWindow1>("MessageWindow1");
    registry.Add<ParticleManager>("ParticleManager");
    registry.Add<ParticlePlayer>("ParticlePlayer");
    registry.Add<ScreenFader>("ScreenFader");
    registry.Add<RectXformMover>("RectXformMover");
    registry.Add<SoundManager>("SoundManager");
    registry.Add<AudioManager>("AudioManager");
    registry.Add<MoveHint>("MoveHint");
    registry.Add<WinStars>("WinStars");
    registry.Add<BackKeyButton>("BackKeyButton");
    registry.Add<ClearFeedback>("ClearFeedback");
    registry.Add<FirstTips>("FirstTips");
}
