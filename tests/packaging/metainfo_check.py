#!/usr/bin/env python3
"""metainfo_check.py FACTS METAINFO: the AppStream metainfo as the
validators and a Chinese reader take it.

- appstreamcli validate --pedantic (offline) and, where it is installed,
  appstream-util validate-strict (offline) find nothing but what follows
  from the facts the project does not have yet (packaging/Version.cmake):
  without a home page no <url>, without a mail address no <update_contact>,
  and for want of a domain an id that is not reverse DNS and no
  <developer id> (which AppStream 1.0, in Debian 13, asks for in place of
  <developer_name>, and which 0.16, in Debian 12, does not know). Their
  network checks (that the home page and the screenshot can be fetched)
  cannot run here.
- a Chinese text has no space between two Chinese characters or their
  punctuation, once the XML's line breaks and indents are taken as the one
  space a software centre shows for them.

FACTS is the build's generated/facts.json.
"""
import json
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "lib"))
from textcheck import CJK, check, finish  # noqa: E402

LANG = "{http://www.w3.org/XML/1998/namespace}lang"


def main():
    facts = json.loads(Path(sys.argv[1]).read_text(encoding="utf-8"))
    metainfo = sys.argv[2]
    # What each validator may say, by the fact it follows from; nothing else.
    expected = {"appstreamcli": set(), "appstream-util": set()}
    if facts["app_id"].count(".") < 2:
        expected["appstreamcli"] |= {"cid-desktopapp-is-not-rdns", "developer-info-missing",
                                     "developer-name-tag-deprecated"}
    if not facts["homepage"]:
        expected["appstreamcli"].add("url-homepage-missing")
        expected["appstream-util"].add("<url> is not present")
    if not facts["contact_address"]:
        expected["appstream-util"].add("<update_contact> is not present")

    r = subprocess.run(["appstreamcli", "validate", "--pedantic", "--no-net", "--no-color", metainfo],
                       capture_output=True, text=True)
    said = {m.group(1) for m in re.finditer(r"^[EWIP]: [^:]+:[^:]*: ([a-z0-9-]+)", r.stdout, re.M)}
    check(said <= expected["appstreamcli"] and (r.returncode == 0 or said),
          f"appstreamcli validate says {sorted(said)}, of which only {sorted(expected['appstreamcli'])} "
          f"follow from the facts:\n{r.stdout}{r.stderr}")
    if shutil.which("appstream-util"):
        r = subprocess.run(["appstream-util", "validate-strict", "--nonet", metainfo], capture_output=True, text=True)
        said = {m.group(1).strip() for m in re.finditer(r"^• [a-z-]+\s*: (.*)$", r.stdout, re.M)}
        check(said <= expected["appstream-util"] and (r.returncode == 0 or said),
              f"appstream-util validate-strict says {sorted(said)}, of which only {sorted(expected['appstream-util'])} "
              f"follow from the facts:\n{r.stdout}{r.stderr}")
    else:
        print("appstream-util is not installed: validate-strict left out")

    for element in ET.parse(metainfo).iter():
        if element.get(LANG, "").startswith("zh") and element.text:
            shown = re.sub(r"\s+", " ", element.text).strip()
            check(not re.search(f"[{CJK}] [{CJK}]", shown), f"<{element.tag} xml:lang=zh-CN> shows a space "
                                                              f"between Chinese characters: {shown!r}")
    finish("the metainfo is as valid as the project's facts allow")


if __name__ == "__main__":
    main()
