/*
 * Plays a whole transition in one routine that ends by destroying its own object. OnCreate settles
 * the lifetime first, because the routine works out its middle wait from it.
 */
#include "menus/TransitionFader1.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"

namespace LevelManagement {

TransitionFader1::TransitionFader1() {
    _solidAlpha = 1;
    _fadeOnDuration = 2;
    _fadeOffDuration = 2;
}

void TransitionFader1::OnCreate() {
    // With the defaults the sum is 2 + 2 + 0.3 = 4.3, so the lifetime of 1 is raised to 4.3.
    const float least = _fadeOnDuration + _fadeOffDuration + _delay;
    if (_lifetime < least) {
        _lifetime = least;
    } else if (_lifetime > 10) {
        _lifetime = 10;
    }
}

void TransitionFader1::Reflect(engine::Reflector& r) {
    ScreenFader1::Reflect(r);
    r.Field("_lifetime", _lifetime);
    r.Field("_delay", _delay);
    r.Method("Play", &TransitionFader1::Play);
}

void TransitionFader1::Play() {
    StartRoutine(PlayRoutine());
}

void TransitionFader1::PlayTransition(TransitionFader1* transitionPrefab) {
    if (!transitionPrefab) return;
    // The routine destroys the object it runs on, so a copy is played and the prefab stays usable.
    TransitionFader1* copy = engine::Instantiate(*transitionPrefab, engine::Vec3{0, 0, 0});
    if (copy) copy->StartRoutine(copy->PlayRoutine());
}

engine::Routine TransitionFader1::PlayRoutine() {
    SetAlpha(_clearAlpha);
    co_await engine::WaitForSeconds{_delay};

    SetAlpha(_clearAlpha);
    Fade(_solidAlpha, _fadeOnDuration);
    // Covers the fade on and the solid time: at a lifetime of 4.3 it is 4.3 - 2.3 = 2 seconds,
    // just the fade on.
    co_await engine::WaitForSeconds{_lifetime - (_fadeOffDuration + _delay)};

    SetAlpha(_solidAlpha);
    Fade(_clearAlpha, _fadeOffDuration);
    engine::Destroy(&Object(), _fadeOffDuration);
}

}  // namespace LevelManagement
