#!/usr/bin/env python3
"""departure_check.py ROOT - holds the skips of the test suites to the
written contract.

A case skips on one platform only through a mark of tests/departure.h, and
each mark is written down once where a maintainer looks for it:

  DEPARTS_FROM_WIN32, QT_DEPARTS   a departure line in the opening comment
                                   of each departing backend's files
                                   (platform/qt/, platform/headless/;
                                   platform/common/ counts for both)
  WINE_DIFFERS,
  WINE_SPLITS_TYPED_DOUBLE_BYTES   a line of platform/contract.md's section
                                   "Where Wine differs from Windows"
  UNSEEN_ON_WIN32                  a line of platform/contract.md's section
                                   "Unseen from inside a Win32 process"
  WINDOWS_ALONE                    a line of platform/contract.md's section
                                   "Relied on from Windows alone"

The check fails, naming file and line, when a case has a mark that no such
line names, when a line names a case that has no such mark (or a mark of
another kind, or one that does not skip on that backend), when a case
skips in any other way, when a departure line does not say what Win32 does
instead, or when platform/contract.md or a departure line names a case
that does not exist.  It fails too when a contract case that holds a
Win32 rule (all but DEPARTS_FROM_WIN32's) is named nowhere in
platform/contract.md, and when a rule there
names no case outside its sections "Not yet checked" and "Checked outside
the contract suite".  A departure no case can mark says so, with
"no case:" and why; those are listed, not failed.
"""
import os
import re
import sys

# What each mark of departure.h (and contract.h) means here.  A departure
# names the backends that skip it.
MARKS = {
    "DEPARTS_FROM_WIN32": ("departure", {"qt", "headless"}),
    "QT_DEPARTS": ("departure", {"qt"}),
    "WINE_DIFFERS": ("wine", set()),
    "WINE_SPLITS_TYPED_DOUBLE_BYTES": ("wine", set()),
    "UNSEEN_ON_WIN32": ("unseen", set()),
    "WINDOWS_ALONE": ("windows", set()),
    # The suite needs the ANSI code page the program is written for; not a
    # rule of any platform.
    "NEEDS_CODE_PAGE_932": ("environment", set()),
    "NEEDS_CODE_PAGE_1252": ("environment", set()),
}
BACKEND_DIRS = {"platform/qt": {"qt"}, "platform/headless": {"headless"},
                "platform/common": {"qt", "headless"}}
WINE_SECTION = "Where Wine differs from Windows"
UNSEEN_SECTION = "Unseen from inside a Win32 process"
WINDOWS_SECTION = "Relied on from Windows alone"
UNCHECKED_SECTION = "Not yet checked"
OUTSIDE_SECTION = "Checked outside the contract suite"
UNCHECKED_SECTIONS = {UNCHECKED_SECTION, OUTSIDE_SECTION}
# Sections whose lines are not rules of their own: each names a rule's case.
NOT_RULES = {WINE_SECTION, UNSEEN_SECTION, UNCHECKED_SECTION}
CASE = re.compile(r"\b([A-Z][A-Za-z0-9]*)\.([A-Z][A-Za-z0-9]+)\b")

problems = []


def problem(where, text):
    problems.append("%s: %s" % (where, text))


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def blank_out(source):
    """The source with comments and the insides of string and character
    literals blanked, newlines kept, so offsets and lines stay."""
    token = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                       re.S)

    def blank(m):
        text = m.group(0)
        if text[0] in "\"'":
            return text[0] + re.sub(r"[^\n]", " ", text[1:-1]) + text[0]
        return re.sub(r"[^\n]", " ", text)
    return token.sub(blank, source)


def line_of(source, offset):
    return source.count("\n", 0, offset) + 1


def test_cases(root):
    """{(suite, case): (file, line, {mark: line})} for every test under
    tests/, and the problems of marks outside a case or skips of no mark."""
    cases = {}
    mark_use = re.compile(r"\b(%s)\s*\(" % "|".join(MARKS))
    header = re.compile(r"\bTEST(?:_F|_P)?\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)\s*\{")
    for dirpath, dirnames, filenames in os.walk(os.path.join(root, "tests")):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith(".cpp"):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root)
            source = blank_out(read(path))
            bodies = []
            for m in header.finditer(source):
                depth, i = 1, m.end()
                while depth and i < len(source):
                    depth += {"{": 1, "}": -1}.get(source[i], 0)
                    i += 1
                key = (m.group(1), m.group(2))
                cases[key] = (rel, line_of(source, m.start()), {})
                bodies.append((m.end(), i, key))
            uses = [(m.group(1), m.start()) for m in mark_use.finditer(source)]
            if "/contract/" in "/" + rel.replace(os.sep, "/"):
                uses += [("GTEST_SKIP", m.start())
                         for m in re.finditer(r"\bGTEST_SKIP\b", source)]
            for mark, at in uses:
                where = "%s:%d" % (rel, line_of(source, at))
                owner = [k for start, end, k in bodies if start <= at < end]
                if not owner:
                    problem(where, "%s outside a test case: no line can name it" % mark)
                elif mark == "GTEST_SKIP":
                    problem(where, "%s.%s skips without a mark of tests/departure.h"
                            % owner[0])
                else:
                    cases[owner[0]][2][mark] = line_of(source, at)
    return cases


