#pragma once
// BoardDeadlock: the test whether the player has any swap left that makes a line. Pure functions
// of the piece grid they are given, apart from one log line when no move is left.

#include "board/PieceList.h"
#include "engine/core/Component.h"

class BoardDeadlock : public engine::Component {
  public:
    /// The pieces on the line of listLength cells from (x, y) to the right (checkRow) or up,
    /// leaving out empty cells and cells beyond the board.
    PieceList GetRowOrColumnList(const PieceGrid& allPieces, int x, int y, int listLength = 3,
                                 bool checkRow = true) const;
    /// The pieces of a colour (not None) that occurs at least minForMatch times; when several
    /// colours do, the last one to first occur wins. Empty when none does.
    PieceList GetMinimumMatches(const PieceList& gamePieces, int minForMatch = 2) const;
    /// The distinct pieces in the four cells next to (x, y): left, right, up, down.
    PieceList GetNeighbors(const PieceGrid& allPieces, int x, int y) const;
    /// Whether the line from (x, y) holds a match or can be completed by one neighbouring piece.
    bool HasMoveAt(const PieceGrid& allPieces, int x, int y, int listLength = 3, bool checkRow = true) const;
    /// Whether no cell has a move in either direction; logs "======== BOARD DEADLOCKED =========".
    /// Stops at the first move it finds; its verdict is that of the full scan.
    bool IsDeadlocked(const PieceGrid& allPieces, int listLength = 3) const;
    /// The full scan of every cell in both directions (the reference of IsDeadlocked), with the
    /// same log line.
    bool IsDeadlockedFullScan(const PieceGrid& allPieces, int listLength = 3) const;

    static constexpr const char* kDeadlockedMessage = "======== BOARD DEADLOCKED =========";

  private:
    bool HasMoveFast(const PieceGrid& allPieces) const;
};
