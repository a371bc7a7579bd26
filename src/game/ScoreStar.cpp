/*
 * Hides the lit star at the start and reveals it once, through a routine that plays the effect and
 * sound, waits for the delay and then shows the picture.
 */
#include "game/ScoreStar.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "presentation/ParticlePlayer.h"
#include "presentation/SoundManager.h"

using namespace engine;

void ScoreStar::Reflect(Reflector& r) {
    r.Field("star", star);
    r.Field("starFX", starFX);
    r.Field("delay", delay);
    r.Field("starSound", starSound);
    r.Field("activated", activated);
    r.Method("Activated", &ScoreStar::Activated);
}

void ScoreStar::OnStart() {
    SetActivated(false);
}

void ScoreStar::SetActivated(bool state) {
    if (Image* image = star.Get()) image->Object().SetActive(state);
}

void ScoreStar::Activated() {
    if (activated) return;
    StartRoutine(ActivtedRoutine());
}

Routine ScoreStar::ActivtedRoutine() {
    // Set before the wait, so that a further Activated call during the delay does not start the
    // effect and sound again.
    activated = true;
    if (ParticlePlayer* fx = starFX.Get()) fx->Play();
    if (starSound) {
        SoundManager* sounds = SoundManager::Instance();
        sounds->PlayClipAtPoint(starSound, Vec3{}, sounds->fxVolume, true, true);
    }
    co_await WaitForSeconds{delay};
    SetActivated(true);
}
