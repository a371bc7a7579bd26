/*
 * Starts the level's music, keeps a background source supplied with random clips, toggles the mute
 * and plays the win, loss and bonus effects. Music and effects share one path: PlayRandom draws a
 * clip and PlayClipAtPoint creates an object with its own source for it. The background source is
 * separate and is refilled by OnUpdate from another list. OnStart looks up the source and button
 * that the mute toggle needs.
 */
#include "presentation/SoundManager.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"

using namespace engine;

void SoundManager::Reflect(Reflector& r) {
    r.Field("musicClips", musicClips);
    r.Field("winClips", winClips);
    r.Field("loseClips", loseClips);
    r.Field("bonusClips", bonusClips);
    r.Field("musicaBG", musicaBG);
    r.Field("clips", clips);
    r.Field("somLigado", somLigado);
    r.Field("somDesligado", somDesligado);
    r.Field("musicVolume", musicVolume);
    r.Field("fxVolume", fxVolume);
    r.Field("lowPitch", lowPitch);
    r.Field("highPitch", highPitch);
    r.Field("musicSourceName", musicSourceName);
    r.Field("dontDestroyMusicOnLoad", dontDestroyMusicOnLoad);
    r.Method("LigaDesligaSom", &SoundManager::LigaDesligaSom);
    // The cast selects the overload without arguments; the bare name would be ambiguous beside the
    // one that takes a bool.
    r.Method("PlayRandomMusic", static_cast<void (SoundManager::*)()>(&SoundManager::PlayRandomMusic));
    r.Method("PlayWinSound", &SoundManager::PlayWinSound);
    r.Method("PlayLoseSound", &SoundManager::PlayLoseSound);
    r.Method("PlayBonusSound", &SoundManager::PlayBonusSound);
}

void SoundManager::OnStart() {
    // The background source plays music: the settings' music volume applies to it.
    if (musicaBG) musicaBG->group = AudioGroup::Music;
    PlayRandomMusic(dontDestroyMusicOnLoad);
    World& world = World::Current();
    SceneObject* source = world.FindObject("SoundManager");
    // Either lookup may find nothing. Without the source LigaDesligaSom does nothing; without the
    // button it still toggles the mute but changes no picture.
    musica = Ref<AudioSource>(source ? source->GetComponent<AudioSource>() : nullptr);
    SceneObject* button = world.FindObject("SOM");
    btnsSom = Ref<Button>(button ? button->GetComponent<Button>() : nullptr);
}

void SoundManager::OnUpdate() {
    // Without a source, clips or an active source there is nothing to keep playing; drawing a
    // clip every frame for a source that cannot play would only consume random numbers.
    AudioSource* background = musicaBG.Get();
    if (!background || clips.empty() || !background->IsActiveAndEnabled()) return;
    if (background->IsPlaying()) return;
    // The previous clip is not excluded, so the same one can play twice in a row.
    background->clip = GetRandom();
    background->Play();
}

AssetRef<AudioClip> SoundManager::GetRandom() {
    if (clips.empty()) return nullptr;
    // The size is passed as the upper bound, which relies on the integer Range leaving it out: 3
    // clips must give 0, 1 or 2.
    return clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}

void SoundManager::LigaDesligaSom() {
    AudioSource* source = musica.Get();
    if (!source) return;
    // Flipped before the picture is chosen, so the button shows the new state.
    source->mute = !source->mute;
    Button* button = btnsSom.Get();
    if (!button) return;
    if (auto* image = button->Object().GetComponent<Image>())
        image->sprite = source->mute ? somDesligado : somLigado;
}

AudioSource* SoundManager::PlayClipAtPoint(const AssetRef<AudioClip>& clip, Vec3 position, float volume,
                                           bool randomizePitch, bool selfdestruct) {
    if (!clip) return nullptr;
    SceneObject* object = World::Current().CreateObject("SoundFX" + clip->name);
    object->SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = clip;
    if (randomizePitch) source->pitch = Random::Range(lowPitch, highPitch);
    source->volume = volume;
    source->Play();
    if (selfdestruct) Destroy(object, clip->Length());
    return source;
}

AudioSource* SoundManager::PlayRandom(const ClipList& clipList, Vec3 position, float volume,
                                      bool randomizePitch, bool selfdestruct) {
    if (clipList.empty()) return nullptr;
    const auto& clip = clipList[static_cast<size_t>(Random::Range(0, static_cast<int>(clipList.size())))];
    // An empty slot in the list makes this draw silent; no second draw is made.
    if (!clip) return nullptr;
    return PlayClipAtPoint(clip, position, volume, randomizePitch, selfdestruct);
}

void SoundManager::PlayRandomMusic(bool dontDestroyOnLoad) {
    // An object with this name means music is already there, for instance one kept through a scene
    // load, so no second track starts. The SetName below is what lets later calls find it.
    if (World::Current().FindObject(musicSourceName)) return;
    // Music keeps its own pitch and must not destroy itself after one clip length, because it is
    // set to loop.
    AudioSource* source = PlayRandom(musicClips, Vec3{}, musicVolume, false, false);
    if (!source) return;  // no music clips: the level plays without music
    source->loop = true;
    source->group = AudioGroup::Music;
    source->Object().SetName(musicSourceName);
    if (dontDestroyOnLoad) source->Object().MarkSurviveLoads();
}

void SoundManager::PlayWinSound() {
    PlayRandom(winClips, Vec3{}, fxVolume, true, true);
}

void SoundManager::PlayLoseSound() {
    // The loss sound plays at half the effect volume: an fxVolume of 0.8 gives 0.4.
    PlayRandom(loseClips, Vec3{}, fxVolume * 0.5f, true, true);
}

void SoundManager::PlayBonusSound() {
    PlayRandom(bonusClips, Vec3{}, fxVolume, true, true);
}
