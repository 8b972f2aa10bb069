#!/usr/bin/env bash
# Side by side in one run: quintara-cli pumping the 10-column benchmark table from an
# automation source (.qzs) into SQLite through its ODBC driver, into PostgreSQL through
# psqlODBC and into MariaDB through Connector/ODBC, beside the loaders a user would otherwise
# reach for: sqlite3 .import, psql \copy (COPY), psql running INSERT scripts of single rows
# and of 1000 rows a statement, and MariaDB's LOAD DATA and 1000-row INSERT script.
# Reports rows per second, the ratios, and the pump's peak resident memory at two row counts
# (flat memory: the source is streamed, the batches are fixed in size).
#
# usage: bench/pump_bench.sh [ROWS] [SINGLE_INSERT_ROWS]   (defaults 1000000 and 20000)
# The PostgreSQL and MariaDB parts need the test servers (scripts/dbservers start); they work
# in a table of their own, dropped at the end.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rows="${1:-1000000}"
single_rows="${2:-20000}"
work="$(mktemp -d /tmp/quintara-pump-bench.XXXXXX)"
table="qz_pump_bench_$$"
pg_port="${QUINTARA_PG_PORT:-55432}"
db_name="${QUINTARA_DB_NAME:-quintara_test}"
db_user="${QUINTARA_DB_USER:-quintara}"
export QUINTARA_DB_PASSWORD="${QUINTARA_DB_PASSWORD:-quintara-test-login}"
export PGPASSWORD="$QUINTARA_DB_PASSWORD"
psql_cmd=(psql -qX -h 127.0.0.1 -p "$pg_port" -U "$db_user" "$db_name" -v ON_ERROR_STOP=1)
pg_conn="Driver={PostgreSQL ANSI};Server=127.0.0.1;Port=$pg_port;Database=$db_name;UID=$db_user;BoolsAsChar=0"
my_port="${QUINTARA_MY_PORT:-33307}"
export MYSQL_PWD="$QUINTARA_DB_PASSWORD"
my_cmd=(mariadb -h 127.0.0.1 -P "$my_port" -u "$db_user" --local-infile=1 "$db_name")
my_conn="Driver={MariaDB Unicode};Server=127.0.0.1;Port=$my_port;Database=$db_name;UID=$db_user"
cleanup() {
  "${psql_cmd[@]}" -c "DROP TABLE IF EXISTS $table" >/dev/null 2>&1 || true
  "${my_cmd[@]}" -e "DROP TABLE IF EXISTS $table" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

cli="${QUINTARA_CLI:-$here/build/bin/quintara-cli}"  # QUINTARA_CLI: another build to compare
[ -x "$cli" ] || "$here/scripts/build" >/dev/null
export QUINTARA_SETTINGS="$work/settings.conf"
columns="id BIGINT PRIMARY KEY, quantity INTEGER, ratio DECIMAL(10,2), born DATE, first_name VARCHAR(20), last_name VARCHAR(20), company VARCHAR(40), active BOOLEAN, balance DECIMAL(12,2), code VARCHAR(10)"

# time_run LABEL CMD...: sets secs and rss_kb
time_run() {
  local label="$1"; shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/$label.out" 2>&1 || {
    cat "$work/$label.out"; echo "$label failed"; exit 1; }
  read -r secs rss_kb <"$work/time"
}
rate() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.0f", (s > 0 ? n / s : 0) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f%%", (b > 0 ? 100 * a / b : 0) }'; }
report() { printf "%-44s %9s rows %7.2f s %10s rows/s %8s KB\n" "$1" "$2" "$3" "$(rate "$2" "$3")" "${4:--}"; }

echo "== the source: $rows rows of the benchmark profile (quintara-cli export --automation)"
"$cli" --seed 11 export "$here/data/samples/customers.qzd" --automation --rows "$rows" -o "$work/src.qzs"
# The same rows for the other loaders: tab-separated, dates as ISO, no header lines.
awk -F'\t' 'BEGIN { OFS = "\t" } /SVK2AH|AsTypeVK2@|Warning, modifying/ { next }
  { sub(/\r$/, ""); split($4, d, "/"); $4 = d[3] "-" d[2] "-" d[1]; print }' \
  "$work/src.qzs" >"$work/rows.tsv"
head -n "$single_rows" "$work/rows.tsv" >"$work/single.tsv"
sql_row() { awk -F'\t' '{ printf "(%s,%s,%s,'"'"'%s'"'"','"'"'%s'"'"','"'"'%s'"'"','"'"'%s'"'"',%s,%s,'"'"'%s'"'"')", $1,$2,$3,$4,$5,$6,$7,$8,$9,$10 }'; }
awk -F'\t' -v t="$table" '{ printf "INSERT INTO %s VALUES (%s,%s,%s,'"'"'%s'"'"','"'"'%s'"'"','"'"'%s'"'"','"'"'%s'"'"',%s,%s,'"'"'%s'"'"');\n", t,$1,$2,$3,$4,$5,$6,$7,$8,$9,$10 }' \
  "$work/single.tsv" >"$work/single.sql"
awk -F'\t' -v t="$table" 'BEGIN { n = 0 }
  { row = sprintf("(%s,%s,%s,'"'"'%s'"'"','"'"'%s'"'"','"'"'%s'"'"','"'"'%s'"'"',%s,%s,'"'"'%s'"'"')", $1,$2,$3,$4,$5,$6,$7,$8,$9,$10)
    if (n % 1000 == 0) { if (n) print ";"; printf "INSERT INTO %s VALUES %s", t, row } else printf ",%s", row; n++ }
  END { if (n) print ";" }' "$work/rows.tsv" >"$work/batch.sql"

