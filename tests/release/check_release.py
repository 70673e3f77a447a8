#!/usr/bin/python3
"""Checks the downloads that scripts/release.sh wrote. Debian's Python (pefile).

    check_release.py FACTS INSTALLED DIST contents     the files in the ZIPs and the .deb, SHA256SUMS
    check_release.py FACTS INSTALLED DIST versioninfo  version blocks and manifests of both exes
    check_release.py FACTS INSTALLED DIST deb          the .deb installed into a folder: validators,
                                                       lintian, man pages, bash completion; the
                                                       hardening of its programs and their objects
    check_release.py FACTS INSTALLED DIST repro OTHER  SHA256SUMS of two builds equal, no build paths
    check_release.py FACTS INSTALLED DIST sign CLONE   makes a throwaway certificate, runs
                                                       release.sh --sign in CLONE (a clone of the
                                                       same commit), and checks that its signatures
                                                       verify and that they are all that differs
                                                       from DIST

FACTS is the build's generated/facts.json (the product's name, version, app
id, ... from packaging/Version.cmake); INSTALLED lists, one a line, the files
cmake --install puts under the prefix, which the .deb holds under /usr.
"""
import base64
import hashlib
import json
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "lib"))
from textcheck import check, columns, failures  # noqa: E402

FACTS = {}          # facts.json, read by main()
DEB_EXPECTED = []   # every file in the .deb, from INSTALLED


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def artefacts(version):
    """Every download, by name: the one table release.sh must fill."""
    return {
        "zip": f"bindcalc-{version}-win32.zip",
        "msi": f"bindcalc-{version}-win32.msi",
        "deb": f"bindcalc_{version}_amd64.deb",
        "web": f"bindcalc-{version}-web.zip",
        "source": f"bindcalc-{version}.tar.gz",
    }


# Notepad before Windows 10 does not wrap lines unless told: README.txt's
# lines must fit a window of that many columns, a Chinese character taking
# two, and no line begin with the punctuation that closes Chinese text.
NOTEPAD_COLUMNS = 76
NO_LINE_START = "。，、；：？！）》」』”…"


def zip_expected(version):
    folder = f"bindcalc-{version}/"
    return [folder + name for name in ("bindcalc.exe", "bindcalc-cli.exe", "README.txt", "LICENSE.txt")]


def web_expected(version):
    folder = f"bindcalc-{version}-web/"
    return [folder + name for name in ("bindcalc.png", "content-security-policy", "index.html")]


def metainfo_path():
    return f"usr/share/metainfo/{FACTS['app_id']}.metainfo.xml"


def exes_from_zip(version, dist):
    with zipfile.ZipFile(dist / artefacts(version)["zip"]) as z:
        return {name: z.read(f"bindcalc-{version}/{name}") for name in ("bindcalc.exe", "bindcalc-cli.exe")}


