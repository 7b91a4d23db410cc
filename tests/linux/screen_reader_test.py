"""What a screen reader (Orca) hears of the native program: its window, read
from this process through AT-SPI, the desktop's accessibility interface, as
a screen reader reads it. Runs inside dbus-run-session,
so that the session bus and the accessibility bus that at-spi2-core starts on
it are the test's own. (speech_test.py hears what Orca itself says.)

Arguments: the program."""

import os
import re
import subprocess
import sys
import unittest

from desktop import Home, Program, catalogue, has_bus_name, wait_until, window as definition

PROGRAM = sys.argv[1]
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
COVER_NAME = "Обложка книги «Экономика строительства»"
SPOKEN = {name: control["accessible_name"] for name, control in definition()["controls"].items()}

# Filled in by setUpModule, once the accessibility bus is up: the client
# library looks for the bus when it is loaded.
pyatspi = None


def setUpModule():
    global pyatspi, _launcher, _launcher_home
    assert "DBUS_SESSION_BUS_ADDRESS" in os.environ, "run inside dbus-run-session"
    _launcher_home = Home(handler=False)
    env = dict(_launcher_home.env, DBUS_SESSION_BUS_ADDRESS=os.environ["DBUS_SESSION_BUS_ADDRESS"])
    # The launcher reads its settings' schemas from the system's data folders.
    del env["XDG_DATA_DIRS"]
    _launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"], env=env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    assert wait_until(lambda: has_bus_name("org.a11y.Bus"), 20), "the accessibility bus did not start"
    import pyatspi as loaded
    pyatspi = loaded


def tearDownModule():
    _launcher.terminate()
    _launcher.wait()
    _launcher_home.close()


def node(accessible):
    """What a screen reader says of one object: its role and its name. The
    role as AT-SPI numbers it, not by its name there, which for some roles
    changed (at-spi2-core 2.56 calls a push button "button")."""
    return accessible.getRole(), accessible.name


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def descendants(accessible):
    for child in children(accessible):
        yield child
        yield from descendants(child)


class ScreenReader(unittest.TestCase):
    def setUp(self):
        self.home = Home()
        # Qt turns its side of AT-SPI on by itself only when the desktop says
        # a screen reader runs; there is no desktop here.
        self.program = Program(PROGRAM, self.home, env={
            "DBUS_SESSION_BUS_ADDRESS": os.environ["DBUS_SESSION_BUS_ADDRESS"],
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})

    def tearDown(self):
        code = self.program.close()
        self.home.close()
        self.assertEqual(code, 0, "closing the window ends the program with 0")

    def application(self):
        """The program as the desktop's accessibility registry lists it."""
        desktop = pyatspi.Registry.getDesktop(0)

        def listed():
            for application in children(desktop):
                if application is not None and application.get_process_id() == self.program.process.pid:
                    return application
            return None

        return wait_until(listed, 20)

    def window(self):
        """The program's window, once every button is in it."""
        application = self.application()
        self.assertIsNotNone(application, "the program is not on the accessibility bus")
        buttons = len(catalogue())

        def whole():
            windows = children(application)
            ready = len(windows) == 1 and sum(
                node(n)[0] == pyatspi.ROLE_PUSH_BUTTON for n in descendants(windows[0])) >= buttons
            return windows[0] if ready else None

        window = wait_until(whole, 20)
        self.assertIsNotNone(window, "the window with its buttons did not show on the accessibility bus")
        return window

    def test_the_window_is_named_by_its_title(self):
        self.assertEqual(node(self.window()), (pyatspi.ROLE_FRAME, "Tervalen"))

    def test_the_page_holds_the_cover_and_a_button_per_document_each_named_in_words(self):
        window = self.window()
        pages = [n for n in descendants(window) if node(n) == (pyatspi.ROLE_PAGE_TAB, "Документы")]
        holders = [page for page in pages if page.childCount]
        self.assertEqual(len(holders), 1, "one page named «Документы» holds the controls: "
                         f"{[node(n) for n in descendants(window)]}")
        self.assertEqual([node(child) for child in children(holders[0])],
                         [(pyatspi.ROLE_IMAGE, COVER_NAME)] +
                         [(pyatspi.ROLE_PUSH_BUTTON, SPOKEN[row["control"]]) for row in catalogue()])
        self.assertNotEqual([SPOKEN[row["control"]] for row in catalogue()], [row["caption"] for row in catalogue()])

    def test_nothing_in_the_window_is_an_unnamed_container_or_in_english(self):
        """Qt's page stack is no "layered pane" between the page control and
        its page, and the tab bar holds its tab and not Qt's scroll buttons
        (named in English); every object a screen reader may present has a
        Russian name but for the title; only fillers, which it passes over,
        go unnamed."""
        window = self.window()
        everything = list(descendants(window))
        unnamed = [node(n) for n in everything if not n.name and n.getRole() != pyatspi.ROLE_FILLER]
        self.assertEqual(unnamed, [], f"unnamed objects in {[node(n) for n in everything]}")
        english = [node(n) for n in everything if re.search("[A-Za-z]", n.name)]
        self.assertEqual(english, [], "names with Latin letters")
        self.assertNotIn(pyatspi.ROLE_LAYERED_PANE, [n.getRole() for n in everything])
        page = next(n for n in everything if n.getRole() == pyatspi.ROLE_PAGE_TAB and n.childCount)
        self.assertEqual(page.parent.getRole(), pyatspi.ROLE_FILLER, "the page is the page control's child")
        self.assertEqual(page.getIndexInParent(), children(page.parent).index(page))
        (tabs,) = [n for n in everything if n.getRole() == pyatspi.ROLE_PAGE_TAB_LIST]
        self.assertEqual([node(tab) for tab in children(tabs)], [(pyatspi.ROLE_PAGE_TAB, "Документы")])

    def test_the_page_control_says_which_book_it_is_and_nothing_else_is_described(self):
        """Where the focus lands as the reader comes into the window: the tab
        bar (Qt 6.4) or its tab (Qt 6.8), of the page control."""
        described = [(node(n), n.description) for n in descendants(self.window()) if n.description]
        self.assertEqual(described, [((role, "Документы"), COVER_NAME) for role in
                                     (pyatspi.ROLE_FILLER, pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_PAGE_TAB)])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
