/*
 * Drives a level as a chain of routines: wait for the player to start, poll the goal each frame,
 * let the board settle, then show and record the result and wait for the reload. Buttons reach the
 * chain only through flags that BeginGame and ReloadScene set and the routines poll. Between those
 * steps, calls such as ScorePoints and UpdateMoves change the goal's counters and the score, which
 * the next poll judges. OnStart must find a goal before the chain starts, since the routines use
 * it.
 */
#include "game/GameManager.h"

#include <string>

#include "ads/AdvertManager.h"
#include "board/Board.h"
#include "board/GamePiece.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Prefs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "game/LevelGoal.h"
#include "game/LevelGoalCollected.h"
#include "game/ScoreManager.h"
#include "game/ScoreMeter.h"
#include "game/Timer.h"
#include "persistence/ONDEESTOU.h"
#include "presentation/MessageWindow.h"
#include "presentation/MessageWindow1.h"
#include "presentation/RectXformMover.h"
#include "presentation/ScreenFader.h"
#include "presentation/SoundManager.h"
#include "presentation/UIManager.h"
#include "presentation/WinStars.h"

using namespace engine;

namespace {
void SlideOn(Component* window) {
    if (auto* mover = window->GetComponent<RectXformMover>()) mover->MoveOn();
}
}  // namespace

void GameManager::Reflect(Reflector& r) {
    r.Field("hideWhenOver", hideWhenOver);
    r.Method("BeginGame", &GameManager::BeginGame);
    r.Method("ReloadScene", &GameManager::ReloadScene);
    r.Method("UpdateMoves", &GameManager::UpdateMoves);
    r.Method("AddTime", &GameManager::AddTime);
}

void GameManager::OnCreate() {
    Singleton<GameManager>::OnCreate();
    // LevelGoal is abstract, so this finds one of its kinds. On a collection level this reference
    // and the next can name the same component, since LevelGoalCollected is itself a LevelGoal.
    m_levelGoal = Ref<::LevelGoal>(Object().GetComponent<::LevelGoal>());
    m_levelGoalCollected = Ref<LevelGoalCollected>(Object().GetComponent<LevelGoalCollected>());
    m_board = Ref<Board>(World::Current().FindObjectOfType<Board>());
}

bool GameManager::IsTimerLevel() const {
    // Without a goal this is false, so callers may use m_levelGoal freely once it returns true.
    return m_levelGoal && m_levelGoal->levelCounter == LevelCounter::Timer;
}

void GameManager::OnStart() {
    ::LevelGoal* goal = m_levelGoal.Get();
    if (!goal) {
        Log::Warning("GAMEMANAGER No level goal on '" + Object().Name() + "': the level stays idle");
        return;
    }
    // The goal's own first activation (which fixes levelCounter on the scored and timed kinds and
    // sets up the timer) runs before anything here reads the counter.
    goal->EnsureActivated();

    UIManager* ui = UIManager::Instance();
    if (ScoreMeter* meter = ui->scoreMeter.Get()) meter->SetupStars(goal);
    if (Text* name = ui->levelNameText.Get()) name->text = SceneManager::ActiveSceneName();
    if (LevelGoalCollected* collected = m_levelGoalCollected.Get()) {
        ui->EnableCollectionGoalLayout(true);
        ui->SetupCollectionGoalLayout(collected->collectionGoals);
    } else {
        ui->EnableCollectionGoalLayout(false);
    }
    ui->EnableTimer(goal->levelCounter == LevelCounter::Timer);
    ui->EnableMovesCounter(goal->levelCounter != LevelCounter::Timer);
    if (goal->levelCounter == LevelCounter::Moves)
        if (Text* moves = ui->movesLeftText.Get()) moves->text = std::to_string(goal->movesLeft);

    // Reached only with a goal present, which StartGameRoutine relies on when it reads the goal
    // without a test.
    StartRoutine(ExecuteGameLoop());
}

Routine GameManager::ExecuteGameLoop() {
    // Each stage is awaited to its end before the next begins, so the result is not shown while
    // the board is still refilling.
    co_await StartGameRoutine();
    co_await PlayGameRoutine();
    co_await WaitForBoardRoutine(0.5f);
    co_await EndGameRoutine();
}