def contents(version, dist):
    names = artefacts(version)
    # SHA256SUMS names every download, exactly, and each sum is right.
    sums = {}
    for line in (dist / "SHA256SUMS").read_text().splitlines():
        digest, name = line.split("  ", 1)
        sums[name] = digest
    check(sorted(sums) == sorted(names.values()), f"SHA256SUMS lists {sorted(sums)}, not {sorted(names.values())}")
    check(sorted(p.name for p in dist.iterdir()) == sorted(list(names.values()) + ["SHA256SUMS"]),
          f"dist holds {sorted(p.name for p in dist.iterdir())}")
    for name, digest in sums.items():
        if (dist / name).exists():
            check(hashlib.sha256((dist / name).read_bytes()).hexdigest() == digest, f"SHA256SUMS is wrong for {name}")

    with zipfile.ZipFile(dist / names["zip"]) as z:
        check(z.namelist() == zip_expected(version), f"the ZIP holds {z.namelist()}")
        readme = z.read(f"bindcalc-{version}/README.txt")
        check(readme.startswith(b"\xef\xbb\xbf"), "README.txt has no UTF-8 byte order mark")
        check(b"\n" not in readme.replace(b"\r\n", b""), "README.txt has a line end that is not CRLF")
        text = readme[3:].decode("utf-8")
        check(FACTS["title"] in text and f"bindcalc {version}" in text, "README.txt lacks the caption or the version")
        check("Windows XP SP3" in text, "README.txt does not name the minimum Windows")
        check(text.startswith(f"bindcalc {version} Windows 版") and f"\r\nbindcalc {version} for Windows\r\n" in text,
              "README.txt is not in Chinese first, then in English")
        for n, line in enumerate(text.split("\r\n"), 1):
            check(columns(line) <= NOTEPAD_COLUMNS, f"README.txt, line {n}: {columns(line)} columns, wider than "
                                                    f"{NOTEPAD_COLUMNS}: {line!r}")
            check(not line.startswith(tuple(NO_LINE_START)), f"README.txt, line {n} begins with punctuation: {line!r}")
        licence = z.read(f"bindcalc-{version}/LICENSE.txt").decode("utf-8")
        check(licence.startswith("MIT License") and FACTS["copyright"] in licence,
              f"LICENSE.txt is not the MIT licence of {FACTS['publisher']}")

    with zipfile.ZipFile(dist / names["web"]) as z:
        check(z.namelist() == web_expected(version), f"the web ZIP holds {z.namelist()}")
        page = z.read(f"bindcalc-{version}-web/index.html").decode("utf-8")
        check(page.startswith("\ufeff") and "<script src=" not in page and "WebAssembly" in page,
              "the web page is not one UTF-8 file with the module in its own script")
        # The policy beside it lets that one script run, by its hash.
        script = page[page.index("<script>") + len("<script>"):page.index("</script>")]
        digest = base64.b64encode(hashlib.sha256(script.encode("utf-8")).digest()).decode()
        policy = z.read(f"bindcalc-{version}-web/content-security-policy").decode("utf-8")
        check(f"script-src 'sha256-{digest}' " in policy, f"the web ZIP's policy does not let its page's script run: {policy}")

    listing = run("dpkg-deb", "--contents", str(dist / names["deb"])).stdout.splitlines()
    files = sorted(line.split()[-1] for line in listing if not line.startswith("d"))
    check(files == sorted(DEB_EXPECTED), f"the .deb holds {files}")
    check(all(" root/root " in line for line in listing), "a .deb entry is not owned by root")
    field = lambda f: run("dpkg-deb", "--field", str(dist / names["deb"]), f).stdout.strip()
    check(field("Version") == version, f"the .deb's version is {field('Version')}")
    # dpkg-shlibdeps found the libraries the programs link.
    check(all(lib in field("Depends") for lib in ("libc6", "libqt6widgets6", "libstdc++6")),
          f"the .deb depends on {field('Depends')}")


