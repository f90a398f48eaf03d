#!/bin/sh
# Frames per second of "newdriving3" in a real window: Xvfb at 1024x768x24, Mesa's software
# renderer (llvmpipe), the bus driven by the project's steering script (seed 88). Prints the
# game's own frame count over the seconds the run took (its --report), the CPU time of the
# game process per frame (all its threads, the renderer's included) and the renderer's own
# per-frame GL counts (BUSGAME_GL_STATS). The app caps frames at 60 per second.
# With WINDOW_PROFILE=1 the game runs under `perf record` (cpu-clock samples) and the split
# of the samples by thread and library follows the figures (perf's overhead lowers the fps).
# Usage: bench/window_fps.sh [BUILD_DIR] [SECONDS]
set -eu
build=${1:-build/default}
seconds=${2:-30}
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# A wrapper counts the game's CPU time (not the X server's).
cat >"$out/run.py" <<'PY'
import resource, subprocess, sys
code = subprocess.call(sys.argv[2:], stdout=subprocess.DEVNULL, stderr=open(sys.argv[1], "w"))
ru = resource.getrusage(resource.RUSAGE_CHILDREN)
print(f"{ru.ru_utime + ru.ru_stime:.3f}")
sys.exit(code)
PY
profile=""
if [ -n "${WINDOW_PROFILE:-}" ]; then
    profile="perf record -q -F 499 -e cpu-clock -o $out/perf.data --"
fi
# shellcheck disable=SC2086 # the profiler's words are meant to split
BUSGAME_GL_STATS=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" \
    python3 "$out/run.py" "$out/err.txt" $profile "$build/app/busgame" --scene newdriving3 --seed 88 --size 1024x768 \
    --script "$here/tests/content/scripts/drive.txt" --seconds "$seconds" \
    --log "$out/log.txt" --report "$out/report.json" >"$out/cpu.txt" || {
    echo "the run failed:"
    grep -v '^GL stats' "$out/err.txt" | tail -n 20
    exit 1
}
python3 - "$out/report.json" "$out/cpu.txt" "$out/err.txt" <<'PY'
import json, re, sys
r = json.load(open(sys.argv[1]))
cpu = float(open(sys.argv[2]).read().split()[0])
frames, secs = r["frames"], r["seconds"]
blocks = [tuple(map(float, m.groups())) for m in
          (re.match(r"GL stats: ([\d.]+) fps, ([\d.]+) cameras, ([\d.]+) draw calls, ([\d.]+) triangles", l)
           for l in open(sys.argv[3])) if m]
print(f"window: {frames} frames in {secs:.2f} s = {frames / secs:.1f} fps ({1000 * secs / frames:.1f} ms per frame)")
print(f"cpu: {1000 * cpu / frames:.1f} ms per frame (game process, all threads)")
if blocks:
    n = len(blocks)
    fps = sorted(b[0] for b in blocks)
    print(f"gl: {sum(b[2] for b in blocks) / n:.1f} draw calls, {sum(b[3] for b in blocks) / n:.0f} triangles, "
          f"{sum(b[1] for b in blocks) / n:.1f} cameras per frame; 120-frame blocks from {fps[0]:.1f} to {fps[-1]:.1f} fps")
PY
if [ -n "$profile" ]; then
    echo "samples in the game's own thread (the rest: llvmpipe's raster threads):"
    perf report -i "$out/perf.data" --no-children --sort comm 2>/dev/null | grep ' busgame' || true
    echo "samples by library, all threads ([JIT]: the compiled shaders):"
    perf report -i "$out/perf.data" --no-children --sort dso 2>/dev/null | grep -v '^#' | grep -v '^$' | head -n 8
fi
