"""The native program, driven from outside on a virtual display: its window,
its keyboard, the seven exports and the desktop's default application, the
error box and the failed-open message, at scale 1 and 2; the export while
other programs, a network home or a failing disk change the folder under it;
the temporary files of ended runs removed at start. What differs on a POSIX
system without Linux's own calls, with the program built that way.

Arguments: the program, the build that fails as it starts, desktop_probe, the
folder for screenshots, the file layer (file_layer.cpp) to put under the
program, and the program built with POSIX's calls only."""

import hashlib
import os
import pathlib
import shlex
import shutil
import signal
import socket
import subprocess
import sys
import unittest

import desktop
from desktop import (Display, Home, Program, ask_to_close, asset_of, button_places, catalogue, click_all_at_once,
                     colours_in, screenshot, wait_until, x_client, xdotool)

PROGRAM, FAILING, PROBE, SHOTS, FILE_LAYER, POSIX_PROGRAM = sys.argv[1:7]
ROWS = catalogue()
ROW = {row["control"]: row for row in ROWS}


def probe(home, *arguments, scale=1):
    env = dict(home.env)
    if scale != 1:
        env["QT_SCALE_FACTOR"] = str(scale)
    return x_client(desktop.reader().command([PROBE, *arguments]), env=env)


def copied_text(home, program, box):
    """The text of a message box, as selecting it all and copying it gives it.
    The clipboard holds a mark first: an empty text copies nothing, and the
    mark stays."""
    mark = "nothing copied"
    holder = subprocess.Popen(desktop.reader().command([PROBE, "hold-clipboard", mark]), env=home.env)
    try:
        if not wait_until(lambda: probe(home, "clipboard") == mark, 5):
            raise AssertionError("the clipboard does not take the mark")
        program.copy_text(box)
        # A copy ends the holder's ownership, and the holder.
        wait_until(lambda: holder.poll() is not None, 5)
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

    executable = PROGRAM
    handler = True
    # Shell commands the fake application runs once it has logged its file.
    application = ""
    # What the file layer under the program does (see file_layer.cpp); None
    # for no layer.
    layer = None
    scale = 1

    def setUp(self):
        self.home = Home(handler=self.handler, application=self.application)
        self.start()

    def start(self):
        self.program = Program(self.executable, self.home, self.scale, env=self.layer_env())
        self.program.focus()

    def layer_env(self):
        """The environment that puts the file layer under the program, if any."""
        if self.layer is None:
            return None
        return {"LD_PRELOAD": FILE_LAYER, "TERVALEN_FILE_LAYER": self.layer,
                "TERVALEN_FILE_LAYER_FOLDER": str(self.home.export_folder),
                "TERVALEN_FILE_LAYER_LOG": str(self.home.path / "file-layer.log")}

    def restart(self, layer):
        """The program again, with the file layer doing `layer`."""
        self.assertEqual(self.program.close(), 0)
        self.layer = layer
        (self.home.path / "file-layer.log").unlink(missing_ok=True)
        self.start()

    def layer_log(self):
        """What the file layer saw, a line a call."""
        log = self.home.path / "file-layer.log"
        return log.read_text(encoding="utf-8").splitlines() if log.exists() else []

    def folder(self):
        """The export folder's files and their bytes."""
        return {entry.name: entry.read_bytes() for entry in self.home.export_folder.iterdir()}

    def tearDown(self):
        code = self.program.close()
        self.home.close()
        self.assertEqual(code, 0, "closing the window ends the program with 0")

    def scaled(self, length):
        if not hasattr(self, "_text_height"):
            Desktop._text_height = layout_text_height(self.home)
        return round_half_up(length * self._text_height / 13)

    def button_centre(self, control, program=None):
        """Where a button's middle is on the screen, from the definition."""
        left, top, _, _ = (program or self.program).geometry()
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
        self.restart("")
        self.program.click(*self.button_centre("Button1"), count=2)
        self.wait_for_opened(1)
        # The program asks in turn: a second request of the double click
        # would come before a later click's.
        self.program.click(*self.button_centre("Button5"))
        self.wait_for_opened(2)
        self.assertEqual([line for line in self.layer_log() if line.startswith("open ")],
                         [f"open {ROW['Button1']['file']}", f"open {ROW['Button5']['file']}"])


