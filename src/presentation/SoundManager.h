#pragma once
// SoundManager: the scene's sound player. One-shot effects on temporary "SoundFX..." objects with a
// slightly random pitch, one looping music object that survives scene loads, a background source
// that keeps itself playing random clips, and the sound on/off toggle of the "SOM" button.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/Singleton.h"

class SoundManager : public Singleton<SoundManager> {
  public:
    using ClipList = std::vector<engine::AssetRef<engine::AudioClip>>;

    ClipList musicClips;
    ClipList winClips;
    ClipList loseClips;
    ClipList bonusClips;
    engine::Ref<engine::AudioSource> musicaBG;
    ClipList clips;
    engine::AssetRef<engine::Sprite> somLigado;
    engine::AssetRef<engine::Sprite> somDesligado;
    float musicVolume = 2;
    float fxVolume = 1;
    float lowPitch = 0.95f;
    float highPitch = 1.05f;
    std::string musicSourceName = "BackgroundMusic";
    bool dontDestroyMusicOnLoad = true;

    void Reflect(engine::Reflector& r) override;
    /// First activation: starts the music (once per game) and finds the "SoundManager" source and
    /// the "SOM" button that the toggle works on.
    void OnStart() override;
    /// Every frame: gives the background source a new random clip whenever it has stopped.
    void OnUpdate() override;

    /// Scene control: mutes or unmutes the toggled source and shows the matching button icon.
    void LigaDesligaSom();

    /// Plays a clip on a new object named "SoundFX" + the clip's name; the source, or null
    /// without a clip. A self-destructing object goes after the clip's length.
    engine::AudioSource* PlayClipAtPoint(const engine::AssetRef<engine::AudioClip>& clip,
                                         engine::Vec3 position, float volume = 1, bool randomizePitch = true,
                                         bool selfdestruct = true);
    /// Plays one clip picked at random; null for an empty list or an empty picked entry.
    engine::AudioSource* PlayRandom(const ClipList& clipList, engine::Vec3 position, float volume = 1,
                                    bool randomizePitch = true, bool selfdestruct = true);
    /// Starts the looping music object unless one (maybe from an earlier scene) is playing.
    void PlayRandomMusic(bool dontDestroyOnLoad);
    void PlayRandomMusic() { PlayRandomMusic(dontDestroyMusicOnLoad); }
    void PlayWinSound();
    /// The lose sound, at half the effect volume.
    void PlayLoseSound();
    void PlayBonusSound();

  private:
    engine::AssetRef<engine::AudioClip> GetRandom();

    engine::Ref<engine::Button> btnsSom;
    engine::Ref<engine::AudioSource> musica;
};