def check_marks_known(root):
    """Every skipping macro departure.h defines has a meaning above."""
    for name in ("tests/departure.h", "tests/contract/contract.h"):
        source = read(os.path.join(root, name))
        for m in re.finditer(r"^\s*#\s*define\s+(\w+)\(", source, re.M):
            body = source[m.end():source.find("\n\n", m.end())]
            if ("GTEST_SKIP" in body or "WINE_DIFFERS" in body) and m.group(1) not in MARKS:
                problem("%s:%d" % (name, line_of(source, m.start())),
                        "%s skips but departure_check.py does not know it" % m.group(1))


def opening_comment(source):
    m = re.match(r"\s*/\*(.*?)\*/", source, re.S)
    return m.group(1) if m else ""


def departure_lines(root):
    """[(file, line, backends, text)] of every departure line: the bullets
    (" - ", continued indented) that follow a paragraph starting
    "Departures" in a platform file's opening comment."""
    lines = []
    for top, backends in BACKEND_DIRS.items():
        folder = os.path.join(root, top)
        for name in sorted(os.listdir(folder)):
            if not name.endswith((".cpp", ".h")):
                continue
            rel = top + "/" + name
            comment = opening_comment(read(os.path.join(folder, name)))
            inside, current = False, None
            for n, raw in enumerate(comment.split("\n"), start=1):
                text = re.sub(r"^\s*\*? ?", "", raw)
                if text.startswith("Departures"):
                    inside = True
                    continue
                if not inside:
                    continue
                if text.startswith(" - "):
                    current = [rel, n, backends, text[3:].strip()]
                    lines.append(current)
                elif current is not None and text.startswith("   ") and text.strip():
                    current[3] += " " + text.strip()
                elif current is not None or not text.strip():
                    # The list ends at the first line after it, or at a
                    # blank line before it starts.
                    inside, current = False, None
    return [tuple(line) for line in lines]


def contract_sections(root):
    """{section title: [(line, bullet text)]} of platform/contract.md."""
    sections, title, current = {}, None, None
    for n, raw in enumerate(read(os.path.join(root, "platform/contract.md")).split("\n"),
                            start=1):
        if raw.startswith("#"):
            title = raw.lstrip("#").strip()
            sections.setdefault(title, [])
            current = None
        elif raw.startswith("- ") and title is not None:
            current = [n, raw[2:]]
            sections[title].append(current)
        elif current is not None and raw.startswith("  ") and raw.strip():
            current[1] += " " + raw.strip()
        else:
            current = None
    return {t: [tuple(b) for b in bs] for t, bs in sections.items()}


def named_cases(text, cases, suites, where):
    """The existing cases text names; a name of a suite that exists, or of
    any ...Contract suite, with no such case is a problem."""
    found = []
    for m in CASE.finditer(text):
        key = (m.group(1), m.group(2))
        if key in cases:
            found.append(key)
        elif key[0] in suites or key[0].endswith("Contract"):
            problem(where, "names %s.%s, which is no test case" % key)
    return found


def says_what_win32_does(text):
    """The line has "Win32:" (or "Win32 (seen under Wine):") followed by
    words of its own: a case name, an ellipsis or "no case:" says
    nothing of what Win32 does."""
    m = re.search(r"\bWin32( \([^)]*\))?:(.*)", text)
    if not m:
        return False
    what = CASE.sub(" ", m.group(2)).split("no case:")[0]
    return re.search(r"[A-Za-z]{2,}", what) is not None


