"""The rounds of bench/startup-web.sh: opens the web page and its floor in
turn in one headless Chromium, with the cache off so that every open
downloads and compiles everything, all rounds served from 127.0.0.1, then
all opened straight from disk (file://), and writes one record a program a
counted round of each, "NAME ROUND tti_http_ms=..." or "... tti_file_ms=...",
for bench/summary.awk.
Time to interactive is from the start of the navigation to CheckBox1 taking
the focus, which both pages give it once their controls are made and wired.
Then prints the size of each of the site's files, raw and gzip-compressed
(level 9), and their sum.

usage: startup-web.py SITE_DIR FLOOR_DIR ROUNDS WARMUP RECORDS_FILE
"""

import gzip
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "web"))
import webpage  # noqa: E402

# Runs before any script of the page: notes when CheckBox1 first has the focus.
PROBE = """
addEventListener('focusin', e => {
  if (e.target.id === 'CheckBox1' && !('ttiMs' in window)) window.ttiMs = performance.now();
}, true);
"""


def open_once(driver, url):
    driver.get(url)
    return driver.execute_async_script(
        "const done = arguments[0];"
        "(function wait() { 'ttiMs' in window ? done(window.ttiMs) : setTimeout(wait, 5); })();")


def main():
    site, floor = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    rounds, warmup, records = int(sys.argv[3]), int(sys.argv[4]), pathlib.Path(sys.argv[5])
    with webpage.serve(site) as ours, webpage.serve(floor) as theirs, webpage.chromium() as driver, \
            records.open("w") as out:
        driver.set_script_timeout(30)
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
        pages = {"bindcalc": {"http": ours, "file": (site.resolve() / "index.html").as_uri()},
                 "floor": {"http": theirs, "file": (floor.resolve() / "index.html").as_uri()}}
        # Served first, then from disk, each after its own warm-up rounds: a
        # page of the other scheme would have the next one start in a fresh
        # renderer. A B, then B A, ...: a drift of the machine hits both alike.
        for how in ("http", "file"):
            for i in range(1, warmup + rounds + 1):
                for name in (list(pages) if i % 2 else list(reversed(pages))):
                    tti = open_once(driver, f"{pages[name][how]}?round={i}")
                    if i > warmup:
                        print(f"{name} {i} tti_{how}_ms={tti:.1f}", file=out)
    raw = packed = 0
    for f in sorted(p for p in site.iterdir() if p.is_file()):
        data = f.read_bytes()
        zipped = len(gzip.compress(data, 9, mtime=0))
        raw, packed = raw + len(data), packed + zipped
        print(f"{f.name:12} {len(data):7} bytes, {zipped:6} gzip-compressed")
    print(f"{'in all':12} {raw:7} bytes, {packed:6} gzip-compressed")


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__.strip().splitlines()[-1])
    main()
