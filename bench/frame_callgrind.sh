#!/bin/sh
# Instructions per headless "newdriving3" frame, counted by callgrind (stable on a busy
# machine). Usage: bench/frame_callgrind.sh [BUILD_DIR] [FRAMES]
set -eu
build=${1:-build/default}
frames=${2:-120}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for mode in idle driving; do
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --collect-atstart=no \
        --callgrind-out-file="$out/$mode.out" "$build/bench/frame_bench" --callgrind "$mode" "$frames" \
        >"$out/$mode.txt" 2>"$out/$mode.err" || { cat "$out/$mode.err"; exit 1; }
    total=$(sed -n 's/^summary: *//p; s/^totals: *//p' "$out/$mode.out" | head -n 1)
    allocs=$(sed -n 's/.*per-frame //p' "$out/$mode.txt")
    echo "$mode: $((total / frames)) instructions per frame ($frames frames), $allocs allocations per frame"
done
