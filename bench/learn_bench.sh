#!/usr/bin/env bash
# Time of quintara-cli db profile --learn on one big SQLite table beside a streamed db export
# (text) of the same table: learning reads the rows once, as the export does, so it should
# cost at most about 1.5 times the export.
#
# usage: bench/learn_bench.sh [ROWS]   (default 1000000)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rows="${1:-1000000}"
cli="${QUINTARA_CLI:-$here/build/bin/quintara-cli}"
work="$(mktemp -d /tmp/quintara-learn-bench.XXXXXX)"
trap 'rm -rf "$work"' EXIT
db="$work/learn.db"
sqlite3 "$db" <<SQL
CREATE TABLE t (age INTEGER, status VARCHAR(1), score INTEGER, amount DECIMAL(10,2),
                created TIMESTAMP, name VARCHAR(30));
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows)
INSERT INTO t SELECT 18 + abs(random()) % 48,
  CASE WHEN abs(random()) % 10 < 7 THEN 'A' WHEN abs(random()) % 3 < 2 THEN 'B' ELSE 'C' END,
  CASE WHEN i % 10 = 0 THEN NULL ELSE abs(random()) % 10 END,
  (abs(random()) % 1000000) / 100.0,
  datetime('2024-01-01', '+' || (abs(random()) % 31622400) || ' seconds'),
  'name ' || i FROM n;
SQL
seconds() { local s; s=$(date +%s.%N); "$@" >/dev/null 2>&1; echo "$(date +%s.%N) - $s" | bc; }
export_s=$(seconds "$cli" db export "$db" t --layout text -o "$work/t.txt")
learn_s=$(seconds "$cli" db profile "$db" t --learn -o "$work/t.qzo")
echo "rows $rows: export ${export_s}s, learn ${learn_s}s, ratio $(echo "scale=2; $learn_s / $export_s" | bc)"
