#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks the tree: the launcher
# and the game, the data, the desktop entry, the icon in every size, the
# manual pages. Starts the installed launcher with a scratch XDG_DATA_HOME
# and no window system: it must make the game directory and link its data
# before the game (which then cannot open a window) ends. Then builds the Debian
# package and lists its files and its dependencies with dpkg-deb.
# Last, the installed game is started as the desktop entry starts it, on a
# private X server: its window opens with the data found through the link,
# and a quit request ends it with status 0.
# Usage: install-test.sh BUILD_DIR HAS_SERVER(0|1) [GAME_ENV]
# GAME_ENV: NAME=VALUE words for the game's process alone (the sanitizer
# build's suppressions).
set -euo pipefail
build=$(cd "$1" && pwd)
has_server=${2:-0}
game_env=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
expect_file() { [ -f "$prefix/$1" ] || fail "missing $1"; }
expect_exe() { [ -x "$prefix/$1" ] && [ -f "$prefix/$1" ] || fail "missing executable $1"; }
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}'; }

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"

expect_exe bin/kwaderholm
expect_exe libexec/kwaderholm/kwaderholm
for f in texmapClassic.png texmap.png texmapHidef.png; do expect_file "share/kwaderholm/data/$f"; done
for s in put fall jump dig step1 step2 step3 step4; do expect_file "share/kwaderholm/data/sounds/$s.wav"; done
expect_file share/applications/kwaderholm.desktop
for n in 16 24 32 48 64 128 256; do
    icon="share/icons/hicolor/${n}x${n}/apps/kwaderholm.png"
    expect_file "$icon"
    [ -f "$prefix/$icon" ] && [ "$(png_size "$prefix/$icon")" = "${n}x${n}" ] || fail "$icon is not ${n}x${n}"
done
expect_file share/man/man6/kwaderholm.6
if [ "$has_server" = 1 ]; then
    expect_exe bin/kwaderholm-server
    expect_file share/man/man6/kwaderholm-server.6
    expect_file lib/systemd/system/kwaderholm-server@.service
    expect_file share/doc/kwaderholm/examples/kwaderholm-server.conf
    "$here/service-unit-check.sh" "$prefix/lib/systemd/system/kwaderholm-server@.service" \
        "$prefix/bin/kwaderholm-server" "$prefix/share/man" || fail "the installed service unit"
fi
# Nothing else: no tests, tools or benchmarks in the install.
unexpected=$(cd "$prefix" && find . -type f | grep -v -E '^\./(bin/kwaderholm(-server)?|libexec/kwaderholm/kwaderholm|share/kwaderholm/data/.*|share/applications/kwaderholm\.desktop|share/icons/hicolor/[0-9]+x[0-9]+/apps/kwaderholm\.png|share/man/man6/kwaderholm(-server)?\.6|lib/systemd/system/kwaderholm-server@\.service|share/doc/kwaderholm/examples/kwaderholm-server\.conf)$' || true)
[ -z "$unexpected" ] || fail "unexpected files installed: $unexpected"

desktop=$prefix/share/applications/kwaderholm.desktop
for line in '[Desktop Entry]' 'Type=Application' 'Name=Kwaderholm' 'Exec=kwaderholm' 'Icon=kwaderholm' 'Categories=Game;Simulation;'; do
    grep -qxF "$line" "$desktop" || fail "desktop entry lacks '$line'"
