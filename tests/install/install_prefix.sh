#!/bin/sh
# The game installed into a prefix of its own, as a packager would: the
# program runs from there, from another folder, on the assets installed
# with it; the launcher, the icons and the software centre's description
# lie where the desktop looks for them and pass the desktop's validators.
# Without the validators the test fails under CI=true and is skipped
# elsewhere (status 77), after the rest has run.
set -u
cmake="$1"
build="$2"
work="$3"
id=games.marblecast.Marblecast
fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$work"
mkdir -p "$work/elsewhere"
prefix="$work/prefix"
# Installing copies what the build made; it never builds.
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install: $(tail -5 "$work/install.log")"

[ -x "$prefix/bin/marblecast" ] || fail "no program at bin/marblecast"
assets="$prefix/share/marblecast/assets"
[ -f "$assets/resources/SaveCipher.json" ] || fail "no assets under share/marblecast"
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[ -f "$desktop" ] || fail "no launcher at share/applications/$id.desktop"
[ -f "$metainfo" ] || fail "no description at share/metainfo/$id.metainfo.xml"

# A PNG's width and height, from its header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ printf "%dx%d", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }'
}
for size in 16 22 24 32 48 64 128 256 512; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    [ "$(png_size "$icon")" = "${size}x${size}" ] ||
        fail "the ${size}x${size} icon is $(png_size "$icon")"
done
# The launcher starts the installed program with the installed icon, and
# the description names the launcher.
grep -qx "Exec=marblecast" "$desktop" || fail "the launcher does not start marblecast"
grep -qx "Icon=$id" "$desktop" || fail "the launcher does not name the installed icon"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the description does not name the launcher"

# Run from another folder, with nothing pointing at the assets: the program
# finds its own beside it.
cd "$work/elsewhere" || fail "no folder to run from"
env -u MARBLECAST_ASSETS "$prefix/bin/marblecast" --headless --frames 10 --data-dir "$work/data" \
    >"$work/run.out" 2>"$work/run.err" || fail "headless run: $(cat "$work/run.err")"
grep -q "assets folder $assets;" "$work/data/marblecast.log" ||
    fail "the run did not use the installed assets: $(grep -o 'assets folder [^;]*' "$work/data/marblecast.log")"
# The level check reads the installed level files: one taken away is one
# level fewer.
installed=$(ls "$assets/levels" | grep -c '\.json$')
rm "$assets/levels/$(ls "$assets/levels" | grep '\.json$' | tail -1)"
env -u MARBLECAST_ASSETS "$prefix/bin/marblecast" --check-levels >"$work/check.out" \
    2>"$work/check.err" || fail "level check: $(cat "$work/check.err")"
checked=$(grep -c '^level [0-9]* "' "$work/check.out")
[ "$checked" -eq $((installed - 1)) ] ||
    fail "level check: $checked levels, the prefix holds $((installed - 1))"

missing=""
command -v desktop-file-validate >/dev/null 2>&1 || missing="desktop-file-validate"
command -v appstreamcli >/dev/null 2>&1 || missing="$missing appstreamcli"
if [ -n "$missing" ]; then
    if [ "${CI:-}" = "true" ]; then
        fail "missing validators:$missing (scripts/setup installs them)"
    fi
    echo "install: runs from its prefix; not validated, missing:$missing (scripts/setup)"
    exit 77
fi
desktop-file-validate "$desktop" >"$work/desktop.out" 2>&1 ||
    fail "desktop-file-validate: $(cat "$work/desktop.out")"
# Offline: the screenshots' addresses are not fetched.
appstreamcli validate --no-net "$metainfo" >"$work/metainfo.out" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/metainfo.out")"
echo "install: runs from its prefix on its own assets; launcher and description valid"
