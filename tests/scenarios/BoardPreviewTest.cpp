// The mission cards' real previews: the picture drawn from each shipped level's scene shows the
// very board that level sets up (its shape, obstacles, breakable tiles by their hits, starting
// pieces and bombs, collectibles dropping in), each kind of cell drawn in its own way; the cards
// of the levels show it, the walking scene's card its authored picture.

#include <map>

#include "FlowPlayer.h"
#include "board/Board.h"
#include "board/Bomb.h"
#include "board/Collectible.h"
#include "board/Tile.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "menus/LevelSelectMenu.h"
#include "menus/missions/BoardPicture.h"

namespace {

using LevelManagement::Missions::BoardLayout;
using LevelManagement::Missions::BoardPicture;

/// The kind of cell the set-up board has at (x, y), told as a player sees it.
BoardLayout::Cell CellOnBoard(const Board& board, int x, int y) {
    // A missing tile and an obstacle tile share one branch, because either can look like a gap to
    // the player. With no tile, `drawn` stays null and the answer is Hole.
    const Tile* tile = board.TileAt(x, y);
    if (!tile || tile->tileType == TileType::Obstacle) {
        const auto* drawn = tile ? tile->GetComponent<engine::SpriteRenderer>() : nullptr;
        // An obstacle counts as one only when there is something to see: without a renderer,
        // without a sprite or with alpha 0 it is a Hole.
        return drawn && drawn->sprite && drawn->color.a > 0 ? BoardLayout::Cell::Obstacle
                                                            : BoardLayout::Cell::Hole;
    }
    // Two hits or more give Breakable2, so a value of 3 does too; anything lower gives Breakable1.
    if (tile->tileType == TileType::Breakable)
        return tile->breakableValue >= 2 ? BoardLayout::Cell::Breakable2 : BoardLayout::Cell::Breakable1;
    return BoardLayout::Cell::Normal;
}

}  // namespace

TEST(BoardPreview, EachLevelsPictureShowsTheBoardItSetsUp) {
    for (int n = 1; n <= 12; ++n) {
        const std::string scene = "Level" + std::to_string(n);
        SCOPED_TRACE(scene);
        flow::Player p;
        const std::optional<BoardLayout> layout = BoardPicture::LayoutOf(scene);
        // A fatal failure leaves the whole test, so the levels after a failing one go unchecked.
        ASSERT_TRUE(layout);
        ASSERT_TRUE(p.test.LoadScene(scene));
        p.StartLevel();
        Board* board = p.world.FindObjectOfType<Board>();
        // The sizes must agree before the loops, which use the board's coordinates to look into
        // the layout.
        ASSERT_EQ(layout->width, board->width);
        ASSERT_EQ(layout->height, board->height);
        for (int y = 0; y < board->height; ++y)
            for (int x = 0; x < board->width; ++x)
                EXPECT_EQ(layout->At(x, y), CellOnBoard(*board, x, y)) << x << "," << y;
        for (const BoardLayout::StartingPiece& piece : layout->pieces) {
            const GamePiece* there = board->PieceAt(piece.x, piece.y);
            ASSERT_NE(there, nullptr) << piece.x << "," << piece.y;
            // Comparing two truths checks both directions: a bomb must be drawn as a bomb, and any
            // other piece must not be.
            EXPECT_EQ(piece.kind == BoardLayout::Piece::Bomb, dynamic_cast<const Bomb*>(there) != nullptr);
            EXPECT_EQ(piece.kind == BoardLayout::Piece::Collectible,
                      dynamic_cast<const Collectible*>(there) != nullptr);
        }
        // The loop above only proves that each drawn piece is on the board; the equal count
        // catches a starting piece the picture left out.
        EXPECT_EQ(static_cast<int>(layout->pieces.size()),
                  static_cast<int>(board->startingGamePieces.size()));
        EXPECT_EQ(layout->dropsCollectibles,
                  !board->collectiblePrefabs.empty() && board->chanceForCollectible > 0);
    }
}

