#!/usr/bin/env bash
# The real window under a virtual X server, measured as the user leaves it:
# one row per measurement with its target.  `make bench` runs it after the
# benchmarks.
#
#   tools/window_bench.sh TALMEDOR_BINARY [SECONDS]
#
# There is no window manager: the window is focused by hand (windowfocus, not
# windowactivate).  A new measurement is a function that prints its value and
# a row in measure_window; another set-up of the window (a renderer) is
# another measure_window line with its environment, at the end.
set -euo pipefail

binary=$(realpath "${1:?usage: window_bench.sh TALMEDOR_BINARY [SECONDS]}")
seconds=${2:-5}
settle=1   # seconds given to the window after each action, before measuring

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "window_bench: $tool is missing (make bench installs it)" >&2; exit 1; }
done

# Everything this run writes, named by its process id; removed at the end.
work=$(mktemp -d "${TMPDIR:-/tmp}/talmedor-window-bench-$$-XXXXXX")
xvfb_pid=
program_pid=

stop() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
cleanup() {
    stop "$program_pid"
    stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

# --- the display and the window ------------------------------------------------------

# Xvfb picks a free display itself and writes its number to the given descriptor.
start_display() {
    Xvfb -displayfd 3 -screen 0 1300x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "window_bench: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(tr -d '\n' <"$work/display")"
}

# The program in an empty folder of its own, with the given environment
# (NAME=VALUE...); the window found, focused, and its scale and offset read
# (it draws 640 x 480 pixels, each a square of scale x scale, centred).
window=
scale=1
origin_x=0
origin_y=0
start_window() {
    rm -rf "$work/files" && mkdir -p "$work/files"
    env SDL_VIDEODRIVER=x11 "$@" "$binary" --dir "$work/files" >"$work/window.out" 2>&1 &
    program_pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^TALMEDOR$' 2>/dev/null | head -1) || true
    [ -n "$window" ] || { echo "window_bench: no window; the program said:" >&2; cat "$work/window.out" >&2; exit 1; }
    xdotool windowfocus --sync "$window"
    local WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=')"
    scale=$(( WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480 ))
    [ "$scale" -ge 1 ] || scale=1
    origin_x=$(( (WIDTH - 640 * scale) / 2 ))
    origin_y=$(( (HEIGHT - 480 * scale) / 2 ))
    sleep "$settle"
}

# The pointer onto a point of the 640 x 480 screen.
point_at() {
    xdotool mousemove --window "$window" $(( origin_x + $1 * scale )) $(( origin_y + $2 * scale ))
    sleep "$settle"
}

# --- measurements ----------------------------------------------------------------------

# Processor time the program has used, in nanoseconds, over all its threads
# (clock ticks where the kernel keeps no scheduler statistics).
cpu_ns() {
    local total=0 task ns
    for task in /proc/"$program_pid"/task/*; do
        if [ -r "$task/schedstat" ]; then
            read -r ns _ <"$task/schedstat" || ns=0
        else
            ns=$(awk -v hz="$(getconf CLK_TCK)" '{ sub(/.*\) /, ""); print ($12 + $13) * 1e9 / hz }' "$task/stat")
        fi
        total=$(awk -v a="$total" -v b="$ns" 'BEGIN { printf "%.0f", a + b }')
    done
    echo "$total"
}

# Percent of one core used over the measuring time.
idle_cpu_percent() {
    local before after
    kill -0 "$program_pid" 2>/dev/null || { echo "window_bench: the program ended" >&2; exit 1; }
    before=$(cpu_ns)
    sleep "$seconds"
    after=$(cpu_ns)
    awk -v a="$before" -v b="$after" -v s="$seconds" 'BEGIN { printf "%.2f", (b - a) / (s * 1e9) * 100 }'
}

missed=0
row() {   # what, value, unit, target (the value may not exceed it)
    local verdict
    verdict=$(awk -v v="$2" -v t="$4" 'BEGIN { print (v <= t) ? "ok" : "MISSED" }')
    [ "$verdict" = ok ] || missed=$((missed + 1))
    printf '%-52.52s %10s %-3s %8s %-3s %s\n' "$1" "$2" "$3" "$4" "$3" "$verdict"
}

stop_window() {
    stop "$program_pid"
    program_pid=
}

# Every measurement on one window: a title naming the set-up, then a row each.
measure_window() {   # title, then the window's environment
    local title=$1
    shift
    start_window "$@"
    printf '\n%-52s %14s %12s\n' "$title (scale $scale, ${seconds} s each)" "measured" "target"
    row "idle in the main menu, processor" "$(idle_cpu_percent)" "%" 2
    point_at 150 10   # on "Séance": its menu pulled down
    row "idle with a menu pulled down, processor" "$(idle_cpu_percent)" "%" 2
    stop_window
}

start_display
measure_window "the window under Xvfb"
[ "$missed" -eq 0 ] && echo "every target met" || echo "some targets missed"
