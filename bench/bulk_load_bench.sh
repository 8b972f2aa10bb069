#!/usr/bin/env bash
# Side by side in one run: Quintara's PostgreSQL COPY load of the 10-column benchmark profile
# (generating as it goes, no file) against psql's \copy of a ready CSV file of the same rows;
# then Quintara's MariaDB LOAD DATA load (generating into a temporary file, then loading)
# against mariadb-import of the ready file. Reports rows per second and the ratios. Uses the
# test servers of scripts/dbservers; tables get names of their own and are dropped after.
#
# usage: bench/bulk_load_bench.sh [ROWS]   (default 1000000)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rows="${1:-1000000}"
port="${QUINTARA_PG_PORT:-55432}"
my_port="${QUINTARA_MY_PORT:-33307}"
db="${QUINTARA_DB_NAME:-quintara_test}"
user="${QUINTARA_DB_USER:-quintara}"
export PGPASSWORD="${QUINTARA_DB_PASSWORD:-quintara-test-login}"
work="$(mktemp -d /tmp/quintara-bulk-bench.XXXXXX)"
table="qz_bench_$$"
psql_run() { psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" -U "$user" -d "$db" "$@"; }
my_run() { mariadb --protocol=TCP -h 127.0.0.1 -P "$my_port" -u "$user" -p"$PGPASSWORD" "$db" "$@"; }
trap 'psql_run -c "DROP TABLE IF EXISTS $table" >/dev/null 2>&1 || true
      my_run -e "DROP TABLE IF EXISTS $table" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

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

# MariaDB: the same file, named after the table as mariadb-import wants it.
my_create="${create//\"/\`} ENGINE=InnoDB"
my_run -e "$my_create"
start=$(seconds)
printf '%s\n' "$PGPASSWORD" | "$cli" --seed 1 pump "$work/bench.qzd" --bulk load-data --rows "$rows" \
  --table "$table" --password-stdin \
  --connection "Server=127.0.0.1;Port=$my_port;Database=$db;UID=$user" >/dev/null 2>&1
m_secs=$(echo "$(seconds) - $start" | bc)
m_loaded=$(my_run -N -e "SELECT count(*) FROM $table")
my_run -e "DROP TABLE $table; $my_create"
cp "$work/rows.csv" "$work/$table.csv"
start=$(seconds)
mariadb-import --protocol=TCP -h 127.0.0.1 -P "$my_port" -u "$user" -p"$PGPASSWORD" --local \
  --fields-terminated-by=, --fields-optionally-enclosed-by='"' --lines-terminated-by='\r\n' \
  "$db" "$work/$table.csv" >/dev/null
i_secs=$(echo "$(seconds) - $start" | bc)
i_loaded=$(my_run -N -e "SELECT count(*) FROM $table")

awk -v n="$m_loaded" -v q="$m_secs" -v p="$i_secs" -v l="$i_loaded" 'BEGIN {
  printf "quintara pump --bulk load-data (generating)  %d rows  %.2f s  %.0f rows/s\n", n, q, n / q
  printf "mariadb-import of the ready CSV             %d rows  %.2f s  %.0f rows/s\n", l, p, l / p
  printf "ratio (quintara / mariadb-import)           %.0f%%\n", 100 * (n / q) / (l / p) }'

awk -v n="$rows" -v q="$q_secs" -v p="$p_secs" -v l="$loaded" 'BEGIN {
  printf "quintara pump --bulk copy (generating)  %d rows  %.2f s  %.0f rows/s\n", n, q, n / q
  printf "psql \\copy of the ready CSV            %d rows  %.2f s  %.0f rows/s\n", l, p, l / p
  printf "ratio (quintara / psql)                 %.0f%%\n", 100 * (n / q) / (l / p) }'
