#pragma once
// LevelManager: builds the level selection grid. On first activation it makes one button per
// record of levelList, in list order, inside localBtn: the label shows the record's text, a stored
// flag "Level" + text of 1 unlocks the record, the button is pressable and its label shown as the
// record says (its lock picture, when it has one, shows only while it is not pressable), and a
// press loads the scene "Level" + the label as it reads at the time.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class LevelManager : public engine::Component {
  public:
    /// One button of the grid, as the scene sets it (ListaAdd raises it when the level is unlocked).
    struct Level {
        /// The button label; also the level's number.
        std::string levelText;
        /// The button can be pressed.
        bool habilitado = false;
        /// 1 = unlocked.
        int desbloqueado = 0;
        /// The button's label is shown.
        bool txtAtivo = false;

        void Reflect(engine::Reflector& r);
    };

    /// The button template: a BotaoLevel and a Button on its root, a Text on it or below.
    engine::Ref<engine::SceneObject> botao;
    /// The container the buttons are placed in.
    engine::Ref<engine::SceneObject> localBtn;
    std::vector<Level> levelList;

    void Reflect(engine::Reflector& r) override;
    /// First activation: builds the grid.
    void OnStart() override { ListaAdd(); }
    /// Makes the buttons of levelList (see the header comment).
    void ListaAdd();

    /// The stored-settings key of a level's unlock flag: "Level" + the level's label.
    static std::string UnlockKey(const std::string& levelText) { return "Level" + levelText; }
};
