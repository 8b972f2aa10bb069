#!/usr/bin/env python3
"""The Dask launcher on a LocalCluster of 2 workers: 8 shards joined equal the single run,
also when one shard fails once and is run again.

usage: dask_shards_test.py QUINTARA_CLI PROFILE LAUNCHER
"""
import os
import subprocess
import sys
import tempfile


def main():
    cli, profile, launcher = sys.argv[1:4]
    rows, seed = 20011, 99
    with tempfile.TemporaryDirectory() as tmp:
        single = os.path.join(tmp, "single.csv")
        subprocess.run([cli, "--seed", str(seed), "export", profile, "-o", single, "--rows",
                        str(rows), "--header", "--yes"], check=True, stderr=subprocess.DEVNULL)
        # Fails the first run of shard 3, then hands over to quintara-cli.
        flaky = os.path.join(tmp, "flaky.sh")
        marker = os.path.join(tmp, "failed-once")
        with open(flaky, "w") as f:
            f.write(f"""#!/bin/sh
case "$*" in *"--shard 3/8"*)
  if [ ! -e "{marker}" ]; then touch "{marker}"; echo "made to fail" >&2; exit 3; fi;;
esac
exec "{cli}" "$@"
""")
        os.chmod(flaky, 0o755)
        joined = os.path.join(tmp, "joined.csv")
        done = subprocess.run(
            [sys.executable, launcher, profile, "--rows", str(rows), "--shards", "8",
             "--output", os.path.join(tmp, "part-{k:05d}.csv"), "--seed", str(seed),
             "--workers", "2", "--cli", flaky, "--join", joined, "--", "--header", "--yes"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=600)
        print(done.stdout)
        if done.returncode != 0:
            print(done.stderr, file=sys.stderr)
            return 1
        assert os.path.exists(marker), "shard 3 was not made to fail"
        assert done.stdout.count("written") == 8, done.stdout
        with open(single, "rb") as a, open(joined, "rb") as b:
            whole, parts = a.read(), b.read()
        assert len(whole) > 100000
        assert whole == parts, "the joined shards differ from the single run"
        print("8 shards equal the single run")
    return 0


if __name__ == "__main__":
    sys.exit(main())
