// The win window of a shipped level shows the stars the player earned: a win short of the last
// score goal lights only the stars reached and leaves the others dim; a full win lights all three.

#include "FlowPlayer.h"
#include "engine/ui/Image.h"
#include "game/LevelGoal.h"
#include "presentation/MessageWindow1.h"
#include "presentation/RectXformMover.h"
#include "presentation/UIManager.h"
#include "presentation/WinStars.h"

TEST(WinStars, TheWinWindowLightsTheStarsEarned) {
    // The seeded bot wins Level4 on its first goal only, Level1 on two and Level2 on all three.
    for (auto [level, earned] : {std::pair{"Level4", 1}, std::pair{"Level1", 2}, std::pair{"Level2", 3}}) {
        SCOPED_TRACE(level);
        flow::Player p;
        ASSERT_TRUE(p.test.LoadScene(level));
        p.StartLevel();
        ASSERT_TRUE(p.WinLevel(3));
        ASSERT_EQ(LevelGoal::Instance()->scoreStars, earned);

        MessageWindow1* window = UIManager::Instance()->messageWindow2.Get();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(p.WaitFor([&] { return !window->GetComponent<RectXformMover>()->IsMoving(); }, 2));
        EXPECT_NEAR(window->Object().Rect()->anchoredPosition.y, 0, 0.01f);  // the window is showing
        const WinStars* stars = window->GetComponent<WinStars>();
        ASSERT_NE(stars, nullptr);
        // The shipped window lights the earned stars one after another once it is on screen.
        const int want = earned;  // a structured binding cannot be captured by every compiler
        ASSERT_TRUE(p.WaitFor([&] { return stars->LitStars() == want; }, 3));
        p.Wait(1);
        ASSERT_EQ(stars->stars.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const engine::Image* star = stars->stars[i].Get();
            ASSERT_NE(star, nullptr);
            EXPECT_EQ(star->sprite, i < earned ? stars->litSprite : stars->dimSprite) << "star " << i + 1;
        }
        EXPECT_EQ(p.Problems(), "");
    }
}
