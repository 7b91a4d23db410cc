"""The disc's page as a reader without Windows or Linux uses it: opened from
the unpacked disc image (left by the dist_artefacts test) in Debian's
Chromium, headless, with scripts off and no network. It shows the window's
page with the cover and the seven buttons in the catalogue's order, named for
screen readers as the window names them, laid out
as the window is on a computer's screen and in one column on a phone's; each
button saves its document under its own name, byte for byte.

usage: page_in_browser.py DISC [unittest options]"""
import sys
import tempfile
import unittest
from pathlib import Path

from chromium import Chromium, wait_until

SOURCE = Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(SOURCE / "scripts"))
from program_definition import asset_of, catalogue, window  # noqa: E402

DISC = Path(sys.argv[1]).resolve()
del sys.argv[1]
PAGE = (DISC / "index.html").as_uri()
ROWS = catalogue()
# The names the program gives its cover and its buttons in the window, for screen readers.
SPOKEN = {name: control["accessible_name"] for name, control in window()["controls"].items()}
COVER_TEXT = SPOKEN["Image1"]
PHONE = (390, 844)

# Where an element is, relative to the inside of the sheet's border, as the
# window's definition gives places.
PLACE_IN_SHEET = """
const sheet = document.querySelector('.sheet').getBoundingClientRect();
const border = document.querySelector('.sheet').clientLeft;
const box = arguments[0].getBoundingClientRect();
return [box.left - sheet.left - border, box.top - sheet.top - border, box.width, box.height];"""


class OnAComputer(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.downloads = tempfile.TemporaryDirectory(prefix="tervalen-downloads-")
        cls.browser = Chromium(cls.downloads.name, 1024, 768)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.downloads.cleanup()

    def setUp(self):
        # Afresh for each test, so that a link that led away spoils no other.
        self.browser.open(PAGE)
        self.buttons = self.browser.find_all(".sheet a")

    def test_shows_the_windows_page_with_one_button_per_document_in_the_catalogues_order(self):
        self.assertIn("Tervalen", self.browser.title())
        self.assertEqual(self.browser.evaluate("return document.documentElement.lang"), "ru")
        page = self.browser.find_all(".tab")
        self.assertEqual([self.browser.element(tab, "text") for tab in page], ["Документы"])
        self.assertEqual([self.browser.element(b, "text") for b in self.buttons], [r["caption"] for r in ROWS])
        for button, row in zip(self.buttons, ROWS):
            with self.subTest(row["control"]):
                self.assertEqual(self.browser.element(button, "computedrole"), "link")
                # Heard as in the window: in words, where the caption as printed would be misread.
                self.assertEqual(self.browser.element(button, "computedlabel"), SPOKEN[row["control"]])

    def test_the_buttons_and_the_cover_stand_where_the_window_has_them(self):
        controls = window()["controls"]
        for button, row in zip(self.buttons, ROWS):
            with self.subTest(row["control"]):
                place = self.browser.evaluate(PLACE_IN_SHEET, button)
                self.assertEqual(tuple(round(v) for v in place), controls[row["control"]]["place"])
                fits = self.browser.evaluate("return arguments[0].scrollWidth <= arguments[0].clientWidth", button)
                self.assertTrue(fits, "the caption does not fit its button")
        (cover,) = self.browser.find_all("img")
        self.assertEqual(tuple(round(v) for v in self.browser.evaluate(PLACE_IN_SHEET, cover)),
                         controls["Image1"]["place"])

    def test_the_cover_shows_and_is_named_for_screen_readers(self):
        (cover,) = self.browser.find_all("img")
        self.assertTrue(self.browser.evaluate("return arguments[0].complete", cover))
        self.assertEqual(self.browser.evaluate("return arguments[0].naturalWidth", cover), 440)
        # Chromium names the role "image" since ARIA 1.3, "img" before.
        self.assertIn(self.browser.element(cover, "computedrole"), ("image", "img"))
        self.assertEqual(self.browser.element(cover, "computedlabel"), COVER_TEXT)

    def test_each_button_saves_its_document_under_its_name_byte_for_byte(self):
        folder = Path(self.downloads.name)
        for index, row in enumerate(ROWS):
            with self.subTest(row["control"]):
                self.setUp()
                self.browser.click(self.buttons[index])
                saved = folder / row["file"]

                def finished():
                    # Chromium writes to a ".crdownload" file and renames it when done.
                    names = [p.name for p in folder.iterdir()]
                    return saved.name in names and not any(n.endswith(".crdownload") for n in names)

                self.assertTrue(wait_until(finished, 30), f"saved: {sorted(p.name for p in folder.iterdir())}")
                self.assertTrue(saved.read_bytes() == asset_of(row), f"{row['file']}: not the document's bytes")
                self.assertEqual(self.browser.evaluate("return location.href"), PAGE, "the click left the page")
        self.assertEqual(sorted(p.name for p in folder.iterdir()), sorted(r["file"] for r in ROWS))


class OnAPhone(unittest.TestCase):
    """A phone's narrow screen: one column of buttons large enough for a
    finger, under the cover, with nothing to scroll sideways."""

    @classmethod
    def setUpClass(cls):
        cls.downloads = tempfile.TemporaryDirectory(prefix="tervalen-downloads-")
        cls.browser = Chromium(cls.downloads.name, *PHONE, phone=True)
        cls.browser.open(PAGE)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.downloads.cleanup()

    def test_one_column_of_large_buttons_under_the_cover_and_nothing_wider_than_the_screen(self):
        width = self.browser.evaluate("return document.documentElement.clientWidth")
        self.assertLessEqual(width, PHONE[0])
        self.assertLessEqual(self.browser.evaluate("return document.documentElement.scrollWidth"), width)
        (cover,) = self.browser.find_all("img")
        cover_box = self.browser.element(cover, "rect")
        self.assertEqual((round(cover_box["width"]), round(cover_box["height"])), (137, 193))
        below = cover_box["y"] + cover_box["height"]
        buttons = self.browser.find_all(".sheet a")
        self.assertEqual([self.browser.element(b, "text") for b in buttons],
                         [r["caption"] for r in ROWS])
        for button, row in zip(buttons, ROWS):
            with self.subTest(row["control"]):
                box = self.browser.element(button, "rect")
                self.assertGreaterEqual(box["height"], 44, "too small for a finger")
                self.assertGreaterEqual(box["y"], below, "not under the cover or the button before")
                self.assertGreaterEqual(box["x"], 0)
                self.assertLessEqual(box["x"] + box["width"], width)
                below = box["y"] + box["height"]


if __name__ == "__main__":
    unittest.main()
