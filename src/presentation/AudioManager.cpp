/*
 * Exposes the one clip reference to reflection as "sound".
 */
#include "presentation/AudioManager.h"

#include "engine/reflect/Reflect.h"

void AudioManager::Reflect(engine::Reflector& r) {
    r.Field("sound", sound);
}
