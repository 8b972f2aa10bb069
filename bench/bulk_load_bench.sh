#!/usr/bin/env bash
# Side by side in one run: Quintara's PostgreSQL COPY load of the 10-column benchmark profile
# (generating as it goes, no file) against psql's \copy of a ready CSV file of the same rows.
# Reports rows per second of each and the ratio. Uses the test server of scripts/dbservers;
# the table is created under a name of its own and dropped after.
#
# usage: bench/bulk_load_bench.sh [ROWS]   (default 1000000)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rows="${1:-1000000}"
port="${QUINTARA_PG_PORT:-55432}"
db="${QUINTARA_DB_NAME:-quintara_test}"
user="${QUINTARA_DB_USER:-quintara}"
export PGPASSWORD="${QUINTARA_DB_PASSWORD:-quintara-test-login}"
work="$(mktemp -d /tmp/quintara-bulk-bench.XXXXXX)"
table="qz_bench_$$"
psql_run() { psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" -U "$user" -d "$db" "$@"; }
trap 'psql_run -c "DROP TABLE IF EXISTS $table" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

cli="$here/build/bin/quintara-cli"
"$here/build/bench/csv_export_bench" --write-profile "$work/bench.qzd" --rows 1000 --out "$work/warm.csv" >/dev/null

# Texts where the generated forms are regional (dates, currency) so both loads take them alike.
create="CREATE TABLE $table (\"Id\" bigint, \"Quantity\" integer, \"Ratio\" numeric(9,2),
  \"Born\" varchar(10), \"First Name\" varchar(15), \"Last Name\" varchar(20),
  \"Company\" varchar(30), \"Active\" varchar(5), \"Balance\" varchar(14), \"Code\" varchar(7))"

seconds() { date +%s.%N; }

psql_run -c "$create"
start=$(seconds)
"$cli" --seed 1 pump "$work/bench.qzd" --bulk copy --rows "$rows" --table "$table" \
  --connection "Server=127.0.0.1;Port=$port;Database=$db;UID=$user" >/dev/null 2>&1
q_secs=$(echo "$(seconds) - $start" | bc)
psql_run -c "DROP TABLE $table"

"$cli" --seed 1 export "$work/bench.qzd" -o "$work/rows.csv" --rows "$rows" --layout csv --no-header 2>/dev/null
psql_run -c "$create"
start=$(seconds)
psql_run -c "\\copy $table FROM '$work/rows.csv' WITH (FORMAT csv)"
p_secs=$(echo "$(seconds) - $start" | bc)
loaded=$(psql_run -tAc "SELECT count(*) FROM $table")

awk -v n="$rows" -v q="$q_secs" -v p="$p_secs" -v l="$loaded" 'BEGIN {
  printf "quintara pump --bulk copy (generating)  %d rows  %.2f s  %.0f rows/s\n", n, q, n / q
  printf "psql \\copy of the ready CSV            %d rows  %.2f s  %.0f rows/s\n", l, p, l / p
  printf "ratio (quintara / psql)                 %.0f%%\n", 100 * (n / q) / (l / p) }'
