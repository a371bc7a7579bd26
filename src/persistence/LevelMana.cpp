#include "persistence/LevelMana.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "persistence/ButtonSettings.h"

void LevelMana::OnStart() {
    if (ButtonSettings::releasedLevelStatic.Get() >= level) LevelUnlocked();
}

void LevelMana::LevelUnlocked() {
    SetLocked(false);
}

void LevelMana::LevelLocked() {
    SetLocked(true);
}

void LevelMana::SetLocked(bool locked) {
    if (auto* button = GetComponent<engine::Button>()) button->interactable = !locked;
    if (cadeado) cadeado->SetEnabled(locked);
    if (texto) texto->SetEnabled(!locked);
}

void LevelMana::Reflect(engine::Reflector& r) {
    r.Field("level", level);
    r.Field("cadeado", cadeado);
    r.Field("texto", texto);
    r.Method("LevelUnlocked", &LevelMana::LevelUnlocked);
    r.Method("LevelLocked", &LevelMana::LevelLocked);
    r.Method("LevelSelect", &LevelMana::LevelSelect);
}
