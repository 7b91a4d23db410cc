#!/usr/bin/python3
"""Checks, at build time, that every GoogleTest test runs where it was written
to run: each test of a test program is picked by at least one of the tree's
CTest runs of that program, and each pattern of a run's --gtest_filter picks
at least one test. A test renamed out of a run's filter then stops the build
by the pattern that lost it, instead of silently leaving the run.

    test_runs.py PLATFORM TARGETS SOURCE_DIR BUILD_DIR

PLATFORM is WIN32 or another system's name (it decides `#ifdef _WIN32`
blocks); TARGETS is the file test_runs.cmake writes (a target a line: name,
type, its file's name, its source folder, its sources, the targets it links);
only sources inside SOURCE_DIR are read; the runs are read from the
CTestTestfile.cmake files of BUILD_DIR, so every run of the tree counts,
wherever it is added, before any program is built. A test GoogleTest skips
as disabled (DISABLED_ before its suite or name) is picked by no run.

A filter names whole suites ("Suite.*", "Prefix/Suite.*") or single tests by
their full names ("Suite.Test", "Prefix/Suite.Test/*" for every parameter of
a parameterised test): a partial pattern such as "*ReadOnly*" could lose one of
its tests to a rename while it still picks the others. The tests are read
from the sources, so a test compiled on one platform only sits in a file that
only that platform's program has, or inside `#ifdef _WIN32` / `#ifndef _WIN32`.
"""
import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = (".cpp", ".cc", ".cxx")
TEST_MACRO = re.compile(r"\b(TEST|TEST_F|TEST_P)\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)")
INSTANTIATION = re.compile(r"\bINSTANTIATE_TEST_(?:SUITE|CASE)_P\s*\(\s*(\w*)\s*,\s*(\w+)\s*,")
# A parameter's name stands for every parameter: the sources do not say them.
PARAMETER = "#"
PATTERN_SHAPE = re.compile(r"^(\w+/)?\w+\.(\*|\w+(/\*)?)$")


def without_comments(text):
    """The text with its comments and string literals blanked, lines kept."""
    token = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
    return token.sub(lambda m: "\n" * m.group(0).count("\n") if m.group(0)[0] == "/" else '""', text)


def for_platform(text, windows):
    """Drops the lines of `#ifdef _WIN32` blocks (and their #else) that the
    platform does not compile; other conditions keep both branches."""
    kept, stack = [], []
    for line in text.split("\n"):
        directive = line.strip()
        if re.match(r"#\s*if", directive):
            if re.match(r"#\s*ifdef\s+_WIN32\b|#\s*if\s+defined\s*\(?\s*_WIN32\b", directive):
                stack.append(windows)
            elif re.match(r"#\s*ifndef\s+_WIN32\b|#\s*if\s+!\s*defined\s*\(?\s*_WIN32\b", directive):
                stack.append(not windows)
            else:
                stack.append(None)
            kept.append("")
            continue
        if re.match(r"#\s*else\b", directive) and stack:
            stack[-1] = None if stack[-1] is None else not stack[-1]
            kept.append("")
            continue
        if re.match(r"#\s*endif\b", directive) and stack:
            stack.pop()
            kept.append("")
            continue
        kept.append(line if all(branch is not False for branch in stack) else "")
    return "\n".join(kept)


def tests_of(files, windows):
    """{full test name: where it is defined} of the sources `files`."""
    plain, parameterised, prefixes = {}, {}, {}
    for path in files:
        text = for_platform(without_comments(path.read_text(encoding="utf-8")), windows)
        for match in TEST_MACRO.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            where = f"{path}:{line}"
            macro, suite, name = match.groups()
            if macro == "TEST_P":
                parameterised.setdefault(suite, []).append((name, where))
            else:
                plain[f"{suite}.{name}"] = where
        for match in INSTANTIATION.finditer(text):
            prefix, suite = match.groups()
            prefixes.setdefault(suite, []).append(prefix)
    for suite, tests in parameterised.items():
        for prefix in prefixes.get(suite, []):
            for name, where in tests:
                plain[f"{prefix + '/' if prefix else ''}{suite}.{name}/{PARAMETER}"] = where
    return plain


def matches(pattern, name):
    expression = "".join(".*" if c == "*" else "." if c == "?" else re.escape(c) for c in pattern)
    return re.fullmatch(expression, name) is not None


def parse_filter(text):
    """(positive patterns, negative patterns) as GoogleTest reads them."""
    positive, _, negative = text.partition("-")
    return [p for p in positive.split(":") if p] or ["*"], [p for p in negative.split(":") if p]


