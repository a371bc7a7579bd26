/*
 * Carries level state to the interface through references that may be empty, and a call whose
 * target is missing does nothing. A goal row has to be set up before it is updated: setup sizes
 * the row and ties its panels to goals by position, and updates then refresh the panels still
 * active. The overloads without a row argument forward to the heads-up row, while the longer ones
 * take a row from elsewhere, setup with its own slot width.
 */
#include "presentation/UIManager.h"

#include "engine/reflect/Reflect.h"
#include "game/CollectionGoal.h"
#include "game/ScoreMeter.h"
#include "game/Timer.h"
#include "presentation/CollectionGoalPanel.h"
#include "presentation/MessageWindow.h"
#include "presentation/MessageWindow1.h"
#include "presentation/ScreenFader.h"

using namespace engine;

void UIManager::Reflect(Reflector& r) {
    r.Field("collectionGoalLayout", collectionGoalLayout);
    r.Field("collectionGoalBaseWidth", collectionGoalBaseWidth);
    r.Field("screenFader", screenFader);
    r.Field("levelNameText", levelNameText);
    r.Field("movesLeftText", movesLeftText);
    r.Field("scoreMeter", scoreMeter);
    r.Field("messageWindow", messageWindow);
    r.Field("messageWindow2", messageWindow2);
    r.Field("movesCounter", movesCounter);
    r.Field("timer", timer);
    r.Method("EnableTimer", &UIManager::EnableTimer);
    r.Method("EnableMovesCounter", &UIManager::EnableMovesCounter);
    r.Method("EnableCollectionGoalLayout", &UIManager::EnableCollectionGoalLayout);
}

void UIManager::OnCreate() {
    Singleton<UIManager>::OnCreate();
    if (MessageWindow* window = messageWindow.Get()) window->Object().SetActive(true);
    if (ScreenFader* fader = screenFader.Get()) fader->Object().SetActive(true);
}

void UIManager::SetupCollectionGoalLayout(const GoalList& collectionGoals, SceneObject* goalLayout,
                                          int spacingWidth) {
    // An empty goal list returns before anything is touched, so the row keeps its earlier size and
    // panels. Hiding the whole row is the job of EnableCollectionGoalLayout.
    if (!goalLayout || collectionGoals.empty()) return;
    const int count = static_cast<int>(collectionGoals.size());
    // The width counts list entries, so an empty reference still takes a slot: three entries at
    // the default 125 give 375.
    if (RectTransform* rect = goalLayout->Rect())
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                        static_cast<float>(spacingWidth * count));
    const std::vector<CollectionGoalPanel*> panels =
        goalLayout->GetComponentsInChildren<CollectionGoalPanel>();
    for (size_t i = 0; i < panels.size(); ++i) {
        CollectionGoalPanel* panel = panels[i];
        // Panels and goals pair by index. With four panels and two goals, panels 2 and 3 lie past
        // the end of the list, get null and are hidden; goals beyond the last panel are not shown.
        CollectionGoal* goal = i < collectionGoals.size() ? collectionGoals[i].Get() : nullptr;
        if (goal) {
            panel->Object().SetActive(true);
            // The goal is stored before SetupPanel, which takes no goal argument of its own.
            panel->collectionGoal = Ref<CollectionGoal>(goal);
            panel->SetupPanel();
        } else {
            panel->Object().SetActive(false);
        }
    }
}

void UIManager::SetupCollectionGoalLayout(const GoalList& collectionGoals) {
    SetupCollectionGoalLayout(collectionGoals, collectionGoalLayout.Get(), collectionGoalBaseWidth);
}

void UIManager::UpdateCollectionGoalLayout(SceneObject* goalLayout) {
    if (!goalLayout) return;
    // Panels that setup hid have no goal to show, so they are passed over.
    for (CollectionGoalPanel* panel : goalLayout->GetComponentsInChildren<CollectionGoalPanel>())
        if (panel->IsActiveAndEnabled()) panel->UpdatePanel();
}

void UIManager::UpdateCollectionGoalLayout() {
    UpdateCollectionGoalLayout(collectionGoalLayout.Get());
}

void UIManager::EnableTimer(bool state) {
    if (Timer* t = timer.Get()) t->Object().SetActive(state);
}

void UIManager::EnableMovesCounter(bool state) {
    if (SceneObject* counter = movesCounter.Get()) counter->SetActive(state);
}

void UIManager::EnableCollectionGoalLayout(bool state) {
    if (SceneObject* layout = collectionGoalLayout.Get()) layout->SetActive(state);
}