def versioninfo(version, dist):
    import pefile
    # Each block, by language and code page (Unicode, 1200): English
    # (0409) first, which Windows shows where it has no block of the user's
    # language, then Chinese (0804).
    expected_common = {
        "040904b0": {"CompanyName": FACTS["publisher"], "LegalCopyright": FACTS["copyright"]},
        "080404b0": {"CompanyName": FACTS["publisher_zh_cn"], "LegalCopyright": FACTS["copyright_zh_cn"]},
    }
    rows = [  # file, FileDescription in each language, whether its manifest asks for common controls 6
        ("bindcalc.exe", {"040904b0": FACTS["display_name"], "080404b0": FACTS["title"]}, True),
        ("bindcalc-cli.exe", {"040904b0": "Binding values on the command line", "080404b0": "绑定值命令行工具"}, False),
    ]
    for name, descriptions, common_controls in rows:
        pe = pefile.PE(data=exes_from_zip(version, dist)[name])
        tables, translations = {}, []
        for info in pe.FileInfo[0]:
            if info.Key == b"StringFileInfo":
                for table in info.StringTable:
                    tables[table.LangID.decode().lower()] = {k.decode(): v.decode() for k, v in table.entries.items()}
            elif info.Key == b"VarFileInfo":
                # Its value's pairs of language and code page, read from the
                # file: pefile keeps the last pair alone.
                for var in info.Var:
                    at = var.get_file_offset() + var.Length - var.ValueLength
                    pairs = struct.unpack_from(f"<{var.ValueLength // 2}H", pe.__data__, at)
                    translations += [f"{lang:04x}{page:04x}" for lang, page in zip(pairs[::2], pairs[1::2])]
        want = {lang: dict(common, FileDescription=descriptions[lang], FileVersion=version, InternalName=name[:-4],
                           OriginalFilename=name, ProductName=FACTS["name"], ProductVersion=version)
                for lang, common in expected_common.items()}
        check(tables == want, f"{name}: version strings {tables}, expected {want}")
        check(translations == list(want), f"{name}: the version block lists the languages {translations}, not {list(want)}")
        fixed = pe.VS_FIXEDFILEINFO[0]
        numbers = [fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF, fixed.FileVersionLS >> 16]
        check(".".join(map(str, numbers)) == version, f"{name}: fixed file version {numbers}")
        check(pe.FILE_HEADER.TimeDateStamp == 0, f"{name}: link time {pe.FILE_HEADER.TimeDateStamp} in the header")
        manifest = None
        for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
            if kind.id == pefile.RESOURCE_TYPE["RT_MANIFEST"]:
                entry = kind.directory.entries[0].directory.entries[0].data.struct
                manifest = pe.get_data(entry.OffsetToData, entry.Size)
        if not check(manifest is not None, f"{name}: no manifest"):
            continue
        root = ET.fromstring(manifest)
        level = [e for e in root.iter() if e.tag.endswith("requestedExecutionLevel")]
        check([(e.get("level"), e.get("uiAccess")) for e in level] == [("asInvoker", "false")],
              f"{name}: execution level {[e.attrib for e in level]}")
        controls = b"Microsoft.Windows.Common-Controls" in manifest
        check(controls == common_controls, f"{name}: common-controls dependency {controls}")
        identity = root.find("{urn:schemas-microsoft-com:asm.v1}assemblyIdentity")
        check(identity is not None and identity.get("version") == version + ".0",
              f"{name}: manifest version {identity is not None and identity.get('version')}")


