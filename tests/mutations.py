#!/usr/bin/env python3
"""tests/mutations.py: faults that once slipped past every test, put back one
at a time into a copy of this tree, each of which the tests named with it
must now catch.

A developer runs it after changing those tests or the code they guard; it is
no test itself, and CI does not run it. The copy holds the working tree as it
is (committed or not), configured once in Debug without sanitizers; for each
fault only the named test programs are rebuilt and run. It prints a line for
each fault and exits 1 where one goes uncaught, where the tests fail on the
tree itself, or where a fault no longer applies because its code has changed
(then the table below wants mending).
"""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# Each fault: the file, the text in it (exactly once), what it becomes, and
# the test programs that must fail with it.
MUTATIONS = [
    # Setting Checked to the state it has raises OnClick all the same.
    ("forms/StdCtrls.cpp", "    if (checked_ == Value) return;\n", "", ["design_tests"]),
    # A look-alike counts for any caption character, not only the one it resembles.
    ("calc/BindParse.cpp", "(look.Char == code && look.Caption == want)", "(look.Char == code)", ["calc_tests"]),
    # A control with no TabOrder (-1) comes first instead of last.
    ("forms/Forms.cpp", "static_cast<unsigned>(c->TabOrder)", "c->TabOrder", ["design_tests"]),
]

ROOT = Path(__file__).resolve().parent.parent


def run(*command, log, env=None):
    with open(log, "w") as out:
        return subprocess.run(command, stdout=out, stderr=subprocess.STDOUT, env=env).returncode


def copy_tree(into):
    listed = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"], cwd=ROOT,
                            check=True, capture_output=True).stdout
    for name in filter(None, listed.decode().split("\0")):
        source = ROOT / name
        if source.is_file():
            (into / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(source, into / name)


def tests_fail(build, targets, logs):
    """Builds the test programs and runs each: whether any of them fails."""
    jobs = str(min(os.cpu_count() or 1, 8))
    if run("cmake", "--build", str(build), "-j", jobs, "--target", *targets, log=logs / "build.log"):
        sys.exit(f"mutations.py: {' '.join(targets)} do not build (log: {logs / 'build.log'})")
    failed = False
    for target in targets:
        program = next(p for p in (build / "tests").rglob(target) if p.is_file() and os.access(p, os.X_OK))
        failed |= run(str(program), log=logs / f"{target}.log") != 0
    return failed


def main():
    with tempfile.TemporaryDirectory(prefix="bindcalc-mutations-") as tmp:
        work = Path(tmp)
        source, build = work / "src", work / "build"
        copy_tree(source)
        print(f"mutations.py: a copy of the tree in {work}", flush=True)
        # The copy is no git checkout: its dates are the last commit's, as a release's are.
        epoch = subprocess.run(["git", "log", "-1", "--format=%ct"], cwd=ROOT, check=True, capture_output=True, text=True)
        env = dict(os.environ, SOURCE_DATE_EPOCH=epoch.stdout.strip())
        if run("cmake", "-S", str(source), "-B", str(build), "-DCMAKE_BUILD_TYPE=Debug", log=work / "configure.log",
               env=env):
            sys.exit(f"mutations.py: the copy does not configure:\n{(work / 'configure.log').read_text()}")
        every = sorted({t for *_, targets in MUTATIONS for t in targets})
        if tests_fail(build, every, work):
            sys.exit(f"mutations.py: {' '.join(every)} fail on the tree itself, so a fault they catch tells nothing")
        survived = False
        for name, before, after, targets in MUTATIONS:
            path = source / name
            original = path.read_text(encoding="utf-8")
            if original.count(before) != 1:
                sys.exit(f"mutations.py: {name} no longer holds {before!r} exactly once: mend the table")
            path.write_text(original.replace(before, after), encoding="utf-8")
            caught = tests_fail(build, targets, work)
            path.write_text(original, encoding="utf-8")
            print(f"{'caught' if caught else 'SURVIVED':9} {name}: {before.strip()!r} -> {after!r} "
                  f"({' '.join(targets)} {'fail' if caught else 'pass'})", flush=True)
            survived |= not caught
        return 1 if survived else 0


if __name__ == "__main__":
    sys.exit(main())
