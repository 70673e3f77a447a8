"""The rounds of bench/startup-web.sh: opens the web page and its floor in
turn in headless Chromium, with the cache off so that every open downloads
and compiles everything, three ways, and writes one record a program a
counted round of each, "NAME ROUND tti_WAY_ms=...", for bench/summary.awk:

- cold_http: served from 127.0.0.1, each open from an origin of its own
  (127.0.0.N, a new site each time), so that each gets a renderer process
  of its own, as a first visit does;
- cold_file: opened straight from disk (file://), each open in a browser
  process of its own, since Chromium puts every file:// page of a browser
  in one renderer;
- warm_http and warm_file: both ways again in one browser and one renderer,
  as a page opened again in the same tab.

Time to interactive is from the start of the navigation to CheckBox1 taking
the focus, which both pages give it once their controls are made and wired.
Then prints how many new renderers the cold opens over HTTP had, and the size of
each of the site's files, raw and gzip-compressed (level 9), and their sum.

usage: startup-web.py SITE_DIR FLOOR_DIR ROUNDS WARMUP RECORDS_FILE
"""

import contextlib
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


def prepare(driver):
    driver.set_script_timeout(30)
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})


def renderers(driver):
    """The ids of the renderer processes under the driver's browser now."""
    parent, found = {}, set()
    for proc in pathlib.Path("/proc").iterdir():
        try:
            stat = (proc / "stat").read_text()
            cmdline = (proc / "cmdline").read_bytes()
        except (OSError, ValueError):
            continue
        if not proc.name.isdigit():
            continue
        parent[int(proc.name)] = int(stat[stat.rindex(")") + 2:].split()[1])
        if b"--type=renderer" in cmdline:
            found.add(int(proc.name))
    root = driver.service.process.pid

    def under(pid):
        while pid in parent and pid > 1:
            if pid == root:
                return True
            pid = parent[pid]
        return False
    return {pid for pid in found if under(pid)}


def open_once(driver, url):
    driver.get(url)
    return driver.execute_async_script(
        "const done = arguments[0];"
        "(function wait() { 'ttiMs' in window ? done(window.ttiMs) : setTimeout(wait, 5); })();")


def alternated(rounds, names):
    """A B, then B A, ...: a drift of the machine hits both alike."""
    for i in range(1, rounds + 1):
        for name in (names if i % 2 else list(reversed(names))):
            yield i, name


def main():
    site, floor = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    rounds, warmup, records = int(sys.argv[3]), int(sys.argv[4]), pathlib.Path(sys.argv[5])
    dirs = {"bindcalc": site, "floor": floor}
    files = {name: (d.resolve() / "index.html").as_uri() for name, d in dirs.items()}
    seen = set()  # the renderers of the cold opens over HTTP
    with records.open("w") as out:
        def note(name, i, way, tti):
            if i > warmup:
                print(f"{name} {i} tti_{way}_ms={tti:.1f}", file=out)

        # Cold over HTTP: one browser, a new site for every open. 127.0.0.0/8
        # is all this machine's loopback; the page's server listens on the
        # one address alone, for that one open: 127.0.0.2 first, and on
        # past 127.0.0.255 to 127.0.1.0, so that more than 124 rounds (with
        # three to warm up, two opens each) still have an address for each
        # open. Without the back-forward cache, a page left ends its
        # renderer, so that the renderers do not pile up through the rounds.
        with webpage.chromium(flags=["--disable-features=BackForwardCache"]) as driver:
            prepare(driver)
            address = 1
            for i, name in alternated(warmup + rounds, list(dirs)):
                address += 1
                with webpage.serve(dirs[name], host=f"127.0.{address >> 8}.{address & 255}") as url:
                    tti = open_once(driver, f"{url}?round={i}")
                    seen |= renderers(driver)
                    note(name, i, "cold_http", tti)
                driver.get("about:blank")
        # Cold from disk: a browser of its own for every open.
        for i, name in alternated(warmup + rounds, list(dirs)):
            with webpage.chromium() as driver:
                prepare(driver)
                tti = open_once(driver, f"{files[name]}?round={i}")
                note(name, i, "cold_file", tti)
        # Warm: one browser, one origin, every page opened again in the same
        # renderer; served first, then from disk, each after its own warm-up.
        with contextlib.ExitStack() as stack:
            urls = {name: stack.enter_context(webpage.serve(d)) for name, d in dirs.items()}
            driver = stack.enter_context(webpage.chromium())
            prepare(driver)
            for way, where in (("warm_http", urls), ("warm_file", files)):
                for i, name in alternated(warmup + rounds, list(dirs)):
                    note(name, i, way, open_once(driver, f"{where[name]}?round={i}"))
    opens = 2 * (warmup + rounds)
    print(f"cold over http: {len(seen)} renderers for {opens} opens; "
          f"cold from file: a new browser for each of {opens} opens")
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
