// Message windows: the texts and icons of each message, the caption offsets that add up, and
// the operations only the goal window has.

#include "presentation/MessageWindow.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/testing/TestWorld.h"
#include "game/Match3Types.h"
#include "presentation/MessageWindow1.h"

using namespace engine;

namespace {

// Calls the show methods of a message window and reads back the sprites, texts, active flags and
// positions they leave on its widgets. The fixture builds a window with its labels, images and
// collection row wired up, and gives it icons that differ only by name, so a test can tell from
// the sprite's name which icon was chosen. Tests that call several methods in a row rely on the
// state left by the earlier call. Two tests make windows of their own, one with no widgets and one
// of the type without goal operations.
AssetRef<Sprite> Icon(const std::string& name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    return sprite;
}

// Holds for a type when all four expressions compile, and is false as soon as one does not;
// nothing here is run. It has to be a template: only there does a missing member give false
// instead of a compile error.
template <typename W>
concept HasGoalOperations = requires(W w) {
    w.ShowTimedGoal(1);
    w.ShowMovesGoal(1);
    w.ShowCollectionGoal(true);
    w.collectionGoalLayout;
};

class Windows : public ::testing::Test {
  protected:
    Windows() {
        SceneObject* root = world.CreateObject("MessageWindow");
        window = root->AddComponent<MessageWindow>();
        window->messageIcon = Ref<Image>(world.CreateObject("Icon", root)->AddComponent<Image>());
        window->messageText = Ref<Text>(world.CreateObject("Message", root)->AddComponent<Text>());
        window->buttonText = Ref<Text>(world.CreateObject("Button", root)->AddComponent<Text>());
        window->goalImage = Ref<Image>(world.CreateObject("GoalImage", root)->AddComponent<Image>());
        window->goalText = Ref<Text>(world.CreateObject("GoalText", root)->AddComponent<Text>());
        window->collectionGoalLayout = Ref<SceneObject>(world.CreateObject("Row", root));
        window->goalIcon = Icon("goal");
        window->winIcon = Icon("win");
        window->loseIcon = Icon("lose");
        window->timerIcon = Icon("timer");
        window->movesIcon = Icon("moves");
        window->collectIcon = Icon("collect");
        // A start away from zero lets the tests tell an offset that is added to the place from one
        // that replaces it.
        window->goalText->Object().Rect()->anchoredPosition = {10, 20};
    }
    // Declared ahead of world, which is bound to it: members are initialised in the order of their
    // declaration.
    engine::test::TestWorld testWorld{{.registerTypes = RegisterMatch3Types}};
    World& world = testWorld.GetWorld();
    MessageWindow* window = nullptr;
};

}  // namespace

TEST_F(Windows, EachMessageSetsItsIconTextAndButtonCaption) {
    struct Case {
        std::function<void()> show;
        const char* icon;
        const char* message;
        const char* button;
    };
    // The -5 case pins down that a negative goal is written as it is, neither clamped nor hidden.
    const Case cases[] = {
        {[&] { window->ShowScoreMessage(3000); }, "goal", "Score goal \n3000", "Start"},
        {[&] { window->ShowScoreMessage(-5); }, "goal", "Score goal \n-5", "Start"},
        {[&] { window->ShowWinMessage(); }, "win", "Level\ncomplete", "ok"},
        {[&] { window->ShowLoseMessage(); }, "lose", "Level\nfailed", "ok"},
    };
    for (const Case& c : cases) {
        c.show();
        // Stops the test here, since the next check reads the name through this sprite.
        ASSERT_NE(window->messageIcon->sprite, nullptr);
        EXPECT_EQ(window->messageIcon->sprite->name, c.icon);
        EXPECT_EQ(window->messageText->text, c.message);
        EXPECT_EQ(window->buttonText->text, c.button);
    }
    // The last case left the lose icon, its text and "ok", so these checks show that a call
    // without arguments clears the icon and the text and puts the caption back to "Start".
    window->ShowMessage();
    EXPECT_EQ(window->messageIcon->sprite, nullptr);
    EXPECT_EQ(window->messageText->text, "");
    EXPECT_EQ(window->buttonText->text, "Start");
}

TEST_F(Windows, TimedAndMovesGoalsWriteTheirCaptionAndPicture) {
    window->ShowTimedGoal(60);
    EXPECT_EQ(window->goalText->text, "60 seconds");
    EXPECT_EQ(window->goalImage->sprite->name, "timer");
    window->ShowMovesGoal(25);
    EXPECT_EQ(window->goalText->text, "25 Moves");
    EXPECT_EQ(window->goalImage->sprite->name, "moves");
    EXPECT_EQ(window->goalText->Object().Rect()->anchoredPosition, (Vec2{10, 20}));  // no offset
}

