// Board: reports to the level's managers, sounds and effects. The game manager and the sound
// manager are reached through their scene singletons; the particle manager through its tag, and
// each effect is skipped when the scene has none.

#include "board/Board.h"
#include "board/Bomb.h"
#include "board/GamePiece.h"
#include "engine/core/World.h"
#include "game/GameManager.h"
#include "game/TimeBonus.h"
#include "presentation/ClearFeedback.h"
#include "presentation/ParticleManager.h"
#include "presentation/SoundManager.h"

// Without a game manager in the scene the game counts as still running, so the board goes on
// taking swaps.
bool Board::GameIsOver() const {
    GameManager* game = GameManager::Instance();
    return game && game->IsGameOver();
}

void Board::ReportMoveUsed() {
    if (GameManager* game = GameManager::Instance()) game->UpdateMoves();
}

// The piece has to be alive here: its object is read for a TimeBonus without a null test. Time is
// added only when the piece carries that component, while points and collection goals are reported
// for each call.
void Board::ReportCleared(GamePiece* piece, int bonus) {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->ScorePoints(piece, m_scoreMultiplier, bonus);
    if (const TimeBonus* time = piece->Object().GetComponent<TimeBonus>()) game->AddTime(time->bonusValue);
    game->UpdateCollectionGoals(piece);
}

void Board::PlayBonusSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBonusSound();
}

void Board::ClearPieceFX(int x, int y) {
    if (ParticleManager* particles = m_particleManager.Get()) particles->ClearPieceFXAt(x, y, 0);
}

void Board::BombFX(int x, int y) {
    if (ParticleManager* particles = m_particleManager.Get()) particles->BombFXAt(x, y, 0);
}

void Board::BreakTileFX(int breakableValue, int x, int y) {
    if (ParticleManager* particles = m_particleManager.Get())
        particles->BreakTileFXAt(breakableValue, x, y, 0);
}

// Fills the two references that the effect methods and ReportPass read; until it has run, those
// calls do nothing. A tagged object without a ParticleManager component leaves the reference empty
// as well.
void Board::FindParticleManager() {
    engine::SceneObject* tagged = engine::World::Current().FindWithTag(ParticleManager::kTag);
    m_particleManager =
        engine::Ref<ParticleManager>(tagged ? tagged->GetComponent<ParticleManager>() : nullptr);
    m_clearFeedback = engine::Ref<ClearFeedback>(engine::World::Current().FindObjectOfType<ClearFeedback>());
}

// Entries whose piece is already destroyed are left out of the list. With a score value of 20, a
// multiplier of 2 and a bonus of 10, a piece is listed with 20 * 2 + 10 = 50 points.
void Board::ReportPass(const PieceList& cleared, int bonus, bool bombWentOff) {
    ClearFeedback* feedback = m_clearFeedback.Get();
    if (!feedback) return;
    std::vector<ClearFeedback::ClearedPiece> pieces;
    for (const PieceRef& entry : cleared) {
        const GamePiece* piece = entry.Get();
        if (!piece) continue;
        // The points ScorePoints adds for the piece.
        pieces.push_back({piece->xIndex, piece->yIndex, piece->scoreValue * m_scoreMultiplier + bonus});
        // The caller's true is kept; a Bomb among the cleared pieces can only turn false into
        // true.
        bombWentOff = bombWentOff || piece->Object().GetComponent<Bomb>() != nullptr;
    }
    feedback->PiecesCleared(pieces, m_scoreMultiplier, bombWentOff, Object().Position());
}

ParticleManager* Board::GetParticleManager() const {
    return m_particleManager.Get();
}
