#!/bin/sh
# Checks a built Debian package: its name and control fields, the files it
# holds, lintian's verdict, and the program as installed from it into a
# scratch root, run there on scratch door directories.
# Usage: package_test.sh PACKAGE.deb
set -u
[ $# -eq 1 ] && [ -f "$1" ] || { echo "usage: $0 PACKAGE.deb (one package, built by make deb)"; exit 2; }
deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/bvconfig-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }
check() {  # check WHAT COMMAND...: passes when the command succeeds
  what=$1 && shift
  if "$@"; then pass; else fail "$what"; fi
}

arch=$(dpkg --print-architecture)
field() { dpkg-deb --field "$deb" "$1"; }
# The one version is CMake's project version; the screens show its zeros as the letter O.
project=$(sed -n 's/^project(bvconfig VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
release=$project-1
shown=$(printf '%s' "$project" | tr 0 O)
check "the project version '$project' is not digits and dots" sh -c 'printf "%s" "$1" | grep -qx "[0-9][0-9]*\(\.[0-9][0-9]*\)*"' - "$project"
check "the package is named bvconfig_${release}_$arch.deb, not $(basename "$deb")" \
  test "$(basename "$deb")" = "bvconfig_${release}_$arch.deb"
check "dpkg takes $release for a version" dpkg --validate-version "$release"
# Every later release must sort above this one, or it would look like a downgrade.
major=${project%%.*}
minor=$(printf '%s' "$project" | cut -d. -f2)
for later in "$major.$((minor + 1))-1" "$major.$((minor + 9))-1" "$major.$((minor + 10))-1" "$((major + 1)).0-1" \
  "$project.1-1" "$project-2"; do
  check "dpkg sorts $(field Version) not below $later" dpkg --compare-versions "$(field Version)" lt "$later"
done
check "dpkg sorts $(field Version) not above $project~rc1-1" dpkg --compare-versions "$(field Version)" gt "$project~rc1-1"

while read -r name want; do
  got=$(field "$name")
  check "control field $name is '$got', not '$want'" test "$got" = "$want"
done <<EOF
Package bvconfig
Version $release
Architecture $arch
Section utils
Priority optional
Recommends bash-completion
EOF
# Depends comes from the program's shared libraries, so it names the C library and
# none of those linked in from their archives (the C++ runtime, ncursesw, terminfo).
depends=$(field Depends)
case ", $depends," in
  *", libc6 "*|*", libc6,"*) pass ;;
  *) fail "Depends does not name libc6: $depends" ;;
esac
for library in libncursesw6 libtinfo6 libstdc++6 libgcc-s1; do
  case ", $depends," in
    *", $library "*|*", $library,"*) fail "Depends names $library, which the program should hold: $depends" ;;
    *) pass ;;
  esac
done
check "the package has no long description" sh -c "dpkg-deb --field '$deb' Description | grep -q '^ '"
# The description tells what the program does: every command, and a rewrite in place.
description=$(field Description | tr '\n' ' ')
for said in "automsg list|post|delete|kill|watch" "rewritten in place" "journal" "record lock"; do
  check "the description does not say '$said'" sh -c 'printf "%s" "$1" | grep -qF -- "$2"' - "$description" "$said"
done
check "the description still speaks of a rename" sh -c '! printf "%s" "$1" | grep -q "single rename"' - "$description"

# The paths a sysop and the system tools look for, each a file of the right kind.
listing=$(dpkg-deb --contents "$deb")
while read -r mode path; do
  line=$(printf '%s\n' "$listing" | awk -v p="./$path" '$6 == p')
  if [ -z "$line" ]; then fail "the package lacks /$path"; continue; fi
  check "/$path is $(echo "$line" | cut -c1-10), not $mode" test "$(echo "$line" | cut -c1-10)" = "$mode"
  check "/$path is not owned by root:root" test "$(echo "$line" | awk '{print $2}')" = root/root
done <<EOF
-rwxr-xr-x usr/bin/bvconfig
-rw-r--r-- usr/share/man/man1/bvconfig.1.gz
-rw-r--r-- usr/share/bash-completion/completions/bvconfig
-rw-r--r-- usr/share/doc/bvconfig/copyright
-rw-r--r-- usr/share/doc/bvconfig/changelog.Debian.gz
-rw-r--r-- usr/share/lintian/overrides/bvconfig
-rw-r--r-- usr/share/doc/bvconfig/examples/BRIVELLE.CFG
-rw-r--r-- usr/share/doc/bvconfig/examples/BRIVELLE.DAT
-rw-r--r-- usr/share/doc/bvconfig/examples/BRIVELLE.LOG
-rw-r--r-- usr/share/doc/bvconfig/examples/BRIVELLE.MSG
-rw-r--r-- usr/share/doc/bvconfig/examples/README
EOF
check "the package holds an uncompressed manual page" \
  sh -c "! printf '%s\n' \"\$1\" | grep -q 'man1/bvconfig.1\$'" - "$listing"

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" >"$scratch/lintian" 2>&1
  verdict=$?
  check "lintian reports errors (its tags follow)" test "$verdict" -eq 0
  grep -E '^[EW]:' "$scratch/lintian"