class Keyboard(Desktop):
    """Which button has the focus shows in what Space then opens. Where each
    key moves the focus is the form's, the same on every platform, and is
    tested on the program itself without a window system
    (headless_program_test.cpp); here every key reaches the form through Qt."""

    def test_every_navigation_key_reaches_the_form(self):
        # Shift+Tab (Qt's Backtab) wraps from the tab to the last button, Down
        # wraps to the first, Up back to the last, Left and Right move within
        # the right column, Escape does nothing.
        self.program.keys("shift+Tab", "Down", "Up", "Left", "Right", "Escape", "space")
        self.assertEqual(self.wait_for_opened(1), [str(self.home.export_folder / ROW["Button3"]["file"])])

    def test_enter_clicks_the_focused_button_every_time(self):
        self.program.keys("Tab", "Tab", "Return")
        self.wait_for_opened(1)
        self.program.keys("Return")
        self.assertEqual(self.wait_for_opened(2), [str(self.home.export_folder / ROW["Button5"]["file"])] * 2)

    def test_enter_space_and_escape_on_the_tab_do_nothing(self):
        self.restart("")
        # Space on the first button afterwards: its request is the first.
        self.program.keys("Return", "space", "Escape", "Tab", "space")
        path = self.home.export_folder / ROW["Button1"]["file"]
        self.assertEqual(self.wait_for_opened(1), [str(path)])
        self.assertEqual([line for line in self.layer_log() if line.startswith("open ")],
                         [f"open {path.name}"])
        self.assertEqual(list(self.home.export_folder.iterdir()), [path])
        self.assertEqual(len(self.program.windows()), 1)


class Errors(Desktop):
    def test_an_error_is_shown_in_a_box_and_the_window_works_afterwards(self):
        self.home.export_folder.rmdir()
        self.home.write(self.home.export_folder, "a file where the folder should be")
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


class NoApplicationWithoutLinuxWatch(NoApplication):
    """A POSIX system without Linux's process descriptor: xdg-open's end is
    watched by a thread, and the reader is told all the same."""

    executable = POSIX_PROGRAM


class Export(Desktop):
    """What a click leaves in the export folder when the world around it
    moves; every case starts from an empty folder or the reader's edit."""

    EDIT = b"the reader's own figures"
    DOCUMENT = ROW["Button38"]

    def setUp(self):
        super().setUp()
        self.path = self.home.export_folder / self.DOCUMENT["file"]

    def arrange(self, before):
        """The folder holding only `before` under the document's name (None: nothing)."""
        for entry in self.home.export_folder.iterdir():
            entry.unlink()
        if before is not None:
            self.home.write(self.path, before)
        return self.folder()

    def click(self):
        """A click on the document's button, a little apart from the last, so
        that no two make a double click."""
        x, y = self.button_centre(self.DOCUMENT["control"])
        self.clicks = getattr(self, "clicks", 0) + 1
        self.program.click(x + (self.clicks % 5 - 2) * 6, y)

    def click_fails_with(self, text):
        """Clicks the document's button, expecting a box with `text`; dismisses it."""
        self.click()
        self.assertIn(text, self.error_box_text())
        self.program.keys("Return")
        self.program.wait_for_windows(1)
        self.assertEqual(self.home.opened(), [], "nothing is opened")

    def kept_copies(self):
        stem = self.DOCUMENT["file"][:self.DOCUMENT["file"].rfind(".")]
        return {name: data for name, data in self.folder().items() if name.startswith(f"{stem} (копия от ")}


class NetworkHome(Export):
    """A home folder on NFS, which refuses a rename that may not replace
    (EINVAL). The reader's edit cannot be kept safely there: the click fails
    with the box and leaves every file as it was, also when the office
    application saves the edit anew between the export's steps. A folder
    without an edit works as anywhere."""

    layer = "nfs"
    # The folder as it is, and with the office application saving the edit
    # anew between the export's steps.
    edit_layers = ("nfs", "nfs,save-after-link", "nfs,save-after-refusal")

    def test_an_edit_stays_as_it_was_and_the_click_fails(self):
        for layer in self.edit_layers:
            with self.subTest(layer):
                self.restart(layer)
                self.arrange(self.EDIT)
                self.click_fails_with(f"Cannot create file {self.path}.")
                saved = any(line.startswith("office-save") for line in self.layer_log())
                latest = b"the office's newer save" if saved else self.EDIT
                self.assertEqual(self.folder(), {self.DOCUMENT["file"]: latest}, self.layer_log())

    def test_an_empty_folder_or_the_document_itself_work_as_anywhere(self):
        x, y = self.button_centre(self.DOCUMENT["control"])
        # Clicks a little apart, so that no two make a double click.
        for before, shift in ((None, -12), (asset_of(self.DOCUMENT), 12)):
            with self.subTest("the document" if before else "nothing"):
                self.home.opened_log.unlink(missing_ok=True)
                self.arrange(before)
                self.program.click(x + shift, y)
                self.assertEqual(self.wait_for_opened(1), [str(self.path)])
                self.assertEqual(self.folder(), {self.DOCUMENT["file"]: asset_of(self.DOCUMENT)})
                if before is None:
                    # The temporary file moved in by a second name, and lost its first.
                    log = self.layer_log()
                    (link,) = [line for line in log
                               if line.startswith("link ~tv") and line.endswith(f" {self.DOCUMENT['file']} ok")]
                    self.assertIn(f"unlink {link.split()[1]} ok", log[log.index(link):])


