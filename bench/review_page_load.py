"""Opens review pages in Debian's chromium, headless, and measures them.

    review_page_load.py ROUNDS PAGE...

For each page: the time from the start of navigation to the end of
DOMContentLoaded (the page's script runs inline at the end of the body, so
that is when the rows and controls respond), the median of ROUNDS loads, each
in the same browser; then, on the last load, the scroll from top to bottom
one screen at a time (the rows of each screen rendered as they come into
view), the median and the largest time from a scroll to the next painted
frame, and the same for ticking a row with x. Prints one line per page.
"""

import os
import shutil
import statistics
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

SCROLL = """
const done = arguments[arguments.length - 1];
const frame = () => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
(async () => {
  const times = [];
  window.scrollTo(0, 0);
  await frame();
  // Each screen once; the height is read only between the timed steps.
  let last = -1;
  while (window.scrollY !== last) {
    last = window.scrollY;
    const t = performance.now();
    window.scrollBy(0, innerHeight);
    await frame();
    times.push(performance.now() - t);
  }
  const ticks = [];
  for (let i = 0; i < 20; i++) {
    const t = performance.now();
    document.dispatchEvent(new KeyboardEvent('keydown', {key: i % 2 ? 'x' : 'j', bubbles: true}));
    await frame();
    ticks.push(performance.now() - t);
  }
  done([times, ticks]);
})();
"""


def main():
    rounds = int(sys.argv[1])
    profile = tempfile.mkdtemp(prefix="review-load.")
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=1280,900", "--user-data-dir=" + profile):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
    driver.set_script_timeout(120)
    try:
        for page in sys.argv[2:]:
            loads = []
            for _ in range(rounds):
                driver.get("about:blank")
                driver.get("file://" + os.path.abspath(page))
                loads.append(driver.execute_script(
                    "const n = performance.getEntriesByType('navigation')[0];"
                    "return n.domContentLoadedEventEnd - n.startTime;"))
            scroll, ticks = driver.execute_async_script(SCROLL)
            rows = driver.execute_script("return document.querySelectorAll('#rows .row').length")
            print("%s: %d rows, %.1f MB, load to interactive %.0f ms (median of %d); "
                  "scroll a screen %.0f ms median, %.0f ms max (%d screens); "
                  "j or x %.0f ms median, %.0f ms max"
                  % (os.path.basename(page), rows, os.path.getsize(page) / 1e6,
                     statistics.median(loads), rounds, statistics.median(scroll), max(scroll),
                     len(scroll), statistics.median(ticks), max(ticks)))
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
