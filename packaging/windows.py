#!/usr/bin/env python3
"""Makes the Windows downloads from the two built executables:

    windows.py --facts BUILD/generated/facts.json --epoch 1766400000 \\
               --calculator bindcalc.exe --cli bindcalc-cli.exe --work DIR --out dist
               [--version 1.0.1] [--only zip|msi]
               [--sign-key KEY --sign-cert CERT [--timestamp URL]]

writes bindcalc-VERSION-win32.zip (a folder bindcalc-VERSION holding both
programs, README.txt and LICENSE.txt) and bindcalc-VERSION-win32.msi into
--out. Everything that could differ between two builds of one commit is
fixed: file times are --epoch (the last commit's time), the zip's entries
come in one order with fixed owners and modes, and the MSI's codes are
name-based UUIDs of the version, its clock frozen at --epoch by faketime.
The product's name, title, version, publisher, copyright and UpgradeCode
come from --facts, which CMake writes from packaging/Version.cmake; --version
packs the programs as another version (the installer test's next one).
With --sign-key and --sign-cert, both executables are signed with
Authenticode before they are packed, and the MSI after it is built.
"""
import argparse
import datetime
import json
import os
import shutil
import subprocess
import sys
import uuid
from pathlib import Path

from ziptree import write_zip

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent

# The portable ZIP: each entry's name in the folder, its source in the stage.
ZIP_FILES = ["bindcalc.exe", "bindcalc-cli.exe", "README.txt", "LICENSE.txt"]

# Windows' language ids whose language is Chinese (zh-CN, zh-SG, zh-TW,
# zh-HK, zh-MO): where the installer's user has one of them, its messages
# are Chinese, as the programs' are where the display language is Chinese.
CHINESE_LANGUAGE_IDS = (2052, 4100, 1028, 3076, 5124)

# The version blocks' languages (packaging/VersionInfo.rc), for the File
# table: English (US) and Chinese (PRC).
EXE_LANGUAGES = "1033,2052"


def fail(message):
    sys.exit("windows.py: " + message)


def run(command, **kwargs):
    result = subprocess.run(command, **kwargs)
    if result.returncode != 0:
        fail(f"{command[0]} failed ({result.returncode}): {' '.join(map(str, command))}")


def windows_text(text, bom):
    """CRLF line ends (Notepad before Windows 10 shows LF files as one line),
    and a byte order mark so that Notepad reads UTF-8 rather than the ANSI
    code page."""
    data = text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")
    return (b"\xef\xbb\xbf" if bom else b"") + data


def stage(args, stage_dir):
    if stage_dir.exists():
        shutil.rmtree(stage_dir)
    stage_dir.mkdir(parents=True)
    shutil.copyfile(args.calculator, stage_dir / "bindcalc.exe")
    shutil.copyfile(args.cli, stage_dir / "bindcalc-cli.exe")
    shutil.copyfile(ROOT / "ui" / "bindcalc.ico", stage_dir / "bindcalc.ico")
    readme = (HERE / "README-windows.txt").read_text(encoding="utf-8")
    for key in ("version", "copyright", "copyright_zh_cn", "title"):
        readme = readme.replace(f"@{key.upper()}@", args.facts[key])
    if "@" in readme:
        fail("README-windows.txt has a placeholder this script does not fill")
    (stage_dir / "README.txt").write_bytes(windows_text(readme, bom=True))
    (stage_dir / "LICENSE.txt").write_bytes(windows_text((ROOT / "LICENSE").read_text(encoding="utf-8"), bom=False))
    if args.sign_key:
        for exe in ("bindcalc.exe", "bindcalc-cli.exe"):
            sign(args, stage_dir / exe)
    for f in stage_dir.iterdir():
        os.utime(f, (args.epoch, args.epoch))


def sign(args, path):
    signed = path.with_name(path.name + ".signed")
    command = ["osslsigncode", "sign", "-certs", args.sign_cert, "-key", args.sign_key,
               "-h", "sha256", "-n", args.facts["name"], "-in", path, "-out", signed]
    if args.timestamp:
        command[2:2] = ["-ts", args.timestamp]
    run(command, stdout=subprocess.DEVNULL)
    signed.replace(path)


