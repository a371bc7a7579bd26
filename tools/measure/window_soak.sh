#!/usr/bin/env bash
# Resident memory of the windowed game after a stretch of random input.
#   tools/measure/window_soak.sh [SECONDS] [SEED]
# Starts ./build/match3 (build index 0: the splash, then the menus) on $DISPLAY (an Xvfb display)
# and, for SECONDS (default 600), sends random taps and drags through
# xdotool, a few a second, from a seeded sequence (no keys: the back key on the main menu quits). Prints the resident memory (VmRSS) every minute
# and at the end, and its peak (VmHWM).
set -euo pipefail
seconds=${1:-600}
RANDOM=${2:-1}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "${MATCH3:-./build/match3}" --data-dir "$data" > /dev/null 2>&1 &
pid=$!
sleep 3
window=$(xdotool search --pid "$pid" | tail -1)
rss() { awk '/^VmRSS/ {print $2 / 1024 " MB"}' "/proc/$pid/status"; }
start=$SECONDS
next=60
while [ $((SECONDS - start)) -lt "$seconds" ] && kill -0 "$pid" 2> /dev/null; do
    x=$((RANDOM % 540)); y=$((RANDOM % 960))
    x2=$((x + RANDOM % 121 - 60)); y2=$((y + RANDOM % 121 - 60))
    x2=$((x2 < 0 ? 0 : x2 > 539 ? 539 : x2)); y2=$((y2 < 0 ? 0 : y2 > 959 ? 959 : y2))
    case $((RANDOM % 10)) in
        0 | 1 | 2) xdotool mousemove --window "$window" $x $y mousedown 1 \
               mousemove --window "$window" $x2 $y2 mouseup 1 || true ;;
        *) xdotool mousemove --window "$window" $x $y click 1 || true ;;
    esac
    sleep 0.$((2 + RANDOM % 5))
    if [ $((SECONDS - start)) -ge "$next" ]; then
        echo "$((SECONDS - start)) s: $(rss)"
        next=$((next + 60))
    fi
done
echo "end: $(rss); peak $(awk '/^VmHWM/ {print $2 / 1024 " MB"}' "/proc/$pid/status")"
kill "$pid"
wait "$pid" 2> /dev/null || true
