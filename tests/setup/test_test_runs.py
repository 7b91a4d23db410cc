#!/usr/bin/python3
"""The build's check that every test runs where it was written to
(cmake/test_runs.py), on a small tree: a test program's sources, the runs a
CTestTestfile.cmake adds, and the list of targets CMake writes.

usage: test_test_runs.py CMAKE_DIR [unittest options]"""
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, sys.argv.pop(1))
import test_runs  # noqa: E402

SOURCE = """#include <gtest/gtest.h>
TEST(Plain, Works) {}
TEST_F(AsUser, ReadOnlyIsRefused) {}
TEST_F(AsUser, WritesItsFile) {}
TEST_P(Screen, Draws) {}
INSTANTIATE_TEST_SUITE_P(TrueColour, Screen, ::testing::Values(32));
#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(PaletteScreen, Screen, ::testing::Values(8));
#endif
// TEST(Commented, Out) {}
"""
# The runs as CTest writes them: the program, and filters.
RUNS = """add_test(all "/b/tests/checks" "--gtest_filter=-AsUser.ReadOnlyIsRefused:PaletteScreen/Screen.*")
add_test([=[as_user]=] "/b/run-as.sh" "user" "/b/tests/checks" "--gtest_filter=AsUser.ReadOnlyIsRefused")
add_test(palette "/b/own-screen.sh" "/b/tests/checks" "--gtest_filter=PaletteScreen/Screen.*")
"""


class TestRuns(unittest.TestCase):
    def check(self, source=SOURCE, runs=RUNS, windows=True):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            (root / "checks_test.cpp").write_text(source)
            (root / "build").mkdir()
            (root / "build" / "CTestTestfile.cmake").write_text(runs)
            (root / "targets.tsv").write_text(
                f"checks\tEXECUTABLE\tchecks\t{root}\tchecks_test.cpp\tsupport;GTest::gtest_main\n"
                f"support\tSTATIC_LIBRARY\tsupport\t{root}\t\t\n")
            found = test_runs.problems(windows, test_runs.read_targets(root / "targets.tsv"), root,
                                       test_runs.runs_of(root / "build"))
            return [line.replace(str(root), "") for line in found]

    def test_runs_that_pick_every_test_pass(self):
        self.assertEqual(self.check(), [])

    def test_a_test_renamed_out_of_its_runs_filter_stops_the_build_by_its_name(self):
        renamed = SOURCE.replace("ReadOnlyIsRefused", "ReadOnlyIsNotWritten")
        self.assertEqual(self.check(renamed), [
            "run all: the filter pattern AsUser.ReadOnlyIsRefused picks no test of checks: "
            "a test renamed or removed has left this run",
            "run as_user: the filter pattern AsUser.ReadOnlyIsRefused picks no test of checks: "
            "a test renamed or removed has left this run"])

    def test_a_test_that_no_run_picks_is_named_where_it_is_written(self):
        narrower = RUNS.replace("--gtest_filter=-AsUser", "--gtest_filter=Plain.*:Screen.*-AsUser")
        found = self.check(runs=narrower)
        self.assertIn("/checks_test.cpp:4: AsUser.WritesItsFile: no run of checks picks this test "
                      "(its runs: all, as_user, palette)", found)
        self.assertIn("run all: the filter pattern Screen.* picks no test of checks: "
                      "a test renamed or removed has left this run", found)
        self.assertIn("/checks_test.cpp:5: TrueColour/Screen.Draws/*: no run of checks picks this test "
                      "(its runs: all, as_user, palette)", found)

    def test_a_pattern_that_could_lose_a_test_unseen_is_refused(self):
        partial = RUNS.replace("--gtest_filter=AsUser.ReadOnlyIsRefused", "--gtest_filter=*ReadOnly*")
        self.assertEqual(self.check(runs=partial), [
            "run as_user: the filter pattern *ReadOnly* names neither a whole suite (Suite.*) nor one test by "
            "its full name, so a rename could take a test out of it unseen"])

    def test_a_program_no_run_starts_has_every_test_named(self):
        found = self.check(runs="")
        self.assertEqual(len(found), 5)
        self.assertIn("/checks_test.cpp:2: Plain.Works: no run of checks picks this test (its runs: none)", found)

    def test_a_test_googletest_skips_as_disabled_is_picked_by_no_run(self):
        self.assertEqual(self.check(SOURCE.replace("Plain, Works", "Plain, DISABLED_Works")), [
            "/checks_test.cpp:2: Plain.DISABLED_Works: no run of checks picks this test (its runs: all, as_user, "
            "palette)"])

    def test_a_disabled_run_picks_nothing(self):
        disabled = RUNS + 'set_tests_properties(as_user PROPERTIES  DISABLED "TRUE")\n'
        self.assertEqual(self.check(runs=disabled), [
            "/checks_test.cpp:3: AsUser.ReadOnlyIsRefused: no run of checks picks this test (its runs: all, palette)"])

    def test_an_instantiation_only_windows_compiles_needs_no_run_elsewhere(self):
        elsewhere = 'add_test(all "/b/tests/checks")\n'
        self.assertEqual(self.check(runs=elsewhere, windows=False), [])
        self.assertEqual(self.check(runs=elsewhere.replace('"/b/tests/checks"', '"/b/tests/checks" '
                                                           '"--gtest_filter=-PaletteScreen/Screen.*"'),
                                    windows=False),
                         ["run all: the filter pattern PaletteScreen/Screen.* picks no test of checks: "
                          "a test renamed or removed has left this run"])


if __name__ == "__main__":
    unittest.main()
