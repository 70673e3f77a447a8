"""The rounds of bench/startup-web.sh: opens the web page and its floor in
turn in headless Chromium, with the cache off so that every open downloads
and compiles everything, and writes one record a program a counted round of
each way, "NAME ROUND KEY=MS ...", for bench/summary.awk:

- cold_http: served from 127.0.0.1, each open from an origin of its own
  (127.0.0.N, a new site each time), so that each gets a renderer process
  of its own, as a first visit does;
- cold_file: opened straight from disk (file://), each open in a browser
  process of its own, since Chromium puts every file:// page of a browser
  in one renderer;
- slow_http: as cold_http, but through the browser's network emulation of a
  slow link (SLOW below), both pages served gzip-compressed, as a host
  sends them;
- warm_http and warm_file: both ways again in one browser and one renderer,
  as a page opened again in the same tab.

Interactive (tti_WAY_ms) is from the start of the navigation to the frame
after a click on CheckBox1 has made Edit1 show "1": the probe clicks the box
(its click(), which toggles it and fires its events as a user's click does)
as soon as the document has been read, once each page's script has run, and
stops the clock once the next frame has been laid out and painted, which
both pages pay for. The window's first paint (paint_WAY_ms) is the frame
after the first one in which all nine controls (Edit1, the last) are laid
out. A page whose click does not show "1" fails the run.

Then prints how many new renderers the cold opens over HTTP had, the size of
each of the site's files, raw and gzip-compressed (level 9), and their sum,
and what the slow link allows the page's interactive time: the floor's
median and the transfer, at SLOW's rate, of the bytes the page sends beyond
the floor's.

usage: startup-web.py SITE_DIR FLOOR_DIR ROUNDS WARMUP RECORDS_FILE
"""

import contextlib
import gzip
import pathlib
import statistics
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "web"))
import webpage  # noqa: E402

# 1.6 Mbit/s down and up, 150 ms round trip, as Chromium's emulation takes it.
SLOW = {"offline": False, "latency": 150, "downloadThroughput": 200_000, "uploadThroughput": 200_000}

# Runs before any script of the page. A frame's requestAnimationFrame
# callbacks run before its layout and paint, and a task they post runs after.
PROBE = """
(() => {
  const afterFrame = f => requestAnimationFrame(() => setTimeout(f, 0));
  (function frame() {
    requestAnimationFrame(() => {
      if (document.getElementById('Edit1')) setTimeout(() => { window.paintMs = performance.now(); }, 0);
      else frame();
    });
  })();
  document.addEventListener('DOMContentLoaded', () => {
    document.getElementById('CheckBox1').click();
    if (document.getElementById('Edit1').value !== '1') window.ttiMs = -1;
    else afterFrame(() => { window.ttiMs = performance.now(); });
  });
})();
"""


def prepare(driver, network=None):
    driver.set_script_timeout(30)
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    if network:
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", network)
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
    """The page's figures for one open: {"tti": ms, "paint": ms}."""
    driver.get(url)
    figures = driver.execute_async_script(
        "const done = arguments[0];"
        "(function wait() { 'ttiMs' in window && 'paintMs' in window ?"
        " done({tti: window.ttiMs, paint: window.paintMs}) : setTimeout(wait, 5); })();")
    if figures["tti"] < 0:
        raise SystemExit(f"startup-web.py: a click on CheckBox1 did not make Edit1 show 1 in {url}")
    return figures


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
    slow = {name: [] for name in dirs}  # the counted interactive times on the slow link
    with records.open("w") as out:
        def note(name, i, way, figures, keys=("tti",)):
            if i > warmup:
                print(name, i, *(f"{key}_{way}_ms={figures[key]:.1f}" for key in keys), file=out)

        # Cold over HTTP, then over the slow link: one browser each, a new
        # site for every open. 127.0.0.0/8 is all this machine's loopback;
        # the page's server listens on the one address alone, for that one
        # open: 127.0.0.2 first, and on past 127.0.0.255 to 127.0.1.0, so
        # that more than 124 rounds (with three to warm up, two opens each,
        # two ways) still have an address for each open. Without the
        # back-forward cache, a page left ends its renderer, so that the
        # renderers do not pile up through the rounds.
        address = 1
        for way, network, encoding in (("cold_http", None, None), ("slow_http", SLOW, "gzip")):
            with webpage.chromium(flags=["--disable-features=BackForwardCache"]) as driver:
                prepare(driver, network)
                for i, name in alternated(warmup + rounds, list(dirs)):
                    address += 1
                    host = f"127.{address >> 16 & 255}.{address >> 8 & 255}.{address & 255}"
                    with webpage.serve(dirs[name], host=host, encoding=encoding) as url:
                        figures = open_once(driver, f"{url}?round={i}")
                        if way == "cold_http":
                            seen |= renderers(driver)
                            note(name, i, way, figures)
                        else:
                            note(name, i, way, figures, ("paint", "tti"))
                            if i > warmup:
                                slow[name].append(figures["tti"])
                    driver.get("about:blank")
        # Cold from disk: a browser of its own for every open.
        for i, name in alternated(warmup + rounds, list(dirs)):
            with webpage.chromium() as driver:
                prepare(driver)
                note(name, i, "cold_file", open_once(driver, f"{files[name]}?round={i}"))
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
    sent = {}
    for name, d in dirs.items():
        raw = packed = 0
        print(f"{name}'s files:")
        for f in sorted(p for p in d.iterdir() if p.is_file()):
            data = f.read_bytes()
            zipped = len(gzip.compress(data, 9, mtime=0))
            raw, packed = raw + len(data), packed + zipped
            print(f"  {f.name:24} {len(data):7} bytes, {zipped:6} gzip-compressed")
        print(f"  {'in all':24} {raw:7} bytes, {packed:6} gzip-compressed")
        sent[name] = len(gzip.compress((d / "index.html").read_bytes(), 9, mtime=0))
    extra = sent["bindcalc"] - sent["floor"]
    transfer = 1000 * extra / SLOW["downloadThroughput"]
    limit = statistics.median(slow["floor"]) + transfer
    took = statistics.median(slow["bindcalc"])
    print(f"slow link: bindcalc's page sends {extra} B more than the floor's (gzip), {transfer:.1f} ms at "
          f"{SLOW['downloadThroughput']} B/s; interactive within the floor's median and that: "
          f"{took:.1f} ms against {limit:.1f} ms, {'within' if took <= limit else 'OVER'} by {abs(limit - took):.1f} ms")


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__.strip().splitlines()[-1])
    main()