echo
echo "== SQLite"
sqlite3 "$work/pump.db" "CREATE TABLE $table ($columns)"
time_run sqlite_pump "$cli" db pump "$work/pump.db" --table "$table" --source "$work/src.qzs"
pump_secs=$secs; report "quintara-cli db pump (SQLite ODBC)" "$rows" "$secs" "$rss_kb"
sqlite3 "$work/import.db" "CREATE TABLE $table ($columns)"
time_run sqlite_import sqlite3 "$work/import.db" ".mode tabs" ".import $work/rows.tsv $table"
import_secs=$secs; report "sqlite3 .import" "$rows" "$secs" "$rss_kb"
echo "pump / .import: $(ratio "$import_secs" "$pump_secs") of .import's rate"
[ "$(sqlite3 "$work/pump.db" "SELECT COUNT(*) FROM $table")" = "$rows" ] || { echo "SQLite row count differs"; exit 1; }

echo
echo "== MariaDB"
if "${my_cmd[@]}" -e "SELECT 1" >/dev/null 2>&1; then
  # MariaDB's BOOLEAN is a TINYINT, which a Logical source column does not fill: BIT(1), and
  # the rows of LOAD DATA with the booleans as 1 and 0.
  my_columns="${columns/active BOOLEAN/active BIT(1)}"
  awk -F'\t' 'BEGIN { OFS = "\t" } { $8 = ($8 == "True" ? 1 : 0); print }' "$work/rows.tsv" >"$work/my_rows.tsv"
  my_fresh() { "${my_cmd[@]}" -e "DROP TABLE IF EXISTS $table; CREATE TABLE $table ($my_columns)"; }
  my_fresh
  time_run my_pump "$cli" db pump "$my_conn" --table "$table" --source "$work/src.qzs"
  my_pump_secs=$secs; report "quintara-cli db pump (MariaDB ODBC)" "$rows" "$secs" "$rss_kb"
  [ "$("${my_cmd[@]}" -N -e "SELECT COUNT(*) FROM $table")" = "$rows" ] || { echo "MariaDB row count differs"; exit 1; }
  my_fresh
  time_run my_load "${my_cmd[@]}" -e "LOAD DATA LOCAL INFILE '$work/my_rows.tsv' INTO TABLE $table"
  my_load_secs=$secs; report "mariadb LOAD DATA LOCAL INFILE" "$rows" "$secs"
  my_fresh
  time_run my_batch sh -c '"$@" <"$0"' "$work/batch.sql" "${my_cmd[@]}"
  my_batch_secs=$secs; report "mariadb, INSERT script of 1000-row statements" "$rows" "$secs"
  echo "pump / LOAD DATA:       $(ratio "$my_load_secs" "$my_pump_secs")"
  echo "pump / 1000-row script: $(ratio "$my_batch_secs" "$my_pump_secs")"
else
  echo "MariaDB test server is not running (scripts/dbservers start): skipped"
fi

echo
echo "== PostgreSQL"
if ! "${psql_cmd[@]}" -c "SELECT 1" >/dev/null 2>&1; then
  echo "PostgreSQL test server is not running (scripts/dbservers start): skipped"
  exit 0
fi
fresh() { "${psql_cmd[@]}" -c "DROP TABLE IF EXISTS $table" -c "CREATE TABLE $table ($columns)" >/dev/null; }
fresh
time_run pg_pump "$cli" db pump "$pg_conn" --table "$table" --source "$work/src.qzs"
pg_pump_secs=$secs; pg_pump_rss=$rss_kb; report "quintara-cli db pump (psqlODBC)" "$rows" "$secs" "$rss_kb"
[ "$("${psql_cmd[@]}" -tAc "SELECT COUNT(*) FROM $table")" = "$rows" ] || { echo "PostgreSQL row count differs"; exit 1; }
fresh
time_run pg_copy "${psql_cmd[@]}" -c "\\copy $table FROM '$work/rows.tsv'"
copy_secs=$secs; report "psql \\copy (COPY)" "$rows" "$secs"
fresh
time_run pg_batch "${psql_cmd[@]}" -1 -f "$work/batch.sql"
batch_secs=$secs; report "psql, INSERT script of 1000-row statements" "$rows" "$secs"
fresh
time_run pg_single "${psql_cmd[@]}" -f "$work/single.sql"
single_secs=$secs; report "psql, INSERT script of single rows" "$single_rows" "$secs"
echo "pump / COPY:            $(ratio "$(rate "$rows" "$pg_pump_secs")" "$(rate "$rows" "$copy_secs")")"
echo "pump / 1000-row script: $(ratio "$(rate "$rows" "$pg_pump_secs")" "$(rate "$rows" "$batch_secs")")"
echo "pump / single rows:     $(ratio "$(rate "$rows" "$pg_pump_secs")" "$(rate "$single_rows" "$single_secs")")"

echo
echo "== memory: the pump at a fifth of the rows"
head -n $(( rows / 5 + 3 )) "$work/src.qzs" >"$work/fifth.qzs"
fresh
time_run pg_fifth "$cli" db pump "$pg_conn" --table "$table" --source "$work/fifth.qzs"
echo "peak resident: $rss_kb KB at $(( rows / 5 )) rows, $pg_pump_rss KB at $rows rows"