def main(root):
    cases = test_cases(root)
    suites = {s for s, _ in cases}
    check_marks_known(root)
    kinds = lambda key: {MARKS[m][0] for m in cases[key][2]}

    # Departure lines against the departure marks.
    named = {}  # (case, backend) -> line
    caseless = []
    for rel, n, backends, text in departure_lines(root):
        where = "%s: comment line %d" % (rel, n)
        if not says_what_win32_does(text):
            problem(where, "a departure line that does not say what Win32 does "
                           "instead (\"Win32: ...\"): " + text)
        marked = [k for k in named_cases(text, cases, suites, where)
                  if k[0].endswith("Contract")]
        if not marked:
            if "no case:" in text:
                caseless.append("%s: %s" % (rel, text))
            else:
                problem(where, "a departure line naming no contract case and not "
                               "saying why (\"no case: ...\"): " + text)
        for key in marked:
            skips = set()
            for mark in cases[key][2]:
                if MARKS[mark][0] == "departure":
                    skips |= MARKS[mark][1]
            if not skips:
                problem(where, "names %s.%s, which has no departure mark" % key)
            for b in sorted(backends - skips):
                if skips:
                    problem(where, "names %s.%s, whose mark does not skip it on %s" %
                            (key + (b,)))
            for b in backends:
                named[(key, b)] = where
    for key, (rel, line, marks) in sorted(cases.items()):
        for mark, at in marks.items():
            kind, backends = MARKS[mark]
            for b in sorted(backends):
                if (key, b) not in named:
                    problem("%s:%d" % (rel, at),
                            "%s in %s.%s, but no departure line of the %s backend "
                            "names the case" % (mark, key[0], key[1], b))

    # platform/contract.md: the rules, the Wine section and the unseen one.
    sections = contract_sections(root)
    in_contract = set()
    for kind, title in (("wine", WINE_SECTION), ("unseen", UNSEEN_SECTION),
                        ("windows", WINDOWS_SECTION)):
        if title not in sections:
            problem("platform/contract.md", "no section \"%s\"" % title)
        listed = set()
        for n, text in sections.get(title, []):
            # The case a line is about comes first; it may name others.
            where = "platform/contract.md:%d" % n
            found = named_cases(text, cases, suites, where)
            if not found or kind not in kinds(found[0]):
                problem(where, "a line of \"%s\" whose first case has no %s mark: %s"
                        % (title, kind, text))
            else:
                listed.add(found[0])
        for key, (rel, line, marks) in sorted(cases.items()):
            for mark, at in marks.items():
                if MARKS[mark][0] == kind and key not in listed:
                    problem("%s:%d" % (rel, at), "%s in %s.%s, but \"%s\" has no line for it"
                            % (mark, key[0], key[1], title))
    # Every rule serves a row of the scope table, and names it: "[E3]".
    rows = set(re.findall(r"^\| ([A-Z][0-9]+) \|",
                          read(os.path.join(root, "platform/contract.md")), re.M))
    if not rows:
        problem("platform/contract.md", "no scope table of rows (\"| E3 | ...\")")
    for title, bullets in sections.items():
        for n, text in bullets:
            where = "platform/contract.md:%d" % n
            if title not in NOT_RULES:
                named_rows = [r for tags in re.findall(r"\[([A-Z][0-9]+(?:, [A-Z][0-9]+)*)\]",
                                                       text)
                              for r in tags.split(", ")]
                if not named_rows:
                    problem(where, "a rule that names no row of the scope table: " + text)
                for r in named_rows:
                    if r not in rows:
                        problem(where, "names the row %s, which the scope table lacks" % r)
            found = named_cases(text, cases, suites, where)
            in_contract |= set(found)
            paths = [p for p in re.findall(r"`(tests/[^`\s]+)`", text)
                     if os.path.exists(os.path.join(root, p))]
            if title == OUTSIDE_SECTION and not found and not paths:
                problem(where, "a rule that names neither a test case nor a test file: "
                        + text)
            elif title not in UNCHECKED_SECTIONS and not found:
                problem(where, "a rule that names no case (or put it under \"%s\"): %s"
                        % (UNCHECKED_SECTION, text))
    for key, (rel, line, marks) in sorted(cases.items()):
        # A case every Linux backend departs from holds their behaviour,
        # not Win32's: its departure lines are its only word.
        departs = any(MARKS[m][0] == "departure" and MARKS[m][1] == {"qt", "headless"}
                      for m in marks)
        if key[0].endswith("Contract") and key not in in_contract and not departs:
            problem("%s:%d" % (rel, line),
                    "%s.%s is named by no rule of platform/contract.md" % key)

    for p in problems:
        print("departure check: " + p)
    if caseless:
        print("departures no case marks:")
        for c in caseless:
            print("  " + c)
    if problems:
        print("departure check: FAILED")
        return 1
    print("departure check: every skip is a written departure, Wine difference or "
          "unseen rule, and every such line names its skip")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else
                  os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")))
