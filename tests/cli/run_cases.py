#!/usr/bin/env python3
"""Runs every case of a bindcalc-cli case table against the real program.

    run_cases.py CASES.toml -- COMMAND...

COMMAND is how to start the program: its path, or under Wine the emulator
followed by the .exe. Each case gives args, stdin, the exact standard output
(or stdout_match, a regular expression), a regular expression that standard
error must match (no stderr key: standard error must be empty) and the exit
code. Failures are listed with what came out instead; the exit code is 1 if
any case failed.
"""
import concurrent.futures
import os
import re
import subprocess
import sys
import tomllib


def run_case(command, case):
    env = dict(os.environ)
    # Wine turns the arguments into UTF-16 from the locale's charset.
    env["LC_ALL"] = "C.UTF-8"
    try:
        done = subprocess.run(
            command + case.get("args", []),
            input=case.get("stdin", "").encode("utf-8"),
            capture_output=True,
            env=env,
            timeout=120,
        )
    except subprocess.TimeoutExpired:
        return ["timed out"]
    problems = []
    out = done.stdout.decode("utf-8", errors="backslashreplace")
    err = done.stderr.decode("utf-8", errors="backslashreplace")
    if "stdout" in case and out != case["stdout"]:
        problems.append(f"stdout {out!r}\n      expected {case['stdout']!r}")
    if "stdout_match" in case and not re.search(case["stdout_match"], out):
        problems.append(f"stdout {out!r}\n      does not match {case['stdout_match']!r}")
    if "stderr" in case:
        if not re.search(case["stderr"], err):
            problems.append(f"stderr {err!r}\n      does not match {case['stderr']!r}")
    elif err:
        problems.append(f"stderr {err!r}, expected none")
    if done.returncode != case["exit"]:
        problems.append(f"exit code {done.returncode}, expected {case['exit']}")
    return problems


def main():
    if len(sys.argv) < 4 or sys.argv[2] != "--":
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        cases = tomllib.load(f)["case"]
    command = sys.argv[3:]
    names = [c["name"] for c in cases]
    duplicates = {n for n in names if names.count(n) > 1}
    if duplicates:
        sys.exit(f"case names used twice: {sorted(duplicates)}")
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        results = list(pool.map(lambda c: run_case(command, c), cases))
    failed = 0
    for case, problems in zip(cases, results):
        if problems:
            failed += 1
            print(f"FAIL {case['name']}: args {case.get('args', [])!r}, stdin {case.get('stdin', '')!r}")
            for p in problems:
                print(f"    {p}")
    print(f"{len(cases) - failed} of {len(cases)} cases passed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
