#pragma once
// GameManager: runs one level of a game scene, from the goal message through play to the win or
// loss window and the reload of the scene. The board reports cleared pieces and finished swaps to
// it; it turns them into score, collection progress, moves used and time added, and asks the
// level goal on its own object every frame whether the level is over and whether it is won.
//
// A game manager without a level goal on its object (one a lookup made for a board on its own)
// logs one warning and stays idle: no game loop, no moves or time; cleared pieces still score
// and play their sounds.
//
// Controls the scene lists in `hideWhenOver` (the pause button) are hidden as soon as the level
// is over, so nothing opens over the result window.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/Singleton.h"

class Board;
class GamePiece;
class LevelGoal;
class LevelGoalCollected;

class GameManager : public Singleton<GameManager> {
  public:
    /// Scene objects deactivated the moment the level is over (none unless the scene lists them).
    std::vector<engine::Ref<engine::SceneObject>> hideWhenOver;

    void Reflect(engine::Reflector& r) override;
    /// On creation: the singleton step, then finds its level goal and the scene's board.
    void OnCreate() override;
    /// First activation: sets up the level's interface and starts the game loop.
    void OnStart() override;

    /// The goal's verdict that the level is over (the board refuses swaps while it holds).
    bool IsGameOver() const { return m_isGameOver; }
    void SetIsGameOver(bool value) { m_isGameOver = value; }
    /// The level goal on the manager's object, or null.
    ::LevelGoal* LevelGoal() const { return m_levelGoal.Get(); }
    bool IsWinner() const { return m_isWinner; }

    /// Scene control (the goal window's button): lets the level start.
    void BeginGame();
    /// Scene control (a button of the end window): reloads the scene once the level has ended.
    void ReloadScene();
    /// Scores a cleared piece: its points times the multiplier plus the bonus, stars, meter, sound.
    void ScorePoints(GamePiece* piece, int multiplier = 1, int bonus = 0);
    /// Uses one move on a level limited by moves and shows the moves left.
    void UpdateMoves();
    /// Adds seconds on a timed level (capped at the starting time).
    void AddTime(int timeValue);
    /// Offers a cleared piece to the collection goals.
    void UpdateCollectionGoals(GamePiece* pieceToCheck);

  private:
    bool IsTimerLevel() const;
    engine::Routine ExecuteGameLoop();
    engine::Routine StartGameRoutine();
    engine::Routine PlayGameRoutine();
    engine::Routine WaitForBoardRoutine(float delay = 0);
    engine::Routine EndGameRoutine();
    void ShowWinScreen();
    void ShowLoseScreen();

    engine::Ref<Board> m_board;
    bool m_isReadyToBegin = false;
    bool m_isGameOver = false;
    bool m_isWinner = false;
    bool m_isReadyToReload = false;
    engine::Ref<::LevelGoal> m_levelGoal;
    engine::Ref<LevelGoalCollected> m_levelGoalCollected;
};