def deb(version, dist):
    package = dist / artefacts(version)["deb"]
    with tempfile.TemporaryDirectory() as tmp:
        root = Path(tmp)
        subprocess.run(["dpkg-deb", "-x", str(package), tmp], check=True)
        r = run("desktop-file-validate", str(root / "usr/share/applications/bindcalc.desktop"))
        check(r.returncode == 0 and not r.stdout.strip(), f"desktop-file-validate: {r.stdout}{r.stderr}")
        # Hardened as Debian builds its programs, whatever lintian makes of
        # them: full RELRO (BIND_NOW) and stack canaries.
        for program in ("bindcalc", "bindcalc-cli"):
            path = str(root / "usr/bin" / program)
            dynamic, segments = run("readelf", "-dW", path).stdout, run("readelf", "-lW", path).stdout
            check("GNU_RELRO" in segments and "BIND_NOW" in dynamic, f"{program}: not linked with -z relro -z now")
            check("__stack_chk_fail" in run("readelf", "--dyn-syms", "-W", path).stdout,
                  f"{program}: no stack protector (no reference to __stack_chk_fail)")
        # And with control-flow protection (-fcf-protection): every object the
        # release's Linux build compiled carries the IBT and SHSTK notes. The
        # linked programs carry them only where every input does, and Debian's
        # C library start files (Scrt1.o, crti.o, crtn.o) carry none, so the
        # objects are where the notes can be read.
        objects = sorted((dist.parent / "build/release/linux").rglob("*.o"))
        check(objects, f"no object files in {dist.parent / 'build/release/linux'}")
        unmarked = [str(o.relative_to(dist.parent)) for o in objects
                    if "x86 feature: IBT, SHSTK" not in run("readelf", "-nW", str(o)).stdout]
        check(not unmarked, f"{len(unmarked)} of {len(objects)} objects without IBT and SHSTK notes: {unmarked[:4]}")
        metainfo = root / metainfo_path()
        r = run(sys.executable, str(Path(__file__).resolve().parents[1] / "packaging/metainfo_check.py"),
                sys.argv[1], str(metainfo))
        check(r.returncode == 0, f"the metainfo in the .deb: {r.stdout}{r.stderr}")
        release = ET.parse(metainfo).find("releases/release")
        check(release is not None and release.get("version") == version, "the metainfo names another release")
        for page in ("bindcalc", "bindcalc-cli"):
            r = run("man", "-l", str(root / f"usr/share/man/man1/{page}.1.gz"), env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING=""))
            check(r.returncode == 0 and "NAME" in r.stdout and f"{page} -" in r.stdout, f"man -l {page}: {r.stderr}")
            r = run("man", "-l", str(root / f"usr/share/man/zh_CN/man1/{page}.1.gz"),
                    env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="", LC_ALL="C.UTF-8"))
            check(r.returncode == 0 and "名称" in r.stdout and f"{page} -" in r.stdout and "用户命令" in r.stdout,
                  f"man -l zh_CN/{page}: {r.stderr}")
        # The installed tool finds its catalog: Chinese in a zh_CN.UTF-8
        # session, with the build's own locale (LOCPATH, from the test).
        session = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES")}
        session.update(LANG="zh_CN.UTF-8", LOCPATH=os.environ["BINDCALC_LOCALES"])
        r = run(str(root / "usr/bin/bindcalc-cli"), "--help", env=session)
        check(r.stdout.startswith("用法：bindcalc-cli"), f"the installed bindcalc-cli --help is not in Chinese: {r.stdout[:80]!r}")
        # The installed bash completion, completed in a real bash as a user does.
        r = run(sys.executable, str(Path(__file__).parent.parent / "cli" / "completion_test.py"),
                str(root / "usr/share/bash-completion/completions/bindcalc-cli"), str(root / "usr/bin/bindcalc-cli"))
        check(r.returncode == 0, f"the installed bash completion: {r.stdout}{r.stderr}")
    # -I for the informational tags too, among which lintian files the
    # hardening ones (hardening-no-bindnow, hardening-no-fortify-functions, ...).
    # Debian 13's lintian runs appstreamcli validate-tree over the
    # metainfo and warns of whatever it says; the metainfo has been validated
    # above, with each thing the validators may say tied to the fact it
    # follows from (no home page, no domain for the id), so that tag is left
    # to that check. Neither an override nor --suppress-tags can name it
    # where lintian does not know it (Debian 12's calls both an error), so
    # it is suppressed where lintian explains it.
    tag = "appstream-metadata-validation-failed"
    known = subprocess.run(["lintian-explain-tags", tag], capture_output=True).returncode == 0
    r = run("lintian", "-I", "--fail-on", "error,warning", "--no-tag-display-limit",
            *(["--suppress-tags", tag] if known else []), str(package))
    print("lintian:", r.stdout.strip() or "(nothing)")
    check(r.returncode == 0, f"lintian reports errors or warnings: {r.stdout}{r.stderr}")
    hardening = [line for line in r.stdout.splitlines() if " hardening-" in line]
    check(not hardening, f"the programs are not hardened as Debian's are: {hardening}")


def repro(version, dist, other):
    mine, theirs = (dist / "SHA256SUMS").read_text(), (other / "SHA256SUMS").read_text()
    print(f"{dist}/SHA256SUMS:\n{mine}{other}/SHA256SUMS:\n{theirs}")
    check(mine == theirs, "the two builds differ")
    # No build folder in any program (-ffile-prefix-map): each clone's own path.
    programs = dict(exes_from_zip(version, dist))
    with zipfile.ZipFile(dist / artefacts(version)["web"]) as z:
        programs["web index.html"] = z.read(f"bindcalc-{version}-web/index.html")
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(["dpkg-deb", "-x", str(dist / artefacts(version)["deb"]), tmp], check=True)
        for name in ("bindcalc", "bindcalc-cli"):
            programs["linux " + name] = (Path(tmp) / "usr/bin" / name).read_bytes()
    for name, data in programs.items():
        for tree in (dist.parent, other.parent):
            check(str(tree).encode() not in data, f"{name} holds its build path {tree}")