def read_targets(path):
    targets = {}
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        name, kind, file_name, folder, sources, links = (line.split("\t") + [""] * 6)[:6]
        targets[name] = {"type": kind, "file": file_name, "folder": Path(folder),
                         "sources": [s for s in sources.split(";") if s],
                         "links": [lib for lib in links.split(";") if lib]}
    return targets


def sources_of(name, targets, project, seen=None):
    """The project's C++ sources of a target and of the targets it links."""
    seen = set() if seen is None else seen
    if name in seen or name not in targets:
        return []
    seen.add(name)
    target = targets[name]
    files = []
    for source in target["sources"]:
        path = (target["folder"] / source).resolve()
        if path.suffix in SOURCE_SUFFIXES and path.is_relative_to(project) and path.is_file():
            files.append(path)
    for library in target["links"]:
        files += sources_of(library, targets, project, seen)
    return files


# One argument of a CMake command as CTestTestfile.cmake writes it.
CMAKE_ARGUMENT = re.compile(r'\[(=*)\[(.*?)\]\1\]|"((?:\\.|[^"\\])*)"|([^\s()"]+)', re.S)


def arguments(text):
    found = []
    for match in CMAKE_ARGUMENT.finditer(text):
        bracket, quoted, plain = match.group(2), match.group(3), match.group(4)
        found.append(bracket if bracket is not None else
                     re.sub(r"\\(.)", r"\1", quoted) if quoted is not None else plain)
    return found


def runs_of(folder):
    """[(name, command)] of the CTest runs that folder's CTestTestfile.cmake
    and those of its subfolders add, as ctest would run them; disabled runs
    are left out."""
    runs, disabled = [], set()
    testfile = Path(folder) / "CTestTestfile.cmake"
    if not testfile.is_file():
        return runs
    for line in testfile.read_text(encoding="utf-8").splitlines():
        command = re.match(r"\s*(add_test|set_tests_properties|subdirs)\((.*)\)\s*$", line)
        if not command:
            continue
        args = arguments(command.group(2))
        if command.group(1) == "add_test":
            runs.append((args[0], args[1:]))
        elif command.group(1) == "subdirs":
            runs += runs_of(Path(folder) / args[0])
        elif "DISABLED" in args[1:]:
            value = args[args.index("DISABLED", 1) + 1]
            if value.upper() not in ("0", "OFF", "FALSE", "NO", "N", "IGNORE", "NOTFOUND", ""):
                disabled.add(args[0])
    return [(name, command) for name, command in runs if name not in disabled]


def problems(windows, targets, project, runs):
    """The check's findings, one line each."""
    by_file = {t["file"]: name for name, t in targets.items() if t["type"] == "EXECUTABLE"}
    # Every test program, with its tests and [(run, positive, negative)].
    programs = {name: (tests_of(sources_of(name, targets, project), windows), [])
                for name, target in targets.items() if target["type"] == "EXECUTABLE"}
    found = []
    for run, command in runs:
        program = next((by_file[Path(arg).name] for arg in command if Path(arg).name in by_file), None)
        if program is None:
            continue
        tests, program_runs = programs[program]
        if not tests:
            continue
        filters = [arg.split("=", 1)[1] for arg in command if arg.startswith("--gtest_filter=")]
        positive, negative = parse_filter(filters[-1] if filters else "")
        program_runs.append((run, positive, negative))
        for pattern in positive + negative:
            if pattern != "*" and not PATTERN_SHAPE.match(pattern):
                found.append(f"run {run}: the filter pattern {pattern} names neither a whole suite (Suite.*) nor "
                             "one test by its full name, so a rename could take a test out of it unseen")
            elif not any(matches(pattern, test) for test in tests):
                found.append(f"run {run}: the filter pattern {pattern} picks no test of {program}: "
                             "a test renamed or removed has left this run")
    for program, (tests, program_runs) in sorted(programs.items()):
        for test, where in sorted(tests.items()):
            disabled = re.search(r"(^|[/.])DISABLED_", test)
            picked = not disabled and any(
                any(matches(p, test) for p in positive) and not any(matches(n, test) for n in negative)
                for _, positive, negative in program_runs)
            if not picked:
                shown = test.replace("/" + PARAMETER, "/*")
                runs_named = ", ".join(run for run, _, _ in program_runs) or "none"
                found.append(f"{where}: {shown}: no run of {program} picks this test (its runs: {runs_named})")
    return found


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    platform, targets, project, build = sys.argv[1:]
    found = problems(platform == "WIN32", read_targets(targets), Path(project).resolve(), runs_of(build))
    for line in found:
        print(line, file=sys.stderr)
    if found:
        sys.exit("Tests and the runs written for them disagree (see above): fix the filter or the name.")


if __name__ == "__main__":
    main()
