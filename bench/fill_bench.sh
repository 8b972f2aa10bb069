#!/usr/bin/env bash
# db fill on a schema of ten tables (three parents, seven children with one or two foreign
# keys each, a self-reference filled in the second pass) with ROWS rows in all, beside the
# single-table pump of the same number of rows into one table of the same shape (db pump
# with the profile db profile --complete derives). Reports rows per second for each and the
# ratio, on SQLite and, when the test servers run, on PostgreSQL and MariaDB.
#
# usage: bench/fill_bench.sh [ROWS] [SERVERS]   (defaults 1000000 and "sqlite postgresql mariadb")
# The server parts work in tables of their own (qzb_<pid>_...), dropped at the end.
#
# Measured on the development machine (2 cores, shared with a full build at the time, so
# only the ratios say much): 200,000 rows SQLite 33,400 rows/s beside the pump's 52,300
# (64 %), MariaDB 11,700 beside 27,600 (43 %); 100,000 rows PostgreSQL 11,300 beside 36,400
# (31 %). The fill reads the schema and each parent's keys and stages the second pass.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rows="${1:-1000000}"
servers="${2:-sqlite postgresql mariadb}"
cli="${QUINTARA_CLI:-$here/build/bin/quintara-cli}"
work="$(mktemp -d /tmp/quintara-fill-bench.XXXXXX)"
p="qzb_$$_"
per=$((rows / 10))
export QUINTARA_DB_PASSWORD="${QUINTARA_DB_PASSWORD:-quintara-test-login}"
export PGPASSWORD="$QUINTARA_DB_PASSWORD" MYSQL_PWD="$QUINTARA_DB_PASSWORD"
pg_conn="Driver={PostgreSQL ANSI};Server=127.0.0.1;Port=${QUINTARA_PG_PORT:-55432};Database=quintara_test;UID=quintara"
my_conn="Driver={MariaDB Unicode};Server=127.0.0.1;Port=${QUINTARA_MY_PORT:-33307};Database=quintara_test;UID=quintara"
psql_cmd=(psql -qX -h 127.0.0.1 -p "${QUINTARA_PG_PORT:-55432}" -U quintara quintara_test -v ON_ERROR_STOP=1)
my_cmd=(mariadb -h 127.0.0.1 -P "${QUINTARA_MY_PORT:-33307}" -u quintara quintara_test)
trap 'rm -rf "$work"' EXIT

# The shape every table shares, then its keys.
cols="name VARCHAR(40) NOT NULL, email VARCHAR(60), amount NUMERIC(10,2), qty INTEGER, day DATE"
schema() {
  echo "CREATE TABLE ${p}single (id INTEGER PRIMARY KEY, $cols);"
  for t in a b c; do echo "CREATE TABLE ${p}$t (id INTEGER PRIMARY KEY, $cols);"; done
  echo "CREATE TABLE ${p}d (id INTEGER PRIMARY KEY, $cols, a_id INTEGER NOT NULL REFERENCES ${p}a(id));"
  echo "CREATE TABLE ${p}e (id INTEGER PRIMARY KEY, $cols, b_id INTEGER NOT NULL REFERENCES ${p}b(id), parent_id INTEGER REFERENCES ${p}e(id));"
  echo "CREATE TABLE ${p}f (id INTEGER PRIMARY KEY, $cols, c_id INTEGER NOT NULL REFERENCES ${p}c(id));"
  echo "CREATE TABLE ${p}g (id INTEGER PRIMARY KEY, $cols, d_id INTEGER NOT NULL REFERENCES ${p}d(id), a_id INTEGER REFERENCES ${p}a(id));"
  echo "CREATE TABLE ${p}h (id INTEGER PRIMARY KEY, $cols, e_id INTEGER NOT NULL REFERENCES ${p}e(id));"
  echo "CREATE TABLE ${p}i (id INTEGER PRIMARY KEY, $cols, f_id INTEGER NOT NULL REFERENCES ${p}f(id), g_id INTEGER REFERENCES ${p}g(id));"
  echo "CREATE TABLE ${p}j (id INTEGER PRIMARY KEY, $cols, h_id INTEGER NOT NULL REFERENCES ${p}h(id));"
}
drop_sql() {
  for t in j i h g f e d c b a single; do echo "DROP TABLE IF EXISTS ${p}$t;"; done
}
tables=()
for t in a b c d e f g h i j; do tables+=(--table "${p}$t"); done

rate() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.0f", n / s }'; }
seconds() { local t0=$1; awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f", b - a }'; }

run() {
  local label=$1 conn=$2
  local t0
  t0=$(date +%s.%N)
  "$cli" db fill "$conn" "${tables[@]}" --rows "$per" > "$work/fill.out"
  local fill_s
  fill_s=$(seconds "$t0")
  "$cli" db profile "$conn" "${p}single" --complete -o "$work/single.qzo"
  t0=$(date +%s.%N)
  "$cli" db pump "$conn" --table "${p}single" --profile "$work/single.qzo" --rows "$rows" \
    --folder "$work" > /dev/null
  local pump_s
  pump_s=$(seconds "$t0")
  local fill_r pump_r
  fill_r=$(rate "$rows" "$fill_s")
  pump_r=$(rate "$rows" "$pump_s")
  printf '%-11s db fill (10 tables) %8s rows/s   single-table pump %8s rows/s   ratio %s %%\n' \
    "$label" "$fill_r" "$pump_r" "$(awk -v a="$fill_r" -v b="$pump_r" 'BEGIN { printf "%.0f", 100 * a / b }')"
}

for server in $servers; do
  case $server in
    sqlite)
      db="$work/fill.db"
      schema | sqlite3 "$db"
      run SQLite "$db"
      ;;
    postgresql)
      drop_sql | "${psql_cmd[@]}" 2>/dev/null || true
      schema | "${psql_cmd[@]}"
      run PostgreSQL "$pg_conn" || true
      drop_sql | "${psql_cmd[@]}"
      ;;
    mariadb)
      drop_sql | "${my_cmd[@]}" 2>/dev/null || true
      schema | "${my_cmd[@]}"
      run MariaDB "$my_conn" || true
      drop_sql | "${my_cmd[@]}"
      ;;
  esac
done