class WithoutLinuxRename(NetworkHome):
    """A POSIX system without Linux's rename that keeps what has the name:
    on any disk, the program does as on a network home."""

    executable = POSIX_PROGRAM
    layer = ""
    edit_layers = ("", "save-after-link")


class LockedByOffice(Export):
    """LibreOffice marks a document it has open with a lock file beside it;
    such a document is held, as an open document is on Windows."""

    def lock(self):
        lock = self.home.export_folder / f".~lock.{self.DOCUMENT['file']}#"
        self.home.write(lock, "reader,reader,desktop,01.01.2026 10:00,file:///home/reader/.config/libreoffice/4;\n")

    def test_an_edit_open_there_fails_the_click_and_stays_as_it_was(self):
        self.arrange(self.EDIT)
        self.lock()
        before = self.folder()
        self.click_fails_with(f"Cannot create file {self.path}.")
        self.assertEqual(self.folder(), before)

    def test_a_lock_written_anew_while_a_stale_one_is_judged_stays(self):
        self.restart("relock-while-read")
        self.arrange(self.EDIT)
        lock = self.home.export_folder / f".~lock.{self.DOCUMENT['file']}#"
        # A crashed LibreOffice's: the reader's, on this machine, and no LibreOffice of the reader's runs.
        self.home.write(lock, f",{desktop.reader().name},{socket.gethostname()},01.01.2026 10:00,file:///profile;")
        # As the program reads it, another machine's LibreOffice writes its own (the file layer).
        self.click_fails_with(f"Cannot create file {self.path}.")
        self.assertIn(f"office-relock {lock.name}", self.layer_log())
        relocked = b"Someone,someone-else,another-machine,01.01.2026 10:00,file:///profile;"
        self.assertEqual(self.folder(), {self.DOCUMENT["file"]: self.EDIT, lock.name: relocked})

    def test_the_unchanged_document_open_there_is_just_opened(self):
        self.arrange(asset_of(self.DOCUMENT))
        self.lock()
        before = self.folder()
        self.program.click(*self.button_centre(self.DOCUMENT["control"]))
        self.assertEqual(self.wait_for_opened(1), [str(self.path)])
        self.assertEqual(self.folder(), before)
        self.assertEqual(len(self.program.windows()), 1)


class SandboxedProgram(Program):
    """The program as a sandbox runs it: in a PID namespace of its own, whose
    /proc shows none of the reader's other processes. Its windows carry the
    namespace's process id, so they are found by their name alone: no other
    program's window is on the display."""

    def windows(self):
        found = x_client(["xdotool", "search", "--all", "--onlyvisible", "--name", "^Tervalen$"], env=self._env,
                         check=False).split()
        return sorted(int(w) for w in found)


