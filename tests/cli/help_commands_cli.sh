#!/bin/sh
# Every command line the help pages show (the lines of their <pre> blocks that run
# quintara-cli) works: run in topic order in a folder holding the files they name (the sample
# profile, an SQLite copy of the shop database with an empty table people of the profile's
# columns). Lines for a server (Server=...) are left to
# the integration tests, which pump and load the test servers.
set -u
cli="$1"; data="$2"
tmp=$(mktemp -d) && cd "$tmp" || exit 99
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" && mkdir -p "$HOME"
cp "$data/samples/customers.qzd" . || exit 99
sqlite3 shop.db < "$data/samples/shop_sqlite.sql" || exit 99
# The pages pump the sample profile into a table of its columns.
people="CREATE TABLE people (id BIGINT PRIMARY KEY, quantity INTEGER, ratio DECIMAL(10,2), born DATE, first_name VARCHAR(20), last_name VARCHAR(20), company VARCHAR(40), active BOOLEAN, balance DECIMAL(12,2), code VARCHAR(10))"
sqlite3 shop.db "$people" || exit 99
mkdir -p bin && ln -s "$cli" bin/quintara-cli && PATH="$tmp/bin:$PATH"
ran=0; failed=0
for page in $(grep -v '^#' "$data/help/topics.txt" | cut -f2); do
  python3 - "$data/help/$page" > lines.txt <<'PY' || exit 99
import html, re, sys
text = open(sys.argv[1], encoding='utf-8').read()
for block in re.findall(r'<pre>(.*?)</pre>', text, re.S):
    for line in html.unescape(block).splitlines():
        if 'quintara-cli' in line and 'Server=' not in line:
            print(line)
PY
  while IFS= read -r line; do
    ran=$((ran + 1))
    sqlite3 shop.db "DELETE FROM people"  # each example starts on an empty table
    if ! sh -c "$line" >out.txt 2>err.txt; then
      failed=$((failed + 1))
      echo "FAIL ($page): $line"; head -3 err.txt
    fi
  done < lines.txt
done
[ $ran -gt 20 ] || { echo "only $ran command lines found"; exit 1; }
[ $failed -eq 0 ] && echo "help commands ok ($ran)"
