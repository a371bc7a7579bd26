// Board settings that leave the board unable to fill, or the level unable to end, get one clear
// message naming the scene file and the field; a size past the limits leaves the board empty at
// once rather than allocating gigabytes or looping for ever.

#include <gtest/gtest.h>

#include <string>

#include "board/Board.h"
#include "engine/testing/TestWorld.h"
#include "game/Match3Types.h"

using engine::LogLevel;

// Builds a small scene for each row of a table, sets up its board and compares the log with the
// message expected. A row gives the board's size and its piece templates as quoted names, which
// are turned into JSON entries and put into the scene text. Loading must succeed even for bad
// settings, because the board reports them in SetupBoard and not in the loader. Rows with an empty
// message are the valid boards and must log neither errors nor warnings.
TEST(BoardSettings, ABoardThatCannotFillOrEndIsNamedWithItsSceneFile) {
    struct Case {
        int width, height;
        const char* pieces;  // the templates of 'gamePiecePrefabs'
        LogLevel level;
        const char* message;  // "" for none
    };
    // clang-format off
    const Case cases[] = {
        {-5, 7, R"("PieceRed", "PieceBlue", "PieceGreen")", LogLevel::Error, "the board is -5 x 7; 'width' and 'height' must be from 1 to 128, so the board stays empty"},
        {0, 0, R"("PieceRed", "PieceBlue", "PieceGreen")", LogLevel::Error, "the board is 0 x 0"},
        {129, 7, R"("PieceRed", "PieceBlue", "PieceGreen")", LogLevel::Error, "the board is 129 x 7"},
        {10000, 10000, R"("PieceRed", "PieceBlue", "PieceGreen")", LogLevel::Error, "the board is 10000 x 10000"},
        {2147483647, 2147483647, R"("PieceRed")", LogLevel::Error, "the board is 2147483647 x 2147483647"},
        {7, 7, "", LogLevel::Error, "'gamePiecePrefabs' is empty: there are no piece templates, so the board never fills"},
        {7, 7, R"("TileNormal", "TileObstacle")", LogLevel::Error, "no entry of 'gamePiecePrefabs' is a piece ([0] 'TileNormal', [1] 'TileObstacle' have no GamePiece " "component), so the board never fills"},
        {7, 7, R"("PieceRed", "TileNormal", "PieceBlue", "PieceGreen")", LogLevel::Error, "entries [1] 'TileNormal' of 'gamePiecePrefabs' are not pieces"},
        {7, 7, R"("PieceRed", "PieceRed")", LogLevel::Warning, "every piece template of 'gamePiecePrefabs' is Red: every fill makes matches, so the clearing never " "stops and the level never ends"},
        {7, 7, R"("PieceRed", "PieceBlue", "PieceGreen")", LogLevel::Info, ""},
        {66, 66, R"("PieceRed", "PieceBlue", "PieceGreen")", LogLevel::Info, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ": " + c.pieces);
        // A new world for each row keeps the messages of earlier rows out of the counts.
        engine::test::TestWorld tw({.registerTypes = RegisterMatch3Types});
        const std::string list = c.pieces;
        std::string templates;
        // Walks the quoted names in pairs of quotes: "PieceRed", "PieceBlue" becomes {"template":
        // "PieceRed"}, {"template": "PieceBlue"}. The search resumes after the closing quote, as
        // it would otherwise take that for the start of a name. An empty list gives no entries, so
        // gamePiecePrefabs becomes [].
        for (size_t at = 0; (at = list.find('"', at)) != std::string::npos;) {
            const size_t end = list.find('"', at + 1);
            templates += (templates.empty() ? "" : ", ") + std::string(R"({"template": )") +
                         list.substr(at, end - at + 1) + "}";
            at = end + 1;
        }
        const std::string scene =
            R"({"objects": [{"name": "Board", "components": [{"type": "Board", "fields": {)"
            R"("width": )" +
            std::to_string(c.width) + R"(, "height": )" + std::to_string(c.height) +
            R"(, "tileNormalPrefab": {"template": "TileNormal"}, "gamePiecePrefabs": [)" + templates +
            "]}}]}]}";
        ASSERT_TRUE(tw.LoadSceneText("BadBoard", scene)) << tw.LogDump();
        Board* board = tw->FindObjectOfType<Board>();
        ASSERT_NE(board, nullptr);
        board->SetupBoard();
        const auto messages = tw.LogTexts(c.level);
        if (*c.message == 0) {
            EXPECT_EQ(tw.CountLogs(LogLevel::Error) + tw.CountLogs(LogLevel::Warning), 0) << tw.LogDump();
            continue;
        }
        // Exactly one message at the expected level: a fault reported twice fails here. The check
        // also guards the reads of messages[0] below.
        ASSERT_EQ(messages.size(), 1u) << tw.LogDump();
        // A result of 0 from rfind with start 0 means that the text begins with this prefix.
        EXPECT_EQ(messages[0].rfind("BOARD: 'BadBoard', object 'Board': ", 0), 0u) << messages[0];
        EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
        // Among the error rows, a width other than 7 marks those with a refused size, and these
        // must end as 0 x 0. The 7 x 7 error rows are about the templates, so their size is not
        // checked.
        if (c.level == LogLevel::Error && c.width != 7) {
            EXPECT_EQ(board->width, 0);
            EXPECT_EQ(board->height, 0);
        }
    }
}
