#!/usr/bin/env bash
# First paint of the game's window against another program's, in interleaved pairs.
#   tools/measure/first_paint.sh PAIRS -- PEER_COMMAND ARGS...
# Starts its own Xvfb (display $FP_DISPLAY, default :62; black root, no window manager), then runs
# PAIRS pairs: ./build/match3 (or $MATCH3), then PEER_COMMAND, each timed by first_paint.cpp (from
# exec to the first pixel of a window that is not black). The X server, the programs and the
# timer all run on cores $CORES (default 0,1: the measurement cores, so no other work slows the X
# server for one program and not the other). One unmeasured warm-up run
# of each comes first (see below). Both get the same environment: a fresh HOME for the session (neither reads
# the user's files; the game's data folder is inside it) whose ALSA default is the null device
# (no sound card: a program that opens ALSA plays into nothing), and SDL_AUDIODRIVER=dummy unless
# set (SDL's own driver without a device; SDL's ALSA on the null device would spin a core).
# Prints each pair, then both medians and their ratio (game / peer).
set -euo pipefail
pairs=${1:?usage: first_paint.sh PAIRS -- PEER_COMMAND ARGS...}
shift
[ "${1:-}" = "--" ] && shift
[ $# -gt 0 ] || { echo "first_paint.sh: no peer command" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xpid=
trap '[ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$work"' EXIT
g++ -O2 -std=c++20 -o "$work/first_paint" "$here/first_paint.cpp" -lX11
display=${FP_DISPLAY:-:62}
taskset -c "${CORES:-0,1}" Xvfb "$display" -br -nolisten tcp -screen 0 1280x1100x24 > /dev/null 2>&1 &
xpid=$!
export DISPLAY=$display HOME=$work/home SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
mkdir -p "$HOME/.config"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$HOME/.asoundrc"
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
game=("$(realpath "${MATCH3:-./build/match3}")" --data-dir "$HOME/data")
# A run that fails prints "fail" and the timer's reason (not counted in the medians).
measure() { "$work/first_paint" -- taskset -c "${CORES:-0,1}" "$@" 2> "$work/why" || echo "fail ($(tail -1 "$work/why"))"; }
# The warm-up: each runs for 8 s (the game comes to rest and keeps what it rasterised in its data
# folder), then once timed but not counted.
warm() {
    timeout -s TERM 8 taskset -c "${CORES:-0,1}" "$@" > /dev/null 2>&1 || true
    sleep 1
    measure "$@" > /dev/null
}
warm "${game[@]}"
warm "$@"
ours=() peer=()
for i in $(seq "$pairs"); do
    a=$(measure "${game[@]}")
    b=$(measure "$@")
    echo "pair $i: game $a ms, peer $b ms"
    ours+=("$a") peer+=("$b")
done
median() { printf '%s\n' "$@" | grep -v fail | sort -n | awk '{v[NR] = $1} END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
mo=$(median "${ours[@]}") mp=$(median "${peer[@]}")
awk -v a="$mo" -v b="$mp" 'BEGIN { printf "median: game %.1f ms, peer %.1f ms, game / peer %.2f\n", a, b, a / b }'
