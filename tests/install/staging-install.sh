#!/usr/bin/env bash
# Installs the game into a staging root, from the build tree (cmake --install) or from a .deb,
# and plays the installed program headless from an empty folder with the build folder and the
# source content out of its reach: it must find everything where it is installed and keep its
# saves under the XDG data folder, never the working one.
# Usage: staging-install.sh BUILD_DIR | staging-install.sh --deb PACKAGE.deb
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
if [ "${1:-}" = "--deb" ]; then
  dpkg-deb -x "$2" "$root"
  build=$(cd "$(dirname "$2")" && pwd)
else
  cmake --install "$1" --prefix "$root/usr" >/dev/null
  build=$(cd "$1" && pwd)
fi
source_content=$(cd "$(dirname "$0")/../../content" && pwd)
usr="$root/usr"
for f in games/wildscope share/applications/wildscope.desktop share/icons/hicolor/scalable/apps/wildscope.svg \
         share/doc/wildscope/copyright share/doc/wildscope/changelog.gz share/man/man6/wildscope.6.gz \
         share/wildscope/content/build.json share/wildscope/content/scenes/brenk_GamePlay.json; do
  [ -e "$usr/$f" ] || { echo "staging-install: $f is not installed"; exit 1; }
done
[ -n "$(find "$usr/share/wildscope/content/models" -name '*.gl*' -print -quit)" ] ||
  { echo "staging-install: no generated models installed"; exit 1; }

# Runs a command with the build folder and the source content hidden (an empty folder mounted over
# each, in a mount namespace of its own) where the machine allows it.
if unshare -m true 2>/dev/null; then
  hide=(unshare -m)
elif unshare -rm true 2>/dev/null; then
  hide=(unshare -rm)
else
  hide=()
fi
out_of_reach() {
  if [ ${#hide[@]} -eq 0 ]; then
    "$@"
    return
  fi
  "${hide[@]}" bash -c 'mount -t tmpfs tmpfs "$1" && mount -t tmpfs tmpfs "$2" && shift 2 && exec "$@"' \
    _ "$build" "$source_content" "$@"
}

play() {  # play NAME ENV...: runs the installed game from an empty folder
  local cwd="$work/cwd-$1"
  shift
  mkdir -p "$cwd"
  (cd "$cwd" && out_of_reach env -u WILDSCOPE_DATA_DIR -u XDG_DATA_HOME "$@" "$usr/games/wildscope" --headless \
    --frames 240) >"$work/out.txt" 2>&1 || { cat "$work/out.txt"; echo "staging-install: the installed game failed"; exit 1; }
  grep -q "content from $usr/share/wildscope/content\$" "$work/out.txt" ||
    { cat "$work/out.txt"; echo "staging-install: content not taken from the installation alone"; exit 1; }
  grep -q 'scene "brenk_' "$work/out.txt" || { cat "$work/out.txt"; echo "staging-install: no game scene"; exit 1; }
  grep -q ' 0 errors' "$work/out.txt" || { cat "$work/out.txt"; echo "staging-install: the installed game logged errors"; exit 1; }
  [ -z "$(ls -A "$cwd")" ] || { ls -la "$cwd"; echo "staging-install: files written to the working folder"; exit 1; }
}
play xdg HOME="$work/home" XDG_DATA_HOME="$work/xdg"
[ -f "$work/xdg/wildscope/progress.db" ] || { echo "staging-install: no saves under \$XDG_DATA_HOME/wildscope"; exit 1; }
play home HOME="$work/home"
[ -f "$work/home/.local/share/wildscope/progress.db" ] ||
  { echo "staging-install: no saves under ~/.local/share/wildscope"; exit 1; }
echo "staging-install: installed game ran from $root with saves under the XDG data folder" \
     "(build folder and source content hidden: $([ ${#hide[@]} -gt 0 ] && echo yes || echo no))"
