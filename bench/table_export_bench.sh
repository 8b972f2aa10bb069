#!/usr/bin/env bash
# Peak resident memory and time of quintara-cli db export (XML, text, INSERT script) of one
# big table on SQLite, PostgreSQL and MariaDB, each at two row counts, with the rows streamed
# through the export's own connection (the default) and, for comparison, read through the
# main connection as the driver gives them (--buffered). Flat memory means the streamed
# figures stay the same from the smaller count to the larger one.
#
# usage: bench/table_export_bench.sh [ROWS...]   (default: 100000 1000000)
# The servers are the test servers (scripts/dbservers start); the benchmark works in tables
# of its own, dropped at the end.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(100000 1000000)
work="$(mktemp -d /tmp/quintara-table-export-bench.XXXXXX)"
table="qz_export_bench_$$"
pg_port="${QUINTARA_PG_PORT:-55432}"
my_port="${QUINTARA_MY_PORT:-33307}"
db_name="${QUINTARA_DB_NAME:-quintara_test}"
db_user="${QUINTARA_DB_USER:-quintara}"
export QUINTARA_DB_PASSWORD="${QUINTARA_DB_PASSWORD:-quintara-test-login}"
export PGPASSWORD="$QUINTARA_DB_PASSWORD" MYSQL_PWD="$QUINTARA_DB_PASSWORD"
psql_cmd=(psql -qX -h 127.0.0.1 -p "$pg_port" -U "$db_user" "$db_name" -v ON_ERROR_STOP=1)
my_cmd=(mariadb -h 127.0.0.1 -P "$my_port" -u "$db_user" "$db_name")
pg_conn="Driver={PostgreSQL ANSI};Server=127.0.0.1;Port=$pg_port;Database=$db_name;UID=$db_user;BoolsAsChar=0"
my_conn="Driver={MariaDB Unicode};Server=127.0.0.1;Port=$my_port;Database=$db_name;UID=$db_user"
cleanup() {
  "${psql_cmd[@]}" -c "DROP TABLE IF EXISTS $table" >/dev/null 2>&1 || true
  "${my_cmd[@]}" -e "DROP TABLE IF EXISTS $table" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

cli="$here/build/bin/quintara-cli"
[ -x "$cli" ] || { echo "build quintara-cli first ($cli)"; exit 1; }
export QUINTARA_SETTINGS="$work/settings.conf"
columns="id INTEGER PRIMARY KEY, name VARCHAR(30), amount DECIMAL(10,2), at TIMESTAMP, note TEXT"
note="CASE WHEN i % 3 = 0 THEN NULL ELSE 'a note, \"quoted\"' END"

fill_sqlite() {
  rm -f "$work/big.db"
  sqlite3 "$work/big.db" "CREATE TABLE $table ($columns);
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $1)
    INSERT INTO $table SELECT i, 'name ' || i, i / 100.0, datetime(1700000000 + i, 'unixepoch'),
    $note FROM n;"
}
fill_pg() {
  "${psql_cmd[@]}" -c "DROP TABLE IF EXISTS $table" -c "CREATE TABLE $table ($columns)" \
    -c "INSERT INTO $table SELECT i, 'name ' || i, i / 100.0,
        to_timestamp(1700000000 + i) AT TIME ZONE 'UTC', $note FROM generate_series(1, $1) AS s(i)"
}
fill_my() {
  "${my_cmd[@]}" -e "DROP TABLE IF EXISTS $table; CREATE TABLE $table ($columns);
    INSERT INTO $table SELECT seq, CONCAT('name ', seq), seq / 100.0,
    FROM_UNIXTIME(1700000000 + seq), CASE WHEN seq % 3 = 0 THEN NULL ELSE 'a note, \"quoted\"' END
    FROM seq_1_to_$1;"
}

printf "%-10s %8s %-6s %-9s %8s %10s %10s\n" server rows layout rows_from seconds "peak KB" "file MB"
for rows in "${counts[@]}"; do
  for server in sqlite postgresql mariadb; do
    case $server in
      sqlite) fill_sqlite "$rows"; conn="$work/big.db" ;;
      postgresql) fill_pg "$rows"; conn="$pg_conn" ;;
      mariadb) fill_my "$rows"; conn="$my_conn" ;;
    esac
    for layout in xml text sql; do
      for mode in streamed buffered; do
        flag=(); [ $mode = buffered ] && flag=(--buffered)
        /usr/bin/time -f "%e %M" -o "$work/time" \
          "$cli" db export "$conn" "$table" --layout $layout -o "$work/out" "${flag[@]}" \
          >"$work/log" 2>&1 || { cat "$work/log"; echo "$server $layout $mode failed"; exit 1; }
        read -r secs rss_kb <"$work/time"
        mb=$(awk -v b="$(stat -c %s "$work/out")" 'BEGIN { printf "%.1f", b / 1e6 }')
        printf "%-10s %8s %-6s %-9s %8s %10s %10s\n" $server "$rows" $layout $mode "$secs" "$rss_kb" "$mb"
      done
    done
  done
done
