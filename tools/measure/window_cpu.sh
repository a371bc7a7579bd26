#!/usr/bin/env bash
# CPU of the windowed game over a stretch of real time, from the process's own counters.
#   tools/measure/window_cpu.sh [SETTLE_S] [MEASURE_S] -- MATCH3_ARGS...
# Starts ./build/match3 with MATCH3_ARGS on $DISPLAY (an Xvfb display), waits SETTLE_S seconds
# (default 6) for the screen to come to rest, then prints the share of one core the process used
# over MEASURE_S seconds (default 15), read from /proc/PID/stat (user + system time). With
# CLICK="X Y" (window pixels, xdotool), that point is clicked 3 s after the start (the Start button
# of a level's goal window: CLICK="270 599"); SETTLE_S counts from the click then.
set -euo pipefail
settle=${1:-6}
measure=${2:-15}
shift 2 || true
[ "${1:-}" = "--" ] && shift
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "${MATCH3:-./build/match3}" --data-dir "$data" "$@" > /dev/null 2>&1 &
pid=$!
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
if [ -n "${CLICK:-}" ]; then
    sleep 3
    window=$(xdotool search --pid "$pid" | tail -1)
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $CLICK click 1
fi
sleep "$settle"
t0=$(ticks)
sleep "$measure"
t1=$(ticks)
kill "$pid"
wait "$pid" 2> /dev/null || true
hz=$(getconf CLK_TCK)
awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$measure" 'BEGIN { printf "%.2f %% of a core over %d s\n", 100 * (b - a) / hz / s, s }'