TEST(BoardPreview, EveryKindOfCellHasItsOwnLookInEveryPicture) {
    engine::test::TestWorld test(flow::Options());
    // A point near each cell's top-left corner, clear of the pieces and marks drawn in its middle.
    std::map<BoardLayout::Cell, uint32_t> looks;
    // Takes one byte of the pixel, as an int so that differences can go negative: 0x11223344
    // shifted by 16 gives 0x22, or 34.
    auto channel = [](uint32_t px, int shift) { return static_cast<int>((px >> shift) & 0xFF); };
    for (int n = 1; n <= 12; ++n) {
        const std::string scene = "Level" + std::to_string(n);
        SCOPED_TRACE(scene);
        const std::optional<BoardLayout> layout = BoardPicture::LayoutOf(scene);
        ASSERT_TRUE(layout);
        engine::AssetRef<engine::Sprite> picture = BoardPicture::Of(scene);
        ASSERT_NE(picture, nullptr);
        const std::vector<uint32_t>& px = picture->Pixels();
        ASSERT_EQ(px.size(), static_cast<size_t>(BoardPicture::kWidth * BoardPicture::kHeight));
        for (int y = 0; y < layout->height; ++y)
            for (int x = 0; x < layout->width; ++x) {
                const BoardPicture::CellRect c = BoardPicture::CellAt(*layout, x, y);
                // A fifth of the way in: a cell at 100 with size 40 is sampled at 108.
                const int sx = static_cast<int>(c.x + c.size * 0.2f),
                          sy = static_cast<int>(c.y + c.size * 0.2f);
                const uint32_t seen = px[static_cast<size_t>(sy * BoardPicture::kWidth + sx)];
                // `emplace` keeps an entry already there, so the first cell of a kind, in
                // whichever level it appears, is the reference for all later ones.
                auto [it, first] = looks.emplace(layout->At(x, y), seen);
                if (first) continue;
                for (int shift : {24, 16, 8})
                    EXPECT_NEAR(channel(seen, shift), channel(it->second, shift), 12) << x << "," << y;
            }
    }
    // Without this check a kind that never appeared would drop out of the pairs below unnoticed.
    ASSERT_EQ(looks.size(), 5u) << "the shipped levels hold every kind of cell";
    // Starting `b` after `a` takes each pair once: ten pairs for five kinds.
    for (auto a = looks.begin(); a != looks.end(); ++a)
        for (auto b = std::next(a); b != looks.end(); ++b) {
            int apart = 0;
            for (int shift : {24, 16, 8})
                apart += std::abs(channel(a->second, shift) - channel(b->second, shift));
            // The three differences are summed: 20 + 20 + 20 fails, 61 passes. The bound lies
            // above the 36 that a cell may differ from its own kind's reference.
            EXPECT_GT(apart, 60) << static_cast<int>(a->first) << " and " << static_cast<int>(b->first);
        }
}

TEST(BoardPreview, TheLevelCardsShowTheirBoardAndTheWalkingScenesCardItsPicture) {
    flow::Player p;
    p.StartToMainMenu();
    p.Tap("PlayButton");
    auto* menu = LevelManagement::LevelSelectMenu::Instance();
    auto* preview = p.world.FindObject("Preview")->GetComponent<engine::Image>();
    ASSERT_EQ(menu->CurrentMission()->SceneName(), "Level1");
    ASSERT_NE(preview->sprite, nullptr);
    EXPECT_EQ(preview->sprite->name, "board_preview_Level1");
    // Kept only to compare identity after the card has shown another picture.
    const engine::Sprite* first = preview->sprite.get();
    p.Tap("Previous");
    ASSERT_EQ(menu->CurrentMission()->SceneName(), "Sample");
    EXPECT_EQ(preview->sprite, menu->CurrentMission()->Image());
    p.Tap("Next");
    EXPECT_EQ(preview->sprite.get(), first) << "drawn once, kept for the next showing";
    EXPECT_EQ(p.Problems(), "");
}
