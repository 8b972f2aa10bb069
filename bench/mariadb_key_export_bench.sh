#!/usr/bin/env bash
# quintara-cli db export (text) of a MariaDB table whose primary key is two columns (an
# integer and a text), beside `mariadb --batch` reading the same table in the same run: the
# export reads in chunks along the key, so its time grows with the rows and its memory stays
# flat. Runs the two in turn three times per count and prints the medians and their ratio.
#
# usage: bench/mariadb_key_export_bench.sh [ROWS...]   (default: 1000000)
# The server is the MariaDB test server (scripts/dbservers start); the table is dropped at the end.
#
# Measured 2026-12-13, 1,000,000 rows, load average 18 on 2 cores (farm-bench, interleaved):
# export 15.4 s wall / 24 MB peak against mariadb --batch 7.5 s / 141 MB (1.76x); the same
# export read by LIMIT and OFFSET took 80.5 s (before the chunks followed such keys).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000000)
work="$(mktemp -d /tmp/quintara-key-export-bench.XXXXXX)"
table="qz_key_export_bench_$$"
my_port="${QUINTARA_MY_PORT:-33307}"
db_name="${QUINTARA_DB_NAME:-quintara_test}"
db_user="${QUINTARA_DB_USER:-quintara}"
export QUINTARA_DB_PASSWORD="${QUINTARA_DB_PASSWORD:-quintara-test-login}"
export MYSQL_PWD="$QUINTARA_DB_PASSWORD"
my_cmd=(mariadb -h 127.0.0.1 -P "$my_port" -u "$db_user" "$db_name")
my_conn="Driver={MariaDB Unicode};Server=127.0.0.1;Port=$my_port;Database=$db_name;UID=$db_user"
cleanup() {
  "${my_cmd[@]}" -e "DROP TABLE IF EXISTS $table" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
cli="$here/build/bin/quintara-cli"
[ -x "$cli" ] || { echo "build quintara-cli first ($cli)"; exit 1; }
export QUINTARA_SETTINGS="$work/settings.conf"

# run LABEL CMD...: appends "seconds peak_kb" of one run to $work/LABEL
run() {
  local label="$1"; shift
  /usr/bin/time -f "%e %M" -a -o "$work/$label" "$@" >"$work/out" 2>"$work/log" ||
    { cat "$work/log"; echo "$label failed"; exit 1; }
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for rows in "${counts[@]}"; do
  "${my_cmd[@]}" -e "DROP TABLE IF EXISTS $table;
    CREATE TABLE $table (grp INTEGER, name VARCHAR(30), amount DECIMAL(10,2), at TIMESTAMP NULL,
      note TEXT, PRIMARY KEY (grp, name)) ENGINE=InnoDB;
    INSERT INTO $table SELECT seq % 100, CONCAT('name ', seq), seq / 100.0,
      FROM_UNIXTIME(1700000000 + seq), CASE WHEN seq % 3 = 0 THEN NULL ELSE 'a note' END
      FROM seq_1_to_$rows;"
  rm -f "$work/export" "$work/batch"
  for _ in 1 2 3; do
    run export "$cli" db export "$my_conn" "$table" --layout text -o "$work/out.txt"
    run batch "${my_cmd[@]}" --batch -e "SELECT * FROM $table"
  done
  e=$(cut -d' ' -f1 "$work/export" | median); b=$(cut -d' ' -f1 "$work/batch" | median)
  em=$(cut -d' ' -f2 "$work/export" | median); bm=$(cut -d' ' -f2 "$work/batch" | median)
  awk -v r="$rows" -v e="$e" -v b="$b" -v em="$em" -v bm="$bm" -v l="$(cut -d' ' -f1 /proc/loadavg)" \
    'BEGIN { printf "rows %d: export %.2f s %d KB, mariadb --batch %.2f s %d KB, ratio %.2fx (load %s)\n",
             r, e, em, b, bm, e / b, l }'
done