def msi_dump(msi, into):
    subprocess.run(["msidump", "--tables", "--streams", str(msi)], cwd=into, check=True, capture_output=True)
    return {str(p.relative_to(into)): p.read_bytes() for p in Path(into).rglob("*") if p.is_file()}


def sign(version, dist, clone):
    names = artefacts(version)
    signed = clone / "dist"
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        key, cert = tmp / "key.pem", tmp / "cert.pem"
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", str(key),
                        "-out", str(cert), "-subj", "/CN=bindcalc test signing", "-days", "2"],
                       check=True, capture_output=True)
        r = run(str(clone / "scripts/release.sh"), "--sign", str(key), str(cert))
        if not check(r.returncode == 0, f"release.sh --sign failed: {r.stdout[-2000:]}{r.stderr[-2000:]}"):
            return
        check("unsigned" not in r.stdout, "release.sh --sign says the build is unsigned")
        unsigned_exes, signed_exes = exes_from_zip(version, dist), exes_from_zip(version, signed)
        for name in unsigned_exes:
            (tmp / name).write_bytes(signed_exes[name])
        (tmp / names["msi"]).write_bytes((signed / names["msi"]).read_bytes())
        for name in list(unsigned_exes) + [names["msi"]]:
            r = run("osslsigncode", "verify", "-CAfile", str(cert), "-in", str(tmp / name))
            check(r.returncode == 0 and "Signature verification: ok" in r.stdout, f"{name}: {r.stdout}{r.stderr}")
        # With its signature removed, each program is the unsigned one, byte for byte.
        for name, data in unsigned_exes.items():
            stripped = tmp / (name + ".stripped")
            run("osslsigncode", "remove-signature", "-in", str(tmp / name), "-out", str(stripped))
            check(stripped.exists() and stripped.read_bytes() == data, f"{name}: signing changed more than the signature")
        # The MSI holds the signed programs, so its cabinet and the tables of
        # file sizes and hashes differ; every other table and stream is the
        # same, there is one signature stream more, and the files it installs
        # are those of the signed ZIP.
        for d in ("u", "s", "x"):
            (tmp / d).mkdir()
        before, after = msi_dump(dist / names["msi"], tmp / "u"), msi_dump(tmp / names["msi"], tmp / "s")
        added = sorted(set(after) - set(before))
        check(len(added) == 1 and "DigitalSignature" in added[0], f"signing the MSI added {added}")
        follows_files = {"File.idt", "MsiFileHash.idt", "_Streams/bindcalc.cab"}
        changed = [k for k in before if after.get(k) != before[k] and k not in follows_files]
        check(not changed, f"signing the MSI changed {changed}")
        subprocess.run(["msiextract", "-C", str(tmp / "x"), str(tmp / names["msi"])], check=True, capture_output=True)
        installed = {p.name: p.read_bytes() for p in (tmp / "x").rglob("*") if p.is_file()}
        with zipfile.ZipFile(signed / names["zip"]) as z:
            packed = {Path(n).name: z.read(n) for n in z.namelist()}
        check(installed == packed, f"the signed MSI installs {sorted(installed)}, not the signed ZIP's files")


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    FACTS.update(json.loads(Path(sys.argv[1]).read_text(encoding="utf-8")))
    DEB_EXPECTED.extend("./usr/" + line for line in Path(sys.argv[2]).read_text().splitlines() if line)
    version, dist, what = FACTS["version"], Path(sys.argv[3]).resolve(), sys.argv[4]
    if what == "contents":
        contents(version, dist)
    elif what == "versioninfo":
        versioninfo(version, dist)
    elif what == "deb":
        deb(version, dist)
    elif what == "repro":
        repro(version, dist, Path(sys.argv[5]).resolve())
    elif what == "sign":
        sign(version, dist, Path(sys.argv[5]).resolve())
    else:
        sys.exit(__doc__)
    if failures:
        sys.exit(f"{len(failures)} check(s) failed")
    print("ok")


if __name__ == "__main__":
    main()
