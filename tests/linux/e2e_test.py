"""The native program, driven from outside on a virtual display: its window,
its keyboard, the seven exports and the desktop's default application, the
error box and the failed-open message, at scale 1 and 2.

Arguments: the program, desktop_probe, and the folder for screenshots."""

import pathlib
import subprocess
import sys
import time
import unittest

from desktop import (Display, Home, Program, asset_of, button_places, catalogue, colours_in, screenshot, wait_until,
                     x_client)

PROGRAM, FAILING, PROBE, SHOTS = sys.argv[1:5]
ROWS = catalogue()
ROW = {row["control"]: row for row in ROWS}
# How long a check that nothing happens waits: well beyond the ~0.1 s an
# export and xdg-open take here.
NOTHING_WAIT = 2.0


def probe(home, *arguments, scale=1):
    env = dict(home.env)
    if scale != 1:
        env["QT_SCALE_FACTOR"] = str(scale)
    return x_client([PROBE, *arguments], env=env)


def copied_text(home, program, box):
    """The text of a message box, as selecting it all and copying it gives it.
    The clipboard holds a mark first: an empty text copies nothing, and the
    mark stays."""
    mark = "nothing copied"
    holder = subprocess.Popen([PROBE, "hold-clipboard", mark], env=home.env)
    try:
        if not wait_until(lambda: probe(home, "clipboard") == mark, 5):
            raise AssertionError("the clipboard does not take the mark")
        program.copy_text(box)
        # A copy ends the holder's ownership, and the holder.
        wait_until(lambda: holder.poll() is not None, NOTHING_WAIT)
        copied = probe(home, "clipboard")
    finally:
        holder.kill()
        holder.wait()
    return "" if copied == mark else copied


def layout_text_height(home):
    """The text height the layout follows: the desktop font's, raised where a
    caption would not otherwise fit its button with 4 pixels either side."""
    height = int(probe(home, "text-height"))
    for control, (_, _, width, _) in button_places().items():
        need = int(probe(home, "text-width", ROW[control]["caption"])) + 8
        while round_half_up(width * height / 13) < need:
            height += 1
    return height


def round_half_up(value):
    return int(value + 0.5)


