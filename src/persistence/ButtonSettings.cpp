#include "persistence/ButtonSettings.h"

#include "engine/platform/Prefs.h"
#include "engine/reflect/Reflect.h"

void ButtonSettings::OnStart() {
    if (engine::Prefs::HasKey(kKey))
        releasedLevelStatic = engine::Prefs::GetInt(kKey, releasedLevelStatic.Get());
}

void ButtonSettings::ButtonNextLevel() {
    if (releasedLevel < releasedLevelStatic.Get()) return;
    releasedLevelStatic = releasedLevel;
    engine::Prefs::SetInt(kKey, releasedLevel);
}

void ButtonSettings::Reflect(engine::Reflector& r) {
    r.Field("releasedLevel", releasedLevel);
    r.Method("ButtonNextLevel", &ButtonSettings::ButtonNextLevel);
}
