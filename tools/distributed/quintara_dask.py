#!/usr/bin/python3
"""Runs one seeded quintara-cli export as shards on a Dask cluster.

Each shard is one task running `quintara-cli --seed S export PROFILE --rows R --shard K/N`
on a worker, writing its own file from the output template (`part-{k:05d}.csv`). The shards'
files one after the other are the file one process would write, whichever worker made each.
A shard is idempotent (its file is replaced only when complete), so a failed shard is simply
run again. Without --scheduler a LocalCluster with one worker per core is started.

usage: quintara_dask.py PROFILE --rows R --shards N --output TEMPLATE [--seed S]
                        [--scheduler ADDRESS] [--cli PATH] [--retries K] [--join FILE]
                        [-- export options such as --layout jsonl]
"""
import argparse
import os
import shutil
import subprocess
import sys


def run_shard(cli, seed, profile, rows, k, n, path, extra):
    """Runs shard k of n; raises when quintara-cli fails, so Dask runs it again."""
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    command = [cli, "--seed", str(seed), "export", profile, "-o", path, "--rows", str(rows),
               "--shard", f"{k}/{n}", *extra]
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"shard {k}/{n} failed ({done.returncode}): {done.stderr.strip()}")
    return k, path


def parse(argv):
    extra = []
    if "--" in argv:
        at = argv.index("--")
        argv, extra = argv[:at], argv[at + 1:]
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("profile", help="profile file (.qzd), reachable by every worker")
    p.add_argument("--rows", type=int, required=True, help="rows of the whole run")
    p.add_argument("--shards", type=int, required=True, help="number of shards")
    p.add_argument("--output", required=True,
                   help="file of each shard, with {k} for its number (from 1): part-{k:05d}.csv")
    p.add_argument("--seed", type=int, default=1, help="the run's random seed (default 1)")
    p.add_argument("--scheduler", help="address of a running Dask scheduler (tcp://host:8786)")
    p.add_argument("--workers", type=int, default=os.cpu_count() or 1,
                   help="workers of the LocalCluster started without --scheduler")
    p.add_argument("--cli", default=shutil.which("quintara-cli") or "quintara-cli",
                   help="quintara-cli on the workers (default: from PATH)")
    p.add_argument("--retries", type=int, default=2, help="runs again of a failed shard")
    p.add_argument("--join", help="also write the shards one after the other into this file")
    a = p.parse_args(argv)
    if a.shards < 1 or a.rows < 1:
        p.error("--rows and --shards must be at least 1")
    if "{k" not in a.output and a.shards > 1:
        p.error("--output needs {k} so that each shard has its own file")
    a.extra = extra
    return a


def main(argv=None):
    a = parse(sys.argv[1:] if argv is None else argv)
    from distributed import Client, LocalCluster, as_completed

    cluster = None
    if a.scheduler:
        client = Client(a.scheduler)
    else:
        cluster = LocalCluster(n_workers=a.workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    try:
        profile = os.path.abspath(a.profile)
        paths = [a.output.format(k=k) for k in range(1, a.shards + 1)]
        futures = [
            client.submit(run_shard, a.cli, a.seed, profile, a.rows, k, a.shards,
                          os.path.abspath(paths[k - 1]), a.extra, key=f"quintara-shard-{k}",
                          retries=a.retries, pure=False)
            for k in range(1, a.shards + 1)
        ]
        failed = 0
        for done, future in enumerate(as_completed(futures), 1):
            try:
                k, path = future.result()
                print(f"shard {k}/{a.shards} written: {path} ({done}/{a.shards})", flush=True)
            except Exception as e:  # after its retries
                failed += 1
                print(f"error: {e}", file=sys.stderr, flush=True)
        if failed:
            print(f"{failed} of {a.shards} shards failed", file=sys.stderr)
            return 1
        if a.join:
            with open(a.join, "wb") as out:
                for path in paths:
                    with open(path, "rb") as part:
                        shutil.copyfileobj(part, out, 1 << 20)
        return 0
    finally:
        client.close()
        if cluster is not None:
            cluster.close()


if __name__ == "__main__":
    sys.exit(main())
