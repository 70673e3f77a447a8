#!/usr/bin/env python3
"""deb_fonts.py VERSION DIST: what a user of the .deb sees in the window's
captions, installed on a system with the CJK font the package recommends
first and on one with no CJK font at all.

The window's captions are Chinese; Qt draws each character that the window's
font lacks from the first font fontconfig names for it, so a caption is
readable exactly when fontconfig knows a font with all of its characters.
The package is unpacked as dpkg would install it, the captions are read from
its own bindcalc-cli, and each system is a fontconfig of its own that knows
the fonts of the named packages alone: DejaVu (which Qt's fontconfig brings
in as a dependency), and the recommended font or not.
Needs /usr/bin/python3, dpkg-deb, fontconfig, and the recommended font
installed here (scripts/deps.sh linux)."""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

FONT_FILES = (".ttf", ".ttc", ".otf")


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, check=True, **kwargs).stdout


def package_fonts(package):
    """The font files an installed Debian package holds."""
    try:
        listed = run("dpkg-query", "-L", package).split()
    except subprocess.CalledProcessError:
        sys.exit(f"FAIL: {package} is not installed here (scripts/deps.sh linux installs it)")
    return [Path(f) for f in listed if f.endswith(FONT_FILES) and Path(f).is_file()]


def main():
    version, dist = sys.argv[1], Path(sys.argv[2])
    deb = dist / f"bindcalc_{version}_amd64.deb"
    control = run("dpkg-deb", "-f", str(deb))
    recommends = next((line.split(":", 1)[1] for line in control.splitlines() if line.startswith("Recommends:")), "")
    # The fonts are the first of the recommended groups: "a | b | c, d".
    choices = [c.strip() for c in recommends.split(",")[0].split("|") if c.strip()]
    if not choices:
        sys.exit(f"FAIL: {deb.name} recommends no font for its captions")
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        run("dpkg-deb", "-x", str(deb), str(tmp / "root"))
        table = run(str(tmp / "root/usr/bin/bindcalc-cli"), "list", env=dict(os.environ, LC_ALL="C.UTF-8"))
        captions = [line.split("\t")[1] for line in table.splitlines()]
        wanted = sorted({ch for c in captions for ch in c if ord(ch) > 0x7F})
        charset = " ".join(f"{ord(ch):x}" for ch in wanted)
        systems = [(f"with {choices[0]} (the first Recommends)", package_fonts("fonts-dejavu-core") + package_fonts(choices[0]), True),
                   ("with no CJK font (Recommends left out)", package_fonts("fonts-dejavu-core"), False)]
        for n, (name, fonts, readable) in enumerate(systems):
            fontdir = tmp / f"fonts{n}"
            fontdir.mkdir()
            for f in fonts:
                (fontdir / f.name).symlink_to(f)
            conf = tmp / f"fonts{n}.conf"
            conf.write_text('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n'
                            f"  <dir>{fontdir}</dir>\n  <cachedir>{tmp}/cache{n}</cachedir>\n"
                            '  <include ignore_missing="yes">/etc/fonts/conf.d</include>\n</fontconfig>\n')
            env = dict(os.environ, FONTCONFIG_FILE=str(conf), HOME=str(tmp))
            covering = sorted(set(run("fc-list", f":charset={charset}", "family", env=env).splitlines()))
            drawn = run("fc-match", f"sans-serif:lang=zh-cn:charset={charset}", "family", env=env).strip()
            have = [ch for ch in wanted if run("fc-list", f":charset={ord(ch):x}", "family", env=env).strip()]
            if covering:
                print(f"{name}: the captions are drawn in {drawn.split(',')[0]} "
                      f"({', '.join(c.split(',')[0] for c in covering)} has all {len(wanted)} characters)")
            elif not have:
                print(f"{name}: every caption is a row of empty boxes (no font has any of {''.join(wanted)})")
            else:
                print(f"{name}: {len(wanted) - len(have)} of the captions' {len(wanted)} characters are empty boxes")
            if bool(covering) != readable:
                failures.append(f"{name}: expected the captions {'readable' if readable else 'to need the font'}, "
                                f"fonts with all their characters: {covering or 'none'}")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
