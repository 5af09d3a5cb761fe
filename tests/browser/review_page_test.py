"""The review page of `leafcite --format=html`, in Debian's chromium, headless.

    review_page_test.py LEAFCITE TERMSIFT MAKE_TEST_PDF

Writes the test handbook (make_test_pdf), its candidates (termsift) and the
page of both (leafcite), and checks in the browser: no console error and no
request beyond the page itself; one row per keyword line; one mark in each
strip per page that holds the term, and a tick per top-level item of the
outline; ticks, an edit and Save; ticks and edits
after a reload; the filter. A second page, of page text whose lines hold
<script> and <img onerror>, shows them as text and runs nothing. Exit status
0 when every check passed, 1 otherwise.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

LEAFCITE, TERMSIFT, MAKE_TEST_PDF = sys.argv[1:4]
WORK = tempfile.mkdtemp(prefix="review-page-test.")


def run(*args, stdout=None):
    subprocess.run(args, check=True, stdout=stdout)


def write_page(book, keywords, page):
    with open(page, "wb") as out:
        run(LEAFCITE, "--format=html", book, keywords, stdout=out)


def keyword_lines(path):
    with open(path, encoding="utf-8") as f:
        return [line for line in f.read().split("\n") if line and not line.startswith("#")]


def start_browser(downloads, profile):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + profile):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                              "download.prompt_for_download": False})
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": downloads})
    return driver


class ReviewPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pdf = os.path.join(WORK, "handbook.pdf")
        run(MAKE_TEST_PDF, "--typography", cls.pdf, os.path.join(WORK, "handbook.data"))
        cls.keywords = os.path.join(WORK, "keywords.txt")
        with open(cls.keywords, "wb") as out:
            run(TERMSIFT, "2", "candidates", cls.pdf, stdout=out)
        cls.page = os.path.join(WORK, "review.html")
        write_page(cls.pdf, cls.keywords, cls.page)
        cls.downloads = os.path.join(WORK, "downloads")
        os.mkdir(cls.downloads)
        cls.driver = start_browser(cls.downloads, os.path.join(WORK, "profile"))

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def open(self, path):
        self.driver.get("file://" + path)
        for _ in range(100):
            if self.driver.execute_script("return document.body.dataset.ready === 'true'"):
                return
            time.sleep(0.05)
        self.fail("the page did not get ready: " + path)

    def logs(self):
        """The console errors and the requests since the last call."""
        errors = [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        requests = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                requests.append(message["params"]["request"]["url"])
        return errors, requests

    def rows(self):
        return self.driver.find_elements(By.CSS_SELECTOR, "#rows .row")

    def shown_rows(self):
        """Each row's number, heading and the titles of its strip's marks."""
        return self.driver.execute_script(
            "return [...document.querySelectorAll('#rows .row')].map(r => ({"
            "number: r.querySelector('.num').textContent,"
            "heading: r.querySelector('.heading').value,"
            "marks: [...r.querySelectorAll('svg.strip rect.m title')].map(t => t.textContent),"
            "sections: [...r.querySelectorAll('svg.strip rect.sec title')].map(t => t.textContent)"
            "}));")

    def render_all(self):
        """Scrolls down until every row has come into view and been rendered."""
        for _ in range(200):
            if not self.driver.execute_script(
                    "const r = document.querySelector('#rows .row:empty');"
                    "if (r) r.scrollIntoView(); return r !== null;"):
                break
            time.sleep(0.02)
        self.driver.execute_script("window.scrollTo(0, 0)")

    def save(self):
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))
        self.driver.find_element(By.ID, "save").click()
        path = os.path.join(self.downloads, "keywords.txt")
        for _ in range(100):
            if os.path.exists(path) and not os.path.exists(path + ".crdownload"):
                with open(path, encoding="utf-8") as f:
                    return f.read()
            time.sleep(0.05)
        self.fail("no keywords.txt was downloaded")

    def test_1_loads_without_errors_or_requests(self):
        self.logs()
        self.open(self.page)
        errors, requests = self.logs()
        self.assertEqual(errors, [])
        self.assertEqual([r for r in requests if r != "file://" + self.page], [])

    def test_2_rows_are_the_keyword_lines(self):
        self.open(self.page)
        lines = keyword_lines(self.keywords)
        self.assertGreater(len(lines), 10)
        self.render_all()
        rows = self.shown_rows()
        self.assertEqual(len(rows), len(lines))
        self.assertEqual([r["number"] for r in rows], [str(i + 1) for i in range(len(lines))])
        self.assertEqual([r["heading"].lower() for r in rows], lines)

    def test_3_each_strip_marks_the_pages_of_its_term(self):
        # The pages of each line, by its heading, as leafcite writes them
        # with every keyword on a line of its own, one locator per page.
        listing = subprocess.run([LEAFCITE, "--each-keyword", "--display-case", self.pdf,
                                  self.keywords], check=True, capture_output=True,
                                 text=True).stdout
        pages = {}
        for line in listing.split("\n"):
            if line:
                heading, *labels = line.split(", ")
                pages[heading] = labels
        self.open(self.page)
        self.render_all()
        checked = 0
        for row in self.shown_rows():
            heading, titles = row["heading"], row["marks"]
            expected = ["p. " + label if label else None for label in pages.get(heading, [])]
            self.assertEqual(len(titles), len(expected), heading)
            for title, label in zip(titles, expected):
                if label is not None:
                    self.assertTrue(title.startswith(label + ":"), (heading, title, label))
            checked += len(titles) > 0
            # The outline's top-level items, as ticks titled on hover.
            self.assertEqual(row["sections"], ["Preface (p. ii)", "1. Lantern Care (p. 1)",
                                               "2. Fog Signal (p. 4)", "Appendix: Tides (p. A-1)"])
        self.assertGreater(checked, 10)

    def test_4_ticks_edits_save_and_reload(self):
        self.open(self.page)
        self.driver.execute_script("localStorage.clear()")
        self.open(self.page)
        lines = keyword_lines(self.keywords)
        rows = self.rows()
        # Untick the second row by mouse and the fourth by the keyboard.
        rows[1].find_element(By.CLASS_NAME, "tick").click()
        body = self.driver.find_element(By.TAG_NAME, "body")
        body.send_keys("jjjj")
        body.send_keys("x")
        self.assertIn("current", rows[3].get_attribute("class"))
        expected = [line for i, line in enumerate(lines) if i not in (1, 3)]
        self.assertEqual(self.save(), "\n".join(expected) + "\n")
        self.assertEqual(self.driver.find_element(By.ID, "count").text,
                         "%d of %d ticked" % (len(lines) - 2, len(lines)))

        # Edit the first heading with e, leave it with Enter.
        body.send_keys("kkk")
        body.send_keys("e")
        heading = rows[0].find_element(By.CLASS_NAME, "heading")
        heading.send_keys("Lantern, hurricane\n")
        expected[0] = "Lantern, hurricane"
        self.assertEqual(self.save(), "\n".join(expected) + "\n")

        # A reload keeps both.
        self.driver.refresh()
        self.open(self.page)
        rows = self.rows()
        ticks = [r.find_element(By.CLASS_NAME, "tick").is_selected() for r in rows[:5]]
        self.assertEqual(ticks, [True, False, True, False, True])
        self.assertEqual(rows[0].find_element(By.CLASS_NAME, "heading").get_attribute("value"),
                         "Lantern, hurricane")
        self.assertEqual(self.save(), "\n".join(expected) + "\n")
        errors, _ = self.logs()
        self.assertEqual(errors, [])

    def test_5_filter_narrows_the_rows(self):
        self.open(self.page)
        lines = keyword_lines(self.keywords)
        box = self.driver.find_element(By.ID, "filter")
        box.send_keys("lan")
        shown = [r for r in self.rows() if r.is_displayed()]
        wanted = [line for line in lines if "lan" in line.lower()]
        self.assertGreater(len(wanted), 0)
        self.assertLess(len(wanted), len(lines))
        self.assertEqual(len(shown), len(wanted))
        box.clear()
        box.send_keys("x")  # clear() sends no input event; one more key does
        box.send_keys("\b")
        self.assertEqual(len([r for r in self.rows() if r.is_displayed()]), len(lines))

    def test_6_sorting_orders_the_rows(self):
        from selenium.webdriver.support.ui import Select
        self.open(self.page)
        listed = [r["heading"] for r in self.shown_rows()]
        sort = Select(self.driver.find_element(By.ID, "sort"))
        sort.select_by_value("alpha")
        headings = [r["heading"] for r in self.shown_rows()]
        self.assertEqual(sorted(headings, key=str.lower), headings)
        sort.select_by_value("pages")
        self.render_all()
        pages = [len(r["marks"]) for r in self.shown_rows()]
        self.assertEqual(sorted(pages, reverse=True), pages)
        sort.select_by_value("list")
        self.assertEqual([r["heading"] for r in self.shown_rows()], listed)

    def test_7_document_text_is_shown_as_text(self):
        text = os.path.join(WORK, "hostile.txt")
        with open(text, "w", encoding="utf-8") as f:
            f.write("Keep the lamp <script>window.ran = 1</script> trimmed.\f"
                    "A second lamp <img src=x onerror=\"window.ran = 2\"> burns.\f"
                    "The wick </style><b>bold</b> &amp; done.\f")
        keywords = os.path.join(WORK, "hostile-keywords.txt")
        with open(keywords, "w", encoding="utf-8") as f:
            f.write("lamp\nwick\n<script>\n")
        page = os.path.join(WORK, "hostile.html")
        write_page(text, keywords, page)
        self.logs()
        self.open(page)
        self.render_all()
        errors, requests = self.logs()
        self.assertEqual(errors, [])
        self.assertEqual([r for r in requests if r != "file://" + page], [])
        self.assertIsNone(self.driver.execute_script("return window.ran"))
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#rows img, #rows b"), [])
        contexts = [li.text for li in self.driver.find_elements(By.CSS_SELECTOR, ".ctx li")]
        self.assertTrue(any("<script>window.ran = 1</script>" in c for c in contexts), contexts)
        self.assertTrue(any('<img src=x onerror="window.ran = 2">' in c for c in contexts),
                        contexts)
        self.assertTrue(any("</style><b>bold</b> &amp;" in c for c in contexts), contexts)
        headings = [h.get_attribute("value") for h in
                    self.driver.find_elements(By.CSS_SELECTOR, ".heading")]
        self.assertEqual(headings, ["lamp", "wick", "<script>"])


if __name__ == "__main__":
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    shutil.rmtree(WORK, ignore_errors=True)
    sys.exit(0 if result.wasSuccessful() else 1)
