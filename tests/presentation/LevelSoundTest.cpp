// The shipped levels' sound: every level's sound manager names effects and music that exist,
// the music plays on the manager's own source from the first frame and the "SOM" button mutes it;
// pieces and bombs carry their clear sounds.

#include <gtest/gtest.h>

#include <string>

#include "board/Board.h"
#include "board/GamePiece.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Match3Types.h"
#include "game/ScoreStar.h"
#include "game/Timer.h"
#include "presentation/MoveHint.h"
#include "presentation/SoundManager.h"

namespace {

// Loads Level1 to Level12 in turn, each in a fresh test world, and goes from the scene's
// SoundManager to its score stars, timer and board to check the clips they refer to. A clip passes
// when its reference is set and its length is above zero; the reference is tested first, so an
// unset one fails the check without being dereferenced. Playback is checked before the button is
// pressed, and the press must set the mute flag on that same source.
bool Known(const engine::AssetRef<engine::AudioClip>& clip) {
    return clip && clip->Length() > 0;
}

}  // namespace

TEST(LevelSound, EveryLevelNamesItsSoundsAndItsMusicPlaysAndMutes) {
    for (int n = 1; n <= 12; ++n) {
        const std::string scene = "Level" + std::to_string(n);
        SCOPED_TRACE(scene);
        engine::test::TestWorld test({.registerTypes = RegisterMatch3Types});
        engine::World& world = test.GetWorld();
        ASSERT_TRUE(test.LoadScene(scene));
        test.Step(2);

        SoundManager* sounds = world.FindObjectOfType<SoundManager>();
        ASSERT_NE(sounds, nullptr);
        // An empty list would pass the clip loop with nothing checked, so it is ruled out first. A
        // failed ASSERT leaves the whole test, so the levels after it are not tried.
        for (const auto* list :
             {&sounds->winClips, &sounds->loseClips, &sounds->bonusClips, &sounds->clips}) {
            ASSERT_FALSE(list->empty());
            for (const auto& clip : *list) EXPECT_TRUE(Known(clip));
        }
        EXPECT_EQ(sounds->clips.size(), 2u);  // the two music loops take turns
        engine::AudioSource* music = sounds->musicaBG.Get();
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(&music->Object(), world.FindObject("SoundManager"));
        EXPECT_TRUE(music->IsPlaying());
        world.FindObject("SOM")->GetComponent<engine::Button>()->Press();
        EXPECT_TRUE(music->mute);

        for (ScoreStar* star : world.FindObjectsOfType<ScoreStar>()) {
            EXPECT_TRUE(Known(star->starSound));
            EXPECT_NE(star->starFX.Get(), nullptr);
        }
        // A level without a timer skips this check.
        if (Timer* timer = world.FindObjectOfType<Timer>(true)) {
            EXPECT_TRUE(Known(timer->flashBeep));
        }
        Board* board = world.FindObjectOfType<Board>();
        // The sounds are read from the board's prefabs, not from the pieces in play, so a kind
        // that is not on the board now is checked too.
        for (const auto* list : {&board->gamePiecePrefabs, &board->rowBombPrefabs, &board->columnBombPrefabs,
                                 &board->adjacentBombPrefabs})
            for (const auto& t : *list)
                EXPECT_TRUE(Known(t->GetComponent<GamePiece>()->clearSound)) << t->Name();
        EXPECT_TRUE(Known(board->colorBombPrefab->GetComponent<GamePiece>()->clearSound));
        EXPECT_NE(world.FindObjectOfType<MoveHint>(), nullptr);
    }
}
