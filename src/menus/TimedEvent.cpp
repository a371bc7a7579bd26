#include "menus/TimedEvent.h"

#include "engine/reflect/Reflect.h"

namespace LevelManagement {

void TimedEvent::OnStart() {
    StartRoutine(WaitRoutine());
}

void TimedEvent::Reflect(engine::Reflector& r) {
    r.Field("seconds", seconds);
    r.Field("onElapsed", onElapsed);
}

engine::Routine TimedEvent::WaitRoutine() {
    // Real time, so a paused game or a slow first frame does not change when it fires.
    if (seconds > 0)
        co_await engine::WaitForRealSeconds{seconds};
    else
        co_await engine::NextFrame{};
    onElapsed.Invoke();
}

}  // namespace LevelManagement