Routine GameManager::StartGameRoutine() {
    if (MessageWindow* window = UIManager::Instance()->messageWindow.Get()) {
        ::LevelGoal* goal = m_levelGoal.Get();
        SlideOn(window);
        // The message names the last threshold, 3000 with the default goals, although the first
        // one is enough to win. The test keeps back() off an empty list.
        if (goal->HasScoreGoals()) window->ShowScoreMessage(goal->scoreGoals.back());
        if (goal->levelCounter == LevelCounter::Moves) {
            window->ShowMovesGoal(goal->movesLeft);
        } else {
            window->ShowTimedGoal(goal->timeLeft);
        }
        if (LevelGoalCollected* collected = m_levelGoalCollected.Get()) {
            window->ShowCollectionGoal(true);
            if (SceneObject* row = window->collectionGoalLayout.Get())
                UIManager::Instance()->SetupCollectionGoalLayout(collected->collectionGoals, row, 80);
        } else {
            window->ShowCollectionGoal(false);
        }
    }
    // Nothing resets this flag, so a press that comes before the wait starts still counts.
    auto readyToBegin = [this] { return m_isReadyToBegin; };
    co_await WaitUntil{readyToBegin};
    if (ScreenFader* fader = UIManager::Instance()->screenFader.Get()) fader->FadeOff();
    co_await WaitForSeconds{0.5f};
    // The board is set up only after the player's start and the half-second pause.
    if (Board* board = m_board.Get()) board->SetupBoard();
}

Routine GameManager::PlayGameRoutine() {
    ScoreManager::Instance()->ShowHighScore();
    // The clock starts here, after the start message and the board setup call, so time spent
    // reading the message is not lost.
    if (IsTimerLevel()) m_levelGoal->StartCountdown();
    while (true) {
        // Ends the loop in the frame after the verdict, before the goal is asked again, so the win
        // or loss decided in that frame stands.
        if (m_isGameOver) co_return;
        ::LevelGoal* goal = m_levelGoal.Get();
        if (!goal) co_return;
        // Both questions are asked in the same frame, so they judge the same score and counters.
        m_isGameOver = goal->IsGameOver();
        m_isWinner = goal->IsWinner();
        if (m_isGameOver) {
            for (const Ref<SceneObject>& control : hideWhenOver)
                if (control) control->SetActive(false);
            // A piece a tap selected is no longer to be swapped.
            if (Board* board = m_board.Get()) board->ClearSelection();
        }
        co_await NextFrame{};
    }
}

Routine GameManager::WaitForBoardRoutine(float delay) {
    if (IsTimerLevel()) {
        if (Timer* timer = UIManager::Instance()->timer.Get()) {
            timer->FadeOff();
            timer->paused = true;
        }
    }
    if (m_board) {
        // A refill that begins within this one swap time is also waited for, because isRefilling
        // is tested only afterwards.
        co_await WaitForSeconds{m_board ? m_board->swapTime : 0.0f};
        // The board reference is tested at every poll, so an empty one ends the wait instead of
        // being followed.
        auto boardSettled = [this] { return !(m_board && m_board->isRefilling); };
        co_await WaitUntil{boardSettled};
    }
    co_await WaitForSeconds{delay};
}

Routine GameManager::EndGameRoutine() {
    // Drops any reload request made before the level ended; only a press from here on reloads the
    // scene.
    m_isReadyToReload = false;
    {
        // The level's record, stars, unlock flag and high score are one change of the settings: all
        // on disk or none of it, written once.
        Prefs::Batch settings;
        // The level's own best score (won or lost) and best stars (won only), before the win window
        // shows them.
        if (ScoreManager* score = ScoreManager::Instance()) {
            const ::LevelGoal* goal = m_levelGoal.Get();
            // A lost level passes 0 stars even if score goals were reached, while its score is
            // still handed over.
            score->RecordLevelResult(score->CurrentScore(), m_isWinner && goal ? goal->scoreStars : 0);
        }
        if (m_isWinner) {
            ShowWinScreen();
            // The interstitial advert of a won level, when an advert manager exists.
            if (AdvertManager* adverts = AdvertManager::instance()) {
                adverts->ShowPopUp();
                // The win window's stars light once the player has closed the advert over it.
                MessageWindow1* window = UIManager::Instance()->messageWindow2.Get();
                // ShowWinScreen has already called ShowResult, so this adds the wait to a result
                // that is already under way. A window without WinStars is skipped.
                if (WinStars* result = window ? window->GetComponent<WinStars>() : nullptr)
                    result->WaitWhileCovered([] {
                        // The manager is fetched again at every poll; if it or its interstitial is
                        // absent, the stars count as uncovered.
                        const AdvertManager* manager = AdvertManager::instance();
                        return manager && manager->Interstitial() && manager->Interstitial()->IsShowing();
                    });
            }
            // The number in the key is one below fase: with fase at 5, "Level4" is set to 1. A
            // lost level does not get here.
            if (ONDEESTOU* tracker = ONDEESTOU::instance.Get().Get())
                Prefs::SetInt("Level" + std::to_string(tracker->fase - 1), 1);
        } else {
            ShowLoseScreen();
        }
        ScoreManager* score = ScoreManager::Instance();
        score->SetHighScore(score->CurrentScore());
    }
    // The settings batch has gone out of scope by this first suspension, so it is not held open
    // while the routine waits for the player.
    co_await WaitForSeconds{1};
    if (ScreenFader* fader = UIManager::Instance()->screenFader.Get()) fader->FadeOn();
    auto readyToReload = [this] { return m_isReadyToReload; };
    co_await WaitUntil{readyToReload};
    // Loading the active scene by its own name starts the same level over.
    SceneManager::LoadScene(SceneManager::ActiveSceneName());
}

