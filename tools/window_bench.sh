#!/usr/bin/env bash
# The real window under a virtual X server, measured as the user meets it
# and leaves it, with each renderer side by side: its memory, the time to its
# first picture, and how often it wakes and how much processor it takes while
# idle in the main menu, a menu pulled down, a dialog and the editor.  One row
# per measurement with its target.  `make bench` runs it after the benchmarks.
#
#   tools/window_bench.sh TALMEDOR_BINARY [SECONDS]
#
# There is no window manager: the window is focused by hand (windowfocus, not
# windowactivate).  A new measurement is a function that prints its value and
# a row in measure_window; another set-up of the window is another
# measure_window line with its environment, at the end.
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
    started=$EPOCHREALTIME
    env SDL_VIDEODRIVER=x11 TALMEDOR_WINDOW_TIMES=1 "$@" "$binary" --dir "$work/files" >"$work/window.out" 2>&1 &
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

# The pointer onto a point of the 640 x 480 screen; a click there; a key.
point_at() {
    xdotool mousemove --window "$window" $(( origin_x + $1 * scale )) $(( origin_y + $2 * scale ))
    sleep "$settle"
}
click_at() {
    point_at "$1" "$2"
    xdotool click 1
    sleep "$settle"
}
press() {
    xdotool key --window "$window" "$1"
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

# Times the program's threads were put to sleep or taken off the processor.
switches() {
    cat /proc/"$program_pid"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'
}

# Over the measuring time, the window left alone: the wake-ups a second and
# the percent of one core used, in idle_wakeups and idle_cpu.
idle_wakeups=
idle_cpu=
measure_idle() {
    local cpu_before cpu_after woken_before woken_after
    kill -0 "$program_pid" 2>/dev/null || { echo "window_bench: the program ended" >&2; exit 1; }
    cpu_before=$(cpu_ns)
    woken_before=$(switches)
    sleep "$seconds"
    woken_after=$(switches)
    cpu_after=$(cpu_ns)
    idle_wakeups=$(awk -v a="$woken_before" -v b="$woken_after" -v s="$seconds" 'BEGIN { printf "%.1f", (b - a) / s }')
    idle_cpu=$(awk -v a="$cpu_before" -v b="$cpu_after" -v s="$seconds" 'BEGIN { printf "%.2f", (b - a) / (s * 1e9) * 100 }')
}

# The resident memory of the program, in megabytes.
rss_mb() {
    awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' /proc/"$program_pid"/status
}

# From the start of the program to its first picture shown, in milliseconds
# (the window says when, on the wall clock, with TALMEDOR_WINDOW_TIMES).
first_frame_ms() {
    local shown
    for _ in $(seq 100); do
        shown=$(sed -n 's/^talmedor: first frame shown at //p' "$work/window.out")
        [ -n "$shown" ] && break
        sleep 0.1
    done
    [ -n "$shown" ] || { echo "window_bench: no first frame reported" >&2; exit 1; }
    awk -v a="$started" -v b="$shown" 'BEGIN { printf "%.1f", (b - a) * 1000 }'
}

# The median of the first frames of a few starts of the window, in first_frame.
first_frame=
measure_first_frame() {
    local times=() _
    for _ in 1 2 3 4 5; do
        start_window "$@"
        times+=("$(first_frame_ms)")
        stop_window
    done
    first_frame=$(printf '%s\n' "${times[@]}" | sort -g | sed -n 3p)
}

missed=0
row() {   # what, value, unit, target (the value may not exceed it; "-": none, shown to compare)
    local verdict=
    if [ "$4" != - ]; then
        verdict=$(awk -v v="$2" -v t="$4" 'BEGIN { print (v <= t) ? "ok" : "MISSED" }')
        [ "$verdict" = ok ] || missed=$((missed + 1))
    fi
    printf '%-52.52s %10s %-4s %8s %-4s %s\n' "$1" "$2" "$3" "$4" "$3" "$verdict"
}

stop_window() {
    stop "$program_pid"
    program_pid=
}

# Every measurement on one window: a title naming the set-up, then a row
# each; the memory and the first frame against targets of their own (or none
# for a set-up shown to compare), the idle rows against the same for all.
idle_rows() {   # where the window is left
    measure_idle
    row "idle $1, wake-ups" "$idle_wakeups" "/s" 5
    row "idle $1, processor" "$idle_cpu" "%" 2
}
measure_window() {   # title, memory target (MB), first frame target (ms), then the window's environment
    local title=$1 memory_target=$2 frame_target=$3
    shift 3
    measure_first_frame "$@"
    start_window "$@"
    printf '\n%-52s %15s %13s\n' "$title (scale $scale, ${seconds} s each)" "measured" "target"
    row "first frame from the start (median of 5)" "$first_frame" "ms" "$frame_target"
    row "memory in the main menu (resident)" "$(rss_mb)" "MB" "$memory_target"
    idle_rows "in the main menu"
    point_at 150 10   # on "Séance": its menu pulled down
    idle_rows "with a menu pulled down"
    click_at 600 460  # the menu closed beside it
    press alt+t       # Aide / Textes de loi: the question about a template
    idle_rows "in a dialog"
    click_at 260 296  # "Non": the editor, on the text screen
    idle_rows "in the editor"
    press a           # still awake to the keys
    stop_window
}

start_display
measure_window "the window, software renderer (the default)" 30 100
software_frame=$first_frame
measure_window "the window, TALMEDOR_RENDERER=opengl" - - TALMEDOR_RENDERER=opengl
printf '\n'
row "first frame, software / opengl" "$(awk -v a="$software_frame" -v b="$first_frame" 'BEGIN { printf "%.2f", a / b }')" "x" 0.6
[ "$missed" -eq 0 ] && echo "every target met" || echo "some targets missed"
