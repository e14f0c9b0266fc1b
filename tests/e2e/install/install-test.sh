#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs from there.
#   install-test.sh CMAKE BUILD_DIR TORVIK SOURCE_DIR
# TORVIK is the built program, whose pictures the installed one must repeat.
set -euo pipefail
cmake=$1 build=$2 torvik=$3 source_dir=$4
# shellcheck source=checks.sh
. "$(dirname "$0")/checks.sh"

prefix=$work/prefix
quietly "$cmake" --install "$build" --prefix "$prefix"

for program in torvik torvikctl torvik-sim; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
done
cmp "$source_dir/packaging/60-torvik.rules" "$prefix/lib/udev/rules.d/60-torvik.rules" ||
    fail "the udev rule is not installed as written"

# The GNOME Shell extension where the shell looks, and both forms for the program's own setup.
extension=torvik-focus@torvik.github.io
for folder in "share/gnome-shell/extensions/$extension" "share/torvik/gnome-shell/scripts/$extension" \
    "share/torvik/gnome-shell/modules/$extension"; do
    for name in extension.js focusReporter.js metadata.json; do
        [ -f "$prefix/$folder/$name" ] || fail "$folder/$name is not installed"
    done
done
grep -qF "\"uuid\": \"$extension\"" "$prefix/share/gnome-shell/extensions/$extension/metadata.json" ||
    fail "the installed extension's metadata does not name $extension"

desktops=("$prefix"/share/applications/*.desktop)
metainfos=("$prefix"/share/metainfo/*.metainfo.xml)
[ ${#desktops[@]} -eq 1 ] && [ -f "${desktops[0]}" ] || fail "not one desktop entry"
[ ${#metainfos[@]} -eq 1 ] && [ -f "${metainfos[0]}" ] || fail "not one metainfo file"
desktop=${desktops[0]} metainfo=${metainfos[0]}
warnings=$(desktop-file-validate "$desktop") && [ -z "$warnings" ] ||
    fail "desktop-file-validate: $warnings"
quietly appstreamcli validate --no-net "$metainfo"

# The desktop entry, the metainfo and the icon theme name each other; a rename on one side only
# breaks the menu entry or the software centre's page.
grep -qF "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $(basename "$desktop")"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$prefix/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is not an installed program"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16 32 48 64 128 256; do
    for folder in "${size}x$size" "${size}x$size@2"; do
        [ -f "$prefix/share/icons/hicolor/$folder/apps/$icon.png" ] ||
            fail "no $folder icon named $icon"
    done
done
for png in "$prefix"/share/icons/hicolor/*/apps/*.png; do
    folder=$(basename "$(dirname "$(dirname "$png")")")
    [ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
    header=$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n') # IHDR width and height, big-endian
    size=${folder%@2}
    size=${size%%x*}
    # SIZExSIZE@2 holds the icon at twice its pixels, for screens that scale by 2.
    [ "$folder" = "${size}x$size" ] || size=$((size * 2))
    [ "$((16#${header:0:8}))x$((16#${header:8:8}))" = "${size}x$size" ] ||
        fail "$png is not $folder pixels"
done
# Each skin picture is installed with its sharp twin for scaled screens.
for picture in "$prefix"/share/torvik/TORVIK_Skins/*; do
    case $picture in
    *@2x.*) continue ;;
    esac
    [ -f "${picture%.*}@2x.${picture##*.}" ] || fail "$picture has no @2x picture beside it"
done

release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d '"' -f 2)
version=$("$prefix/bin/torvik" --version)
[ "$version" = "torvik $release" ] ||
    fail "torvik --version says \"$version\", the newest release is $release"

help=$("$prefix/bin/torvikctl" --help)
grep -q '^usage: torvikctl ' <<<"$help" || fail "torvikctl --help: $help"
for command in new-profile show image info active select write apply surface; do
    grep -qE "^  $command +[a-z]" <<<"$help" || fail "torvikctl --help lacks $command"
done

# The installed command-line tool and virtual mouse talk to each other with nothing else.
socket=$work/sim.sock
"$prefix/bin/torvik-sim" --socket "$socket" --firmware 421 >/dev/null &
simulator=$!
trap 'kill $simulator 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    [ -S "$socket" ] && break
    kill -0 $simulator 2>/dev/null || fail "torvik-sim ended"
    sleep 0.1
done
info=$("$prefix/bin/torvikctl" --device "sim:$socket" info) || fail "torvikctl info failed"
[ "$info" = "firmware 4.21" ] || fail "torvikctl info via torvik-sim said \"$info\""

# No skin stands beside the installed program, so pictures equal to the build tree's mean the
# installed share folder gave both the skin and its font.
[ ! -e "$prefix/bin/TORVIK_Skins" ] || fail "a skin folder was installed beside the programs"
export QT_QPA_PLATFORM=offscreen HOME=$work/home
quietly "$prefix/bin/torvik" --render-pages "$work/installed"
quietly "$torvik" --render-pages "$work/built"
compgen -G "$work/installed/*.png" >/dev/null || fail "the installed torvik drew no pictures"
diff -r "$work/built" "$work/installed" >/dev/null ||
    fail "the installed torvik drew other pictures than the built one"

# Through Xwayland and on X11 desktops the dock finds a running window's desktop entry by its
# WM_CLASS: the entry's StartupWMClass must be the class the installed program's window sets, or
# the dock shows a second, generic icon beside the entry's.
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$startup_class" ] || fail "the desktop entry names no StartupWMClass"
if [ -x /usr/bin/Xvfb ]; then
    # Xvfb writes its display number once it takes clients.
    /usr/bin/Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb=$! gui=
    trap 'kill $gui $xvfb $simulator 2>/dev/null; rm -rf "$work"' EXIT
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    display=:$(head -n 1 "$work/display")
    [ "$display" != : ] || fail "Xvfb did not start"
    mkdir -m 0700 "$work/runtime"
    DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime TORVIK_DEVICE=sim:$socket \
        TORVIK_POINTER_SETTINGS=none "$prefix/bin/torvik" 2>"$work/gui.err" &
    gui=$!
    window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible \
        --name '^TORVIK Software$' | head -n 1) ||
        fail "the installed torvik showed no window: $(cat "$work/gui.err")"
    wm_class=$(DISPLAY=$display xprop -id "$window" WM_CLASS)
    window_class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p' <<<"$wm_class")
    [ "$window_class" = "$startup_class" ] ||
        fail "the window's class is \"$window_class\" ($wm_class), StartupWMClass=$startup_class"
    kill $gui
    wait $gui || true
elif [ -n "${TORVIK_REQUIRE_XVFB:-}" ]; then
    fail "Xvfb is not installed"
else
    echo "Xvfb is not installed: the window's class is not checked"
fi

mv "$prefix/share/torvik" "$prefix/share/torvik-away"
if "$prefix/bin/torvik" --render-pages "$work/unskinned" 2>"$work/unskinned.err"; then
    fail "the installed torvik drew its pages without the installed skin"
fi
grep -qF "skin folder $prefix/share/torvik/TORVIK_Skins" "$work/unskinned.err" ||
    fail "the installed torvik did not look in share/torvik: $(cat "$work/unskinned.err")"
