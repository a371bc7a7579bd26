/*
 * Adds the timed, moves and collection goals to the shared message window. Each one picks a
 * caption, a picture or both and leaves the writing of the labels to the base's ShowGoal.
 */
#include "presentation/MessageWindow.h"

#include "engine/reflect/Reflect.h"

using namespace engine;

void MessageWindow::Reflect(Reflector& r) {
    MessageWindowBase::Reflect(r);
    r.Field("collectIcon", collectIcon);
    r.Field("timerIcon", timerIcon);
    r.Field("movesIcon", movesIcon);
    r.Field("goalFailedIcon", goalFailedIcon);
    r.Field("collectionGoalLayout", collectionGoalLayout);
    r.Method("ShowCollectionGoal", &MessageWindow::ShowCollectionGoal);
}

void MessageWindow::ShowTimedGoal(int time) {
    ShowGoal(std::to_string(time) + " seconds", timerIcon);
}

void MessageWindow::ShowMovesGoal(int moves) {
    ShowGoal(std::to_string(moves) + " Moves", movesIcon);
}

void MessageWindow::ShowCollectionGoal(bool state) {
    if (SceneObject* layout = collectionGoalLayout.Get()) layout->SetActive(state);
    // The empty caption makes ShowGoal leave the goal text alone and change only the picture.
    if (state) ShowGoal("", collectIcon);
}