TEST_F(Windows, TheCollectionRowShowsWithTheCollectIconAndHidesLeavingTheGoalAlone) {
    // Puts a known caption and picture in place, so the checks below can show what each call
    // leaves alone: false only hides the row, while true also changes the picture.
    window->ShowMovesGoal(25);
    window->ShowCollectionGoal(false);
    EXPECT_FALSE(window->collectionGoalLayout->ActiveSelf());
    EXPECT_EQ(window->goalText->text, "25 Moves");
    EXPECT_EQ(window->goalImage->sprite->name, "moves");
    window->ShowCollectionGoal(true);
    EXPECT_TRUE(window->collectionGoalLayout->ActiveSelf());
    EXPECT_EQ(window->goalImage->sprite->name, "collect");
    EXPECT_EQ(window->goalText->text, "25 Moves");  // an empty caption leaves it
}

TEST_F(Windows, ShowGoalImageWithoutAnIconHidesTheImageAndAnIconShowsItAgain) {
    // A null icon clears the sprite and also deactivates the image's object, so a later call with
    // an icon has to activate it again.
    window->ShowGoalImage(nullptr);
    EXPECT_FALSE(window->goalImage->Object().ActiveSelf());
    EXPECT_EQ(window->goalImage->sprite, nullptr);
    window->ShowGoalImage(Icon("failed"));
    EXPECT_TRUE(window->goalImage->Object().ActiveSelf());
    EXPECT_EQ(window->goalImage->sprite->name, "failed");
}

TEST_F(Windows, CaptionOffsetsAddUp) {
    // The offset moves the label from where it stands, even when the caption is the same as
    // before: y goes 20 + 70 + 70 = 160.
    window->ShowGoalCaption("Out of moves!", 0, 70);
    window->ShowGoalCaption("Out of moves!", 0, 70);
    EXPECT_EQ(window->goalText->text, "Out of moves!");
    EXPECT_EQ(window->goalText->Object().Rect()->anchoredPosition, (Vec2{10, 160}));
    // Continues from (10, 160): x becomes 10 - 4 = 6 and y keeps its 160.
    window->ShowGoalCaption("left", -4, 0);
    EXPECT_EQ(window->goalText->Object().Rect()->anchoredPosition, (Vec2{6, 160}));
    EXPECT_EQ(window->goalImage->Object().Rect()->anchoredPosition, (Vec2{0, 0}));  // stays put
}

TEST_F(Windows, AGoalImageThatFollowsItsCaptionMovesByEachOffsetToo) {
    window->goalImageFollowsCaption = true;
    window->goalImage->Object().Rect()->anchoredPosition = {-170, 20};
    window->ShowGoal("20 Moves", Icon("moves"));  // no offset: neither moves
    // Caption and image keep their own starts and move by the same steps: the caption goes (10,
    // 20), (10, 90), (15, 160), and the image (-170, 20), (-170, 90), (-165, 160).
    window->ShowGoalCaption("Out of moves!", 0, 70);
    window->ShowGoalCaption("Out of moves!", 5, 70);
    EXPECT_EQ(window->goalText->Object().Rect()->anchoredPosition, (Vec2{15, 160}));
    EXPECT_EQ(window->goalImage->Object().Rect()->anchoredPosition, (Vec2{-165, 160}));
}

TEST_F(Windows, MissingLabelsAreSkippedQuietly) {
    // None of this window's references are set, so each call has to get past its null labels and
    // images without logging a line.
    auto* bare = world.CreateObject("Bare")->AddComponent<MessageWindow>();
    bare->ShowScoreMessage(10);
    bare->ShowTimedGoal(5);
    bare->ShowCollectionGoal(true);
    bare->ShowGoalImage(nullptr);
    EXPECT_TRUE(world.Logs().Lines().empty());
}

TEST_F(Windows, TheWinWindowHasOnlyTheSharedMessages) {
    // The difference is checked twice: at compile time on the members C++ code can use, and below
    // through FindMethod, which looks a method up by its name at run time.
    static_assert(HasGoalOperations<MessageWindow>);
    static_assert(!HasGoalOperations<MessageWindow1>);
    auto* win = world.CreateObject("Win")->AddComponent<MessageWindow1>();
    win->messageText = Ref<Text>(world.CreateObject("Text")->AddComponent<Text>());
    win->ShowWinMessage();
    EXPECT_EQ(win->messageText->text, "Level\ncomplete");
    EXPECT_EQ(FindMethod(*win, "ShowCollectionGoal"), nullptr);
    EXPECT_NE(FindMethod(*win, "ShowWinMessage"), nullptr);
}