class OfficeLocks(Export):
    """Real LibreOffice, headless, writes its lock beside the document it
    opens, as on a desktop. While it runs, the lock holds; once it has
    crashed (killed), the lock it left is passed over and removed: the
    reader's edit is kept under its copy name and the fresh document opens,
    and an unchanged document opens without it. A lock written on another
    machine (its host field not exactly this machine's name), or for another
    user, still holds, and so does a crashed one's where the program cannot
    see the reader's processes."""

    # The reader's edit as LibreOffice can open it: a workbook.
    EDIT = asset_of(ROW["Button1"])

    def lock(self):
        return self.home.export_folder / f".~lock.{self.DOCUMENT['file']}#"

    def start_office(self):
        """LibreOffice of the reader's, with the document open; once its lock is there."""
        profile = (self.home.path / "office-profile").as_uri()
        self.office = subprocess.Popen(
            desktop.reader().command(["soffice", "--headless", "--norestore", f"-env:UserInstallation={profile}",
                                      str(self.path)]),
            env=self.home.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        self.assertTrue(wait_until(self.lock().exists, 120), "LibreOffice wrote no lock")

    def crash_office(self):
        os.killpg(self.office.pid, signal.SIGKILL)
        self.office.wait()
        running = lambda: subprocess.run(["pgrep", "-u", str(desktop.reader().uid), "-x", "soffice.bin"],
                                         capture_output=True).returncode == 0
        self.assertTrue(wait_until(lambda: not running(), 20), "LibreOffice still runs")

    def tearDown(self):
        if getattr(self, "office", None) and self.office.poll() is None:
            os.killpg(self.office.pid, signal.SIGKILL)
            self.office.wait()
        super().tearDown()

    def test_a_running_office_suites_lock_holds_and_a_crashed_ones_is_passed_over(self):
        self.arrange(self.EDIT)
        self.start_office()
        locked = self.folder()
        self.click_fails_with(f"Cannot create file {self.path}.")
        self.assertEqual(self.folder(), locked)

        self.crash_office()
        crashed = self.lock().read_text()
        self.assertEqual(crashed.split(",")[1:3], [desktop.reader().name, socket.gethostname()])
        for case, user, machine in (("another machine's", desktop.reader().name, "another-machine"),
                                    ("this name in another domain", desktop.reader().name,
                                     f"{socket.gethostname()}.other"),
                                    ("another user's", "someone-else", socket.gethostname())):
            with self.subTest(case):
                self.home.write(self.lock(), f"Someone,{user},{machine},01.01.2026 10:00,file:///profile;")
                held = self.folder()
                self.click_fails_with(f"Cannot create file {self.path}.")
                self.assertEqual(self.folder(), held)

        self.home.write(self.lock(), crashed)
        self.click()
        self.assertEqual(self.wait_for_opened(1), [str(self.path)])
        self.assertEqual(self.folder().get(self.DOCUMENT["file"]), asset_of(self.DOCUMENT))
        self.assertEqual(list(self.kept_copies().values()), [self.EDIT])
        self.assertFalse(self.lock().exists(), "the stale lock is gone")

    def test_beside_the_unchanged_document_a_running_office_suites_lock_stays_and_a_crashed_ones_goes(self):
        self.arrange(asset_of(self.DOCUMENT))
        written = self.path.stat().st_ino
        self.start_office()
        self.click()
        self.assertEqual(self.wait_for_opened(1), [str(self.path)])
        self.assertTrue(self.lock().exists(), "a running LibreOffice's lock stays")

        self.crash_office()
        self.click()
        self.assertEqual(self.wait_for_opened(2), [str(self.path)] * 2)
        self.assertEqual(self.folder(), {self.DOCUMENT["file"]: asset_of(self.DOCUMENT)}, "the stale lock is gone")
        self.assertEqual(self.path.stat().st_ino, written, "the unchanged document is not written again")

    def test_a_crashed_office_suites_lock_holds_where_the_program_cannot_see_the_readers_processes(self):
        sandbox = ["unshare", "--user", "--map-current-user", "--pid", "--fork", "--kill-child", "--mount-proc"]
        tried = subprocess.run(desktop.reader().command([*sandbox, "true"]), capture_output=True, text=True)
        if tried.returncode != 0:
            self.skipTest(f"the reader cannot make a PID namespace here: {tried.stderr.strip()}")
        self.arrange(self.EDIT)
        self.start_office()
        self.crash_office()
        self.assertEqual(self.program.close(), 0)
        script = self.home.path / "sandboxed"
        self.home.write(script, f"#!/bin/sh\nexec {shlex.join([*sandbox, PROGRAM])}\n")
        script.chmod(0o755)
        self.program = SandboxedProgram(str(script), self.home)
        self.program.focus()
        crashed = self.folder()
        self.click_fails_with(f"Cannot create file {self.path}.")
        self.assertEqual(self.folder(), crashed)


class Durability(Export):
    """The fresh document is on the disk before it takes the document's name,
    and the folder after; a write that fails only at its end (a network file
    system, a quota) changes nothing; a reader's file renamed for a move-in
    that then fails goes back, or stays under its copy name."""

    layer = ""

    def test_the_document_is_flushed_before_it_takes_its_name_and_the_folder_after(self):
        for before in (None, self.EDIT):
            with self.subTest("an edit" if before else "nothing"):
                self.restart("")
                self.home.opened_log.unlink(missing_ok=True)
                self.arrange(before)
                self.program.click(*self.button_centre(self.DOCUMENT["control"]))
                self.wait_for_opened(1)
                log = self.layer_log()
                (move,) = [i for i, line in enumerate(log)
                           if line.startswith("rename ~tv") and line.endswith(f" {self.DOCUMENT['file']} ok")]
                temporary = log[move].split()[1]
                self.assertIn(f"fsync {temporary} {len(asset_of(self.DOCUMENT))}", log[:move], log)
                self.assertIn("fsync-folder", log[move:], log)

    def test_a_write_that_fails_at_its_end_changes_nothing(self):
        for layer in ("fail-fsync", "fail-close"):
            for before in (None, self.EDIT):
                with self.subTest(layer=layer, before=before):
                    self.restart(layer)
                    was = self.arrange(before)
                    self.click_fails_with("Stream write error")
                    self.assertEqual(self.folder(), was, "no temporary file, nothing changed")

    def test_the_readers_file_goes_back_when_the_document_cannot_move_in(self):
        self.restart("fail-move-in,fail-rename-back=2")
        self.arrange(self.EDIT)
        self.click_fails_with(f"Cannot create file {self.path}.")
        self.assertEqual(self.folder(), {self.DOCUMENT["file"]: self.EDIT})

    def test_a_readers_file_that_cannot_go_back_stays_under_its_copy_name(self):
        self.restart("fail-move-in,fail-rename-back=1000")
        self.arrange(self.EDIT)
        self.click_fails_with(f"Cannot create file {self.path}.")
        self.assertEqual(list(self.kept_copies().values()), [self.EDIT])
        self.assertEqual(len(self.folder()), 1, "the copy alone")


class LooksAgain(Export):
    """Another copy of the program changes the folder between the export's
    look and its step; the export looks again and goes on from there."""

    layer = ""

    def test_a_name_taken_or_an_edit_gone_meanwhile_ends_with_the_document_in_place(self):
        stem, extension = self.DOCUMENT["file"].rsplit(".", 1)
        other_copy = f"{stem} (копия другой программы).{extension}"
        for layer, before, others in (("taken-before-move-in", None, {}),
                                      ("kept-before-keep", self.EDIT, {other_copy: self.EDIT})):
            with self.subTest(layer):
                self.restart(layer)
                self.home.opened_log.unlink(missing_ok=True)
                self.arrange(before)
                self.program.click(*self.button_centre(self.DOCUMENT["control"]))
                self.assertEqual(self.wait_for_opened(1), [str(self.path)])
                self.assertTrue(any(line.startswith("another-copy") for line in self.layer_log()), self.layer_log())
                self.assertEqual(self.folder(), {self.DOCUMENT["file"]: asset_of(self.DOCUMENT), **others})
                self.assertEqual(len(self.program.windows()), 1, "no box")


NOBODY = 65534


@unittest.skipUnless(os.geteuid() == 0, "giving files to another user (nobody) needs root")
class SharedHome(Export):
    """A home folder that other users can reach, as on a shared or a
    misconfigured machine. Another user (nobody, a real second user) owns
    ~/Tervalen, or a file or a link there, or may write in it, and runs a
    program that swaps the document for its own bytes the moment it appears:
    the application never gets those bytes. Another user's folder, file or
    link gets the usual box and nothing is written; the reader's own folder
    and unchanged document that others may write are made the reader's alone
    before the document appears or is opened."""

    # The fake application notes the checksum and the mode of what it opens.
    application = ('sha256sum < "$1" | cut -d " " -f 1 >> "$HOME/opened-sums"\n'
                   'stat -c %a "$1" >> "$HOME/opened-modes"')
    # Another workbook: xdg-open types a file by its bytes, so a swap must
    # look like the real thing to reach the application.
    THEIRS = asset_of(ROW["Button1"])

    def setUp(self):
        super().setUp()
        self.home.path.chmod(0o755)
        # The other user's own folder, for its program's bytes and log.
        self.other = self.home.path / "other user"
        self.other.mkdir()
        os.chown(self.other, NOBODY, NOBODY)
        self.swapper = None

    def tearDown(self):
        if self.swapper:
            self.swapper.kill()
            self.swapper.wait()
        super().tearDown()

    def watch(self, folder):
        """Starts the other user's program on `folder`; returns once it watches."""
        swap, ready = self.other / "swap.xls", self.other / "ready"
        swap.write_bytes(self.THEIRS)
        script = (pathlib.Path(__file__).parent / "swapper.py").read_bytes()
        self.swapper = subprocess.Popen(
            desktop.another_user().command([sys.executable, "-", str(folder), self.DOCUMENT["file"], str(swap),
                                            str(ready), str(self.other / "swaps.log")]),
            stdin=subprocess.PIPE, env={"PATH": os.environ["PATH"]})
        self.swapper.stdin.write(script)
        self.swapper.stdin.close()
        self.assertTrue(wait_until(ready.exists), "the other user's program watches")

    def swaps(self):
        log = self.other / "swaps.log"
        return log.read_text().splitlines() if log.exists() else []

    def logged(self, name):
        """The lines the fake application wrote to the home's file `name`,
        once it has written one."""
        log = self.home.path / name

        def lines():
            return log.read_text().splitlines() if log.exists() else []

        return wait_until(lines) or []

    def test_another_users_folder_gets_the_box_and_nothing_is_written_there(self):
        os.chown(self.home.export_folder, NOBODY, NOBODY)
        theirs = self.home.export_folder / "their notes.txt"
        theirs.write_text("theirs")
        os.chown(theirs, NOBODY, NOBODY)
        self.watch(self.home.export_folder)
        self.click_fails_with(f"Cannot create file {self.path}.")
        self.assertEqual(self.folder(), {"their notes.txt": b"theirs"})
        self.assertEqual(self.swaps(), [])

    def test_a_folder_others_may_write_in_is_the_readers_alone_before_the_document_appears(self):
        # With the sticky bit, others could still take the names the export
        # needs.
        for mode in (0o777, 0o1777):
            with self.subTest(f"{mode:o}"):
                self.arrange(None)
                for log in (self.home.opened_log, self.home.path / "opened-sums", self.other / "swaps.log"):
                    log.unlink(missing_ok=True)
                self.home.export_folder.chmod(mode)
                self.watch(self.home.export_folder)
                self.click()
                self.assertEqual(self.wait_for_opened(1), [str(self.path)])
                self.assertEqual(self.logged("opened-sums"), [hashlib.sha256(asset_of(self.DOCUMENT)).hexdigest()],
                                 "the application reads the publisher's bytes")
                # The other user's program saw the document and tried.
                self.assertTrue(wait_until(lambda: self.swaps()), "the other user's program tried to swap it")
                self.assertNotIn("swapped", self.swaps())
                self.assertEqual(self.folder(), {self.DOCUMENT["file"]: asset_of(self.DOCUMENT)})
                self.assertEqual(self.home.export_folder.stat().st_mode & 0o7777, mode & ~0o022)
                self.swapper.kill()
                self.swapper.wait()

    def test_a_folder_that_keeps_no_modes_gets_the_box_and_nothing_is_written(self):
        self.restart("modes-ignored")
        self.home.export_folder.chmod(0o777)
        self.click_fails_with(f"Cannot create file {self.path}.")
        self.assertEqual(self.folder(), {})
        self.assertIn("fchmod . 755 ignored", self.layer_log())

    def test_another_user_cannot_hold_the_click_with_a_lock(self):
        self.restart("")
        self.arrange(self.EDIT)
        holding = self.other / "holding"
        holder = subprocess.Popen(desktop.another_user().command([
            sys.executable, "-c",
            "import fcntl, os, sys, time\n"
            "fcntl.flock(os.open(sys.argv[1], os.O_RDONLY), fcntl.LOCK_EX)\n"
            "open(sys.argv[2], 'w').close()\n"
            "time.sleep(600)\n", str(self.home.export_folder), str(holding)]))
        try:
            self.assertTrue(wait_until(holding.exists), "the other user holds a lock on the folder")
            self.click()
            self.assertEqual(self.wait_for_opened(1), [str(self.path)])
        finally:
            holder.kill()
            holder.wait()
        locks = [line for line in self.layer_log() if line.startswith("flock ")]
        self.assertTrue(locks, self.layer_log())
        self.assertEqual(sum(not line.endswith(" ok") for line in locks), 0, "tries refused by the other's lock")
        self.assertEqual(list(self.kept_copies().values()), [self.EDIT])

    def test_an_unchanged_document_others_could_change_is_replaced_by_a_fresh_one_before_it_is_opened(self):
        second_name = self.home.path / "second name.xls"
        for case, expose in (("others may write it", lambda: self.path.chmod(0o666)),
                             ("it has a second name", lambda: os.link(self.path, second_name))):
            with self.subTest(case):
                second_name.unlink(missing_ok=True)
                for log in (self.home.opened_log, self.home.path / "opened-modes"):
                    log.unlink(missing_ok=True)
                self.arrange(asset_of(self.DOCUMENT))
                expose()
                exposed = self.path.stat().st_ino
                self.click()
                self.wait_for_opened(1)
                self.assertEqual(self.logged("opened-modes"), ["644"])
                self.assertNotEqual(self.path.stat().st_ino, exposed, "a fresh file, not the exposed one")
                self.assertEqual(self.folder(), {self.DOCUMENT["file"]: asset_of(self.DOCUMENT)}, "nothing kept")
                if second_name.exists():
                    self.assertEqual((second_name.stat().st_ino, second_name.stat().st_nlink), (exposed, 1))

    def test_another_users_file_under_the_documents_name_gets_the_box_and_stays(self):
        for theirs in (b"their own figures", asset_of(self.DOCUMENT)):
            with self.subTest("the publisher's bytes" if theirs == asset_of(self.DOCUMENT) else "other bytes"):
                self.arrange(theirs)
                os.chown(self.path, NOBODY, NOBODY)
                self.click_fails_with(f"Cannot create file {self.path}.")
                self.assertEqual(self.folder(), {self.DOCUMENT["file"]: theirs})
                self.assertEqual(self.path.stat().st_uid, NOBODY)

    def test_another_users_file_named_as_a_crashed_runs_temporary_file_stays_at_start_up(self):
        ended = subprocess.Popen(["true"])
        ended.wait()
        theirs, ours = (self.home.export_folder / f"~tv{ended.pid}-{n}.tmp" for n in (1, 2))
        theirs.write_text("another user's file")
        os.chown(theirs, NOBODY, NOBODY)
        self.home.write(ours, "left by the reader's crashed run")
        self.restart(None)
        self.assertTrue(wait_until(lambda: not ours.exists()), "the reader's own is removed")
        self.assertEqual(self.folder(), {theirs.name: b"another user's file"})

    def test_a_link_is_followed_only_when_the_reader_made_it_to_the_readers_folder(self):
        elsewhere = self.home.path / "elsewhere"
        reader = desktop.reader().uid
        for case, link_owner, folder_owner, mode in (
                ("the reader's link to the reader's folder", reader, reader, 0o755),
                ("a link another user made", NOBODY, reader, 0o755),
                ("the reader's link to another user's folder", reader, NOBODY, 0o755),
                # Never re-permitted through the link.
                ("the reader's link to the reader's folder others may write", reader, reader, 0o777)):
            with self.subTest(case):
                if self.home.export_folder.is_symlink():
                    self.home.export_folder.unlink()
                else:
                    shutil.rmtree(self.home.export_folder)
                shutil.rmtree(elsewhere, ignore_errors=True)
                elsewhere.mkdir()
                os.chown(elsewhere, folder_owner, folder_owner)
                elsewhere.chmod(mode)
                self.home.export_folder.symlink_to(elsewhere)
                os.lchown(self.home.export_folder, link_owner, link_owner)
                self.home.opened_log.unlink(missing_ok=True)
                if link_owner == folder_owner == reader and mode == 0o755:
                    self.click()
                    self.assertEqual(self.wait_for_opened(1), [str(self.path)])
                    self.assertEqual((elsewhere / self.DOCUMENT["file"]).read_bytes(), asset_of(self.DOCUMENT))
                else:
                    self.click_fails_with(f"Cannot create file {self.path}.")
                    self.assertEqual(list(elsewhere.iterdir()), [])
                    self.assertEqual(elsewhere.stat().st_mode & 0o7777, mode)


class OpenerOutlivesTheWindow(Desktop):
    """On desktops xdg-open does not know it runs the application in the
    foreground and lives as long as it does. Closing the window meanwhile
    ends the program with 0 and leaves the application running; the
    application's own exit status is never reported."""

    # It waits, without running, until the test writes to its fifo "quit".
    application = ('echo $$ > "$HOME/application.pid"\n'
                   'read -r _ < "$HOME/quit"\n'
                   'touch "$HOME/quitting"\nexit 1')

    def setUp(self):
        super().setUp()
        os.mkfifo(self.home.path / "quit")

    def tearDown(self):
        # A test that failed midway leaves no application waiting.
        application = self.application_pid()
        if application:
            try:
                os.kill(application, signal.SIGTERM)
            except ProcessLookupError:
                pass
        super().tearDown()

    def application_pid(self):
        pid_file = self.home.path / "application.pid"
        text = pid_file.read_text().strip() if pid_file.exists() else ""
        return int(text) if text else None

    def click_and_wait_for_the_application(self):
        self.program.click(*self.button_centre("Button38"))
        self.wait_for_opened(1)
        self.assertTrue(wait_until(self.application_pid))
        return self.application_pid()

    def tell_to_quit(self):
        """Writes to the fifo the application reads; False while no one reads it."""
        try:
            end = os.open(self.home.path / "quit", os.O_WRONLY | os.O_NONBLOCK)
        except OSError:  # ENXIO: the application has not opened it yet
            return False
        os.write(end, b"quit\n")
        os.close(end)
        return True

    def quit_application(self):
        self.assertTrue(wait_until(self.tell_to_quit))
        self.assertTrue(wait_until(lambda: (self.home.path / "quitting").exists()))

    def test_closing_the_window_ends_the_program_with_0_and_the_application_runs_on(self):
        application = self.click_and_wait_for_the_application()
        self.assertEqual(self.program.close(), 0)
        os.kill(application, 0)
        self.quit_application()

    def test_an_application_that_quits_with_an_error_is_not_reported(self):
        application = self.click_and_wait_for_the_application()
        opener = int(pathlib.Path(f"/proc/{application}/stat").read_text().rsplit(")", 1)[1].split()[1])
        self.quit_application()
        # xdg-open's end is taken once the program has reaped it; a later
        # click's request shows its loop went on past that.
        self.assertTrue(wait_until(lambda: not pathlib.Path(f"/proc/{opener}").exists(), 20), "xdg-open ended")
        self.program.click(*self.button_centre("Button1"))
        self.wait_for_opened(2)
        self.assertEqual(len(self.program.windows()), 1, "no box")


class OpenerOutlivesTheWindowWithoutLinuxWatch(OpenerOutlivesTheWindow):
    """The same where a thread waits for xdg-open's end: it keeps neither the
    program from ending nor the application from running on."""

    executable = POSIX_PROGRAM


class TwoPrograms(Export):
    """Two copies of the program in one session (one started from the disc,
    one from a shortcut), the same document clicked in each at the same
    moment, round after round, from each thing the folder can hold: each click
    ends with no box, the document's exact bytes in place, one open request
    from each program, no temporary file, and a reader's edit kept exactly
    once. The folder's renames take a few milliseconds, as on a busy disk or
    a network home: on a fast local disk the two clicks meet in only a few
    rounds in a hundred, here in most."""

    ROUNDS = 50
    layer = "slow=3"

    def setUp(self):
        super().setUp()
        self.second = Program(PROGRAM, self.home, env=self.layer_env(), log="second-program.log")
        # Both open at the designed place: the second goes below the first.
        xdotool("windowmove", "--sync", str(self.second.window), "504", "600", env=self.home.env)
        self.places = {program: self.button_centre(self.DOCUMENT["control"], program)
                       for program in (self.program, self.second)}

    def tearDown(self):
        self.assertEqual(self.second.close(), 0)
        super().tearDown()

    def round(self, number, before):
        """One round from `before`; what went wrong."""
        self.arrange(before)
        self.home.opened_log.unlink(missing_ok=True)
        # Each program goes first in every other round, and the places move a
        # little, so that no click makes a double click with the one before.
        programs = (self.program, self.second) if number % 2 == 0 else (self.second, self.program)
        shift = 6 if number % 2 else -6
        click_all_at_once([(self.places[p][0] + shift, self.places[p][1]) for p in programs],
                          self.home.env["DISPLAY"])
        boxes = lambda: sum(len(program.windows()) - 1 for program in programs)
        wait_until(lambda: len(self.home.opened()) >= 2 or len(self.home.opened()) + boxes() >= 2)
        wrong = []
        for program in programs:
            for box in program.windows()[1:]:
                wrong.append("a box")
                ask_to_close(box, self.home.env["DISPLAY"])
                program.wait_for_windows(1)
        if len(self.home.opened()) != 2:
            wrong.append(f"{len(self.home.opened())} open requests")
        if self.folder().get(self.DOCUMENT["file"]) != asset_of(self.DOCUMENT):
            wrong.append("not the document in place")
        edited = before is not None and before != asset_of(self.DOCUMENT)
        copies = self.kept_copies()
        if list(copies.values()) != ([before] if edited else []):
            wrong.append(f"kept: {sorted(copies)}")
        others = set(self.folder()) - set(copies) - {self.DOCUMENT["file"]}
        if others:
            wrong.append(f"also {sorted(others)}")
        return wrong

    def test_both_clicks_at_once_each_open_the_document_and_keep_an_edit_once(self):
        for state, before in (("nothing", None), ("the reader's edit", self.EDIT),
                              ("the document", asset_of(self.DOCUMENT))):
            with self.subTest(state):
                failures = [f"round {n + 1}: {', '.join(w)}" for n in range(self.ROUNDS)
                            for w in [self.round(n, before)] if w]
                print(f"two programs, {state}: {self.ROUNDS} rounds, {len(failures)} wrong", file=sys.stderr)
                self.assertEqual(failures, [])


class Startup(unittest.TestCase):
    """The temporary files that ended runs left in the folder are gone by the
    time the window shows, also those whose name gives an id that no process
    can have; those of a running program, and everything else, stay."""

    def test_removes_only_the_temporary_files_of_ended_runs(self):
        home = Home()
        home.make_folder(home.export_folder)
        ended = subprocess.Popen(["true"])
        ended.wait()
        running = os.getpid()
        # 0 and the ids past a process id's range, which the system would
        # read as a process group, every process or this test.
        no_process = (0, 2**31, 2**32 - 1, 2**32 - os.getpgrp(), 2**32 + running, 2**64 - 1)
        stale = [f"~tv{ended.pid}-1.tmp", f"~tv{ended.pid}-12.tmp", *(f"~tv{n}-1.tmp" for n in no_process)]
        kept = [f"~tv{running}-1.tmp", f"~tv{ended.pid}-1.tmp.xls", "notes.tmp", "Таблица по Аренде.xls"]
        for name in stale + kept:
            home.write(home.export_folder / name, "left")
        program = Program(PROGRAM, home)
        try:
            self.assertEqual(sorted(os.listdir(home.export_folder)), sorted(kept))
        finally:
            self.assertEqual(program.close(), 0)
            home.close()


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
    unittest.main(argv=sys.argv[:1] + sys.argv[7:], verbosity=2)
