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


def index_of(book, keywords, option="--index"):
    """What leafcite writes for `book` and the keyword list `keywords`."""
    return subprocess.run([LEAFCITE, option, book, keywords], check=True,
                          capture_output=True, text=True).stdout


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

    def open_afresh(self, path):
        """Opens the page with no state kept from an earlier test's ticks and edits."""
        self.open(path)
        self.driver.execute_script("localStorage.clear()")
        self.open(path)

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
        # Untick the second row by mouse, which makes it the current row,
        # and the fourth by the keyboard.
        rows[1].find_element(By.CLASS_NAME, "tick").click()
        self.assertIn("current", rows[1].get_attribute("class"))
        body = self.driver.find_element(By.TAG_NAME, "body")
        body.send_keys("jj")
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
        saved = self.save()
        self.assertEqual(saved, "\n".join(expected) + "\n")
        errors, _ = self.logs()
        self.assertEqual(errors, [])
        # leafcite reads the saved list as any keyword list.
        self.assertEqual(self.index_of_list(saved), self.index_of_list("\n".join(expected)))

    def index_of_list(self, text, option="--index"):
        path = os.path.join(WORK, "list.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return index_of(self.pdf, path, option)

    def test_8_keys_in_fields_and_headings_save_as_keyword_lines(self):
        from selenium.webdriver.common.keys import Keys
        self.open(self.page)
        self.driver.execute_script("localStorage.clear()")
        self.open(self.page)
        lines = keyword_lines(self.keywords)
        count = self.driver.find_element(By.ID, "count")
        all_ticked = "%d of %d ticked" % (len(lines), len(lines))
        # Keys typed into the filter or a heading are text, not commands.
        box = self.driver.find_element(By.ID, "filter")
        box.send_keys("jx")
        self.assertTrue(count.text.startswith(all_ticked + ","), count.text)
        box.send_keys("\b\b")
        self.assertEqual(box.get_attribute("value"), "")
        rows = self.rows()
        # A row that the filter hides is no longer the one the keys act on.
        body = self.driver.find_element(By.TAG_NAME, "body")
        body.send_keys("j")
        self.assertIn("current", rows[0].get_attribute("class"))
        box.send_keys(lines[1], Keys.ESCAPE)
        body.send_keys("x")
        self.assertTrue(count.text.startswith(all_ticked + ","), count.text)
        box.send_keys(Keys.CONTROL, "a")
        box.send_keys(Keys.DELETE)
        self.assertEqual(count.text, all_ticked)
        heading = rows[2].find_element(By.CLASS_NAME, "heading")
        heading.send_keys(Keys.END, "jkxe\n")
        self.assertTrue(heading.get_attribute("value").endswith("jkxe"))
        self.assertEqual(count.text, all_ticked)
        self.assertIn("current", rows[2].get_attribute("class"))
        # White space is squeezed; a heading left empty or beginning with #
        # (a comment to leafcite) goes back to the row's own.
        edits = {3: ("  fog    signal ", "fog signal"), 4: ("#fog", None), 5: ("", None)}
        for i, (typed, _) in edits.items():
            field = rows[i].find_element(By.CLASS_NAME, "heading")
            field.send_keys(Keys.CONTROL, "a")
            field.send_keys(Keys.DELETE, typed, "\n")
        note = self.driver.find_element(By.ID, "note").text
        self.assertIn("Row 6", note)
        expected = list(lines)
        expected[2] = heading.get_attribute("value")
        expected[3] = "fog signal"
        for i in (4, 5):
            field = rows[i].find_element(By.CLASS_NAME, "heading")
            self.assertEqual(field.get_attribute("value").lower(), lines[i])
        saved = self.save()
        self.assertEqual(saved, "\n".join(expected) + "\n")
        self.assertIn("\nfog signal, ", self.index_of_list(saved, "--each-keyword"))

    def test_5_filter_narrows_the_rows(self):
        self.open_afresh(self.page)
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
        self.open_afresh(self.page)
        self.render_all()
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
