"""The web page's site served on 127.0.0.1 and a headless Chromium to open it,
for the page's tests, its screenshot and its start-up benchmark.

Chromium and its driver are found on PATH, or where BINDCALC_CHROMIUM and
BINDCALC_CHROMEDRIVER say. Needs Selenium (Debian's python3-selenium, which
/usr/bin/python3 sees).
"""

import contextlib
import functools
import gzip
import http.server
import os
import pathlib
import shutil
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def find_program(setting, *names):
    """The program a setting names, or the first of names on PATH."""
    chosen = os.environ.get(setting)
    if chosen:
        return chosen
    for name in names:
        found = shutil.which(name)
        if found:
            return found
    raise SystemExit(f"{' or '.join(names)} not found on PATH (set {setting}, or run scripts/deps.sh web)")


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    headers_to_send = {}
    extensions_map = http.server.SimpleHTTPRequestHandler.extensions_map
    encoding = None

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = pathlib.Path(self.translate_path(self.path))
        if path.is_dir():
            path /= "index.html"
        if self.encoding != "gzip" or not path.is_file():
            return super().do_GET()
        data = gzip.compress(path.read_bytes(), 9, mtime=0)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(str(path)))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def end_headers(self):
        for name, value in self.headers_to_send.items():
            self.send_header(name, value)
        super().end_headers()


@contextlib.contextmanager
def _serving(handler_class, settings, directory, host):
    """Serves directory on host (a loopback address) at a free port, with a
    handler_class whose class attributes settings sets; yields the site's
    address."""
    handler = functools.partial(type("Handler", (handler_class,), settings), directory=str(directory))
    server = http.server.ThreadingHTTPServer((host, 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://{host}:{server.server_address[1]}/"
    finally:
        server.shutdown()
        server.server_close()


@contextlib.contextmanager
def serve(directory, host="127.0.0.1", headers=None, types=None, encoding=None):
    """Serves directory on host (a loopback address) at a free port, with
    these headers on every response besides the server's own, and these
    Content-Types for the file name endings they name, each file
    gzip-compressed where encoding is "gzip"; yields the site's address."""
    settings = {"headers_to_send": dict(headers or {}), "encoding": encoding,
                "extensions_map": {**_QuietHandler.extensions_map, **(types or {})}}
    with _serving(_QuietHandler, settings, directory, host) as url:
        yield url


class _HeldPageHandler(_QuietHandler):
    """Sends index.html in two parts, as a slow link brings a page: the bytes
    before `split`, then, once `release` is set, the rest."""
    split = 0
    release = None

    def do_GET(self):
        if self.path.split("?")[0] not in ("/", "/index.html"):
            return super().do_GET()
        data = (pathlib.Path(self.directory) / "index.html").read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data[:self.split])
        self.wfile.flush()
        self.release.wait(60)
        self.wfile.write(data[self.split:])


@contextlib.contextmanager
def serve_held(directory, split, host="127.0.0.1"):
    """Serves directory as serve() does, but its page in two parts with a
    pause between them (_HeldPageHandler); yields the site's address and the
    threading.Event that ends the pause. The pause ends at the latest when
    the server stops."""
    release = threading.Event()
    with _serving(_HeldPageHandler, {"split": split, "release": release}, directory, host) as url:
        try:
            yield url, release
        finally:
            release.set()  # before the server stops, which waits for the held request


@contextlib.contextmanager
def chromium(width=800, height=600, flags=(), page_load_strategy="normal"):
    """A headless Chromium with a fresh profile, its console kept for get_log,
    and any more command-line flags. With the page load strategy "none",
    driver.get returns as soon as the navigation has begun."""
    options = webdriver.ChromeOptions()
    options.page_load_strategy = page_load_strategy
    options.binary_location = find_program("BINDCALC_CHROMIUM", "chromium", "chromium-browser")
    profile = tempfile.mkdtemp(prefix="bindcalc-chromium-")
    # No background connections: the page needs none, and a closed network
    # refuses them noisily.
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 f"--user-data-dir={profile}", f"--window-size={width},{height}", *flags):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service(executable_path=find_program("BINDCALC_CHROMEDRIVER", "chromedriver"))
    driver = webdriver.Chrome(service=service, options=options)
    try:
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