void GameManager::ShowWinScreen() {
    if (MessageWindow1* window = UIManager::Instance()->messageWindow2.Get()) {
        SlideOn(window);
        if (WinStars* result = window->GetComponent<WinStars>()) result->ShowResult();
    }
    // Played even when the scene has no win window.
    SoundManager::Instance()->PlayWinSound();
}

void GameManager::ShowLoseScreen() {
    if (MessageWindow* window = UIManager::Instance()->messageWindow.Get()) {
        SlideOn(window);
        window->ShowLoseMessage();
        // This is the window that showed the goals at the start, so the collection row shown then
        // has to be hidden again.
        window->ShowCollectionGoal(false);
        window->ShowGoalCaption(IsTimerLevel() ? "Out of time!" : "Out of moves!", 0, 70);
        if (window->goalFailedIcon) window->ShowGoalImage(window->goalFailedIcon);
    }
    SoundManager::Instance()->PlayLoseSound();
}

void GameManager::BeginGame() {
    // Only raises the flag; StartGameRoutine notices it at its next poll and carries on from
    // there.
    m_isReadyToBegin = true;
}

void GameManager::ReloadScene() {
    m_isReadyToReload = true;
}

void GameManager::ScorePoints(GamePiece* piece, int multiplier, int bonus) {
    if (!piece) return;
    ScoreManager* score = ScoreManager::Instance();
    // A piece worth 20 with multiplier 2 and bonus 10 adds 50; the bonus is not multiplied. The
    // score is added first because the stars and the meter below are worked out from the new
    // total.
    score->AddScore(piece->scoreValue * multiplier + bonus);
    if (::LevelGoal* goal = m_levelGoal.Get()) {
        // The stars are recounted before the meter update, which takes scoreStars as an argument.
        goal->UpdateScoreStarts(score->CurrentScore());
        if (ScoreMeter* meter = UIManager::Instance()->scoreMeter.Get())
            meter->UpdateScoreMeter(score->CurrentScore(), goal->scoreStars);
    }
    if (piece->clearSound) {
        SoundManager* sounds = SoundManager::Instance();
        sounds->PlayClipAtPoint(piece->clearSound, Vec3{}, sounds->fxVolume, true, true);
    }
}

void GameManager::UpdateMoves() {
    ::LevelGoal* goal = m_levelGoal.Get();
    if (!goal || goal->levelCounter != LevelCounter::Moves) return;
    // Only counts down, say from 30 to 29; ending the level is left to the goal's test in
    // PlayGameRoutine.
    --goal->movesLeft;
    if (Text* moves = UIManager::Instance()->movesLeftText.Get())
        moves->text = std::to_string(goal->movesLeft);
}

void GameManager::AddTime(int timeValue) {
    // The guard matters beyond the null test: the goal's time cap is set only on timed levels and
    // is 0 elsewhere.
    if (IsTimerLevel()) m_levelGoal->AddTime(timeValue);
}

void GameManager::UpdateCollectionGoals(GamePiece* pieceToCheck) {
    // A null piece may be passed on, since UpdateGoals tests for it and then just refreshes the
    // display.
    if (LevelGoalCollected* collected = m_levelGoalCollected.Get()) collected->UpdateGoals(pieceToCheck);
}
