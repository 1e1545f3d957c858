#!/usr/bin/env bash
# Installs the game into a staging root, from the build tree (cmake --install) or from a .deb,
# and plays the installed program headless from an empty folder: it must find its content
# where it is installed and keep its saves under the XDG data folder, never the working one.
# Usage: staging-install.sh BUILD_DIR | staging-install.sh --deb PACKAGE.deb
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
if [ "${1:-}" = "--deb" ]; then
  dpkg-deb -x "$2" "$root"
else
  cmake --install "$1" --prefix "$root/usr" >/dev/null
fi
usr="$root/usr"
for f in bin/wildscope share/applications/wildscope.desktop share/icons/hicolor/scalable/apps/wildscope.svg \
         share/wildscope/content/build.json share/wildscope/content/scenes/brenk_GamePlay.json; do
  [ -e "$usr/$f" ] || { echo "staging-install: $f is not installed"; exit 1; }
done
[ -n "$(find "$usr/share/wildscope/content/models" -name '*.gl*' -print -quit)" ] ||
  { echo "staging-install: no generated models installed"; exit 1; }

play() {  # play NAME ENV...: runs the installed game from an empty folder
  local cwd="$work/cwd-$1"
  shift
  mkdir -p "$cwd"
  (cd "$cwd" && env -u WILDSCOPE_DATA_DIR -u XDG_DATA_HOME "$@" "$usr/bin/wildscope" --headless --frames 20) \
    >"$work/out.txt" 2>&1 || { cat "$work/out.txt"; echo "staging-install: the installed game failed"; exit 1; }
  grep -q "content from $usr/share/wildscope/content" "$work/out.txt" ||
    { cat "$work/out.txt"; echo "staging-install: content not taken from the installation"; exit 1; }
  grep -q 'scene "brenk_' "$work/out.txt" || { cat "$work/out.txt"; echo "staging-install: no game scene"; exit 1; }
  [ -z "$(ls -A "$cwd")" ] || { ls -la "$cwd"; echo "staging-install: files written to the working folder"; exit 1; }
}
play xdg HOME="$work/home" XDG_DATA_HOME="$work/xdg"
[ -f "$work/xdg/wildscope/progress.db" ] || { echo "staging-install: no saves under \$XDG_DATA_HOME/wildscope"; exit 1; }
play home HOME="$work/home"
[ -f "$work/home/.local/share/wildscope/progress.db" ] ||
  { echo "staging-install: no saves under ~/.local/share/wildscope"; exit 1; }
echo "staging-install: installed game ran from $root with saves under the XDG data folder"
