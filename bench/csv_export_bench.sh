#!/usr/bin/env bash
# Side by side in one run: quintara-cli exporting the 10-column benchmark profile to CSV,
# @faker-js/faker making the same ten columns, and dd writing as many bytes (the floor).
# Reports rows per second, MB per second, peak resident memory and the ratios.
#
# usage: bench/csv_export_bench.sh [ROWS] [FAKER_ROWS]   (defaults 10000000 and 500000)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rows="${1:-10000000}"
faker_rows="${2:-500000}"
work="$(mktemp -d /tmp/quintara-csv-bench.XXXXXX)"
trap 'rm -rf "$work"' EXIT
faker_dir="$here/build/bench-node"   # node_modules stays out of the repository

"$here/scripts/build" >/dev/null
bench="$here/build/bench/csv_export_bench"
cli="$here/build/bin/quintara-cli"

# CPU time the host took from this machine so far (steal, in clock ticks): on a shared host
# it tells a slow run from slow code.
steal_ticks() { awk '/^cpu /{print $9; exit}' /proc/stat 2>/dev/null || echo 0; }

# time_run LABEL CMD...: sets secs, rss_kb and stolen (share of the run's processor time)
time_run() {
  local label="$1"; shift
  local before; before=$(steal_ticks)
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/$label.out" 2>&1 || {
    cat "$work/$label.out"; echo "$label failed"; exit 1; }
  read -r secs rss_kb <"$work/time"
  stolen=$(awk -v t="$(( $(steal_ticks) - before ))" -v s="$secs" -v hz="$(getconf CLK_TCK)" \
    -v cpus="$(nproc)" 'BEGIN { printf "%.0f%%", (s > 0 ? 100 * t / hz / (cpus * s) : 0) }')
}

echo "== in-process: command-line progress against desktop progress (2,000,000 rows)"
"$bench" --write-profile "$work/bench.qzd" --rows 2000000 --out "$work/inproc.csv"

echo "== quintara-cli export, csv"
# The full count three times (the machine may be shared); the fastest is reported after.
best=""
for n in 1000000 "$rows" "$rows" "$rows"; do
  rm -f "$work/out.csv"  # the previous run's pages are not this run's work
  time_run cli "$cli" --seed 1 export "$work/bench.qzd" -o "$work/out.csv" --rows "$n"
  bytes=$(stat -c %s "$work/out.csv")
  awk -v n="$n" -v s="$secs" -v b="$bytes" -v m="$rss_kb" 'BEGIN {
    printf "quintara  rows=%d  %.2f s  %.0f rows/s  %.1f MB/s  peak RSS %.1f MB", n, s, n/s, b/1e6/s, m/1024 }'
  echo "  (host took $stolen of the CPU)"
  if [ "$n" = "$rows" ] && { [ -z "$best" ] || awk -v a="$secs" -v b="$best" 'BEGIN { exit !(a < b) }'; }; then
    best=$secs; q_secs=$secs; q_bytes=$bytes; q_rows=$n; q_rss=$rss_kb; q_stolen=$stolen
  fi
done
awk -v n="$q_rows" -v s="$q_secs" -v b="$q_bytes" -v m="$q_rss" 'BEGIN {
  printf "quintara best of 3 at %d rows: %.2f s  %.0f rows/s  %.1f MB/s  peak RSS %.1f MB", n, s, n/s, b/1e6/s, m/1024 }'
echo "  (host took $q_stolen)"
head -3 "$work/out.csv"

echo "== dd of the same number of bytes (the floor)"
time_run dd dd if=/dev/zero of="$work/dd.bin" bs=1M count=$(( (q_bytes + 1048575) / 1048576 )) status=none
d_secs=$secs
awk -v s="$d_secs" -v b="$q_bytes" 'BEGIN { printf "dd        %.2f s  %.1f MB/s\n", s, b/1e6/s }'
rm -f "$work/dd.bin" "$work/out.csv"

echo "== @faker-js/faker ($faker_rows rows)"
if command -v npm >/dev/null && { [ -d "$faker_dir/node_modules/@faker-js/faker" ] ||
    npm install --silent --no-audit --no-fund --prefix "$faker_dir" @faker-js/faker >/dev/null 2>&1; }; then
  time_run faker env FAKER_DIR="$faker_dir" node "$here/bench/faker_rows.mjs" "$faker_rows" "$work/faker.csv"
  f_secs=$secs
  head -2 "$work/faker.csv" | tail -1
  awk -v n="$faker_rows" -v s="$f_secs" -v b="$(stat -c %s "$work/faker.csv")" -v m="$rss_kb" 'BEGIN {
    printf "faker     rows=%d  %.2f s  %.0f rows/s  %.1f MB/s  peak RSS %.1f MB\n", n, s, n/s, b/1e6/s, m/1024 }'
  awk -v qn="$q_rows" -v qs="$q_secs" -v fn="$faker_rows" -v fs="$f_secs" -v ds="$d_secs" 'BEGIN {
    printf "ratios: quintara/faker rows per second %.1fx; quintara time / dd time %.1fx\n", (qn/qs)/(fn/fs), qs/ds }'
else
  echo "faker: npm install failed, skipped"
  awk -v qs="$q_secs" -v ds="$d_secs" 'BEGIN { printf "ratio: quintara time / dd time %.1fx\n", qs/ds }'
fi