class Desktop(unittest.TestCase):
    """One program in a home of its own; every test ends by closing the
    window as a window manager would, which must end the program with 0."""

    handler = True
    scale = 1

    def setUp(self):
        self.home = Home(handler=self.handler)
        self.program = Program(PROGRAM, self.home, self.scale)
        self.program.focus()

    def tearDown(self):
        code = self.program.close()
        self.home.close()
        self.assertEqual(code, 0, "closing the window ends the program with 0")

    def scaled(self, length):
        if not hasattr(self, "_text_height"):
            Desktop._text_height = layout_text_height(self.home)
        return round_half_up(length * self._text_height / 13)

    def button_centre(self, control):
        """Where a button's middle is on the screen, from the definition."""
        left, top, _, _ = self.program.geometry()
        page_x, page_y = (int(v) for v in probe(self.home, "page-offset").split())
        x, y, width, height = (self.scaled(v) for v in button_places()[control])
        return (left + self.scaled(8) + page_x + x + width // 2, top + self.scaled(8) + page_y + y + height // 2)

    def shoot_once_painted(self, name, left, top, width, height):
        """The window into the screenshot folder, once the cover's first paint
        shows in it (a window without the picture has a few dozen colours)."""
        path = pathlib.Path(SHOTS) / name

        def painted():
            screenshot(path, left, top, width, height)
            return colours_in(path) > 1000

        self.assertTrue(wait_until(painted, 10), "the cover was not painted within 10 s")

    def wait_for_opened(self, count):
        opened = wait_until(lambda: len(self.home.opened()) >= count and self.home.opened())
        self.assertEqual(len(opened or []), count, "the default application was asked to open")
        return opened

    def error_box_text(self):
        """The text of the message box that is up, selected and copied as a
        reader would: a click into it, Ctrl+A, Ctrl+C."""
        box = self.program.wait_for_windows(2)[1]
        self.assertEqual(self.program.title(box), "Tervalen")
        self.program.copy_text(box)
        return wait_until(lambda: probe(self.home, "clipboard"), 5)


class MainWindow(Desktop):
    def test_is_placed_sized_fixed_and_makes_the_export_folder(self):
        self.assertEqual(self.program.title(), "Tervalen")
        width, height = self.scaled(700), self.scaled(261)
        self.assertEqual(self.program.geometry(), (504, 127, width, height))
        hints = x_client(["xprop", "-id", str(self.program.window), "WM_NORMAL_HINTS"])
        self.assertIn(f"minimum size: {width} by {height}", hints)
        self.assertIn(f"maximum size: {width} by {height}", hints)
        self.assertTrue(self.home.export_folder.is_dir())
        self.shoot_once_painted("tervalen-1x.png", 504, 127, width, height)

    def test_every_button_clicked_writes_its_document_byte_for_byte_and_opens_it(self):
        for count, row in enumerate(ROWS, start=1):
            with self.subTest(row["control"]):
                self.program.click(*self.button_centre(row["control"]))
                opened = self.wait_for_opened(count)
                path = self.home.export_folder / row["file"]
                self.assertEqual(opened[-1], str(path))
                self.assertEqual(path.read_bytes(), asset_of(row))
        self.assertEqual(sorted(p.name for p in self.home.export_folder.iterdir()), sorted(r["file"] for r in ROWS))

    def test_the_cover_is_drawn_in_its_place(self):
        left, top, _, _ = self.program.geometry()
        page_x, page_y = (int(v) for v in probe(self.home, "page-offset").split())
        x, y = left + self.scaled(8) + page_x, top + self.scaled(8) + page_y

        def colours(rect_left, rect_top, width, height):
            path = self.home.path / "part.png"
            screenshot(path, rect_left, rect_top, width, height)
            return colours_in(path)

        cover = (x + self.scaled(528), y + self.scaled(8), self.scaled(137), self.scaled(193))
        self.assertTrue(wait_until(lambda: colours(*cover) > 500, 5), "the cover shows its picture")
        beside = (cover[0] - self.scaled(20), cover[1], self.scaled(10), cover[3])
        self.assertLess(colours(*beside), 5, "the page beside the cover is plain")


class ReadersCopy(Desktop):
    """A click on a document the reader changed keeps their version beside
    the fresh one; an unchanged one is only opened again."""

    def test_an_edited_document_is_kept_and_an_unchanged_one_not_rewritten(self):
        row = ROW["Button38"]
        path = self.home.export_folder / row["file"]
        x, y = self.button_centre("Button38")
        # Clicks a little apart, so that no two make a double click.
        self.program.click(x, y)
        self.wait_for_opened(1)
        written = path.stat()

        self.program.click(x + 12, y)
        self.wait_for_opened(2)
        self.assertEqual(path.stat().st_ino, written.st_ino, "an unchanged document is not written again")

        path.write_bytes(b"the reader's own figures")
        path.chmod(0o444)
        self.program.click(x - 12, y)
        self.assertEqual(self.wait_for_opened(3)[-1], str(path))
        self.assertEqual(path.read_bytes(), asset_of(row))
        stem = row["file"][:row["file"].rfind(".")]
        (kept,) = [p for p in self.home.export_folder.iterdir() if p.name.startswith(f"{stem} (копия от ")]
        self.assertRegex(kept.name, r" \(копия от \d{4}-\d\d-\d\d \d\d-\d\d\)\.xls$")
        self.assertEqual(kept.read_bytes(), b"the reader's own figures")
        self.assertEqual(kept.stat().st_mode & 0o222, 0, "the kept copy stays read-only")

    def test_a_double_click_exports_once(self):
        self.program.click(*self.button_centre("Button1"), count=2)
        self.wait_for_opened(1)
        time.sleep(NOTHING_WAIT)
        self.assertEqual(len(self.home.opened()), 1)


class Keyboard(Desktop):
    """Which button has the focus shows in what Space then opens."""

    CASES = [
        ("Tab from the tab goes to the first button", ["Tab"], "Button1"),
        ("Shift+Tab from the tab wraps to the last button", ["shift+Tab"], "Button3"),
        ("Tab wraps from the last button to the tab", ["Tab"] * 9, "Button1"),
        ("Down on the last of the left column", ["Tab"] * 5 + ["Down"], "Button2"),
        ("Down on the last button wraps to the first", ["shift+Tab", "Down"], "Button1"),
        ("Up on the first button wraps to the last", ["Tab", "Up"], "Button3"),
        ("Right moves on", ["Tab"] * 3 + ["Right"], "Button71"),
        ("Left moves back", ["Tab"] * 3 + ["Left"], "Button5"),
        ("Escape does nothing", ["Tab", "Escape"], "Button1"),
    ]

    def test_focus_moves_as_the_tab_order_and_arrows_say(self):
        for name, keys, control in self.CASES:
            with self.subTest(name):
                self.tearDown()
                self.setUp()
                self.program.keys(*keys, "space")
                self.assertEqual(self.wait_for_opened(1), [str(self.home.export_folder / ROW[control]["file"])])

    def test_enter_clicks_the_focused_button_every_time(self):
        self.program.keys("Tab", "Tab", "Return")
        self.wait_for_opened(1)
        self.program.keys("Return")
        self.assertEqual(self.wait_for_opened(2), [str(self.home.export_folder / ROW["Button5"]["file"])] * 2)

    def test_enter_space_and_escape_on_the_tab_do_nothing(self):
        self.program.keys("Return", "space", "Escape")
        time.sleep(NOTHING_WAIT)
        self.assertEqual(self.home.opened(), [])
        self.assertEqual(list(self.home.export_folder.iterdir()), [])
        self.assertEqual(len(self.program.windows()), 1)


class Errors(Desktop):
    def test_an_error_is_shown_in_a_box_and_the_window_works_afterwards(self):
        self.home.export_folder.rmdir()
        self.home.export_folder.write_text("a file where the folder should be")
        self.program.keys("Tab", "Tab", "space")
        path = self.home.export_folder / ROW["Button5"]["file"]
        self.assertIn(f"Cannot create file {path}.", self.error_box_text())
        self.assertEqual(self.home.opened(), [])
        self.program.keys("Return")
        self.program.wait_for_windows(1)
        # The focus is back on the button: Space opens the same document.
        self.home.export_folder.unlink()
        self.program.focus()
        self.program.keys("space")
        self.assertEqual(self.wait_for_opened(1), [str(path)])
        self.assertEqual(path.read_bytes(), asset_of(ROW["Button5"]))


class NoApplication(Desktop):
    handler = False

    def test_a_document_nothing_opens_is_written_and_the_reader_told_where(self):
        self.program.keys("shift+Tab", "Return")
        row = ROW["Button3"]
        text = self.error_box_text()
        self.assertIn(f"Не удалось открыть документ «{row['file']}».", text)
        self.assertIn(f"Он сохранён в папке «{self.home.export_folder}»", text)
        self.assertEqual((self.home.export_folder / row["file"]).read_bytes(), asset_of(row))
        self.program.keys("Return")
        self.program.wait_for_windows(1)


class SmallScreen(unittest.TestCase):
    def test_a_window_that_would_stick_out_moves_just_enough_to_be_whole(self):
        with Display(1024, 768) as display:
            home = Home()
            home.env["DISPLAY"] = display.name
            program = Program(PROGRAM, home)
            left, top, width, _ = program.geometry()
            self.assertEqual((left, top), (1024 - width, 127))
            self.assertEqual(program.close(), 0)
            home.close()


class FailedStart(unittest.TestCase):
    """A main window that fails as it is built: its error is shown, no window
    is, and the program ends with 0 once the box is dismissed."""

    def test_the_error_is_reported_and_the_program_ends_with_0(self):
        for failure, shown in (("exception", "The main window could not be built: Нет ресурса."), ("other", "")):
            with self.subTest(failure):
                home = Home()
                program = Program(FAILING, home, env={"TERVALEN_TEST_FAILURE": failure})
                box = program.window
                self.assertEqual(program.title(box), "Tervalen")
                self.assertEqual(copied_text(home, program, box), shown)
                program.keys("Return")
                self.assertEqual(program.process.wait(20), 0)
                program.close()
                home.close()


class DoubleScale(Desktop):
    scale = 2

    def test_everything_doubles_and_the_window_stays_at_its_device_place(self):
        left, top, width, height = self.program.geometry()
        # Qt places windows in whole device-independent pixels: 127 / 2 is 63.5.
        self.assertEqual((left, abs(top - 127) <= 1), (504, True))
        self.assertEqual((width, height), (2 * self.scaled(700), 2 * self.scaled(261)))
        self.shoot_once_painted("tervalen-2x.png", left, top, width, height)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
