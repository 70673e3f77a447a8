#!/usr/bin/python3
"""The Windows installer under Wine, in a prefix of its own (installing
changes a prefix, so the UI tests' prefixes are not used):

    msi_wine.py FACTS DIST WORKDIR

installs DIST's MSI with msiexec /qn, checks the files, the Apps & features
entry, the Start-menu shortcut and the machine's PATH, starts the installed
calculator and waits for its window, removes it with msiexec /x and checks
that nothing it installed is left, PATH as before; then installs it again
and the next version over it, which must replace it in place, and the first
over the next, which must be refused with a message in the user's language.
FACTS is the build's generated/facts.json; the Chinese session's locale
comes from BINDCALC_LOCALES (the build's own, as LOCPATH).
"""
import contextlib
import json
import os
import shutil
import struct
import subprocess
import sys
import time
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests/lib"))
import xdisplay  # noqa: E402
from textcheck import check, failures  # noqa: E402


def next_version(version):
    major, minor, patch = map(int, version.split("."))
    return f"{major}.{minor}.{patch + 1}"


def shell_link(data):
    """The target path, the icon location and the description (the tooltip)
    of a .lnk file: its LinkInfo's local base path, and the string data's
    icon and name entries."""
    flags = struct.unpack_from("<I", data, 0x14)[0]
    pos = 0x4C
    if flags & 0x1:  # HasLinkTargetIDList
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    target = None
    if flags & 0x2:  # HasLinkInfo
        size, _, _, _, base = struct.unpack_from("<IIIII", data, pos)
        target = data[pos + base:data.index(b"\0", pos + base)].decode("mbcs" if os.name == "nt" else "latin-1")
        pos += size
    strings = {}
    unicode = flags & 0x80
    for bit, name in ((0x4, "name"), (0x8, "relative"), (0x10, "workdir"), (0x20, "args"), (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, pos)[0]
            width = 2 if unicode else 1
            raw = data[pos + 2:pos + 2 + count * width]
            strings[name] = raw.decode("utf-16-le" if unicode else "latin-1").rstrip("\0")
            pos += 2 + count * width
    return target, strings.get("icon"), strings.get("name")


class Wine:
    def __init__(self, work):
        self.work = work
        shutil.rmtree(work, ignore_errors=True)
        work.mkdir(parents=True)
        self.prefix = work / "prefix"
        self._display = contextlib.ExitStack()
        display = self._display.enter_context(xdisplay.Xvfb())
        self.env = xdisplay.wine_env(self.prefix, display)
        subprocess.run([str(ROOT / "scripts/wine-prefix.sh"), str(self.prefix), "--no-window-manager"],
                       env=self.env, check=True)
        # One server for the whole test, as the UI tests' fixture keeps: left
        # to itself it ends a few seconds after each wine command, and a
        # program started just as it goes can fail to connect and exit 1.
        xdisplay.wine_keep_server(self.env)
        self.drive_c = self.prefix / "drive_c"

    def run(self, *command, check_rc=True, env=None):
        r = subprocess.run(["wine", *command], env=env or self.env, capture_output=True, text=True, errors="replace")
        if check_rc:
            check(r.returncode == 0, f"wine {' '.join(command)} exited {r.returncode}: {r.stderr[-500:]}")
        return r

    def registry(self, key):
        """Every value under key, as {subkey path: {name: value}}: strings
        (expandable ones too) as str, numbers as int. Read from the file reg
        export writes in UTF-16, which keeps Chinese intact where a
        console's output may not."""
        out = self.work / "export.reg"
        out.unlink(missing_ok=True)
        if self.run("reg", "export", key, str(out), "/y", check_rc=False).returncode != 0 or not out.exists():
            return {}
        values, at = {}, None
        # A long value goes on over lines that end with a backslash.
        for line in out.read_bytes().decode("utf-16").replace("\\\r\n  ", "").splitlines():
            if line.startswith("[") and line.endswith("]"):
                at = values.setdefault(line[1:-1], {})
            elif at is not None and "=" in line:
                name, value = line.split("=", 1)
                if value.startswith('"'):
                    value = value[1:-1].replace("\\\\", "\\").replace('\\"', '"')
                elif value.startswith("dword:"):
                    value = int(value[6:], 16)
                elif value.startswith("hex(2):"):
                    value = bytes.fromhex(value[7:].replace(",", "")).decode("utf-16-le").rstrip("\0")
                at[name.strip('"')] = value
        return values

    def uninstall_entries(self):
        """The values of each product's Apps & features entry, by product code."""
        entries = self.registry(r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall")
        return {k.rsplit("\\", 1)[-1]: v for k, v in entries.items() if v.get("Publisher") == PUBLISHER}

    def machine_path(self):
        key = r"HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Session Manager\Environment"
        values = self.registry(key).get(key, {})
        return next((v for k, v in values.items() if k.lower() == "path"), None)

    def shortcuts(self):
        # Per machine it belongs in ProgramData; Wine 8 puts it in the
        # installing user's Start menu even for a per-machine install.
        menus = [self.drive_c / "ProgramData/Microsoft/Windows/Start Menu/Programs"]
        menus += list((self.drive_c / "users").glob("*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"))
        return [p for m in menus for p in m.glob("*.lnk") if "bindcalc" in p.name or "绑定" in p.name]

    def close(self):
        xdisplay.wine_end_server(self.env)
        self._display.close()


PUBLISHER = ""  # the facts', set by main()


def log_text(log):
    """An msiexec log: UTF-16 with a byte order mark, else the session's
    code page."""
    if not log.exists():
        return ""
    data = log.read_bytes()
    if data.startswith(b"\xff\xfe"):
        return data.decode("utf-16")
    for encoding in ("utf-8", "gbk", "latin-1"):
        try:
            return data.decode(encoding)
        except UnicodeDecodeError:
            pass


def unix_path(wine, windows_path):
    return wine.drive_c / windows_path[3:].replace("\\", "/")


def product_code(msi):
    table = subprocess.run(["msiinfo", "export", str(msi), "Property"], capture_output=True, text=True, check=True).stdout
    return next(line.split("\t")[1] for line in table.splitlines() if line.startswith("ProductCode\t"))


def main():
    facts_file, dist, work = sys.argv[1], Path(sys.argv[2]).resolve(), Path(sys.argv[3]).resolve()
    facts = json.loads(Path(facts_file).read_text(encoding="utf-8"))
    global PUBLISHER
    PUBLISHER = facts["publisher"]
    version = facts["version"]
    msi = dist / f"bindcalc-{version}-win32.msi"
    with zipfile.ZipFile(dist / f"bindcalc-{version}-win32.zip") as z:
        packed = {Path(n).name: z.read(n) for n in z.namelist()}
    # The next version's MSI, made the same way from the same programs.
    exes = work.parent / (work.name + "-exes")
    exes.mkdir(parents=True, exist_ok=True)
    for name in ("bindcalc.exe", "bindcalc-cli.exe"):
        (exes / name).write_bytes(packed[name])
    later = next_version(version)
    subprocess.run([sys.executable, str(ROOT / "packaging/windows.py"), "--facts", facts_file,
                    "--version", later, "--epoch", "0",
                    "--calculator", str(exes / "bindcalc.exe"), "--cli", str(exes / "bindcalc-cli.exe"),
                    "--work", str(exes / "work"), "--out", str(exes), "--only", "msi"], check=True)
    later_msi = exes / f"bindcalc-{later}-win32.msi"

    wine = Wine(work)
    try:
        folder = wine.drive_c / "Program Files/bindcalc"
        path_before = wine.machine_path()
        check(path_before and "bindcalc" not in path_before, f"the machine's PATH before installing: {path_before}")
        wine.run("msiexec", "/i", str(msi), "/qn")
        installed = {p.name: p.read_bytes() for p in folder.iterdir()} if folder.is_dir() else {}
        key = wine.run("reg", "query", r"HKLM\Software\bindcalc", "/reg:32", check_rc=False)
        check(key.returncode == 0, "no HKLM\\Software\\bindcalc (the shortcut's key path) after installing")
        check(installed == packed, f"installed {sorted(installed)}, not the ZIP's files")
        entries = wine.uninstall_entries()
        code = product_code(msi)
        entry = entries.get(code, {})
        # Named as on the Start menu, with the folder of the files. (Its
        # EstimatedSize Windows Installer works out on Windows; Wine 8
        # writes 0.)
        want = {"DisplayName": facts["title"], "DisplayVersion": version, "Publisher": facts["publisher"],
                "InstallLocation": "C:\\Program Files\\bindcalc\\"}
        check(list(entries) == [code] and all(entry.get(k) == v for k, v in want.items()),
              f"Apps & features entries: {entries}, expected {want}")
        # bindcalc-cli's folder at the end of the machine's PATH, where a
        # new command prompt finds it.
        path = wine.machine_path()
        check(path == path_before + ";C:\\Program Files\\bindcalc\\",
              f"the machine's PATH after installing: {path}, before: {path_before}")
        r = wine.run("cmd", "/c", "bindcalc-cli encode 1 2", check_rc=False)
        check(r.stdout.strip() == "3", f"bindcalc-cli from PATH in cmd.exe: exit {r.returncode}, {r.stdout!r} {r.stderr[-300:]!r}")
        icon = wine.run("reg", "query", r"HKLM\Software\Classes\Installer\Products", "/s", check_rc=False).stdout
        check("ProductIcon" in icon and "bindcalc.ico" in icon, "no product icon registered for Apps & features")

        links = wine.shortcuts()
        if check([p.name for p in links] == [facts["title"] + ".lnk"], f"Start-menu shortcuts: {links}"):
            target, icon_path, tooltip = shell_link(links[0].read_bytes())
            check(target == r"C:\Program Files\bindcalc\bindcalc.exe", f"the shortcut points at {target}")
            check(tooltip == facts["comment_zh_cn"], f"the shortcut's tooltip is {tooltip!r}")
            check(icon_path is not None and unix_path(wine, icon_path).is_file(), f"the shortcut's icon {icon_path} is missing")

        # The installed calculator starts and maps its window.
        def start(attempt):
            # Its stderr goes to a file: Wine's helper processes may inherit it and keep a pipe open.
            log = work / f"bindcalc-{attempt}.stderr"
            with open(log, "wb") as err:
                started = subprocess.Popen(["wine", r"C:\Program Files\bindcalc\bindcalc.exe"], env=wine.env,
                                           stdout=subprocess.DEVNULL, stderr=err)
            window = ""
            deadline = time.monotonic() + 30
            while not window and time.monotonic() < deadline and started.poll() is None:
                time.sleep(0.3)
                window = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "bindcalc.exe"],
                                        env=wine.env, capture_output=True, text=True).stdout.strip()
            ended = "" if started.poll() is None else \
                f" (it exited with {started.returncode}: {log.read_text(errors='replace')[-500:]!r})"
            return started, window, ended

        # Under load, Wine 8 has now and then ended a start at once with exit
        # code 1 and no window, where the same exe started again is fine; that
        # is said, and a second start must show the window.
        started, window, ended = start(1)
        if not window and ended:
            print(f"NOTE: the first start showed no window{ended}; starting it again", flush=True)
            started, window, ended = start(2)
        if check(window, "the installed bindcalc.exe showed no window within 30 s" + ended):
            name = subprocess.run(["xdotool", "getwindowname", window.split()[0]], env=wine.env,
                                  capture_output=True, text=True).stdout.strip()
            check(name == facts["title"], f"the window is called {name!r}")
        wine.run("taskkill", "/f", "/im", "bindcalc.exe", check_rc=False)
        started.wait(timeout=30)

        def check_removed(after):
            left = list(folder.rglob("*")) if folder.exists() else []
            check(not folder.exists(), f"after {after}: Program Files\\bindcalc still holds {left}")
            check(not wine.shortcuts(), f"after {after}: the shortcut is still there")
            # Nor anything else of it: the files Windows Installer keeps (the
            # icon Apps & features shows) go too.
            # (os.walk: Wine links some user folders to the home folder's.)
            leftovers = [os.path.join(d, n) for d, dirs, files in os.walk(wine.drive_c) for n in dirs + files
                         if "bindcalc" in n.lower() or "绑定" in n]
            check(not leftovers, f"after {after}: left behind {leftovers}")
            check(not wine.uninstall_entries(), f"after {after}: still listed in Apps & features")
            key = wine.run("reg", "query", r"HKLM\Software\bindcalc", "/reg:32", check_rc=False)
            check(key.returncode != 0, f"after {after}: HKLM\\Software\\bindcalc is still there")
            # Its folder is gone from PATH, the rest as before. (Wine 8 leaves
            # the separator that came with it, an empty entry.)
            entries = lambda path: [p for p in (path or "").split(";") if p]
            check(entries(wine.machine_path()) == entries(path_before),
                  f"after {after}: the machine's PATH is {wine.machine_path()}, before installing {path_before}")

        wine.run("msiexec", "/x", str(msi), "/qn")
        check_removed("msiexec /x")

        # The next version over this one: one entry, the new version, in place.
        wine.run("msiexec", "/i", str(msi), "/qn")
        wine.run("msiexec", "/i", str(later_msi), "/qn")
        entries = wine.uninstall_entries()
        check(list(entries) == [product_code(later_msi)] and entries[product_code(later_msi)].get("DisplayVersion") == later,
              f"after the upgrade, Apps & features lists {entries}")
        check(folder.is_dir() and sorted(p.name for p in folder.iterdir()) == sorted(packed),
              "after the upgrade the programs are not in place")
        check(len(wine.shortcuts()) == 1, f"after the upgrade, shortcuts: {wine.shortcuts()}")
        # The older one over it is refused, in the user's language.
        chinese = {k: v for k, v in wine.env.items() if k not in ("LC_ALL", "LC_MESSAGES", "LANGUAGE")}
        chinese.update(LANG="zh_CN.UTF-8", LOCPATH=os.environ["BINDCALC_LOCALES"])
        sessions = [  # the session, the message its user must be given, Windows Installer's UserLanguageID
            ("English", wine.env, f"A newer version of {facts['name']} is already installed.", 1033),
            ("Chinese", chinese, f"已安装较新版本的{facts['title']}。", 2052),
        ]
        for name, env, message, language in sessions:
            log = work / f"downgrade-{name}.log"
            r = wine.run("msiexec", "/i", str(msi), "/qn", "/l*", str(log), check_rc=False, env=env)
            text = log_text(log)
            check(r.returncode != 0 and list(wine.uninstall_entries()) == [product_code(later_msi)],
                  f"{name} session: the older MSI over the newer exited {r.returncode}; its log says {text[-800:]!r}")
            check(f"UserLanguageID = {language}" in text, f"{name} session: Windows Installer's user is not {language}")
        # Wine logs no launch condition's message, so the messages are read
        # from the table: one for each language's users.
        table = subprocess.run(["msiinfo", "export", str(msi), "LaunchCondition"], capture_output=True, text=True,
                               check=True).stdout.splitlines()[3:]
        messages = sorted(line.split("\t")[1] for line in table)
        check(messages == sorted(m for _, _, m, _ in sessions), f"the refusals of an older version: {messages}")
        wine.run("msiexec", "/x", str(later_msi), "/qn")
        check_removed("removing the upgrade")
    finally:
        wine.close()
    if failures:
        sys.exit(f"{len(failures)} check(s) failed")
    print("ok")


if __name__ == "__main__":
    main()
