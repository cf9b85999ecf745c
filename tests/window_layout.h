/* window_layout.h - the program's main window as its user and its
 * documentation know it, written out here for the tests to hold the
 * program to: on purpose not taken from shell/, so that a wrong value
 * there fails a test instead of passing with it.
 *
 * The labels are given twice: as the bytes of code page 932 (Shift-JIS)
 * the program draws with TextOutA, two bytes a full-width character, and
 * as the characters a system of another code page draws with TextOutW. */
#ifndef TARNVELL_TESTS_WINDOW_LAYOUT_H
#define TARNVELL_TESTS_WINDOW_LAYOUT_H

#include <string>

namespace layout {

const char *const className = "Quillbar";
const char *const title = "Tarnvell";
const unsigned timerId = 1001, timerPeriodMs = 1;

struct Row {
    int labelX, labelY;
    std::string label932;    /* the label's bytes in code page 932 */
    std::u16string label;    /* the same label as characters */
    int fieldX, fieldY, fieldWidth, fieldHeight;
    int limit;               /* the longest text the user can enter */
};

/* Field 0 binary, 1 octal, 2 decimal, 3 hexadecimal, top to bottom:
 * "２進数：", "８進数：", "１０進数：", "１６進数：" (base-2 number, ...). */
const Row rows[4] = {
    {0, 14, std::string("\x82\x51\x90\x69\x90\x94\x81\x46", 8),
     u"\uFF12\u9032\u6570\uFF1A", 110, 10, 270, 25, 32},
    {0, 54, std::string("\x82\x57\x90\x69\x90\x94\x81\x46", 8),
     u"\uFF18\u9032\u6570\uFF1A", 110, 50, 270, 25, 11},
    {0, 94, std::string("\x82\x50\x82\x4f\x90\x69\x90\x94\x81\x46", 10),
     u"\uFF11\uFF10\u9032\u6570\uFF1A", 110, 90, 270, 25, 20},
    {0, 134, std::string("\x82\x50\x82\x55\x90\x69\x90\x94\x81\x46", 10),
     u"\uFF11\uFF16\u9032\u6570\uFF1A", 110, 130, 270, 25, 8},
};

} // namespace layout

#endif
