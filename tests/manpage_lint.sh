#!/bin/sh
# The manual page must format without a single groff warning.
# Usage: manpage_lint.sh [PAGE]
page=${1:-$(dirname "$0")/../docs/bvconfig.1}
[ -f "$page" ] || { echo "no manual page at $page"; exit 1; }
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || { echo "groff failed on $page"; echo "$warnings"; exit 1; }
if [ -n "$warnings" ]; then
  echo "$warnings"
  exit 1
fi
echo "$page: no warnings"
