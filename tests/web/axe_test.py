"""The web page as a screen reader and an accessibility checker see it:
headless Chromium opens the built site from 127.0.0.1, runs axe-core on it in
the light and in the dark colour scheme, and reads the name and role the
browser computes for each of the nine controls, against what the design says
a screen reader must hear. The page is held to no violation of any impact;
the rules that pass are counted in the output.

usage: axe_test.py SITE_DIR AXE_JS -- COMMAND...
  AXE_JS   axe.min.js of the pinned axe-core (tests/web/axe/package-lock.json)
  COMMAND  prints the design's table: control, kind, name, tab-separated
           (tests/scenarios/AccessibleNamesTable.cpp)
"""

import contextlib
import json
import pathlib
import subprocess
import sys
import unittest

from selenium.webdriver.common.by import By

import webpage

SITE = None
AXE = None  # axe.min.js's source
TABLE = None  # [(control, kind, name)] in tab order

# The role Chromium computes for each kind of control the design has.
ROLES = {"checkbox": "checkbox", "text": "textbox"}

AXE_RUN_JS = """
const done = arguments[arguments.length - 1];
axe.run(document, {resultTypes: ['violations']}).then(r => done({
  version: axe.version,
  violations: r.violations.map(v => ({id: v.id, impact: v.impact, help: v.help,
                                      targets: v.nodes.map(n => n.target.join(' '))})),
  passes: r.passes.map(p => p.id),
  incomplete: r.incomplete.map(i => i.id),
}), e => done({error: String(e)}));
"""


class Accessible(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._stack = contextlib.ExitStack()
        cls.url = cls._stack.enter_context(webpage.serve(SITE))
        cls.driver = cls._stack.enter_context(webpage.chromium())
        cls.driver.set_script_timeout(30)

    @classmethod
    def tearDownClass(cls):
        cls._stack.close()

    def open(self, scheme):
        """A fresh start of the page in the colour scheme, once its controls are made."""
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                    {"features": [{"name": "prefers-color-scheme", "value": scheme}]})
        self.driver.get(self.url)
        self.driver.execute_async_script(
            "const done = arguments[0];"
            "(function wait() { document.querySelector('#Edit1') ? done() : setTimeout(wait, 5); })();")

    def test_axe_finds_no_violation_in_either_scheme(self):
        for scheme in ("light", "dark"):
            with self.subTest(scheme=scheme):
                self.open(scheme)
                self.driver.execute_script(AXE)
                result = self.driver.execute_async_script(AXE_RUN_JS)
                self.assertNotIn("error", result)
                print(f"axe-core {result['version']}, {scheme} scheme: {len(result['violations'])} violations, "
                      f"{len(result['passes'])} rules passed ({', '.join(sorted(result['passes']))}), "
                      f"{len(result['incomplete'])} to review by hand ({', '.join(sorted(result['incomplete']))})")
                for v in result["violations"]:
                    print(f"  {v['impact']}: {v['id']}: {v['help']}: {', '.join(v['targets'])}")
                self.assertEqual([v["id"] for v in result["violations"]], [])
                self.assertGreater(len(result["passes"]), 0)

    def test_every_control_has_its_name_and_role(self):
        """One table for all nine, in tab order, as the browser's accessibility tree has them."""
        self.open("light")
        order = self.driver.execute_script(
            "return [...document.querySelectorAll('main .client input')].map(e => e.id)")
        self.assertEqual(order, [control for control, _, _ in TABLE], "the controls, in tab order, inside <main>")
        print(f"{'control':10} {'role':9} name")
        for control, kind, name in TABLE:
            element = self.driver.find_element(By.ID, control)
            role, heard = element.aria_role, element.accessible_name
            print(f"{control:10} {role:9} {heard!r}")
            with self.subTest(control=control):
                self.assertEqual((role, heard), (ROLES[kind], name))
        # The visible text stays as it was: the name is for the screen reader alone.
        self.assertEqual(self.driver.find_element(By.ID, "Edit1").get_attribute("value"), "")


if __name__ == "__main__":
    if len(sys.argv) < 5 or sys.argv[3] != "--":
        sys.exit(__doc__.strip().splitlines()[-4])
    SITE = sys.argv[1]
    AXE = pathlib.Path(sys.argv[2]).read_text(encoding="utf-8")
    out = subprocess.run(sys.argv[4:], check=True, capture_output=True, text=True).stdout
    TABLE = [tuple(line.split("\t")) for line in out.splitlines()]
    unittest.main(argv=sys.argv[:1], verbosity=2)
