#include "persistence/LevelManager.h"

#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/platform/Prefs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "persistence/BotaoLevel.h"
#include "persistence/LevelRecord.h"

namespace {

/// Loads the scene a grid button opens: "Level" + its label now, or + its record's text when the
/// button has no label.
void LoadLevelOf(const engine::Ref<BotaoLevel>& button, const std::string& recordText) {
    std::string label = recordText;
    if (BotaoLevel* b = button.Get(); b && b->levelTxtBTN) label = b->levelTxtBTN->text;
    engine::SceneManager::LoadScene("Level" + label);
}

/// The level number a label names, or none when it is not a plain decimal number.
std::optional<int> LevelNumberOf(const std::string& text) {
    if (text.empty() || text.size() > 6) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

void LevelManager::ListaAdd() {
    engine::SceneObject* prefab = botao.Get();
    if (!prefab) return;
    for (Level& level : levelList) {
        // 1. A copy of the button template.
        engine::SceneObject* copy = engine::Instantiate(*prefab, prefab->LocalPosition());
        BotaoLevel* button = copy->GetComponent<BotaoLevel>();
        // 2. Its label shows the record's text.
        if (button && button->levelTxtBTN) button->levelTxtBTN->text = level.levelText;
        // 3. A stored flag of 1 unlocks the record.
        if (engine::Prefs::GetInt(UnlockKey(level.levelText), 0) == 1) {
            level.desbloqueado = 1;
            level.habilitado = true;
            level.txtAtivo = true;
        }
        // 4.
        if (button) button->desbloqueadoBTN = level.desbloqueado;
        // 5.
        if (auto* control = copy->GetComponent<engine::Button>()) {
            control->interactable = level.habilitado;
            // 7. The scene is named by the label as it reads when the button is pressed.
            engine::Ref<BotaoLevel> ref(button);
            control->onClick.AddListener([ref, text = level.levelText] { LoadLevelOf(ref, text); });
        }
        // 6.
        if (auto* label = copy->GetComponentInChildren<engine::Text>()) label->SetEnabled(level.txtAtivo);
        // A locked button shows its lock, as a hand-placed level button does.
        if (button && button->cadeado) button->cadeado->SetEnabled(!level.habilitado);
        // An unlocked button shows its level's best stars (a label that is no number shows none).
        if (button) {
            const std::optional<int> number = LevelNumberOf(level.levelText);
            button->ShowStars(level.habilitado && number, number ? LevelRecord::Stars(*number) : 0);
        }
        // 8. Into the container, keeping the template's local placement.
        if (localBtn) copy->SetParent(localBtn.Get(), false);
    }
}

void LevelManager::Level::Reflect(engine::Reflector& r) {
    r.Field("levelText", levelText);
    r.Field("habilitado", habilitado);
    r.Field("desbloqueado", desbloqueado);
    r.Field("txtAtivo", txtAtivo);
}

void LevelManager::Reflect(engine::Reflector& r) {
    r.Field("botao", botao);
    r.Field("localBtn", localBtn);
    r.Field("levelList", levelList);
}
