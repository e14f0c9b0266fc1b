# shellcheck shell=bash disable=SC2154 # work and background belong to the sourcing script
# A private X desktop for the GUI benchmarks, sourced by them: Xvfb and a tray host. Each
# function adds what it starts to the caller's `background` array (stopped by its cleanup) and
# keeps its files in the caller's `$work` folder.

# start_xvfb NAME: Xvfb on a free display (Xvfb picks it and writes its number once it accepts
# clients); sets `display`. NAME prefixes the message when it does not start.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" \
        </dev/null >/dev/null 2>&1 &
    background+=($!)
    for _ in $(seq 100); do
        [ "$(wc -l <"$work/display")" -ge 1 ] && break
        sleep 0.1
    done
    display=:$(head -n 1 "$work/display")
    [ "$display" != ":" ] || { echo "$1: Xvfb did not start" >&2; exit 1; }
}

# start_tray: tint2 as the tray host along the bottom of the screen. It waits up to 15 s for a
# window manager to announce its desktops; there is none here, so the count is set for it. The
# tray must be up before the program makes its icon: the caller gives it a moment.
start_tray() {
    env -i DISPLAY="$display" xprop -root -f _NET_NUMBER_OF_DESKTOPS 32c \
        -set _NET_NUMBER_OF_DESKTOPS 1
    printf 'panel_items = S\npanel_position = bottom right horizontal\npanel_size = 200 32\n' \
        >"$work/tint2rc"
    env -i DISPLAY="$display" HOME="$work" tint2 -c "$work/tint2rc" </dev/null >/dev/null 2>&1 &
    background+=($!)
}
