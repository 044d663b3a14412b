#!/bin/sh
# Installs into a scratch DESTDIR, checks what arrived, and uninstalls through
# the Makefile, which must remove every file the install manifest lists.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
stage=$(mktemp -d "${TMPDIR:-/tmp}/bvconfig-install.XXXXXX")
manifest="$build/install_manifest.txt"

# The manifest belongs to whoever installed from this build; keep theirs.
saved=""
if [ -f "$manifest" ]; then saved="$stage.manifest" && cp "$manifest" "$saved"; fi
restore() {
  if [ -n "$saved" ]; then mv "$saved" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$stage"
}
trap restore EXIT

fail() { echo "FAIL: $*"; exit 1; }

DESTDIR="$stage" cmake --install "$build" --prefix /usr/local >/dev/null || fail "cmake --install"
for f in bin/bvconfig share/man/man1/bvconfig.1; do
  [ -f "$stage/usr/local/$f" ] || fail "/usr/local/$f not installed"
done
[ -x "$stage/usr/local/bin/bvconfig" ] || fail "bin/bvconfig not executable"
grep -qx /usr/local/bin/bvconfig "$manifest" || fail "the manifest does not list /usr/local/bin/bvconfig"

# The installed program answers without a terminal.
version=$(TERM=dumb "$stage/usr/local/bin/bvconfig" --version </dev/null) || fail "bvconfig --version"
[ "$version" = "bvconfig 1.O" ] || fail "bvconfig --version printed '$version'"

# A make run that started this test hands its variables down; this one must not see them.
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -C "$source" uninstall BUILD="$build" DESTDIR="$stage" >/dev/null \
  || fail "make uninstall"
left=$(find "$stage" -type f)
[ -z "$left" ] || fail "left after make uninstall: $left"
echo "installed and uninstalled cleanly"
