// Board: reports to the level's managers, sounds and effects. Each is skipped when its receiver
// is absent.

#include "board/Board.h"

bool Board::GameIsOver() const {
    return false;
}

void Board::ReportMoveUsed() {}

void Board::ReportCleared(GamePiece* piece, int bonus) {
    (void)piece;
    (void)bonus;
}

void Board::PlayBonusSound() {}

void Board::ClearPieceFX(int x, int y) {
    (void)x;
    (void)y;
}

void Board::BombFX(int x, int y) {
    (void)x;
    (void)y;
}

void Board::BreakTileFX(int breakableValue, int x, int y) {
    (void)breakableValue;
    (void)x;
    (void)y;
}

void Board::FindParticleManager() {}

ParticleManager* Board::GetParticleManager() const {
    return nullptr;
}
