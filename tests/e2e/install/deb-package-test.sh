#!/usr/bin/env bash
# Builds the Debian package from the build tree into a temporary folder and checks its control
# fields and contents.
#   deb-package-test.sh CPACK BUILD_DIR TORVIK ICON_DIR DESKTOP_ENTRY METAINFO
# TORVIK is the built program, with the generated skin folders beside it; ICON_DIR is the generated
# hicolor theme; DESKTOP_ENTRY and METAINFO are the names share/applications and share/metainfo
# receive.
set -euo pipefail
cpack=$1 build=$2 torvik=$3 icons=$4 desktop=$5 metainfo=$6
skins=$(dirname "$torvik")
# shellcheck source=checks.sh
. "$(dirname "$0")/checks.sh"

quietly "$cpack" -G DEB -B "$work" --config "$build/CPackConfig.cmake"
debs=("$work"/torvik_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no torvik_*.deb"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = torvik ] || fail "Package: $(dpkg-deb -f "$deb" Package)"
version=$("$torvik" --version)
[ "torvik $(dpkg-deb -f "$deb" Version)" = "$version" ] ||
    fail "Version: $(dpkg-deb -f "$deb" Version), the program says \"$version\""
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libudev1 libx11-6 libxi6 qt6-qpa-plugins; do
    grep -qE "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends lacks $library: $depends"
done

# The rule applies to a mouse plugged in before the install.
postinst=$(dpkg-deb -I "$deb" postinst) || fail "the package has no postinst"
grep -q "udevadm trigger --subsystem-match=hidraw" <<<"$postinst" ||
    fail "postinst does not apply the udev rule to present nodes: $postinst"

# Regular files only; the path follows the listing's five columns and may hold spaces.
contents=$(dpkg-deb -c "$deb" | sed -nE 's/^-([^ ]+ +){5}//p')
expected=(
    ./usr/bin/torvik ./usr/bin/torvikctl ./usr/bin/torvik-sim
    ./usr/lib/udev/rules.d/60-torvik.rules
    "./usr/share/applications/$desktop" "./usr/share/metainfo/$metainfo"
    ./usr/share/dbus-1/interfaces/io.github.torvik.Config1.xml
)
while IFS= read -r file; do
    expected+=("./usr/share/torvik/${file#"$skins"/}")
done < <(find "$skins/TORVIK_Skins" "$skins/RAVOLINE_Skins" -type f)
while IFS= read -r file; do
    expected+=("./usr/share/icons/hicolor/${file#"$icons"/}")
done < <(find "$icons" -type f)
# The GNOME Shell extension in both forms for the program's setup, and installed (not enabled) in
# the form of the GNOME Shell it was built for, as the shell looks for it.
extension=torvik-focus@torvik.github.io
for name in extension.js focusReporter.js metadata.json; do
    expected+=("./usr/share/gnome-shell/extensions/$extension/$name")
    for form in scripts modules; do
        expected+=("./usr/share/torvik/gnome-shell/$form/$extension/$name")
    done
done
for file in "${expected[@]}"; do
    grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done
