#!/bin/sh
# quintara-cli db pump --bulk on the PostgreSQL and MariaDB test servers: the one pump command
# loads through COPY and LOAD DATA, and the older "pump PROFILE --bulk" spelling still does.
set -u
cli="$1"; samples="$2"
tmp=$(mktemp -d) && cd "$tmp" || exit 99
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
pg_port="${QUINTARA_PG_PORT:-55432}"; my_port="${QUINTARA_MY_PORT:-33307}"
db="${QUINTARA_DB_NAME:-quintara_test}"; user="${QUINTARA_DB_USER:-quintara}"
export QUINTARA_DB_PASSWORD="${QUINTARA_DB_PASSWORD:-quintara-test-login}"
# The loaders name the columns as the profile does. Born and Active are text: the sample writes
# dd/mm/yyyy and True/False, which the loads pass on as they are (this test is about the
# command, not the values).
columns='"Id" BIGINT PRIMARY KEY, "Quantity" INTEGER, "Ratio" DECIMAL(10,2), "Born" VARCHAR(10), "First Name" VARCHAR(20), "Last Name" VARCHAR(20), "Company" VARCHAR(40), "Active" VARCHAR(5), "Balance" DECIMAL(12,2), "Code" VARCHAR(10)'
table_pg="CREATE TABLE cli_bulk_people ($columns)"
table_my="CREATE TABLE cli_bulk_people ($(printf '%s' "$columns" | tr '"' '`'))"
pg() { PGPASSWORD="$QUINTARA_DB_PASSWORD" psql -X -q -t -A -h 127.0.0.1 -p "$pg_port" -U "$user" -d "$db" -c "$1"; }
my() { MYSQL_PWD="$QUINTARA_DB_PASSWORD" mariadb -N -h 127.0.0.1 -P "$my_port" -u "$user" "$db" -e "$1"; }
pg_conn="Driver={PostgreSQL ANSI};Server=127.0.0.1;Port=$pg_port;Database=$db;UID=$user"
my_conn="Driver={MariaDB Unicode};Server=127.0.0.1;Port=$my_port;Database=$db;UID=$user"

for server in pg my; do
  if [ $server = pg ]; then conn="$pg_conn"; bulk=copy; table="$table_pg"
  else conn="$my_conn"; bulk=load-data; table="$table_my"; fi
  $server "DROP TABLE IF EXISTS cli_bulk_people" >/dev/null 2>&1
  $server "$table" || fail "$server: table"
  out=$("$cli" db pump "$conn" --table cli_bulk_people --profile "$samples/customers.qzd" --rows 70 --bulk $bulk 2>err.txt) \
    || fail "$server db pump --bulk: $(cat err.txt)"
  [ "$out" = "70 rows loaded into cli_bulk_people" ] || fail "$server db pump output: $out"
  "$cli" pump "$samples/customers.qzd" --bulk $bulk --connection "$conn" --table cli_bulk_people --rows 30 >/dev/null 2>err.txt \
    && fail "$server: old spelling loaded duplicate keys"
  $server "DELETE FROM cli_bulk_people" >/dev/null || fail "$server: delete"
  "$cli" pump "$samples/customers.qzd" --bulk $bulk --connection "$conn" --table cli_bulk_people --rows 30 >/dev/null 2>err.txt \
    || fail "$server old spelling: $(cat err.txt)"
  [ "$($server 'SELECT COUNT(*) FROM cli_bulk_people')" = 30 ] || fail "$server: rows after the old spelling"
  $server "DROP TABLE cli_bulk_people" >/dev/null
done
echo "bulk pump cli ok"
