#!/bin/sh
# The README's first screen for a new user: its pictures are in the tree, its set-up is the
# two commands scripts/run and scripts/test, and scripts/run opens the sample profile.
set -u
root="$1"
fail() { echo "FAIL: $*"; exit 1; }
readme="$root/README.md"
pictures=$(grep -o '!\[[^]]*\]([^)]*)' "$readme" | sed 's/.*(\(.*\))/\1/')
[ -n "$pictures" ] || fail "no pictures"
for p in $pictures; do
  [ "$(head -c 8 "$root/$p" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$p is not a PNG in the tree"
done
setup=$(sed -n '/^## Set up/,/^## /p' "$readme" | grep '^    ' | sed 's/^ *//')
[ "$setup" = "scripts/run
scripts/test" ] || fail "set-up commands: $setup"
grep -q 'data/samples/customers.qzd' "$root/scripts/run" || fail "scripts/run does not open the sample profile"
[ -x "$root/scripts/screenshots" ] || fail "no scripts/screenshots"
echo "readme ok"
