#!/bin/sh
# quintara-cli db pump on SQLite files: the counters and exit codes of a good run, a source
# that fails the check, a row that fails its conversion, missing arguments, and a container
# of two objects staged and pumped in one run.
set -u
cli="$1"; samples="$2"; tmp="$3"
rm -rf "$tmp" && mkdir -p "$tmp" && cd "$tmp" || exit 99
fail() { echo "FAIL: $*"; exit 1; }
table="CREATE TABLE people (id BIGINT PRIMARY KEY, quantity INTEGER, ratio DECIMAL(10,2), born DATE, first_name VARCHAR(20), last_name VARCHAR(20), company VARCHAR(40), active BOOLEAN, balance DECIMAL(12,2), code VARCHAR(10))"
sqlite3 t.db "$table; CREATE TABLE other (id BIGINT PRIMARY KEY, quantity INTEGER, ratio DECIMAL(10,2), born DATE, first_name VARCHAR(20), last_name VARCHAR(20), company VARCHAR(40), active BOOLEAN, balance DECIMAL(12,2), code VARCHAR(10))" || exit 99

out=$("$cli" db pump t.db --table people --profile "$samples/customers.qzd" --rows 120 2>err.txt); rc=$?
[ $rc -eq 0 ] || fail "good run exit $rc: $(cat err.txt)"
printf '%s\n' "$out" | grep -q "^people	Pump...,OK	120$" || fail "status row: $out"
printf '%s\n' "$out" | grep -q "^Errors 0, Exceptions 0, Object Records 120, Total Records 120$" || fail "counters: $out"
[ "$(sqlite3 t.db 'SELECT COUNT(*) FROM people')" = 120 ] || fail "rows in people"
[ -f people.qzs ] || fail "Stage 2 source"

# The same source again: every key is taken, nothing more is kept.
"$cli" db pump t.db --table people --source people.qzs >out.txt 2>err.txt; rc=$?
[ $rc -eq 1 ] || fail "duplicate keys exit $rc"
grep -q "0 rows kept" err.txt || fail "duplicate keys message: $(cat err.txt)"
[ "$(sqlite3 t.db 'SELECT COUNT(*) FROM people')" = 120 ] || fail "rows after the failed run"

printf 'no header\r\n' > broken.qzs
"$cli" db pump t.db --table people --source broken.qzs >out.txt 2>err.txt; rc=$?
[ $rc -eq 1 ] || fail "broken source exit $rc"
grep -q "broken.qzs is not a valid Automation Source File." err.txt || fail "broken source message"

"$cli" db pump t.db --profile x.qzo >out.txt 2>err.txt; rc=$?
[ $rc -eq 2 ] || fail "missing --table exit $rc"

# A container of two objects (its items written here, independently of the program).
python3 - "$samples/customers.qzd" <<'PY' || exit 99
import struct, sys
def text(s):
    b = s.encode('latin-1')
    return struct.pack('<I', len(b) + 1) + bytes([len(b)]) + b
def num(v):
    return struct.pack('<Ii', 4, v)
out = text('') + text('') + struct.pack('<I', 2)
for name in ('people', 'other'):
    out += text(name) + num(0) + num(1) + text(sys.argv[1]) + text('Undefined') + text('W') + text('30')
open('set.qza', 'wb').write(out)
PY
sqlite3 t.db "DELETE FROM people" || exit 99
out=$("$cli" db pump t.db --container set.qza 2>err.txt); rc=$?
[ $rc -eq 0 ] || fail "container exit $rc: $(cat err.txt)"
printf '%s\n' "$out" | grep -q "Total Records 60$" || fail "container counters: $out"
[ "$(sqlite3 t.db 'SELECT (SELECT COUNT(*) FROM people) + (SELECT COUNT(*) FROM other)')" = 60 ] || fail "container rows"
# The database pumped into is never Stage 2's source, whatever its name.
rm -f people.qzs && sqlite3 people.qzs "$table" || exit 99
cp people.qzs people.before
"$cli" db pump people.qzs --table people --profile "$samples/customers.qzd" --rows 10 >out.txt 2>err.txt; rc=$?
[ $rc -eq 1 ] || fail "database as source exit $rc"
cmp -s people.qzs people.before || fail "the database was written over"
grep -q "people.qzs" err.txt || fail "database as source message: $(cat err.txt)"
echo "pump cli ok"
