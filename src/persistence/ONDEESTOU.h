#pragma once
// ONDEESTOU: the scene tracker. One tracker survives scene loads and records the build index of
// the scene showing after each load (`fase`); it offers play again, next level, back to the menu
// and quit as scene controls. A later copy destroys its own object on creation.

#include "engine/core/FirstOneWins.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"

class ONDEESTOU : public engine::Component {
  public:
    /// The tracker that survives scene loads.
    static inline engine::FirstOneWins<ONDEESTOU> instance{engine::SceneLoads::Survive};

    /// Build index of the scene showing after the last scene load (-1 before the first).
    int fase = -1;

    void Reflect(engine::Reflector& r) override;
    /// On creation: the first tracker becomes the instance and survives loads; a later one
    /// destroys its object. Each listens to scene loads.
    void OnCreate() override;

    /// Scene control: plays the tracked scene again.
    void Novamente();
    /// Scene control: loads the next scene of the build (the next level).
    void Avancar();
    /// Scene control: loads the scene "Menu".
    void Voltar();
    /// Scene control: quits the game.
    void Exit();

  private:
    void VerificaFase(const engine::Scene& cena, engine::LoadSceneMode modo);
};
