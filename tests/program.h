/* program.h - the whole program run from a test, on the backend the test
 * binary links.
 *
 * RunWinMain runs WinMain with a hook called at every wait of the
 * program's loops; the scripted user of the fuzz target and both soaks
 * are built on it.  RunProgram runs a list of steps on it, each acting at
 * a wait once its condition holds, which is how the whole-program tests
 * read.  Waiting for a condition is backend-neutral: headless, time
 * passes by timer periods until it holds; on Qt the real timer runs. */
#ifndef TARNVELL_TESTS_PROGRAM_H
#define TARNVELL_TESTS_PROGRAM_H

#include "core/sync.h"
#include "platform/common/test_platform.h"
#include "shell/main_window.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

/* WinMain from start to exit code, onIdle called whenever it waits. */
inline int RunWinMain(std::function<void()> onIdle)
{
    TvTestOnIdle(onIdle);
    int code = WinMain(TvProgramInstance(), NULL, (LPSTR) "", SW_SHOWDEFAULT);
    TvTestOnIdle(nullptr);
    return code;
}

/* The program's window, NULL before it is made and after it is gone. */
inline HWND MainWindow(void) { return TvTestFindWindow(CLASS_NAME); }

struct Step {
    const char *name;
    std::function<bool()> ready; /* the step waits until this holds; NULL: at once */
    std::function<void()> act;
};

/* Runs WinMain with the steps acting in turn; a step that does not get
 * ready within a minute (or 100 000 waits) fails the test and ends the
 * program with 99, as does a program that goes on after the last step. */
int RunProgram(std::vector<Step> steps);

using Fields = std::array<std::string, FIELD_COUNT>;

/* The four fields' texts, read as the program reads them. */
Fields ReadFields(void);
/* No field is modified: the last edit has been handled by a tick. */
bool Settled(void);
/* How many boxes are open now. */
int OpenBoxes(void);

#endif
