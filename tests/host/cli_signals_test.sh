#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# No file of torvik's outlives it, however a run ends: many runs, each writing six
# files, are sent SIGINT, SIGTERM or SIGHUP at moments spread over their whole life
# (from before the module is loaded to after the files are renamed into place).
# Afterwards neither the private temporary directory nor the run's directory holds
# anything but complete outputs: each output is absent or byte for byte the file of an
# undisturbed run, and a run that was stopped died of the signal it was sent. A run
# started with SIGHUP or SIGINT ignored (nohup, a background job) is not stopped by it.
# A run killed by SIGKILL may leave one whole output under a short name of its own,
# which the next run in that folder removes.
#
# usage: cli_signals_test.sh TORVIK WORK_DIRECTORY [RUNS]
set -uo pipefail
torvik=$(realpath "$1")
work=$2
runs=${3:-400}
rm -rf "$work"
mkdir -p "$work/tmp"
export TMPDIR=$work/tmp

python3 - "$torvik" "$work" "$runs" <<'PY'
import concurrent.futures, os, random, signal, subprocess, sys, time

torvik, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
# The runs inherit these dispositions: the default, whatever this test was started with
# (a shell leaves SIGINT ignored in a background job).
for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
    signal.signal(number, signal.SIG_DFL)

outputs = ["w.stl", "w.obj", "w.ply", "w.glb", "w.3mf", "w.png"]
arguments = [torvik, "--set", "AspectRate=1", "--set", "Type=4", "--set", "Count=24",
             "--preview", "w.png", "--size", "400x300"]
for name in outputs[:-1]:
    arguments += ["-o", name]

def run_in(directory):
    os.makedirs(directory)
    return subprocess.Popen(arguments, cwd=directory, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)

reference_dir = os.path.join(work, "reference")
started = time.monotonic()
assert run_in(reference_dir).wait() == 0, "the undisturbed run failed"
lifetime = time.monotonic() - started
reference = {name: open(os.path.join(reference_dir, name), "rb").read() for name in outputs}

