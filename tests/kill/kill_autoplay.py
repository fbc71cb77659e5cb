#!/usr/bin/env python3
"""Kills `roadrules autoplay` with SIGKILL at seeded random moments and checks what each kill left.

A first run goes all the way and gives the states the save passes through: its "saved:" lines
(autoplay --report-saves), one after each level and the purchase, after the empty save of a first
start. Autoplay is repeatable, so every killed run passes through the same states. After each kill:

  - save.db and analytics.db (copies, so that nothing here touches the files) pass SQLite's
    integrity check;
  - the cash, levels and vehicles in save.db are the last state the run reported as saved, or the
    one after it (written, the kill coming before the line): nothing reported saved is missing,
    and nothing is half written;
  - the levels completed run from the first without a gap, but for a level the run reported as
    skipped by a rewarded ad;
  - the next start of the game on that data directory (a play script) opens every store without
    moving one aside and reads exactly what the file held.

  kill_autoplay.py ROADRULES CONTENT WORKDIR [--kills N] [--seed S] [--jobs J]
"""

import argparse
import concurrent.futures
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import time

SAVED = re.compile(r"^saved: (.*)$", re.M)
SKIPPED = re.compile(r"^level +(\d+) +skipped ", re.M)


def parse_state(text):
    """ "TotalCash=10 level0=1" -> [("TotalCash", 10), ("level0", 1)] """
    return [(k, int(v)) for k, v in (pair.split("=") for pair in text.split())]


def autoplay(args, data_dir, out_path):
    out = open(out_path, "w")
    return subprocess.Popen(
        [args.roadrules, "--content", args.content, "--data-dir", data_dir, "autoplay", "--report-saves"],
        stdout=out, stderr=subprocess.STDOUT), out


def integrity(path):
    db = sqlite3.connect(path)
    try:
        return db.execute("PRAGMA integrity_check").fetchone()[0]
    finally:
        db.close()


def saved_rows(save_db):
    if not os.path.exists(save_db):
        return {}
    db = sqlite3.connect(save_db)
    try:
        if not db.execute("SELECT 1 FROM sqlite_master WHERE name = 'prefs'").fetchone():
            return {}
        return {bytes(k).decode() if isinstance(k, bytes) else k: v
                for k, v in db.execute("SELECT key, value FROM prefs")}
    finally:
        db.close()


def kill_once(args, index, moment, states):
    """Returns (None, (how, reported)) when every check held, else (a line saying what broke, None):
    `how` says which state the save held, `reported` how many saved lines the run printed."""
    data = os.path.join(args.workdir, f"kill-{index}")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    out_path = data + ".out"
    process, out = autoplay(args, data, out_path)
    time.sleep(moment)
    process.send_signal(signal.SIGKILL)
    process.wait()
    out.close()
    where = f"kill {index} at {moment:.3f} s"
    report = open(out_path).read()
    printed = [parse_state(s) for s in SAVED.findall(report)]
    if printed != states[1:1 + len(printed)]:
        return f"{where}: its saved lines are not those of the full run (autoplay is not repeatable)", None
    skipped = {int(n) - 1 for n in SKIPPED.findall(report)}

    # Copies for SQLite: opening the files themselves would recover and checkpoint them first.
    copy = data + ".copy"
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(data, copy)
    for name in ("save.db", "analytics.db", "reports.db"):
        path = os.path.join(copy, name)
        if os.path.exists(path) and (result := integrity(path)) != "ok":
            return f"{where}: {name} fails the integrity check: {result}", None
    rows = saved_rows(os.path.join(copy, "save.db"))
    state = [(key, rows.get(key, 0)) for key, _ in states[0]]

    reported = len(printed)
    if state == states[reported]:
        how = "last reported"
    elif reported + 1 < len(states) and state == states[reported + 1]:
        how = "one ahead"
    elif state in states[:reported]:
        return f"{where}: save.db lost what was reported saved: holds {state}, reported {states[reported]}", None
    else:
        return f"{where}: save.db holds a state the run never saved: {state}", None

    completed = [value == 1 for key, value in state if key.startswith("level")]
    for n in range(1, len(completed)):
        if completed[n] and not completed[n - 1] and n - 1 not in skipped:
            return f"{where}: level {n + 1} is completed but level {n} neither completed nor skipped", None

    # The next start: the game opens every store (its own integrity check) and reads the save.
    script = os.path.join(args.workdir, f"kill-{index}.play")
    with open(script, "w") as f:
        f.write("boot\n")
        for key, _ in states[0]:
            f.write(f"expect pref {key} {rows[key]}\n" if key in rows else f"expect nopref {key}\n")
        f.write("wait 1\n")
    start = subprocess.run([args.roadrules, "--content", args.content, "--data-dir", data, "run", script],
                           capture_output=True, text=True)
    if start.returncode != 0:
        return f"{where}: the next start failed: {(start.stdout + start.stderr).strip()}", None
    aside = [name for name in os.listdir(data) if ".damaged-" in name]
    if aside:
        return f"{where}: the next start moved {', '.join(aside)} aside", None
    unfinished = [name for name in os.listdir(data) if ".new-" in name]
    if unfinished:
        return f"{where}: the next start left a cut-short replacement's {', '.join(unfinished)}", None
    for path in (data, copy):
        shutil.rmtree(path, ignore_errors=True)
    os.remove(out_path)
    os.remove(script)
    return None, (how, reported)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("roadrules")
    parser.add_argument("content")
    parser.add_argument("workdir")
    parser.add_argument("--kills", type=int, default=50)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    shutil.rmtree(args.workdir, ignore_errors=True)
    os.makedirs(args.workdir)

    # The full run: the states, and how long a run takes.
    reference = os.path.join(args.workdir, "full")
    os.makedirs(reference)
    began = time.monotonic()
    process, out = autoplay(args, reference, reference + ".out")
    code = process.wait()
    out.close()
    duration = time.monotonic() - began
    report = open(reference + ".out").read()
    lines = SAVED.findall(report)
    if code != 0 or not lines:
        print(f"kill_autoplay: the full run failed (exit {code}):\n{report}", file=sys.stderr)
        return 1
    states = [parse_state(line) for line in lines]
    states.insert(0, [(key, 0) for key, _ in states[0]])  # a first start: nothing saved

    # Runs in parallel go slower than the full run did alone: the moments reach a little past its end.
    moments = [random.Random(args.seed * 1000003 + i).uniform(0.0, 1.25 * duration) for i in range(args.kills)]
    failures, found, reached = [], {}, [0] * len(states)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for failure, held in pool.map(lambda i: kill_once(args, i, moments[i], states), range(args.kills)):
            if failure:
                failures.append(failure)
            else:
                found[held[0]] = found.get(held[0], 0) + 1
                reached[held[1]] += 1
    for failure in failures:
        print("kill_autoplay: " + failure, file=sys.stderr)
    print(f"kill_autoplay: {args.kills} kills (seed {args.seed}) over a {duration:.1f} s run of "
          f"{len(states) - 1} saved states: {args.kills - len(failures)} left every store intact and "
          f"the save at the last state reported ({found.get('last reported', 0)}) or the one after "
          f"({found.get('one ahead', 0)}); {len(failures)} did not")
    print("kill_autoplay: kills by saved lines printed before them: " +
          ", ".join(f"{n}: {count}" for n, count in enumerate(reached)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
