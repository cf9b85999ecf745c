#!/usr/bin/env python3
"""departure_check_test.py - departure_check.py run on small trees of its
own, each one departure line away from a tree it passes: a line that
does not say what Win32 does must fail the check, or the check would hold
the departures to nothing.
"""
import importlib.util
import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))

CASE = """#include "../departure.h"
TEST_F(EditContract, CtrlASelectsEverything)
{
    DEPARTS_FROM_WIN32("Ctrl+A selects all on Linux");
}
TEST_F(EditContract, TabInsertsNothing)
{
}
"""

CONTRACT = """# The platform contract

## Scope

| Row | Action |
|-----|--------|
| U2 | the edit keys |

## Edit control

- Tab inserts nothing.  %s  `EditContract.TabInsertsNothing`

## Where Wine differs from Windows

## Unseen from inside a Win32 process

## Relied on from Windows alone
"""

BACKEND = """/* %s - a backend.
 *
 * Departures from Win32, one a line:
 *  - %s
 */
"""

GOOD = ("Ctrl+A selects all.  Win32: the edit control does nothing, and what is "
        "typed next is appended.  EditContract.CtrlASelectsEverything")


def load_check():
    spec = importlib.util.spec_from_file_location(
        "departure_check", os.path.join(HERE, "departure_check.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def run_check(departure, row="[U2]"):
    """departure_check's result and output on a tree whose two backends
    each hold the one departure line given, and whose one rule names the
    rows given."""
    with tempfile.TemporaryDirectory() as root:
        files = {
            "tests/contract/edit_test.cpp": CASE,
            "tests/departure.h": "",
            "tests/contract/contract.h": "",
            "platform/contract.md": CONTRACT % row,
            "platform/qt/layer.cpp": BACKEND % ("layer.cpp", departure),
            "platform/headless/headless.cpp": BACKEND % ("headless.cpp", departure),
            "platform/common/shared.cpp": "/* shared.cpp - nothing departs here. */\n",
        }
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        out = io.StringIO()
        with redirect_stdout(out):
            status = load_check().main(root)
        return status, out.getvalue()


class DepartureLines(unittest.TestCase):
    def test_a_line_that_says_what_win32_does_passes(self):
        status, out = run_check(GOOD)
        self.assertEqual(status, 0, out)

    def test_a_line_that_does_not_say_what_win32_does_fails(self):
        rows = {
            "Win32 only mentioned":
                "Ctrl+A selects all, unlike Win32.  EditContract.CtrlASelectsEverything",
            "nothing after Win32:":
                "Ctrl+A selects all.  Win32:  EditContract.CtrlASelectsEverything",
            "an ellipsis after Win32:":
                "Ctrl+A selects all.  Win32: ...  EditContract.CtrlASelectsEverything",
            "Win32: before a case only, no case: after":
                "Ctrl+A selects all.  Win32: no case: the suite has no such key",
        }
        for name, line in rows.items():
            with self.subTest(name):
                status, out = run_check(line)
                self.assertEqual(status, 1, out)
                self.assertIn("does not say what Win32 does", out)


class RulesAndRows(unittest.TestCase):
    def test_a_rule_must_name_a_row_of_the_scope_table(self):
        rows = {"no row": ("", "names no row of the scope table"),
                "a row the table lacks": ("[U2, E9]", "names the row E9")}
        for name, (row, said) in rows.items():
            with self.subTest(name):
                status, out = run_check(GOOD, row)
                self.assertEqual(status, 1, out)
                self.assertIn(said, out)


if __name__ == "__main__":
    sys.exit(unittest.main())