def make_zip(args, stage_dir, out):
    files = [(name, (stage_dir / name).read_bytes(), name.endswith(".exe")) for name in ZIP_FILES]
    write_zip(out, f"bindcalc-{args.facts['version']}", files, args.epoch)


def libfaketime():
    found = sorted(Path("/usr/lib").glob("*/faketime/libfaketime.so.1"))
    if not found:
        fail("libfaketime is missing (Debian package faketime; scripts/deps.sh release)")
    return str(found[0])


def make_msi(args, stage_dir, out):
    facts = args.facts
    # Every code below is a name-based UUID in the UpgradeCode's namespace, so
    # one version always gets the same ones.
    namespace = uuid.UUID(facts["msi_upgrade_code"])
    code = lambda what: str(uuid.uuid5(namespace, f"{what} {facts['version']}")).upper()
    # Component codes stay the same from version to version, as Windows
    # Installer expects of a component that keeps its key file.
    component = lambda name: str(uuid.uuid5(namespace, "component " + name)).upper()
    defines = {
        "Name": facts["name"],
        "DisplayName": facts["display_name"],
        "Version": facts["version"],
        "Publisher": facts["publisher"],
        "UpgradeCode": facts["msi_upgrade_code"],
        "ProductCode": code("product"),
        "PackageCode": code("package"),
        "GuidCalculator": component("bindcalc.exe"),
        "GuidCli": component("bindcalc-cli.exe"),
        "GuidTexts": component("texts"),
        "GuidShortcut": component("shortcut"),
    }
    msi = stage_dir / "bindcalc.msi"
    msi.unlink(missing_ok=True)
    wixl = ["wixl", "-o", msi.name]
    for key, value in defines.items():
        wixl += ["-D", f"{key}={value}"]
    wixl.append(str(HERE / "bindcalc.wxs"))
    # What wixl 0.101 cannot write is put in after it: the Chinese texts,
    # once the database's codepage is 936 (wixl drops them and writes
    # codepage 0), and the rows of elements it lacks.
    imports = {
        "_ForceCodepage": ["", "", "936\t_ForceCodepage"],
        # bindcalc-cli's folder at the end of the machine's PATH ([~]; is
        # what was there before), so that cmd.exe and PowerShell find it:
        # = sets it at installation, - takes this part out again at removal,
        # * is the system's environment, not the installing user's.
        "Environment": ["Environment\tName\tValue\tComponent_", "s72\tl255\tL255\ts72", "Environment\tEnvironment",
                        "CliOnPath\t=-*PATH\t[~];[INSTALLDIR]\tCliExe"],
    }
    for table, rows in imports.items():
        (stage_dir / f"{table}.idt").write_bytes("\r\n".join(rows + [""]).encode("ascii"))
    version = facts["version"] + ".0"  # as the version blocks give it
    chinese = " OR ".join(f"UserLanguageID = {n}" for n in CHINESE_LANGUAGE_IDS)
    downgrade = "NOT WIX_DOWNGRADE_DETECTED"
    queries = [
        f"UPDATE `Property` SET `Value`='{facts['title']}' WHERE `Property`='ProductName'",
        f"UPDATE `Shortcut` SET `Name`='{facts['title']}', `Description`='{facts['comment_zh_cn']}' "
        "WHERE `Shortcut`='CalculatorShortcut'",
        # The programs carry versions, so Windows Installer compares those
        # and keeps no hash of them.
        *(f"UPDATE `File` SET `Version`='{version}', `Language`='{EXE_LANGUAGES}' WHERE `File`='{f}'"
          for f in ("bindcalc.exe", "bindcalc_cli.exe")),
        *(f"DELETE FROM `MsiFileHash` WHERE `File_`='{f}'" for f in ("bindcalc.exe", "bindcalc_cli.exe")),
        # InstallLocation in Apps & features: the folder, once costing has
        # settled it.
        "INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) "
        "VALUES ('SetInstallLocation', 51, 'ARPINSTALLLOCATION', '[INSTALLDIR]')",
        "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('SetInstallLocation', 1001)",
        # The standard actions that change the environment, where WiX puts them.
        "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveEnvironmentStrings', 3300)",
        "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('WriteEnvironmentStrings', 5200)",
        # An older version over a newer one is refused in the user's
        # language: each condition fails only for its own users.
        # (The condition is the table's key, which SQL here cannot update.)
        f"DELETE FROM `LaunchCondition` WHERE `Condition`='{downgrade}'",
        "INSERT INTO `LaunchCondition` (`Condition`, `Description`) "
        f"VALUES ('{downgrade} OR {chinese}', 'A newer version of {facts['name']} is already installed.')",
        "INSERT INTO `LaunchCondition` (`Condition`, `Description`) "
        f"VALUES ('{downgrade} OR NOT ({chinese})', '已安装较新版本的{facts['title']}。')",
    ]
    msibuild = ["msibuild", msi.name, *(a for table in imports for a in ("-i", f"{table}.idt")),
                *(a for q in queries for a in ("-q", q)),
                "-s", f"{facts['name']} {facts['version']}", facts["publisher"], "Intel;1033",
                "{" + defines["PackageCode"] + "}"]
    # The summary's comments, which Explorer shows for the file, in Chinese
    # and English; msibuild sets no comments, libmsi's Python binding does.
    summary = ["/usr/bin/python3", str(HERE / "msi-summary.py"), msi.name,
               f"安装{facts['title']}（{facts['name']}）及命令行工具 bindcalc-cli。"
               f"Installs {facts['name']}, the {facts['display_name'].lower()}, and bindcalc-cli."]
    # wixl and msibuild stamp the summary information and the storage with
    # the current time: libfaketime's clock, frozen at the epoch, makes those
    # fixed too. It is preloaded here rather than through the faketime
    # command, whose shared start time a faked caller's clock would shift.
    frozen = datetime.datetime.fromtimestamp(args.epoch, datetime.timezone.utc).strftime("%Y-%m-%d %H:%M:%S")
    env = {k: v for k, v in os.environ.items() if not k.startswith("FAKETIME")}
    env.update(TZ="UTC", LC_ALL="C.UTF-8", FAKETIME=frozen, LD_PRELOAD=libfaketime())
    for command in (wixl, msibuild, summary):
        run(command, cwd=stage_dir, env=env)
    for table in imports:
        (stage_dir / f"{table}.idt").unlink()
    if args.sign_key:
        sign(args, msi)
    shutil.move(msi, out)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--facts", required=True, type=Path, help="facts.json, as CMake writes it")
    p.add_argument("--version", help="another version than the facts'")
    p.add_argument("--epoch", type=int, required=True, help="file times, as seconds since 1970 (UTC)")
    p.add_argument("--calculator", required=True, type=Path)
    p.add_argument("--cli", required=True, type=Path)
    p.add_argument("--work", required=True, type=Path)
    p.add_argument("--out", required=True, type=Path)
    p.add_argument("--only", choices=["zip", "msi"])
    p.add_argument("--sign-key")
    p.add_argument("--sign-cert")
    p.add_argument("--timestamp", help="an RFC 3161 timestamp server's URL")
    args = p.parse_args()
    args.facts = json.loads(args.facts.read_text(encoding="utf-8"))
    if args.version:
        args.facts["version"] = args.version
    if bool(args.sign_key) != bool(args.sign_cert):
        fail("--sign-key and --sign-cert go together")
    for tool in ["wixl", "msibuild"] + (["osslsigncode"] if args.sign_key else []):
        if not shutil.which(tool):
            fail(f"{tool} is missing (Debian: scripts/deps.sh release)")
    args.out.mkdir(parents=True, exist_ok=True)
    stage_dir = args.work / "stage"
    stage(args, stage_dir)
    base = f"bindcalc-{args.facts['version']}-win32"
    if args.only in (None, "zip"):
        make_zip(args, stage_dir, args.out / f"{base}.zip")
    if args.only in (None, "msi"):
        make_msi(args, stage_dir, args.out / f"{base}.msi")


if __name__ == "__main__":
    main()
