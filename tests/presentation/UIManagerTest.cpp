// The UI manager: windows and fader shown on creation, the rows of collection-goal panels
// (sizes, bound and hidden panels, updates of shown panels only) and the HUD switches.

#include "presentation/UIManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "board/GamePiece.h"
#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/CollectionGoal.h"
#include "game/Match3Types.h"
#include "game/Timer.h"
#include "presentation/CollectionGoalPanel.h"
#include "presentation/MessageWindow.h"
#include "presentation/ScreenFader.h"

using namespace engine;

namespace {

// Lays out goal panels through a UIManager and reads the result back from the panels. The fixture
// builds a canvas, a manager and a row under the canvas; each test adds panels to the row, passes
// a list of goals to SetupCollectionGoalLayout and checks the row's width and the panels' numbers,
// pictures and active state. AddPanels has to run before the layout call and before Shown or
// Number, which index the panels in the order of their creation. The last test works without the
// fixture and wires up the window, fader, timer and move counter itself.
class Panels : public ::testing::Test {
  protected:
    Panels() {
        SceneObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        ui = world.CreateObject("UIManager")->AddComponent<UIManager>();
        row = world.CreateObject("Row", canvas);
        // The width of 10 differs from every width the layouts compute, so a row left alone can be
        // told from a resized one; the height of 90 must survive each layout.
        row->AddComponent<RectTransform>()->sizeDelta = {10, 90};
        ui->collectionGoalLayout = Ref<SceneObject>(row);
    }
    void AddPanels(int n) {
        for (int i = 0; i < n; ++i) {
            // Panels are children of the row, and that is how the manager gets at them: no test
            // passes it a panel.
            SceneObject* p = world.CreateObject("Panel" + std::to_string(i), row);
            auto* panel = p->AddComponent<CollectionGoalPanel>();
            panel->numberLeftText = Ref<Text>(world.CreateObject("Number", p)->AddComponent<Text>());
            panel->prefabImage = Ref<Image>(world.CreateObject("Picture", p)->AddComponent<Image>());
            panels.push_back(panel);
        }
    }
    /// A goal of `number` pieces of a template with its own sprite and colour.
    Ref<CollectionGoal> Goal(int number, bool withRenderer = true) {
        SceneObject* t = world.CreateTemplateObject("Template");
        if (withRenderer) {
            auto* piece = t->AddComponent<GamePiece>();
            // Nothing here adds a SpriteRenderer, so the GamePiece must bring one with it;
            // otherwise the next lines would write through null.
            auto* renderer = t->GetComponent<SpriteRenderer>();
            renderer->sprite = std::make_shared<Sprite>();
            renderer->color = Color{0.2f, 0.4f, 0.6f, 1};
            templates.push_back(piece);
        }
        auto* goal = world.CreateObject("Goal")->AddComponent<CollectionGoal>();
        // Without a renderer the goal gets no piece at all: prefabToCollect stays unset and only
        // the number can be shown.
        if (withRenderer) goal->prefabToCollect = Ref<GamePiece>(templates.back());
        goal->numberToCollect = number;
        return Ref<CollectionGoal>(goal);
    }
    bool Shown(int i) const { return panels[static_cast<size_t>(i)]->Object().ActiveSelf(); }
    std::string Number(int i) const { return panels[static_cast<size_t>(i)]->numberLeftText->text; }
    engine::test::TestWorld testWorld{{.registerTypes = RegisterMatch3Types}};
    World& world = testWorld.GetWorld();
    UIManager* ui = nullptr;
    SceneObject* row = nullptr;
    std::vector<CollectionGoalPanel*> panels;
    std::vector<GamePiece*> templates;
};

}  // namespace

