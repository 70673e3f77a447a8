"""Takes docs/screenshot-web.png: the page's window in headless Chromium, with
禁止丢 and 禁止交易 ticked by real mouse clicks, so Edit1 reads 3.

usage: screenshot.py SITE_DIR OUT.png    (tests/web/screenshot.sh builds the site first)
"""

import sys

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

import webpage

site, out = sys.argv[1:3]
with webpage.serve(site) as url, webpage.chromium() as driver:
    driver.get(url)
    for name in ("CheckBox1", "CheckBox2"):
        ActionChains(driver).click(driver.find_element(By.ID, name)).perform()
    value = driver.find_element(By.ID, "Edit1").get_attribute("value")
    if value != "3":
        sys.exit(f"screenshot.py: Edit1 reads {value!r}, not '3'")
    driver.find_element(By.CSS_SELECTOR, ".form").screenshot(out)
print(out)