done
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail "desktop entry invalid"; fi
for page in "$prefix"/share/man/man6/*.6; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null || true)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done

# --version and --help go straight to the game and touch no game directory.
home=$scratch/home
mkdir -p "$home"
version=$(env -u XDG_DATA_HOME HOME="$home" "$prefix/bin/kwaderholm" --version)
[ "$version" = "kwaderholm $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] ||
    fail "--version printed '$version'"
env -u XDG_DATA_HOME HOME="$home" "$prefix/bin/kwaderholm" --help | grep -q 'F11' || fail "--help lacks the keys"
[ -z "$(ls -A "$home")" ] || fail "--version or --help made files in HOME"

# A start on SDL's dummy video, which has no OpenGL: the game directory is
# made, with its data link, and the game's own error line ends it.
status=0
(cd "$scratch" && env -u DISPLAY XDG_DATA_HOME="$scratch/xdg" HOME="$home" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
    "$prefix/bin/kwaderholm" >"$scratch/start.log" 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "the game started without a display"
grep -q '^Error: ' "$scratch/start.log" || fail "no error line without a display: $(cat "$scratch/start.log")"
[ -d "$scratch/xdg/kwaderholm" ] || fail "game directory not made"
[ -f "$scratch/xdg/kwaderholm/data/texmapClassic.png" ] || fail "game directory's data does not reach the install"
[ "$(readlink "$scratch/xdg/kwaderholm/data")" = "$prefix/share/kwaderholm/data" ] || fail "data links elsewhere"
# A link left by an install that has moved is renewed; a real directory the
# player put there is left alone.
ln -sfn /nonexistent/kwaderholm/data "$scratch/xdg/kwaderholm/data"
(cd "$scratch" && env -u DISPLAY XDG_DATA_HOME="$scratch/xdg" HOME="$home" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
    "$prefix/bin/kwaderholm" >/dev/null 2>&1) || true
[ "$(readlink "$scratch/xdg/kwaderholm/data")" = "$prefix/share/kwaderholm/data" ] || fail "an old data link was kept"
rm "$scratch/xdg/kwaderholm/data" && mkdir "$scratch/xdg/kwaderholm/data" && touch "$scratch/xdg/kwaderholm/data/mine"
(cd "$scratch" && env -u DISPLAY XDG_DATA_HOME="$scratch/xdg" HOME="$home" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
    "$prefix/bin/kwaderholm" >/dev/null 2>&1) || true
[ -f "$scratch/xdg/kwaderholm/data/mine" ] && [ ! -L "$scratch/xdg/kwaderholm/data" ] || fail "the player's own data directory was replaced"
# Without XDG_DATA_HOME it goes under HOME.
(cd "$scratch" && env -u DISPLAY -u XDG_DATA_HOME HOME="$home" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
    "$prefix/bin/kwaderholm" >/dev/null 2>&1) || true
[ -f "$home/.local/share/kwaderholm/data/sounds/dig.wav" ] || fail "no game directory under HOME"

# The Debian package.
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/deb" >"$scratch/cpack.log" 2>&1) ||
    { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb=$(ls "$scratch"/deb/kwaderholm_*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
    fail "no kwaderholm_*.deb"
else
    echo "package: $(basename "$deb")"
    contents=$(dpkg-deb -c "$deb")
    echo "$contents" | awk '{print $6}'
    for f in ./usr/bin/kwaderholm ./usr/libexec/kwaderholm/kwaderholm ./usr/share/kwaderholm/data/texmapClassic.png \
        ./usr/share/applications/kwaderholm.desktop ./usr/share/icons/hicolor/48x48/apps/kwaderholm.png \
        ./usr/share/man/man6/kwaderholm.6; do
        echo "$contents" | awk '{print $6}' | grep -qxF "$f" || fail "package lacks $f"
    done
    if [ "$has_server" = 1 ]; then
        for f in ./usr/bin/kwaderholm-server ./usr/lib/systemd/system/kwaderholm-server@.service \
            ./usr/share/doc/kwaderholm/examples/kwaderholm-server.conf; do
            echo "$contents" | awk '{print $6}' | grep -qxF "$f" || fail "package lacks $f"
        done
        # The unit as the package carries it, and systemd told of it on install and removal.
        dpkg-deb -x "$deb" "$scratch/debroot"
        "$here/service-unit-check.sh" "$scratch/debroot/usr/lib/systemd/system/kwaderholm-server@.service" \
            "$scratch/debroot/usr/bin/kwaderholm-server" "$scratch/debroot/usr/share/man" || fail "the package's service unit"
        for script in postinst postrm; do
            dpkg-deb -I "$deb" "$script" | grep -q 'systemctl daemon-reload' || fail "the package's $script does not reload systemd"
        done
    fi
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for p in libc6 libstdc++6 libsdl1.2debian libsdl-mixer1.2 libglew2.2; do
        echo "$depends" | grep -q "\\b$p\\b" || fail "Depends lacks $p"
    done
    [ "$(dpkg-deb -f "$deb" Package)" = kwaderholm ] || fail "package name"
fi

# The installed game on an X server, started by the desktop entry's command
# in a fresh game directory.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
cat >"$scratch/play.sh" <<'EOS'
#!/bin/sh
# play.sh LOG COMMAND...: starts the game, waits for its first frame to be
# on the way (the renderer's line), lets it run a second, asks it to quit.
log=$1
shift
"$@" >"$log" 2>&1 &
pid=$!
i=0
while [ $i -lt 300 ] && ! grep -q "for geometry" "$log" && kill -0 $pid 2>/dev/null; do
    sleep 0.1
    i=$((i + 1))
done
sleep 1
kill -TERM $pid 2>/dev/null
wait $pid
EOS
status=0
# shellcheck disable=SC2086
env XDG_DATA_HOME="$scratch/play" HOME="$home" SDL_AUDIODRIVER=dummy PATH="$prefix/bin:$PATH" $game_env \
    "$here/../window/with-xvfb.sh" 130 sh "$scratch/play.sh" "$scratch/play.log" $exec_line || status=$?
[ "$status" -eq 0 ] || fail "the installed game ended with status $status: $(cat "$scratch/play.log")"
grep -q "for geometry" "$scratch/play.log" || fail "the installed game opened no window: $(cat "$scratch/play.log")"
! grep -q "^Error: " "$scratch/play.log" || fail "the installed game failed: $(cat "$scratch/play.log")"
[ -d "$scratch/play/kwaderholm" ] || fail "the game started from the menu entry made no game directory"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "install test passed"
