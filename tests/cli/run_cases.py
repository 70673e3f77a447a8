#!/usr/bin/env python3
"""Runs every case of a bindcalc-cli case table against the real program.

    run_cases.py CASES.toml PLATFORM LOCALES -- COMMAND...

PLATFORM is windows or posix, COMMAND how to start the program: its path, or
under Wine the emulator followed by the .exe. Each case gives args, stdin,
the exact standard output (or stdout_match, a regular expression), a regular
expression that standard error must match (no stderr key: standard error
must be empty) and the exit code; optionally stdout_to, "full" (a disk with
no room: /dev/full) or "closed" (no standard output at all), and platform,
when the case holds for one of them only; stdin_from = "directory" reads a
folder, which cannot be read as a file; env, variables to add (a language,
say; the rest run in C.UTF-8, hence in English); lang, a locale such as
zh_CN.UTF-8 set as LANG alone, as a user's session sets it, from the
locales made in the folder LOCALES (LOCPATH), so that the machine needs
none generated; under Wine it sets the display language, and with it the
code pages (936 for zh_CN, 437 for C), so that what the program writes to
its pipes is read in the one the Windows of that language has: GBK for
Chinese, UTF-8 where the code page holds no Chinese. On Windows everything
the program writes to its pipes must end its lines with CRLF, and is
compared with the case's LF text after that check.

Files, as the tools that make them write them: files, a table of names (in
the folder the program runs in, a new one for each case), each a text, or
{text = "...", encoding = "..."} with an encoding of ENCODINGS below;
stdin_encoding, the same for standard input. stdout_encoding: standard
output is exactly the case's stdout in that encoding, byte for byte, line
ends and mark included, on every platform (as a table is written back);
as_is = true, the same in UTF-8; json = true, standard output is JSON,
UTF-8 on every platform; written = {name, text, encoding}, a file the
program writes, byte for byte. Failures are listed with what came out
instead; the exit code is 1 if any case failed.
"""
import concurrent.futures
import contextlib
import os
import re
import subprocess
import sys
import tempfile
import tomllib

# The bytes each tool writes: Notepad's "UTF-8" and Excel's "CSV UTF-8" are
# UTF-8 with a mark, Notepad's "Unicode" and PowerShell 5.1's Out-File are
# UTF-16LE with one, Excel's "CSV" on a Chinese Windows is GBK (GB18030);
# latin-1 gives any bytes, a character each.
ENCODINGS = {
    "utf-8": lambda t: t.encode("utf-8"),
    "utf-8-bom": lambda t: b"\xef\xbb\xbf" + t.encode("utf-8"),
    "utf-16le-bom": lambda t: b"\xff\xfe" + t.encode("utf-16-le"),
    "utf-16be-bom": lambda t: b"\xfe\xff" + t.encode("utf-16-be"),
    "gbk": lambda t: t.encode("gb18030"),
    "latin-1": lambda t: t.encode("latin-1"),
}


def encoded(value, encoding="utf-8"):
    if isinstance(value, dict):
        value, encoding = value["text"], value.get("encoding", "utf-8")
    return ENCODINGS[encoding](value)


def lf_lines(text, name, problems):
    """Windows' CRLF text as LF text, with a problem for every bare LF."""
    if "\n" in text.replace("\r\n", ""):
        problems.append(f"{name} {text!r} has a line end that is not CRLF")
    return text.replace("\r\n", "\n")


def run_case(command, case, windows, locales):
    with tempfile.TemporaryDirectory() as folder:
        for name, content in case.get("files", {}).items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(encoded(content))
        problems = run_in(folder, command, case, windows, locales)
        # A file the program writes (--output), byte for byte.
        if "written" in case:
            want = encoded(case["written"])
            path = os.path.join(folder, case["written"]["name"])
            got = open(path, "rb").read() if os.path.exists(path) else None
            if got != want:
                problems.append(f"{case['written']['name']} holds {got!r}\n      expected {want!r}")
        return problems


def run_in(cwd, command, case, windows, locales):
    env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LANG", "LC_MESSAGES", "LC_ALL")}
    # Wine turns the arguments into UTF-16 from the locale's charset.
    if "lang" in case:
        env.update(LANG=case["lang"], LOCPATH=locales)
    else:
        env["LC_ALL"] = "C.UTF-8"
    env.update(case.get("env", {}))
    stdout_to = case.get("stdout_to")
    if stdout_to == "closed":
        command = ["sh", "-c", 'exec "$@" >&-', "sh"] + command
    folder = os.open(os.path.dirname(os.path.abspath(__file__)), os.O_RDONLY) if case.get("stdin_from") else None
    try:
        with open("/dev/full", "wb") if stdout_to == "full" else contextlib.nullcontext() as full:
            done = subprocess.run(
                command + case.get("args", []),
                input=None if folder is not None else encoded(case.get("stdin", ""), case.get("stdin_encoding", "utf-8")),
                stdin=folder,
                cwd=cwd,
                stdout=full if full else subprocess.PIPE,
                stderr=subprocess.PIPE,
                env=env,
                timeout=120,
            )
    except subprocess.TimeoutExpired:
        return ["timed out"]
    finally:
        if folder is not None:
            os.close(folder)
    problems = []
    # A Chinese Windows writes to a pipe in its code page, 936.
    plain = "gb18030" if windows and case.get("lang", "").startswith("zh_CN") else "utf-8"
    raw = done.stdout or b""
    out = raw.decode("utf-8" if case.get("json") else plain, errors="backslashreplace")
    err = done.stderr.decode(plain, errors="backslashreplace")
    exact = case.get("stdout_encoding", "utf-8" if case.get("as_is") else None)
    if windows:
        if exact is None:
            out = lf_lines(out, "stdout", problems)
        err = lf_lines(err, "stderr", problems)
    if exact is not None:
        want = ENCODINGS[exact](case["stdout"])
        if raw != want:
            problems.append(f"stdout {raw!r}\n      expected {want!r}")
    elif "stdout" in case and out != case["stdout"]:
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
    if len(sys.argv) < 6 or sys.argv[2] not in ("windows", "posix") or sys.argv[4] != "--":
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        cases = [c for c in tomllib.load(f)["case"] if c.get("platform", sys.argv[2]) == sys.argv[2]]
    command, locales = sys.argv[5:], sys.argv[3]
    names = [c["name"] for c in cases]
    duplicates = {n for n in names if names.count(n) > 1}
    if duplicates:
        sys.exit(f"case names used twice: {sorted(duplicates)}")
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        results = list(pool.map(lambda c: run_case(command, c, sys.argv[2] == "windows", locales), cases))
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
