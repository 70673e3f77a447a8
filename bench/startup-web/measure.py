"""Time to interactive of the web page against the hand-written baseline.html:
from the start of the navigation to the moment the first check box takes the
focus, which both pages give it once their controls are made and wired. The
pages are opened in turn (A B, then B A, ...) with the browser's cache off, so
every open downloads and compiles everything; one warm-up open of each is not
counted. Prints each page's median and the ratio of the medians, and the size
of each of the site's files, raw and gzip-compressed.

usage: measure.py SITE_DIR BASELINE_DIR RUNS
"""

import gzip
import pathlib
import statistics
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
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
    site, baseline, runs = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), int(sys.argv[3])
    times = {"bindcalc": [], "baseline": []}
    with webpage.serve(site) as ours, webpage.serve(baseline) as theirs, webpage.chromium() as driver:
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
        pages = {"bindcalc": ours, "baseline": theirs + "baseline.html"}
        for name, url in pages.items():
            open_once(driver, url)
        for i in range(runs):
            order = list(pages) if i % 2 == 0 else list(reversed(pages))
            for name in order:
                times[name].append(open_once(driver, f"{pages[name]}?run={i}"))
    medians = {name: statistics.median(t) for name, t in times.items()}
    for name, t in times.items():
        print(f"{name:9} time to interactive: median {medians[name]:6.1f} ms "
              f"(min {min(t):.1f}, max {max(t):.1f}, {len(t)} runs)")
    print(f"ratio of the medians, bindcalc / baseline: {medians['bindcalc'] / medians['baseline']:.2f}")
    total_raw = total_gz = 0
    for f in sorted(p for p in site.iterdir() if p.is_file()):
        raw, gz = f.stat().st_size, len(gzip.compress(f.read_bytes()))
        total_raw, total_gz = total_raw + raw, total_gz + gz
        print(f"{f.name:12} {raw:7} bytes, {gz:6} gzip-compressed")
    print(f"{'total':12} {total_raw:7} bytes, {total_gz:6} gzip-compressed")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    main()
