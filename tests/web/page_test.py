"""The web page on the real browser: headless Chromium opens the built site from
127.0.0.1 (and once from file://) and drives it with real mouse clicks and key
presses through WebDriver. It checks what the page shows at start, its focus
and Tab order, the value after every change of a box (the scenario table every
UI test replays), typed text, the layout, its fonts and colours, what it
fetches, the console, the size of what a visitor downloads, that it starts
whatever charset a server names, and what a start with a design that does not
fit, whose markup is another than its module's, in a browser without
JavaScript or WebAssembly or under a Content-Security-Policy that blocks its
script or its module tells the user, in Chinese with the reason and then in
English; that it runs under the policy the build says it needs
(POLICY_FILE, as a server would send it); and, served in two parts with a
pause inside its script, as a slow link brings it, that the window is drawn
in the pause as it is once started, with no note that the script did not
run, and that boxes changed in the pause, even back to where they were, are
counted when the module starts.

What the window must look like comes from the design itself, as the
component layer reads it (COMMAND prints it with the scenario table).

usage: page_test.py SITE_DIR BROKEN_SITE_DIR POLICY_FILE -- COMMAND...   (COMMAND prints the design and scenarios as JSON)
"""

import contextlib
import gzip
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import webpage

SITE = None
BROKEN_SITE = None  # the same page on a design that does not fit
POLICY = None  # the Content-Security-Policy the page needs
TABLE = None
# From the design (set with TABLE): the controls in tab order, each with its
# rectangle relative to the client area (in CSS pixels) and its caption.
CONTROLS = None
TAB_ORDER = None
CAPTION = None
CAPTIONS = None  # the check boxes', in tab order
# What a visitor downloads: the page (whose script holds the module) and its icon.
SITE_FILES = ("index.html", "bindcalc.png")
# 16 KiB gzip-compressed in all: what a first visit downloads.
GZIP_BUDGET = 16_384

# Each control's rectangle relative to the client area; a check box's is its label's.
RECTS_JS = """
const client = document.querySelector('.client').getBoundingClientRect();
const out = {};
for (const el of document.querySelectorAll('.client > *')) {
  const r = el.getBoundingClientRect();
  const id = el.id || el.querySelector('input').id;
  out[id] = [r.left - client.left, r.top - client.top, r.width, r.height, r.left + scrollX, r.top + scrollY];
}
return out;
"""


def luminance(rgb):
    """The relative luminance of a colour's sRGB channels, each 0 to 1."""
    lin = [c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4 for c in rgb]
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]


