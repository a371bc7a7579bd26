// Board: the deadlock test entry point and the shuffle of a board with no move left.

#include <deque>

#include "board/Board.h"
#include "board/Tile.h"

void Board::TestDeadlock() {
    if (m_boardDeadlock) m_boardDeadlock->IsDeadlocked(m_allGamePieces, 3);
}

void Board::ShuffleBoard() {
    if (m_playerInputEnabled) StartRoutine(ShuffleBoardRoutine());
}

engine::Routine Board::ShuffleBoardRoutine() {
    PieceList allPieces(m_allGamePieces.Cells().begin(), m_allGamePieces.Cells().end());
    // Wait until every piece has come down and its move has ended (a move still running would
    // drop the shuffle's move).
    auto settled = [&] { return IsCollapsed(allPieces) && !AnyMoving(allPieces); };
    co_await engine::WaitUntil{settled};
    if (!m_boardShuffler) co_return;
    PieceList pieces = m_boardShuffler->RemoveNormalPieces(m_allGamePieces);
    m_boardShuffler->ShuffleList(pieces);
    FillBoardFromList(pieces);
    m_boardShuffler->MovePieces(m_allGamePieces, swapTime);
    StartRoutine(ClearAndRefillBoardRoutine(FindAllMatches()));
}

void Board::FillBoardFromList(const PieceList& gamePieces) {
    constexpr int kMaxExchanges = 100;
    std::deque<PieceRef> queue(gamePieces.begin(), gamePieces.end());
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (!IsWithinBounds(x, y) || Grid().At(x, y)) continue;
            const Tile* tile = TileAt(x, y);
            if (tile && tile->tileType == TileType::Obstacle) continue;
            // Fewer pieces than cells (never so in the shuffle): the rest stays for the refill.
            if (queue.empty()) return;
            PieceRef& cell = m_allGamePieces.At(x, y);
            // The fill test below reads the grid while `cell` is written again after it.
            m_allGamePieces.MarkStale();
            cell = queue.front();
            queue.pop_front();
            for (int i = 0; i < kMaxExchanges && HasMatchOnFill(x, y, 3); ++i) {
                queue.push_back(cell);
                cell = queue.front();
                queue.pop_front();
                m_allGamePieces.MarkStale();
            }
        }
    }
}
