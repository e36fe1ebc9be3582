#!/usr/bin/env bash
# The Debian package, as a new shop would get it: built from this build,
# unpacked into a scratch root, and the installed program started
# offscreen with a scratch home. It must wait at its login window (still
# running when stopped) with the shop's new database in the home's data
# folder and nothing written beside the installed program.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null)
deb="$(ls "$work"/pkg/tarlo_*.deb)"
dpkg-deb -x "$deb" "$work/root"
info="$(dpkg-deb -I "$deb")"
grep -q 'Depends:.*libsqlcipher0' <<<"$info" || { echo "no engine in the dependencies"; exit 1; }
share="$work/root/usr/share"
grep -q '^Name\[zh_CN\]=澜拓服装进销存$' "$share/applications/tarlo.desktop"
grep -q '^Categories=Office;' "$share/applications/tarlo.desktop"
for icon in hicolor/48x48/apps/tarlo.png hicolor/256x256/apps/tarlo.png hicolor/scalable/apps/tarlo.svg; do
  test -s "$share/icons/$icon" || { echo "missing icon $icon"; exit 1; }
done
test -f "$share/tarlo/nav/index.html"
mkdir "$work/home"
set +e
env -u XDG_DATA_HOME -u DISPLAY HOME="$work/home" QT_QPA_PLATFORM=offscreen \
  timeout 10 "$work/root/usr/bin/tarlo" >"$work/out.txt" 2>&1
rc=$?
set -e
if [ "$rc" -ne 124 ]; then
  echo "the installed program ended with $rc before its login window:"
  cat "$work/out.txt"
  exit 1
fi
test -f "$work/home/.local/share/tarlo/DataBase/Tarlo.mdb" || { echo "no database in the data folder"; exit 1; }
test ! -e "$work/root/usr/bin/DataBase" || { echo "files written beside the installed program"; exit 1; }
echo "package: installed program reached its login window"
