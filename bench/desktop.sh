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

# sway refuses to run as root: then the Wayland desktop and every program on it run as nobody.
# `as_user` is what prefixes such a command (empty when not root); setpriv replaces itself, so
# $! of a program started in the background through it is the program's own pid.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

# give_to_user FOLDER: hands FOLDER and all in it to the user of `as_user`.
give_to_user() {
    if [ ${#as_user[@]} -gt 0 ]; then
        chown -R 65534:65534 "$1"
    fi
}

# start_sway NAME: a headless sway (software rendering, no input devices) with a 1280x800
# output, where every window floats at the size it asks for, as on a desktop. Its files live in
# `$work/sway`, which belongs to the user of `as_user`. Sets `wayland_display` to the absolute
# path of its socket, so each program may keep a runtime folder of its own. NAME prefixes the
# message when it does not start.
start_sway() {
    local folder=$work/sway socket=
    chmod o+x "$work"
    mkdir -p "$folder/runtime"
    chmod 700 "$folder/runtime"
    printf '%s\n' "output * mode 1280x800 position 0 0" "xwayland disable" \
        "default_border none" "default_floating_border none" "focus_follows_mouse no" \
        'for_window [app_id=".*"] floating enable' >"$folder/config"
    give_to_user "$folder"
    "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$folder" XDG_RUNTIME_DIR="$folder/runtime" \
        WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sway -c "$folder/config" </dev/null >"$folder/log" 2>&1 &
    background+=($!)
    for _ in $(seq 150); do
        socket=$(find "$folder/runtime" -maxdepth 1 -name 'sway-ipc.*.sock' | head -n 1)
        # The output is there once sway answers for it: a program started before would wait.
        if [ -n "$socket" ] && "${as_user[@]}" env -i SWAYSOCK="$socket" swaymsg -t get_outputs \
            2>/dev/null | grep -q '"HEADLESS-1"'; then
            break
        fi
        socket=
        sleep 0.1
    done
    wayland_display=$(find "$folder/runtime" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' |
        head -n 1)
    if [ -z "$socket" ] || [ -z "$wayland_display" ]; then
        echo "$1: sway did not start:" >&2
        cat "$folder/log" >&2
        exit 1
    fi
}

# start_bus SOCKET: a D-Bus daemon of the caller's `session` at SOCKET, once it accepts clients.
start_bus() {
    "${as_user[@]}" "${session[@]}" dbus-daemon --session --nofork --address="unix:path=$1" \
        </dev/null >/dev/null 2>&1 &
    background+=($!)
    for _ in $(seq 100); do
        [ -S "$1" ] && return
        sleep 0.1
    done
}

# await_desktop NAME DESKTOP BUS_NAME SOCKET LOG: returns once the desktop of the caller's
# `session` owns BUS_NAME on its bus (it takes it after its start-up) and its Wayland SOCKET is
# there; otherwise tells NAME's failure with the desktop's LOG and ends.
await_desktop() {
    for _ in $(seq 150); do
        "${as_user[@]}" "${session[@]}" gdbus call --session --dest org.freedesktop.DBus \
            --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner \
            "$3" 2>/dev/null | grep -q true && [ -S "$4" ] && return
        sleep 0.1
    done
    echo "$1: $2 did not start:" >&2
    cat "$5" >&2
    exit 1
}

# start_gnome NAME: a headless GNOME Shell with a 1280x800 monitor, its own session bus and a
# private bus as the system bus (the shell dies at start without one where systemd's seat folder
# exists), hot corner and notification banners off. Its files live in `$work/gnome`, which
# belongs to the user of `as_user`. Sets `gnome_display` to the absolute path of its Wayland
# socket. NAME prefixes the message when it does not start.
start_gnome() {
    local folder=$work/gnome bus
    chmod o+x "$work"
    mkdir -p "$folder/runtime" "$folder/home/.local/share/gnome-shell"
    chmod 700 "$folder/runtime"
    touch "$folder/home/.local/share/gnome-shell/lock-warning-shown"
    give_to_user "$folder"
    local session=(env -i PATH=/usr/bin:/bin HOME="$folder/home" XDG_RUNTIME_DIR="$folder/runtime"
        DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/session-bus"
        DBUS_SYSTEM_BUS_ADDRESS="unix:path=$folder/system-bus")
    start_bus "$folder/session-bus"
    start_bus "$folder/system-bus"
    "${as_user[@]}" "${session[@]}" gsettings set org.gnome.desktop.interface enable-hot-corners false
    "${as_user[@]}" "${session[@]}" gsettings set org.gnome.desktop.notifications show-banners false
    "${as_user[@]}" "${session[@]}" gnome-shell --headless --wayland --virtual-monitor 1280x800 \
        --wayland-display wayland-gnome </dev/null >"$folder/log" 2>&1 &
    background+=($!)
    gnome_display=$folder/runtime/wayland-gnome
    await_desktop "$1" "GNOME Shell" org.gnome.Shell "$gnome_display" "$folder/log"
}

# start_kwin NAME: a headless KWin (its virtual backend) with a 1280x800 output and its own session
# bus. Debian's kwin_wayland carries a file capability (cap_sys_resource) that a sandbox may refuse
# to grant, and then the kernel refuses to run it: a copy carries none. Its files live in
# `$work/kwin`, which belongs to the user of `as_user`. Sets `kwin_display` to the absolute path of
# its Wayland socket. NAME prefixes the message when it does not start.
start_kwin() {
    local folder=$work/kwin
    chmod o+x "$work"
    mkdir -p "$folder/runtime" "$folder/home"
    chmod 700 "$folder/runtime"
    cp /usr/bin/kwin_wayland "$folder/kwin_wayland"
    give_to_user "$folder"
    local session=(env -i PATH=/usr/bin:/bin HOME="$folder/home" XDG_RUNTIME_DIR="$folder/runtime"
        DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/session-bus")
    start_bus "$folder/session-bus"
    "${as_user[@]}" "${session[@]}" "$folder/kwin_wayland" --virtual --width 1280 --height 800 \
        --socket wayland-kwin </dev/null >"$folder/log" 2>&1 &
    background+=($!)
    kwin_display=$folder/runtime/wayland-kwin
    await_desktop "$1" KWin org.kde.KWin "$kwin_display" "$folder/log"
}
