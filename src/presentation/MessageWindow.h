#pragma once
// MessageWindow: the goal window at the start of a level (score to reach, moves or seconds, pieces
// to collect, "Start") and the loss window with its reason.

#include "engine/core/SceneObject.h"
#include "presentation/MessageWindowBase.h"

class MessageWindow : public MessageWindowBase {
  public:
    engine::AssetRef<engine::Sprite> collectIcon;
    engine::AssetRef<engine::Sprite> timerIcon;
    engine::AssetRef<engine::Sprite> movesIcon;
    /// The goal picture of a failed goal (the game manager shows it on a loss).
    engine::AssetRef<engine::Sprite> goalFailedIcon;
    /// The row of collection-goal panels inside the window.
    engine::Ref<engine::SceneObject> collectionGoalLayout;

    void Reflect(engine::Reflector& r) override;

    /// The seconds available, with the timer picture.
    void ShowTimedGoal(int time);
    /// The moves available, with the moves picture.
    void ShowMovesGoal(int moves);
    /// Shows or hides the collection row; shown, the goal picture becomes the collect icon.
    void ShowCollectionGoal(bool state = true);
};
