#pragma once
// Bot: plays a level as a quick player would, through the real input path only. It presses the
// level's Start button (the button whose click calls BeginGame) with the pointer, then, each time
// the board takes input again, picks a swap from what the board shows (MoveFinder) and makes it
// as a press on one tile, a move onto its neighbour and a release. It never draws a random number
// and never calls into the game: everything it does is pointer input through the event system.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "tools/MoveFinder.h"

namespace engine {
class World;
}
class Board;
class GameManager;

class Bot {
  public:
    enum class Phase {
        Starting,  // pressing Start until the board is set up
        Playing,   // swapping until the level is over
        Ending,    // the level is over; waiting for the board to settle and the result window
        Done
    };

    explicit Bot(engine::World& world) : world_(world) {}

    /// Looks at the game and queues this frame's input; call once before each frame.
    void Update();

    Phase GetPhase() const { return phase_; }
    bool Done() const { return phase_ == Phase::Done; }
    /// Swaps released so far, and those the board answered by clearing pieces.
    int Gestures() const { return gestures_; }
    int ClearingSwaps() const { return clearingSwaps_; }
    /// True for one update: a swap's clearing has finished and the board takes input again.
    bool JustSettled() const { return justSettled_; }
    /// Scaled game time when the board was set up and when the level ended (-1 until then).
    double StartTime() const { return startTime_; }
    double EndTime() const { return endTime_; }
    /// Frames in a row, up to now, in which the board took a swap and had some but the user
    /// interface covered every one (a window left over the board).
    int CoveredFrames() const { return coveredFrames_; }
    /// Frames in a row, up to now, in which the board in play has not taken a swap (refilling,
    /// swapping or input off): a board that stays busy is stuck.
    int BusyFrames() const { return busyFrames_; }
    /// Start presses made (more than one when an earlier press did not start the level).
    int StartPresses() const { return startPresses_; }

    /// Frames the bot waits for the board to answer a released swap before giving up on it.
    static constexpr int kAnswerFrames = 10;
    /// Frames between two presses of Start.
    static constexpr int kStartRetryFrames = 120;
    /// Frames the bot waits, once the board has settled, for a result window to come to rest on
    /// screen (a scene without one ends the game when they are up).
    static constexpr int kResultWaitFrames = 300;
    /// Frames between two looks at a board whose swaps the user interface covers.
    static constexpr int kCoveredRecheckFrames = 10;
    /// Frames without a swap taken after which a busy board counts as stuck (ten seconds).
    static constexpr int kStuckFrames = 600;
    /// Frames the Start button must stay in place before the bot presses it.
    static constexpr int kStillFrames = 3;

  private:
    void Start(Board* board);
    void Play(Board& board);
    void FinishGesture(Board& board);
    bool PressStart();
    /// Whether the pointer reaches the board at this world point: on screen, and no user
    /// interface covers it.
    bool Reachable(engine::Vec2 world) const;
    /// The game manager's verdict that the level is over.
    bool LevelIsOver();
    /// A message window has come to rest on screen.
    bool ResultShown() const;

    engine::World& world_;
    engine::Ref<Board> board_;
    engine::Ref<GameManager> manager_;
    Phase phase_ = Phase::Starting;
    // A gesture in progress: 1 press sent, 2 move sent, 3 release sent (waiting for the answer).
    int gestureStep_ = 0;
    engine::Vec2 from_, to_;
    int waited_ = 0;
    bool answered_ = false;
    bool refilled_ = false;
    // A Start press in progress (the release follows next frame) and the pause before another.
    bool startHeld_ = false;
    engine::Vec2 startPoint_;
    int startCooldown_ = 0;
    engine::Vec2 lastStartCentre_{-1, -1};
    int stillFrames_ = 0;
    int gestures_ = 0;
    int clearingSwaps_ = 0;
    int startPresses_ = 0;
    int coveredFrames_ = 0;
    int busyFrames_ = 0;
    int resultWait_ = 0;
    bool justSettled_ = false;
    double startTime_ = -1;
    double endTime_ = -1;
};
