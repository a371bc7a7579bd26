#include "persistence/ButtonSettings.h"

#include "engine/platform/Prefs.h"

void ButtonSettings::OnStart() {
    if (engine::Prefs::HasKey(kKey))
        releasedLevelStatic = engine::Prefs::GetInt(kKey, releasedLevelStatic.Get());
}

void ButtonSettings::ButtonNextLevel() {
    if (releasedLevel < releasedLevelStatic.Get()) return;
    releasedLevelStatic = releasedLevel;
    engine::Prefs::SetInt(kKey, releasedLevel);
}