def contrast(a, b):
    """The contrast ratio of two relative luminances."""
    return (max(a, b) + 0.05) / (min(a, b) + 0.05)


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._stack = contextlib.ExitStack()
        cls.url = cls._stack.enter_context(webpage.serve(SITE))
        cls.broken_url = cls._stack.enter_context(webpage.serve(BROKEN_SITE))
        cls.driver = cls._stack.enter_context(webpage.chromium())
        cls.driver.set_script_timeout(10)  # a page that never gets ready fails, not hangs

    @classmethod
    def tearDownClass(cls):
        cls._stack.close()

    def setUp(self):
        self.open(self.url)

    def tearDown(self):
        errors = [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(errors, [], "console errors")

    # --- helpers --------------------------------------------------------------

    def open(self, url, ready="#Edit1"):
        """A fresh start of the page, as a visitor's first load, until ready is there."""
        self.driver.get(url)
        self.driver.execute_async_script(
            "const [selector, done] = arguments;"
            "(function wait() { document.querySelector(selector) ? done() : setTimeout(wait, 5); })();", ready)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def active(self):
        return self.js("return document.activeElement.id")

    def edit1(self):
        return self.driver.find_element(By.ID, "Edit1").get_attribute("value")

    def checked(self):
        return [self.driver.find_element(By.ID, f"CheckBox{i}").is_selected() for i in range(1, 9)]

    def tab_to(self, name):
        """Presses Tab until the focus is on name, as a keyboard user gets there."""
        for _ in range(len(TAB_ORDER) + 1):
            if self.active() == name:
                return
            ActionChains(self.driver).send_keys(Keys.TAB).perform()
        self.fail(f"Tab never reached {name}")

    def toggle(self, box, how):
        name = f"CheckBox{box}"
        box_input = self.driver.find_element(By.ID, name)
        label = box_input.find_element(By.XPATH, "..")
        if how == "box":
            ActionChains(self.driver).click(box_input).perform()
        elif how == "caption":
            ActionChains(self.driver).click(label.find_element(By.TAG_NAME, "span")).perform()
        elif how == "blank end":  # right of a short caption, still inside the rectangle
            ActionChains(self.driver).move_to_element_with_offset(label, label.size["width"] // 2 - 3, 0).click().perform()
        elif how == "space":
            self.tab_to(name)
            ActionChains(self.driver).send_keys(Keys.SPACE).perform()
        else:
            raise ValueError(how)

    def fonts_of(self, selector):
        """The fonts Chromium drew the text of each matching element with."""
        root = self.driver.execute_cdp_cmd("DOM.getDocument", {})["root"]["nodeId"]
        self.driver.execute_cdp_cmd("CSS.enable", {})
        nodes = self.driver.execute_cdp_cmd("DOM.querySelectorAll", {"nodeId": root, "selector": selector})["nodeIds"]
        return [self.driver.execute_cdp_cmd("CSS.getPlatformFontsForNode", {"nodeId": n})["fonts"] for n in nodes]

    # --- tests ----------------------------------------------------------------

    def test_starts_as_designed(self):
        self.assertEqual(self.driver.title, CAPTION)
        self.assertEqual(self.js("return document.querySelector('.form h1').textContent"), CAPTION)
        client = self.js("const r = document.querySelector('.client').getBoundingClientRect(); return [r.width, r.height]")
        self.assertEqual(client, TABLE["design"]["client"])
        rects = self.js(RECTS_JS)
        self.assertEqual(list(rects), TAB_ORDER, "controls in tab order")
        for control in CONTROLS:
            self.assertEqual(rects[control["name"]][:4], control["rect"], control["name"])
        captions = self.js("return [...document.querySelectorAll('.check')].map(l => "
                           "[l.querySelector('input').type, l.textContent,"
                           " l.querySelector('input').getBoundingClientRect().right <="
                           " l.querySelector('span').getBoundingClientRect().left])")
        self.assertEqual(captions, [["checkbox", c, True] for c in CAPTIONS])
        self.assertEqual(self.checked(), [False] * 8)
        self.assertEqual(self.js("return document.getElementById('Edit1').type"), "text")
        self.assertEqual(self.edit1(), "")  # not "0": no box has changed yet
        self.assertEqual(self.active(), TAB_ORDER[0])

    def test_scenarios(self):
        for how in ("box", "caption", "blank end", "space"):
            for scenario in TABLE["scenarios"]:
                with self.subTest(how=how, scenario=scenario["why"]):
                    self.open(self.url)
                    for box, want in scenario["steps"]:
                        self.toggle(box, how)
                        self.assertEqual(self.edit1(), want, f"after toggling CheckBox{box}")

    def test_tab_goes_round_the_boxes_and_edit1(self):
        seen = []
        for _ in TAB_ORDER:
            ActionChains(self.driver).send_keys(Keys.TAB).perform()
            seen.append(self.active())
        self.assertEqual(seen, TAB_ORDER[1:] + TAB_ORDER[:1])
        ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        self.assertEqual(self.active(), TAB_ORDER[-1])

    def test_typed_text_is_replaced_at_the_next_change(self):
        self.tab_to("Edit1")
        ActionChains(self.driver).send_keys("12abc").perform()
        self.assertEqual(self.edit1(), "12abc")
        self.assertEqual(self.checked(), [False] * 8, "the boxes do not follow the text")
        self.toggle(2, "box")
        self.assertEqual(self.edit1(), "2")

    def test_nothing_moves_when_the_window_changes(self):
        before = self.js(RECTS_JS)
        for width, height in ((320, 240), (1600, 1000)):
            self.driver.set_window_size(width, height)
            self.assertEqual(self.js(RECTS_JS), before, f"at {width}x{height}")
        # A screen of twice the density: the browser scales every CSS pixel
        # itself, so the page's own numbers stay the design's.
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": 800, "height": 600, "deviceScaleFactor": 2, "mobile": False})
        try:
            self.assertEqual(self.js(RECTS_JS), before, "at scale 2")
            self.assertEqual(self.js("return devicePixelRatio"), 2)
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_captions_have_real_glyphs(self):
        # Every character of every caption and of the heading drawn by a font
        # of the page's own list, which has it, not by a last-resort font.
        family = self.js("return getComputedStyle(document.querySelector('.client')).fontFamily")
        allowed = {f.strip().strip('"') for f in family.split(",")}
        texts = [*CAPTIONS, CAPTION]
        fonts = self.fonts_of(".check span") + self.fonts_of(".form h1")
        self.assertEqual(len(fonts), len(texts))
        for text, used in zip(texts, fonts):
            with self.subTest(text=text):
                self.assertEqual(sum(f["glyphCount"] for f in used), len(text))
                for f in used:
                    self.assertIn(f["familyName"], allowed)

    def test_readable_in_both_colour_schemes(self):
        def css_luminance(css):
            return luminance([int(float(c)) / 255 for c in css[css.index("(") + 1:css.index(")")].replace(",", " ").split()[:3]])

        backgrounds = {}
        for scheme in ("light", "dark"):
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                        {"features": [{"name": "prefers-color-scheme", "value": scheme}]})
            self.open(self.url)
            colours = self.js("const s = e => getComputedStyle(document.querySelector(e));"
                              "return [s('.client').backgroundColor, s('.check span').color,"
                              "        s('#Edit1').backgroundColor, s('#Edit1').color]")
            pairs = {"captions": (colours[0], colours[1]), "Edit1": (colours[2], colours[3])}
            for what, (back, fore) in pairs.items():
                self.assertGreaterEqual(contrast(css_luminance(back), css_luminance(fore)), 4.5,
                                        f"{what} in the {scheme} scheme")
            backgrounds[scheme] = css_luminance(colours[0])
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
        self.assertLess(backgrounds["dark"], backgrounds["light"])

    def test_the_form_is_framed_in_both_colour_schemes(self):
        # Its outline and the line under its heading stand out from the page
        # by at least 3:1, as a control's boundary must, in both schemes.
        for scheme in ("light", "dark"):
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                        {"features": [{"name": "prefers-color-scheme", "value": scheme}]})
            self.open(self.url)
            # Each colour as sRGB channels from 0 to 1, read back from a canvas, which
            # takes every syntax a computed colour may have.
            colours = self.js("""
                const s = e => getComputedStyle(document.querySelector(e));
                const canvas = document.createElement('canvas').getContext('2d', {willReadFrequently: true});
                return [s('body').backgroundColor, s('.form').borderTopColor, s('.form h1').borderBottomColor,
                        s('.form h1').backgroundColor].map(c => {
                  canvas.fillStyle = c; canvas.fillRect(0, 0, 1, 1);
                  return [...canvas.getImageData(0, 0, 1, 1).data].slice(0, 3).map(v => v / 255); });""")
            lum = [luminance(rgb) for rgb in colours]
            with self.subTest(scheme=scheme):
                self.assertGreaterEqual(contrast(lum[1], lum[0]), 3, "the outline against the page")
                self.assertGreaterEqual(contrast(lum[2], lum[3]), 3, "the heading's line against the heading")
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def test_fetches_only_its_own_files(self):
        fetched = self.js("return performance.getEntriesByType('resource').map(e => e.name)")
        self.assertEqual(sorted(set(fetched) - {self.url + f for f in SITE_FILES}), [])

    # A note of the page as [its language, its text in that language, its
    # English detail], and the page's messages as such notes.
    NOTE_JS = ("e => [e.closest('[lang]').lang, [...e.childNodes].filter(n => n.lang != 'en').map(n => n.textContent)"
               ".join(''), e.querySelector('[lang=en]').textContent]")
    ALERTS_JS = f"return [...document.querySelectorAll('[role=alert]')].map({NOTE_JS})"
    NOT_STARTED = "计算器无法启动。"

    def assert_one_note(self, notes, *causes, opening=NOT_STARTED):
        """notes are one note in Chinese that begins with opening (that the
        calculator did not start) and, where causes are given, goes on with a
        reason naming each, with no space after a full-width stop or comma;
        returns its English detail."""
        self.assertEqual(len(notes), 1, notes)
        language, local, english = notes[0]
        self.assertEqual(language, "zh-Hans")
        self.assertTrue(local.startswith(opening), local)
        reason = local[len(opening):]
        self.assertEqual(bool(reason), bool(causes), local)
        for cause in causes:
            self.assertIn(cause, reason)
        self.assertNotRegex(local, r"[。，）] ")
        return english

    def test_a_broken_design_is_reported(self):
        self.open(self.broken_url, ready=".error")
        # In Chinese that it did not start, then the layer's English line and reason.
        self.assertEqual(self.assert_one_note(self.js(self.ALERTS_JS)), TABLE["broken"])
        self.assertEqual(self.js("return [...document.querySelectorAll('.form')].filter(f => !f.hidden).length"), 0)
        # It goes to the console too, as the one error there.
        errors = [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(len(errors), 1, errors)
        self.assertIn(json.dumps(TABLE["broken"], ensure_ascii=False)[1:-1], errors[0])

    # Pages whose markup is not the one their module was built with, as
    # another build's would be: each is the built page with its markup
    # changed, and the control the start must name.
    DISAGREEING_MARKUP = (
        # a control missing
        (r'<label[^>]*><input type="checkbox" id="CheckBox3"[^>]*><span>[^<]*</span></label>', "", "CheckBox3"),
        # another caption
        (r'(id="CheckBox5"[^>]*><span>)[^<]*', r"\1x", "CheckBox5"),
        # another kind of control
        (r'type="text"( class="edit" id="Edit1")', r'type="checkbox"\1', "Edit1"),
        # a control its design does not have
        (r"</div></section>", '<input type="text" id="Edit2"></div></section>', "Form1"),
        # another form
        (r'id="Form1"', 'id="Form2"', "Form1"),
    )

    def test_markup_that_is_not_the_modules_is_reported(self):
        page = (pathlib.Path(SITE) / "index.html").read_text(encoding="utf-8")
        for pattern, replacement, control in self.DISAGREEING_MARKUP:
            changed, count = re.subn(pattern, replacement, page, count=1)
            self.assertEqual(count, 1, pattern)
            with self.subTest(control=control), tempfile.TemporaryDirectory() as site:
                (pathlib.Path(site) / "index.html").write_text(changed, encoding="utf-8")
                shutil.copy(pathlib.Path(SITE) / "bindcalc.png", site)
                with webpage.serve(site) as url:
                    self.open(url, ready=".error")
                    alerts = self.js(self.ALERTS_JS)
                    errors = [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
                # Said once, in the page and the console, naming the control; the window that would not answer is hidden.
                self.assertIn(f"'{control}'", self.assert_one_note(alerts))
                self.assertEqual(len(errors), 1, errors)
                self.assertIn(f"'{control}'", errors[0])
                self.assertEqual(self.js("return [...document.querySelectorAll('.form')].filter(f => !f.hidden).length"), 0)

    def test_a_browser_without_webassembly_is_told(self):
        hide = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": "delete window.WebAssembly"})
        try:
            self.open(self.url, ready=".error")
            alerts = self.js(self.ALERTS_JS)
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": hide["identifier"]})
        self.assertIn("could not start: this browser has no WebAssembly", self.assert_one_note(alerts, "WebAssembly"))
        errors = [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(len(errors), 1, errors)
        self.assertIn("this browser has no WebAssembly", errors[0])

    def test_a_browser_without_javascript_is_told(self):
        # The noscript note alone, in Chinese and then in English, under the
        # window the markup drew. The page is read through DevTools, which
        # evaluates where the page's own scripts may not run.
        self.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": True})
        try:
            self.driver.get(self.url)
            shown = f"[...document.querySelectorAll('.error')].filter(e => e.getClientRects().length).map({self.NOTE_JS})"
            notes = self.driver.execute_cdp_cmd("Runtime.evaluate", {"returnByValue": True, "expression": shown})
        finally:
            self.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": False})
        self.assertIn("needs JavaScript turned on: without it, it cannot compute",
                      self.assert_one_note(notes["result"]["value"], "JavaScript", opening=""))

    def test_starts_whatever_charset_the_server_names(self):
        # The page's byte order mark outweighs the server's charset: without
        # it, these read the module's string wrong and the module does not compile.
        for charset in ("gbk", "iso-8859-1", "shift_jis", "utf-16le"):
            with self.subTest(charset=charset), \
                    webpage.serve(SITE, types={".html": f"text/html; charset={charset}"}) as url:
                self.open(url)
                self.assertEqual(self.driver.title, CAPTION)
                self.toggle(8, "box")
                self.assertEqual(self.edit1(), "256")

    def open_with_policy(self, policy, ready):
        with webpage.serve(SITE, headers={"Content-Security-Policy": policy}) as url:
            self.open(url, ready=ready)
            return self.js(self.ALERTS_JS), [e["message"] for e in self.driver.get_log("browser")
                                             if e["level"] == "SEVERE"]

    def test_runs_under_the_policy_it_needs(self):
        alerts, errors = self.open_with_policy(POLICY, "#Edit1")
        self.assertEqual((alerts, errors), ([], []))
        self.toggle(8, "box")
        self.assertEqual(self.edit1(), "256")

    def test_a_policy_that_blocks_its_script_is_reported(self):
        # In both languages, with no script at all: the note is the page's own markup.
        for policy in ("script-src 'self'", "default-src 'self'", POLICY.replace("'sha256-", "'sha256-x")):
            with self.subTest(policy=policy):
                alerts, errors = self.open_with_policy(policy, ".error")
                self.assertIn("could not start: the browser did not run the page's script",
                              self.assert_one_note(alerts, "Content-Security-Policy"))
                self.assertTrue(self.js("return getComputedStyle(document.querySelector('.blocked')).display != 'none'"))
                self.assertTrue(errors and all("Content Security Policy" in e for e in errors), errors)

    def test_a_policy_that_refuses_its_module_is_reported(self):
        alerts, errors = self.open_with_policy(POLICY.replace(" 'wasm-unsafe-eval'", ""), ".error")
        self.assertIn("could not start: CompileError",
                      self.assert_one_note(alerts, "WebAssembly", "Content-Security-Policy"))
        self.assertTrue(errors, "the console says why")

    def test_works_from_file(self):
        self.open((pathlib.Path(SITE).resolve() / "index.html").as_uri())
        self.assertEqual(self.driver.title, CAPTION)
        self.toggle(8, "box")
        self.assertEqual(self.edit1(), "256")


class Arriving(unittest.TestCase):
    """The page as a slow link brings it: served in two parts, the pause
    inside its script, so that the window's markup has arrived and the
    script has not; driver.get returns as soon as the page begins."""

    @classmethod
    def setUpClass(cls):
        page = (pathlib.Path(SITE) / "index.html").read_bytes()
        script, end = page.index(b"<script>"), page.index(b"</script>")
        cls.split = (script + end) // 2
        cls._stack = contextlib.ExitStack()
        cls.driver = cls._stack.enter_context(webpage.chromium(page_load_strategy="none"))
        cls.driver.set_script_timeout(10)

    @classmethod
    def tearDownClass(cls):
        cls._stack.close()

    def tearDown(self):
        errors = [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(errors, [], "console errors")

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait_for(self, condition):
        self.driver.execute_async_script(
            "const [condition, done] = arguments;"
            "(function wait() { new Function(condition)() ? done() : setTimeout(wait, 5); })();", condition)

    @contextlib.contextmanager
    def paused(self):
        """Opens the page, served in two parts, and yields in the pause, once
        the window's markup is read; then lets the rest come and waits until
        the page is read and started."""
        with webpage.serve_held(SITE, self.split) as (url, release):
            self.driver.get(url)
            self.wait_for("return document.getElementById('Edit1')")
            yield
            # Still in the pause: the page is being read, and nothing of the script has run.
            self.assertEqual(self.js("return [document.readyState, document.documentElement.className]"), ["loading", ""])
            release.set()
            self.wait_for("return document.readyState == 'complete'")

    def test_draws_the_window_and_no_alarm_while_the_script_arrives(self):
        with self.paused():
            painted = self.driver.get_screenshot_as_png()
            self.assertEqual(self.driver.title, CAPTION)
            self.assertEqual(self.js("return document.querySelectorAll('.error, [role=alert]').length"), 0)
            # Every control is there and on top at its centre, where a click lands.
            on_top = self.js("return [...document.querySelectorAll('.client input')].map(e => {"
                             " const r = e.getBoundingClientRect();"
                             " return document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2) == e && e.id; })")
            self.assertEqual(on_top, TAB_ORDER)
            self.assertEqual(self.js("return document.activeElement.id"), TAB_ORDER[0])
        # What was drawn in the pause is the window as it is once started.
        self.assertEqual(self.js("return [document.getElementById('Edit1').value, document.activeElement.id]"),
                         ["", TAB_ORDER[0]])
        self.assertEqual(self.driver.get_screenshot_as_png(), painted)

    def test_boxes_ticked_before_the_module_starts_are_counted(self):
        # Each scenario made in the pause up to a cut, the rest once the
        # module has started: Edit1 shows the value of the last step in the
        # pause, even where a box went back to where it was (256, then 0),
        # and the rest follow as usual. The cuts: every step, and the steps
        # up to the first box changed a second time.
        for scenario in TABLE["scenarios"]:
            steps = scenario["steps"]
            again = 1
            while again < len(steps) and steps[again][0] not in [box for box, _ in steps[:again]]:
                again += 1
            for early in sorted({again, len(steps)}):
                with self.subTest(scenario=scenario["why"], early=early):
                    with self.paused():
                        for box, _ in steps[:early]:
                            ActionChains(self.driver).click(self.driver.find_element(By.ID, f"CheckBox{box}")).perform()
                        self.assertEqual(self.driver.find_element(By.ID, "Edit1").get_attribute("value"), "")
                    edit1 = self.driver.find_element(By.ID, "Edit1")
                    self.assertEqual(edit1.get_attribute("value"), steps[early - 1][1])
                    for box, want in steps[early:]:
                        ActionChains(self.driver).click(self.driver.find_element(By.ID, f"CheckBox{box}")).perform()
                        self.assertEqual(edit1.get_attribute("value"), want, f"after toggling CheckBox{box}")


class Download(unittest.TestCase):
    def test_site_is_within_its_gzip_budget(self):
        sizes = {f: len(gzip.compress((pathlib.Path(SITE) / f).read_bytes())) for f in SITE_FILES}
        self.assertLessEqual(sum(sizes.values()), GZIP_BUDGET, sizes)


if __name__ == "__main__":
    if len(sys.argv) < 6 or sys.argv[4] != "--":
        sys.exit(__doc__.strip().splitlines()[-1])
    SITE, BROKEN_SITE = sys.argv[1:3]
    POLICY = pathlib.Path(sys.argv[3]).read_text().strip()
    TABLE = json.loads(subprocess.run(sys.argv[5:], check=True, capture_output=True, text=True).stdout)
    CONTROLS = TABLE["design"]["controls"]
    TAB_ORDER = [c["name"] for c in CONTROLS]
    CAPTION = TABLE["design"]["caption"]
    CAPTIONS = [c["caption"] for c in CONTROLS if c["class"] == "TCheckBox"]
    unittest.main(argv=sys.argv[:1], verbosity=2)
