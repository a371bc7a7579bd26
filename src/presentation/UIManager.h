#pragma once
// UIManager: the one place through which the level reaches its user interface: level name, moves
// counter, timer, score meter, the two message windows, the screen fader and the rows of
// collection-goal panels.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/Singleton.h"

class CollectionGoal;
class MessageWindow;
class MessageWindow1;
class ScoreMeter;
class ScreenFader;
class Timer;

class UIManager : public Singleton<UIManager> {
  public:
    using GoalList = std::vector<engine::Ref<CollectionGoal>>;

    /// The heads-up row of collection-goal panels.
    engine::Ref<engine::SceneObject> collectionGoalLayout;
    /// Width of each panel slot of that row, in user-interface units.
    int collectionGoalBaseWidth = 125;
    engine::Ref<ScreenFader> screenFader;
    engine::Ref<engine::Text> levelNameText;
    engine::Ref<engine::Text> movesLeftText;
    engine::Ref<ScoreMeter> scoreMeter;
    /// The goal and loss window.
    engine::Ref<MessageWindow> messageWindow;
    /// The win window; it slides on by a routine, so it waits active (off screen) in the scene.
    engine::Ref<MessageWindow1> messageWindow2;
    engine::Ref<engine::SceneObject> movesCounter;
    engine::Ref<Timer> timer;

    void Reflect(engine::Reflector& r) override;
    /// On creation: the singleton step, then activates the message window and the fader.
    void OnCreate() override;

    /// Sizes the row for the goals (spacingWidth each) and binds its active panels to them;
    /// panels without a goal are hidden.
    void SetupCollectionGoalLayout(const GoalList& collectionGoals, engine::SceneObject* goalLayout,
                                   int spacingWidth);
    /// The same for the heads-up row with the base width.
    void SetupCollectionGoalLayout(const GoalList& collectionGoals);
    /// Refreshes the numbers of the row's shown panels.
    void UpdateCollectionGoalLayout(engine::SceneObject* goalLayout);
    void UpdateCollectionGoalLayout();
    void EnableTimer(bool state);
    void EnableMovesCounter(bool state);
    void EnableCollectionGoalLayout(bool state);
};
