/*
 * Replay and next-level go through the claimed instance and its `fase`, so a control wired to
 * another copy still acts on the tracker's index. After each scene load VerificaFase brings that
 * index up to date.
 */
#include "persistence/ONDEESTOU.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

using namespace engine;

void ONDEESTOU::Reflect(Reflector& r) {
    r.Field("fase", fase);
    r.Method("Novamente", &ONDEESTOU::Novamente);
    r.Method("Avancar", &ONDEESTOU::Avancar);
    r.Method("Voltar", &ONDEESTOU::Voltar);
    r.Method("Exit", &ONDEESTOU::Exit);
}

void ONDEESTOU::OnCreate() {
    instance.Claim(*this);
    SceneManager::SubscribeSceneLoaded(
        this, [this](const Scene& cena, LoadSceneMode modo) { VerificaFase(cena, modo); });
}

void ONDEESTOU::VerificaFase(const Scene&, LoadSceneMode) {
    fase = SceneManager::ActiveSceneIndex();
}

void ONDEESTOU::Novamente() {
    if (ONDEESTOU* tracker = instance.Get().Get()) SceneManager::LoadScene(tracker->fase);
}

void ONDEESTOU::Avancar() {
    if (ONDEESTOU* tracker = instance.Get().Get()) {
        // The tracker's index moves on before the load is asked for: from 3 it becomes 4, and
        // scene 4 is loaded.
        tracker->fase += 1;
        SceneManager::LoadScene(tracker->fase);
    }
}

void ONDEESTOU::Voltar() {
    SceneManager::LoadScene("Menu");
}

void ONDEESTOU::Exit() {
    SceneManager::Quit();
}