# Delays over 0 to 30 ms, or the whole life of a run where that is longer.
latest = max(0.030, 1.2 * lifetime)
rng = random.Random(21)
signals = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP]
plans = [(k, signals[k % 3], rng.uniform(0, latest)) for k in range(runs)]
# And hangups where the files are written, in the last half of a run's life: a terminal
# that closes is the stop a user least expects to cost a file.
plans += [(runs + k, signal.SIGHUP, rng.uniform(0.5, 1.1) * lifetime) for k in range(runs // 4)]

def one(plan):
    k, number, delay = plan
    directory = os.path.join(work, f"run-{k}")
    process = run_in(directory)
    time.sleep(delay)
    try:
        process.send_signal(number)
    except ProcessLookupError:
        pass
    status = process.wait()
    problems = []
    if status not in (0, -number):
        problems.append(f"exit status {status}, expected 0 or -{int(number)}")
    present = sorted(os.listdir(directory))
    for name in present:
        if name not in reference:
            problems.append(f"left {name}")
        elif open(os.path.join(directory, name), "rb").read() != reference[name]:
            problems.append(f"{name} is not complete")
    if status == 0 and present != sorted(outputs):
        problems.append(f"a finished run wrote only {present}")
    kind = "finished" if status == 0 else ("stopped with outputs" if present else "stopped")
    return k, number, delay, kind, problems

passes = failures = 0
kinds = {}
# One run a core, so that each runs at its own pace, as a run alone does.
workers = max(1, min(8, len(os.sched_getaffinity(0))))
def tally(k, number, delay, problems, how=""):
    """Counts one run's verdict, and says what went wrong in a failed one."""
    global passes, failures
    if not problems:
        passes += 1
        return
    failures += 1
    print(f"FAIL: run {k}, {signal.Signals(number).name}{how} after {delay * 1000:.1f} ms: "
          + "; ".join(problems))


with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
    for k, number, delay, kind, problems in pool.map(one, plans):
        kinds[kind] = kinds.get(kind, 0) + 1
        tally(k, number, delay, problems)

# A signal the run was started with ignored (SIGHUP under nohup, SIGINT in a shell's
# background job) stays ignored: sent again and again from the start or from any moment
# of its life on, so that it also falls while the files are written, the run still
# writes every file and exits 0. The dispositions pass from this process through fork
# and exec, so the signal is ignored from the run's first instruction on.
ignored_runs = max(30, runs // 8)
ignored_plans = [(len(plans) + k, (signal.SIGHUP, signal.SIGINT)[k % 2],
                  0.0 if k % 6 < 2 else rng.uniform(0, latest)) for k in range(ignored_runs)]
for number in (signal.SIGHUP, signal.SIGINT):
    signal.signal(number, signal.SIG_IGN)

def ignored(plan):
    k, number, delay = plan
    directory = os.path.join(work, f"run-{k}")
    process = run_in(directory)
    time.sleep(delay)
    while process.poll() is None:
        try:
            process.send_signal(number)
        except ProcessLookupError:
            break
        time.sleep(0.0002)
    status = process.wait()
    problems = [] if status == 0 else [f"exit status {status}, expected 0"]
    present = sorted(os.listdir(directory))
    if present != sorted(outputs):
        problems.append(f"wrote only {present}")
    problems += [f"{name} is not complete" for name in present if name in reference
                 and open(os.path.join(directory, name), "rb").read() != reference[name]]
    return k, number, delay, problems

with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
    for k, number, delay, problems in pool.map(ignored, ignored_plans):
        tally(k, number, delay, problems, " (ignored)")
for number in (signal.SIGHUP, signal.SIGINT):
    signal.signal(number, signal.SIG_DFL)

# SIGKILL, which no handler sees, aimed at where the files are written: each output is
# absent or complete, and the only other file a run can leave is one whole output under
# a short name of its own (".torvik-tmp-PID-XXXXXX", in the instant between its link
# and its rename). The next run in that folder removes it, and a file planted under the
# killed run's process id (as if it had died there) with it; nothing else is touched.
import re
short_name = re.compile(r"\.torvik-tmp-([1-9][0-9]*)-[a-z0-9]{6}")
killed_runs = max(40, runs // 4)
killed_plans = [(len(plans) + ignored_runs + k, signal.SIGKILL, rng.uniform(0.4, 1.1) * lifetime)
                for k in range(killed_runs)]
leftovers_seen = 0

def killed(plan):
    k, number, delay = plan
    directory = os.path.join(work, f"run-{k}")
    process = run_in(directory)
    time.sleep(delay)
    try:
        process.send_signal(number)
    except ProcessLookupError:
        pass
    status = process.wait()
    problems = [] if status in (0, -number) else [f"exit status {status}"]
    left = 0
    for name in os.listdir(directory):
        data = open(os.path.join(directory, name), "rb").read()
        match = short_name.fullmatch(name)
        if name in reference:
            if data != reference[name]:
                problems.append(f"{name} is not complete")
        elif match and int(match.group(1)) == process.pid and data in reference.values():
            left += 1
        else:
            problems.append(f"left {name}")
    planted = os.path.join(directory, f".torvik-tmp-{process.pid}-plant0")
    with open(planted, "wb") as f:
        f.write(b"a killed run's")
    with open(os.path.join(directory, "notes.txt"), "wb") as f:
        f.write(b"the user's")
    rerun = subprocess.run(arguments, cwd=directory, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    present = sorted(os.listdir(directory))
    if rerun.returncode != 0 or present != sorted(outputs + ["notes.txt"]):
        problems.append(f"the next run left {present} (exit {rerun.returncode})")
    return k, number, delay, left, problems

with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
    for k, number, delay, left, problems in pool.map(killed, killed_plans):
        leftovers_seen += left
        tally(k, number, delay, problems)
print(f"{killed_runs} runs killed at the write: {leftovers_seen} left a file under a short name, "
      "and the next run removed it")

left = os.listdir(os.environ["TMPDIR"])
if left:
    failures += 1
    print(f"FAIL: left in TMPDIR: {left}")
print(f"a run takes {lifetime * 1000:.1f} ms; signals at 0 to {latest * 1000:.1f} ms: "
      + ", ".join(f"{count} {kind}" for kind, count in sorted(kinds.items())))
# The test means something only when the signals hit runs at work, not only after.
if kinds.get("stopped", 0) + kinds.get("stopped with outputs", 0) < runs // 10:
    failures += 1
    print("FAIL: too few runs were stopped by their signal")
print(f"{passes} passed, {failures} failed")
sys.exit(1 if failures else 0)
PY