else
  fail "lintian is not installed (scripts/install-deps deb)"
fi

root=$scratch/root
dpkg-deb --extract "$deb" "$root" || { fail "dpkg -x"; echo "$passed passed, $failed failed"; exit 1; }
doc=$root/usr/share/doc/bvconfig

# Compressed without a name or a time (gzip -9n), so the package is the same at every build.
for gz in "$root/usr/share/man/man1/bvconfig.1.gz" "$doc/changelog.Debian.gz"; do
  header=$(od -An -tx1 -N8 "$gz" | tr -d ' \n')
  check "$gz carries a name or a time: $header" test "$header" = 1f8b080000000000
done
check "the manual page is not docs/bvconfig.1" \
  sh -c "gzip -dc '$root/usr/share/man/man1/bvconfig.1.gz' | cmp -s - '$source/docs/bvconfig.1'"
check "the changelog does not open with version $release" \
  sh -c "gzip -dc '$doc/changelog.Debian.gz' | head -1 | grep -qF 'bvconfig ($release) '"
check "copyright is not in the machine-readable format" \
  sh -c "head -1 '$doc/copyright' | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'"
check "copyright names no licence" grep -q '^License: [A-Za-z]' "$doc/copyright"
check "copyright lacks the notice of ncurses, which the program holds" grep -q '^ *Upstream-Name: ncurses' "$doc/copyright"
for f in "$source"/demo/*; do
  check "examples/$(basename "$f") is not demo/$(basename "$f")" cmp -s "$f" "$doc/examples/$(basename "$f")"
done
check "the completion does not complete bvconfig in bash" \
  bash -c ". '$root/usr/share/bash-completion/completions/bvconfig' && complete -p bvconfig >/dev/null"

# The installed program, without a terminal.
bvconfig=$root/usr/bin/bvconfig
run() { TERM=dumb "$bvconfig" "$@" </dev/null 2>"$scratch/stderr"; }
version=$(run --version)
check "bvconfig --version printed '$version', not 'bvconfig $shown'" test "$version" = "bvconfig $shown"
help=$(run --help)
status=$?
check "bvconfig --help failed" test "$status" -eq 0
check "bvconfig --help shows no usage" sh -c "printf '%s\n' \"\$1\" | grep -q '^Usage: bvconfig'" - "$help"

# The console in a pseudo-terminal (script's, made 80x24: one row short): the terminfo
# reader linked into the program finds the system's database and draws the notice
# of the size it needs; Ctrl-C ends it. A terminal type the database lacks is refused.
console() {  # TERM: what the console wrote
  (sleep 1; printf '\003') |
    TERM=$1 timeout 10 script -qec "stty rows 24 cols 80; exec '$bvconfig' -d '$scratch'" /dev/null 2>&1
}
check "the console found no terminfo entry for xterm-256color" \
  sh -c "printf '%s' \"\$1\" | grep -q 'needs a terminal of at least 80x25'" - "$(console xterm-256color)"
check "the console took an unknown terminal type" \
  sh -c "printf '%s' \"\$1\" | grep -q 'cannot use the terminal type \"bvconfig-none\"'" - "$(console bvconfig-none)"

# The sample posts, re-dated as the examples' README says, all list.
mkdir "$scratch/redated"
cp "$doc"/examples/BRIVELLE.* "$scratch/redated/"
redate=$(sed -n 's/^ *\(sed -i .*BRIVELLE.DAT\)$/\1/p' "$doc/examples/README")
check "the examples' README gives no sed line to re-date the posts" test -n "$redate"
(cd "$scratch/redated" && sh -c "$redate")
want_posts=$(grep -c '~' "$doc/examples/BRIVELLE.DAT")
got_posts=$(cd / && run -d "$scratch/redated" automsg list --json | grep -o '"number"' | wc -l)
check "of the $want_posts re-dated sample posts $got_posts list" test "$got_posts" -eq "$want_posts"

# The command line on scratch door directories: one with only the door's log
# holds the defaults, a copy of the examples their time limit; reading changes
# nothing; a directory with no door file at all is refused.
mkdir "$scratch/logonly" "$scratch/sample" "$scratch/empty"
printf 'a line of the log\r\n' > "$scratch/logonly/BRIVELLE.LOG"
cp "$doc"/examples/* "$scratch/sample/"
while read -r dir want; do
  got=$(cd / && run -d "$scratch/$dir" config get MS)
  check "bvconfig -d $dir config get MS printed '$got' ($(cat "$scratch/stderr")), not $want" test "$got" = "$want"
done <<EOF
logonly 300
sample 900
EOF
check "config get changed the sample's BRIVELLE.CFG" cmp -s "$doc/examples/BRIVELLE.CFG" "$scratch/sample/BRIVELLE.CFG"
check "config get created a file in a door directory" test "$(ls -A "$scratch/logonly")" = BRIVELLE.LOG
status=0
(cd / && run -d "$scratch/empty" config get MS) >/dev/null || status=$?
check "config get in a directory without door files exited $status, not 74" test "$status" -eq 74

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