TEST_F(Panels, ThreeGoalsOnFourPanelsMakeA375WideRowWithTheFourthHidden) {
    AddPanels(4);
    ui->SetupCollectionGoalLayout({Goal(5), Goal(7), Goal(9)});
    // Three goals at the default 125 each: 3 x 125 = 375. The fourth panel adds nothing, as the
    // width follows the goals and not the panels.
    EXPECT_FLOAT_EQ(row->Rect()->Size().x, 375);
    EXPECT_FLOAT_EQ(row->Rect()->Size().y, 90);
    EXPECT_TRUE(Shown(0) && Shown(1) && Shown(2));
    EXPECT_FALSE(Shown(3));
    EXPECT_EQ(Number(1), "7");
    const Image* picture = panels[0]->prefabImage.Get();
    EXPECT_EQ(picture->sprite, templates[0]->Object().GetComponent<SpriteRenderer>()->sprite);
    EXPECT_EQ(picture->color, (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(Panels, FourGoalsOnThreePanelsSizeForFourAndShowThree) {
    AddPanels(3);
    ui->SetupCollectionGoalLayout({Goal(1), Goal(2), Goal(3), Goal(4)}, row, 80);
    // The width counts all four goals, 4 x 80 = 320, although the row has only three panels and
    // the last goal is not shown.
    EXPECT_FLOAT_EQ(row->Rect()->Size().x, 320);
    EXPECT_TRUE(Shown(0) && Shown(1) && Shown(2));
    EXPECT_EQ(Number(2), "3");
}

TEST_F(Panels, AMissingGoalHidesItsPanelAndAnEmptyListChangesNothing) {
    AddPanels(3);
    // An empty list leaves the width at 10 and hides no panel.
    ui->SetupCollectionGoalLayout({});
    EXPECT_FLOAT_EQ(row->Rect()->Size().x, 10);
    EXPECT_TRUE(Shown(0) && Shown(1) && Shown(2));
    // The empty entry uses up its place: the third goal goes to the third panel, not to the
    // second.
    ui->SetupCollectionGoalLayout({Goal(5), nullptr, Goal(6)});
    EXPECT_TRUE(Shown(0) && !Shown(1) && Shown(2));
    EXPECT_EQ(Number(2), "6");
    // With panel 1 hidden, only panels 0 and 2 are found. They take the goals of 5 and 6 in turn,
    // so panel 2 shows 6 as the second goal, and the goal of 8 has no panel left.
    ui->SetupCollectionGoalLayout({Goal(5), Goal(6), Goal(8)});  // the hidden panel is not found again
    EXPECT_FALSE(Shown(1));
    EXPECT_EQ(Number(2), "6");
}

TEST_F(Panels, AGoalWithoutASpriteRendererShowsOnlyItsNumber) {
    AddPanels(1);
    auto scenePicture = std::make_shared<Sprite>();
    panels[0]->prefabImage->sprite = scenePicture;
    ui->SetupCollectionGoalLayout({Goal(4, false)});
    EXPECT_EQ(Number(0), "4");
    EXPECT_EQ(panels[0]->prefabImage->sprite, scenePicture);
}

TEST_F(Panels, UpdatesReachOnlyShownAndEnabledPanels) {
    AddPanels(3);
    const auto goals = std::vector<Ref<CollectionGoal>>{Goal(5), Goal(5), Goal(5)};
    ui->SetupCollectionGoalLayout(goals);
    // Two ways to leave a panel out: here the component is disabled, and on the next line the
    // whole object is switched off. Both keep their old number of 5.
    panels[1]->SetEnabled(false);
    panels[2]->Object().SetActive(false);
    // The goals change in place, and the panels show it only after the update call, which reads
    // the goals bound by the layout.
    for (const auto& g : goals) g->numberToCollect = 2;
    ui->UpdateCollectionGoalLayout();
    EXPECT_EQ(Number(0), "2");
    EXPECT_EQ(Number(1), "5");
    EXPECT_EQ(Number(2), "5");
}

TEST(UIManagerSetup, CreationShowsTheGoalWindowAndFaderAndTheSwitchesWork) {
    engine::test::TestWorld worldTest({.registerTypes = RegisterMatch3Types});
    World& world = worldTest.GetWorld();
    // The batch stays open until the manager's references are set, so that its start-up code finds
    // the window and the fader; closed earlier, it would find the fields empty.
    world.BeginBatch();
    SceneObject* windowObject = world.CreateObject("Window");
    // Window and fader start inactive, so finding them active after the batch shows that the
    // manager switched them on.
    windowObject->SetActive(false);
    auto* window = windowObject->AddComponent<MessageWindow>();
    SceneObject* faderObject = world.CreateObject("Fader");
    faderObject->SetActive(false);
    faderObject->AddComponent<Image>();
    auto* fader = faderObject->AddComponent<ScreenFader>();
    SceneObject* timerObject = world.CreateObject("Timer");
    auto* timer = timerObject->AddComponent<Timer>();
    SceneObject* counter = world.CreateObject("Moves");
    auto* ui = world.CreateObject("UIManager")->AddComponent<UIManager>();
    ui->messageWindow = Ref<MessageWindow>(window);
    ui->screenFader = Ref<ScreenFader>(fader);
    ui->timer = Ref<Timer>(timer);
    ui->movesCounter = Ref<SceneObject>(counter);
    world.EndBatch();
    EXPECT_TRUE(windowObject->ActiveSelf());
    EXPECT_TRUE(faderObject->ActiveSelf());
    ui->EnableTimer(false);
    ui->EnableMovesCounter(false);
    ui->EnableCollectionGoalLayout(false);  // not set: skipped
    EXPECT_FALSE(timerObject->ActiveSelf());
    EXPECT_FALSE(counter->ActiveSelf());
    ui->EnableTimer(true);
    EXPECT_TRUE(timerObject->ActiveSelf());
}
