// What both Linux backends refuse: every use of win32.h that their
// contracts do not cover stops the process with one line naming the call,
// in the headless backend as in the Qt layer.  The same table runs against
// both, so the program cannot come to rely on a use that one of them would
// take and the other refuse.  (Win32 itself takes all of these.)
#include "host.h"
#include "user.h"
#include "../platform/common/kernel.h"
#include "../platform/common/test_platform.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Where failCreate is set, the procedure fails its window's creation.
// It paints its window itself, as the program does: where inPaint is set,
// its paint runs it after BeginPaint, and EndPaint follows, as the program
// draws its labels; where passPaint is set, it passes WM_PAINT on instead.
// Where inKeyDown is set, a WM_KEYDOWN runs it.  Where passDestroy is
// set, WM_DESTROY is passed on; where keepClose is set, WM_CLOSE is kept.
bool failCreate, passPaint, passDestroy, keepClose;
// Takes the PAINTSTRUCT by reference, the very one RefusedProc hands to EndPaint afterwards, so a
// row can change what EndPaint is given. A row that calls EndPaint itself makes the procedure's
// own call the second one.
std::function<void(HWND, PAINTSTRUCT &)> inPaint;
// Runs inside the procedure, so a call made here is a call nested in whatever handed the procedure
// its WM_KEYDOWN. An empty function is skipped.
std::function<void()> inKeyDown;
// Set once BeginPaint has returned and before inPaint runs; InPaint clears it, then pumps until it
// is set again.
bool painted;
// The window procedure of each class that Record makes. The tests run in order: a failed creation
// first, then the key hook, then the messages answered here with 0, then everything passed on, and
// last the paint. With all the switches off it behaves as the contract wants, so a row changes one
// switch and leaves the rest in form.
LRESULT CALLBACK RefusedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // On Win32 an answer of -1 to WM_CREATE destroys the window and makes CreateWindowExA return
    // NULL. SetUp creates its own host through this same path, so failCreate must be false until
    // that window exists.
    if (message == WM_CREATE && failCreate)
        return -1;
    // There is no return after the hook: the key still goes on to DefWindowProcA below, as it does
    // when no hook is set.
    if (message == WM_KEYDOWN && inKeyDown)
        inKeyDown();
    // WM_DESTROY is answered without PostQuitMessage and without KillTimer. Two rows rest on that:
    // the wait with no WM_QUIT posted, and the window destroyed with its timer still set. Adding
    // either call here would change what those rows meet.
    if ((message == WM_DESTROY && !passDestroy) || (message == WM_CLOSE && keepClose))
        return 0;
    // With passPaint set, a WM_PAINT leaves here too, so BeginPaint is never called for it and
    // painted stays false.
    if (message != WM_PAINT || passPaint)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    // The return value is not needed: the device context the rows draw with is ps.hdc, which this
    // call fills in.
    BeginPaint(hwnd, &ps);
    // Set before the hook, so it records that a paint began, whatever the hook then does with it.
    painted = true;
    if (inPaint)
        inPaint(hwnd, ps);
    // Runs whether or not the hook has ended the paint. The row of a second EndPaint relies on it:
    // its hook makes the first call and this line makes the second.
    EndPaint(hwnd, &ps);
    return 0;
}

// Does nothing, and needs to do nothing: the row of the timer procedure passes its address only
// because it is not NULL.
void CALLBACK TimerProc(HWND, UINT, UINT_PTR, DWORD) {}

// A class record of RefusedProc, of its own name, in the form of the
// program's one class.
WNDCLASSEXA Record(const char *name) { return ProgramClassRecord(name, RefusedProc); }

// Numbers Win32 gives these; win32.h leaves out what the program does not use.
enum {
    WS_EX_CLIENTEDGE_ = 0x00000200,
    SW_HIDE_ = 0,
    SW_SHOWNORMAL_ = 1,
    SW_MAXIMIZE_ = 3,
    SW_MINIMIZE_ = 6,
    MB_OKCANCEL_ = 0x00000001,
    MB_ICONHAND_ = 0x00000010,
    EM_SETREADONLY_ = 0x00CF,
    BLACK_BRUSH_ = 4,
    IDI_HAND_ = 32513,
    // The same number as IDI_HAND_ and no clash: icons and cursors are numbered apart, and the one
    // goes to LoadIconA, the other to LoadCursorA.
    IDC_IBEAM_ = 32513,
    // The largest value of a 32-bit int. The row that goes one past it casts to UINT before adding
    // 1, which gives 0x80000000; the same sum in int would overflow.
    USER_TIMER_MAXIMUM_ = 0x7FFFFFFF,
    TIMER_ = 1001, // the program's one timer, of period 1
};

// The style of the program's fields (the first adds WS_GROUP), and their
// child id.
const DWORD FIELD_FORM = WS_CHILD | WS_VISIBLE | WS_DLGFRAME | WS_TABSTOP | ES_UPPERCASE;
// CreateWindowExA takes a child's id in its menu parameter, so the number has to be dressed as an
// HMENU; going through UINT_PTR first widens it to the size of a pointer.
HMENU const FIELD_ID = (HMENU)(UINT_PTR)100;

// A handle no window was made with.
HWND const NEVER_A_WINDOW = (HWND)(uintptr_t)0x7654;

// Public: the rows act on it from outside.
class Refused : public ::testing::Test {
public:
    // Leaves what most rows start from: one registered class, one host window not yet shown, and
    // one empty field in it not yet limited. Rows that need more go on from there with Gone,
    // Limited, InPaint or TakeKeyDown. It runs in the parent and again in the child process of
    // each row.
    void SetUp() override
    {
        // In this style the child of a death test starts the test binary anew and comes to its row
        // through main and SetUp, instead of carrying on from a fork. A fork copies only the
        // calling thread, so a library with threads of its own would be left half alive in the
        // child.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // On the Qt platform this runs TvTestReset, so it comes before the class and the windows
        // are made; afterwards it would reset the platform under them.
        user = MakeUser();
        // These are globals, not members, so a new fixture object does not clear them. They have
        // to be clear before Create below, which already sends messages to RefusedProc.
        failCreate = passPaint = passDestroy = keepClose = false;
        inPaint = nullptr;
        inKeyDown = nullptr;
        WNDCLASSEXA wc = Record("RefusedHost");
        // Must come before Create, which names the class. A failed ASSERT here ends SetUp and the
        // test body is then not run, so no row works on a window that was not made. This is also
        // the one class the contract allows, so a row that registers another in form meets the
        // refusal of a second class.
        ASSERT_NE(RegisterClassExA(&wc), 0);
        host = Create(0, "RefusedHost", PROGRAM_STYLE, NULL);
        ASSERT_NE(host, (HWND)NULL);
        // The first field, in the program's form: it alone adds WS_GROUP, and it sits on the first
        // row at y 10. Rows lie 40 apart, so the rows of the table that want a well-formed second
        // field put it at y 50. It is left without a limit because several rows are about a field
        // in that state.
        edit = CreateWindowExA(0, "EDIT", "", FIELD_FORM | WS_GROUP, 110, 10, 270, 25, host, FIELD_ID,
                               user->Instance(), NULL);
        ASSERT_NE(edit, (HWND)NULL);
    }

    // Fills in the program's size, place and instance, and takes the title from the parent:
    // "Tarnvell" for a top-level window, "" for one with a parent. An edit control made through it
    // has the host's size and a default place, which no field has, so the rows that use it for one
    // expect a refusal that comes before the check of the place.
    HWND Create(DWORD exStyle, const char *className, DWORD style, HWND parent,
                HMENU menu = NULL)
    {
        return CreateWindowExA(exStyle, className, parent != NULL ? "" : "Tarnvell", style,
                               CW_USEDEFAULT, CW_USEDEFAULT, 400,
                               185, parent, menu, user->Instance(), NULL);
    }

    // The host, shown and closed by the user's close box: a handle that
    // is gone.
    HWND Gone()
    {
        // The window must be shown before the user can close it. A second show is refused, so a
        // row that has shown the host itself cannot call Gone afterwards, nor can a row call Gone
        // twice.
        ShowWindow(host, SW_SHOWDEFAULT);
        // Only asks for the close, as a close box does. RefusedProc passes WM_CLOSE on to
        // DefWindowProcA, whose default is to destroy the window, unless keepClose is set.
        user->Close(host);
        // Lets the close be carried through before the handle is returned. The field is a child of
        // the host and goes with it, so after this call edit is the handle of a field that is
        // gone.
        user->Pump();
        return host;
    }

    // The field limited, as the program limits each field in WM_CREATE
    // before anything else.
    HWND Limited()
    {
        // 32 is the limit of the first of the four rows (32, 11, 20, 8), and edit is on that row.
        // The contract takes one limit for each field, before the window is shown and while it
        // lives, so a row calls this once and ahead of Gone.
        SendMessageA(edit, EM_LIMITTEXT, 32, 0);
        return edit;
    }

    // The enum has DWORD as its type, so the style can be joined with other style bits and passed
    // as a DWORD without a cast, and the class needs no definition of a constant outside it.
    enum : DWORD { PROGRAM_STYLE = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX };

    // Runs act in the host's paint, as the program draws its labels: in
    // its WM_PAINT, between BeginPaint and EndPaint.
    void InPaint(std::function<void(HWND, PAINTSTRUCT &)> act)
    {
        // Set before the window is shown, since the paint may come from within ShowWindow or
        // UpdateWindow and would otherwise find no hook.
        inPaint = std::move(act);
        painted = false;
        // Shown first and then updated, in the program's order: an update of a window not yet
        // shown is refused by itself, and the row would stop there with another message than its
        // own.
        ShowWindow(host, SW_SHOWDEFAULT);
        UpdateWindow(host);
        // A paint that did not come at once gets up to 50 pumps to arrive; the loop ends with the
        // first one. A row that stops the process as expected does so inside one of these calls
        // and never reaches the line below.
        for (int i = 0; i < 50 && !painted; ++i)
            user->Pump();
        // Printed only when the process survived the act. The text lands in the stderr that the
        // death test captures and shows on failure, so a use that was taken can be told from a
        // paint that never came.
        fprintf(stderr, "the window was %s\n", painted ? "painted" : "never painted");
    }

    // The host shown, a key pressed on it, and its WM_KEYDOWN as the
    // loop took it.
    MSG TakeKeyDown()
    {
        // The host is shown and updated by hand here, so a row that starts with TakeKeyDown must
        // not show it again, nor call Gone or InPaint, which both show it.
        ShowWindow(host, SW_SHOWDEFAULT);
        UpdateWindow(host);
        user->Pump();
        // Sent before the loop below starts, so that GetMessageA has a message to find.
        user->Key('A');
        MSG m = {};
        // Whatever comes ahead of the key is translated and dispatched in the ordinary way,
        // because GetMessageA refuses a call before the last message was dispatched. The
        // WM_KEYDOWN itself ends the loop first, so the caller gets it neither translated nor
        // dispatched. A WM_QUIT would end the loop as well, since GetMessageA returns 0 for it.
        while (GetMessageA(&m, NULL, 0, 0) && m.message != WM_KEYDOWN) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        // Shows in the death test's output whether the loop really ended on WM_KEYDOWN, which
        // prints as 0x0100, when a row that builds on it does not stop as expected.
        fprintf(stderr, "the loop took message 0x%04X\n", m.message);
        return m;
    }

    // Rebuilt by SetUp for each process. The rows reach it through the fixture, both for its input
    // and for Instance(), the instance the contract wants in classes and windows.
    std::unique_ptr<User> user;
    // Plain handles with nothing to free: the fixture has no TearDown. They keep their values
    // after Gone, and the rows on windows that are gone depend on that.
    HWND host = NULL, edit = NULL;
};

// One refused use: a name for the reader, the text expected on stderr, and the code that makes the
// call.
struct Row {
    // Names the row in a failure's output only; nothing is matched against it, so it may repeat or
    // be reworded freely.
    const char *use;
    // Goes into a regular expression, so a parenthesis in it must be escaped, as in "\\(32, 11,
    // 20, 8\\)". It is searched for and not compared whole: the beginning of a message is enough,
    // such as "a class style other than".
    const char *message; // what the one line says after the call's name
    // Receives the fixture and no other state, and runs in the row's own child process. What it
    // does to the windows, the switches or the platform is lost with that process and cannot reach
    // another row.
    std::function<void(Refused &)> act;
};

// Walks the table and runs each act as a death test. An act passes when it ends the process with a
// failing status and the expected line on stderr; an act that returns fails its row. Most acts
// keep the rest of the call in the program's form and get one thing wrong. Where an act gets
// several things wrong, the message it expects also fixes which of them the backend must look at
// first.
TEST_F(Refused, EveryUseOutsideTheContractStopsBothBackendsAlike)
{
    // The order of the rows has no effect on their results, since each starts from a fresh SetUp.
    // A new row can go wherever its subject is.
    const Row rows[] = {
        // Windows
        {"an extended style", "CreateWindowExA: an extended style",
         [](Refused &t) { t.Create(WS_EX_CLIENTEDGE_, "EDIT", WS_CHILD, t.host); }},
        {"a window menu", "CreateWindowExA: a window menu",
         [](Refused &t) { t.Create(0, "RefusedHost", 0, NULL, (HMENU)(UINT_PTR)1); }},
        {"an owned top-level window", "CreateWindowExA: a window of the registered class with a parent",
         [](Refused &t) { t.Create(0, "RefusedHost", 0, t.host); }},
        {"a child window of a registered class",
         "CreateWindowExA: a window of the registered class with a parent",
         [](Refused &t) { t.Create(0, "RefusedHost", WS_CHILD, t.host); }},
        {"a top-level edit control", "CreateWindowExA: an edit control whose parent is not the live top-level window",
         [](Refused &t) { t.Create(0, "EDIT", 0, NULL); }},
        {"a child of an edit control", "CreateWindowExA: an edit control whose parent is not the live top-level window",
         [](Refused &t) { t.Create(0, "EDIT", WS_CHILD, t.edit); }},
        {"a class named by an atom", "CreateWindowExA: a class named by an atom",
         [](Refused &t) { t.Create(0, MAKEINTRESOURCEA(0xC001), 0, NULL); }},
        {"a window of a class never registered", "CreateWindowExA: a class never registered",
         [](Refused &t) { t.Create(0, "NeverRegistered", 0, NULL); }},
        {"a window of no class", "CreateWindowExA: a window of no class",
         [](Refused &t) { t.Create(0, NULL, 0, NULL); }},
        {"a field in a window that is gone", "CreateWindowExA: an edit control whose parent is not the live top-level window",
         [](Refused &t) { t.Create(0, "EDIT", WS_CHILD, t.Gone()); }},
        {"a child window without a parent", "CreateWindowExA: an edit control whose parent is not the live top-level window",
         [](Refused &t) { t.Create(0, "EDIT", WS_CHILD, NULL); }},
        {"a window whose WM_CREATE fails", "CreateWindowExA: a WM_CREATE answered with -1",
         [](Refused &t) {
             // The contract takes one top-level window in the life of the process, and SetUp has
             // already made it. Without the reset the window below would be refused as the second
             // before its WM_CREATE was ever sent.
             TvTestReset(); // the fixture's window gone, as before the program's first
             WNDCLASSEXA wc = Record("RefusedHost");
             // The class is registered again after the reset, so that the creation below has a
             // class to name.
             RegisterClassExA(&wc);
             // Set only now: SetUp ran with it false, so the host could be made, and from here on
             // RefusedProc answers WM_CREATE with -1.
             failCreate = true;
             t.Create(0, "RefusedHost", Refused::PROGRAM_STYLE, NULL);
         }},
        {"showing a window that is gone", "ShowWindow: a window that is gone",
         [](Refused &t) { ShowWindow(t.Gone(), SW_SHOWDEFAULT); }},
        {"updating a window that is gone", "UpdateWindow: a window that is gone",
         [](Refused &t) { UpdateWindow(t.Gone()); }},
        {"reading a window's title", "GetWindowTextA: a window other than a field given EM_LIMITTEXT",
         [](Refused &t) {
             // The count of 255 is the one the program reads with, so the window is the only thing
             // wrong with this call.
             char title[256];
             GetWindowTextA(t.host, title, 255);
         }},
        {"writing a window's title", "SetWindowTextA: a window other than a field given EM_LIMITTEXT",
         [](Refused &t) { SetWindowTextA(t.host, "\x82\xa0"); }},
        {"showing normally", "ShowWindow: a show command",
         [](Refused &t) { ShowWindow(t.host, SW_SHOWNORMAL_); }},
        {"maximising", "ShowWindow: a show command",
         [](Refused &t) { ShowWindow(t.host, SW_MAXIMIZE_); }},
        {"minimising", "ShowWindow: a show command",
         [](Refused &t) { ShowWindow(t.host, SW_MINIMIZE_); }},
        // The program's one class and its one window, 400 x 185, shown
        // once and painted; the user closes it.  No second window, none
        // hidden, no field shown, hidden or destroyed, nothing sent to the
        // window: the several-window focus order, hidden windows and
        // fields, and the re-showing they need are not written.
        {"a second class", "RegisterClassExA: a second class",
         [](Refused &) {
             // The record is in form throughout. It is refused only because SetUp has registered
             // RefusedHost already.
             WNDCLASSEXA wc = Record("Second");
             RegisterClassExA(&wc);
         }},
        {"a second class, of the name taken in another case", "RegisterClassExA: a second class",
         [](Refused &) {
             // Differs from the name SetUp registered in case alone. Win32 compares class names
             // without regard to case, so there it would be the name already taken; the row
             // expects the refusal of any second class.
             WNDCLASSEXA wc = Record("REFUSEDHOST");
             RegisterClassExA(&wc);
         }},
        {"a class without a brush", "RegisterClassExA: a class brush other than WHITE_BRUSH",
         [](Refused &) {
             // This row and those after it that spoil one member of a record register it while
             // RefusedHost exists. Each still expects the message about its own member, so a
             // backend has to examine the record before it refuses a second class.
             WNDCLASSEXA wc = Record("Unbrushed");
             wc.hbrBackground = NULL;
             RegisterClassExA(&wc);
         }},
        {"a class of another style", "RegisterClassExA: a class style other than",
         [](Refused &) {
             // Expects only the opening of the message, so the styles that the refusal goes on to
             // name can change without touching this row.
             WNDCLASSEXA wc = Record("Unstyled");
             wc.style = 0;
             RegisterClassExA(&wc);
         }},
        {"a class with extra window bytes", "RegisterClassExA: extra bytes",
         [](Refused &) {
             WNDCLASSEXA wc = Record("Extra");
             // Asks for bytes kept with each window; cbClsExtra, the bytes kept with the class,
             // stays as Record set it.
             wc.cbWndExtra = 4;
             RegisterClassExA(&wc);
         }},
        // The class, the window and the fields in the program's forms: its
        // instance, icons and cursor; the names as it spells them; no
        // creation parameter; the fields on its rows; one window in the
        // process's life.
        {"a class of another instance", "RegisterClassExA: a class of an instance other than",
         [](Refused &) {
             WNDCLASSEXA wc = Record("OtherInstance");
             // The instance is the program's own in Record; NULL is the smallest departure from
             // it.
             wc.hInstance = NULL;
             RegisterClassExA(&wc);
         }},
        {"a class of another icon", "RegisterClassExA: a class icon other than IDI_APPLICATION",
         [](Refused &) {
             WNDCLASSEXA wc = Record("OtherIcon");
             // A handle made from a number instead of by LoadIconA. It is not NULL, so the row
             // covers a wrong icon and not an absent one.
             wc.hIcon = (HICON)(uintptr_t)0x1234;
             RegisterClassExA(&wc);
         }},
        {"a class without the small icon",
         "RegisterClassExA: a small class icon other than the program's icon 101",
         [](Refused &) {
             WNDCLASSEXA wc = Record("NoSmallIcon");
             // hIcon keeps its proper value: the small icon is judged by itself and is not filled
             // in from the large one.
             wc.hIconSm = NULL;
             RegisterClassExA(&wc);
         }},
        {"a class without a cursor", "RegisterClassExA: a class cursor other than IDC_ARROW",
         [](Refused &) {
             WNDCLASSEXA wc = Record("NoCursor");
             wc.hCursor = NULL;
             RegisterClassExA(&wc);
         }},
        {"the class spelt in another case", "CreateWindowExA: a class never registered",
         [](Refused &t) { t.Create(0, "REFUSEDHOST", Refused::PROGRAM_STYLE, NULL); }},
        {"the edit class spelt in another case", "CreateWindowExA: a class never registered",
         [](Refused &t) {
             // Calls CreateWindowExA directly because Create cannot place a field on its row. The
             // child id is NULL, which would be refused too, but the class name is expected to be
             // looked up first, by its exact spelling.
             CreateWindowExA(0, "Edit", "", FIELD_FORM, 110, 50, 270, 25, t.host, NULL,
                             t.user->Instance(), NULL);
         }},
        {"a creation parameter", "CreateWindowExA: a creation parameter",
         [](Refused &t) {
             int data = 0;
             // A well-formed second field, on the row at y 50 and without WS_GROUP, so the pointer
             // in the last argument is all there is to refuse. It points at a live variable, so
             // being unreadable is not the reason.
             CreateWindowExA(0, "EDIT", "", FIELD_FORM, 110, 50, 270, 25, t.host, FIELD_ID,
                             t.user->Instance(), &data);
         }},
        {"a window of another instance", "CreateWindowExA: an instance other than the program's",
         [](Refused &t) {
             // With the host gone there is no live window in the way. A window has existed,
             // though, and the title here is empty, and both are refused in other rows: the
             // instance has to be checked before either.
             t.Gone();
             CreateWindowExA(0, "RefusedHost", "", Refused::PROGRAM_STYLE, CW_USEDEFAULT,
                             CW_USEDEFAULT, 400, 185, NULL, NULL, NULL, NULL);
         }},
        {"a field of another instance", "CreateWindowExA: an instance other than the program's",
         [](Refused &t) {
             // The first NULL of the two is the instance and the second the creation parameter,
             // which the contract wants NULL.
             CreateWindowExA(0, "EDIT", "", FIELD_FORM, 110, 50, 270, 25, t.host, FIELD_ID, NULL,
                             NULL);
         }},
        {"a field beside another on its row",
         "CreateWindowExA: an edit control off the program's rows",
         [](Refused &t) {
             // On the first row's y of 10, where SetUp's field reaches from x 110 to 380. This one
             // starts at 250, inside it.
             CreateWindowExA(0, "EDIT", "", FIELD_FORM, 250, 10, 100, 25, t.host, FIELD_ID,
                             t.user->Instance(), NULL);
         }},
        {"a field on a later row than its place", "CreateWindowExA: an edit control off the program's rows",
         [](Refused &t) {
             // y 130 is 10 + 40 * 3, the place of the fourth field. Only one field exists, so the
             // next belongs at y 50: a field is held to the row that its order of creation gives
             // it.
             CreateWindowExA(0, "EDIT", "", FIELD_FORM, 110, 130, 270, 25, t.host, FIELD_ID,
                             t.user->Instance(), NULL);
         }},
        {"a field of another size", "CreateWindowExA: an edit control off the program's rows",
         [](Refused &t) {
             // The place is right and so is the width of 270; the height is 30 where a field has
             // 25.
             CreateWindowExA(0, "EDIT", "", FIELD_FORM, 110, 50, 270, 30, t.host, FIELD_ID,
                             t.user->Instance(), NULL);
         }},
        {"a window once the first is gone",
         "CreateWindowExA: a second top-level window in the process's life",
         [](Refused &t) {
             // No window is alive when the next is asked for, so this covers the count over the
             // life of the process. The row after it makes the second window while the first still
             // lives.
             t.Gone();
             t.Create(0, "RefusedHost", Refused::PROGRAM_STYLE, NULL);
         }},
        {"a second top-level window", "CreateWindowExA: a second top-level window",
         [](Refused &t) { t.Create(0, "RefusedHost", Refused::PROGRAM_STYLE, NULL); }},
        {"a top-level window created visible", "CreateWindowExA: a top-level style other than",
         [](Refused &t) {
             // Made while the host lives, yet the style is what the row expects to hear about, so
             // the style is checked before the number of windows. The program makes its window
             // hidden and shows it with ShowWindow.
             t.Create(0, "RefusedHost", Refused::PROGRAM_STYLE | WS_VISIBLE, NULL);
         }},
        {"a top-level window of another style", "CreateWindowExA: a top-level style other than",
         [](Refused &t) { t.Create(0, "RefusedHost", WS_CAPTION | WS_SYSMENU, NULL); }},
        {"a top-level window of another size",
         "CreateWindowExA: a top-level window of a size other than 400 x 185",
         [](Refused &t) {
             // The place 0, 0 is not CW_USEDEFAULT either. The expected message is about the size,
             // which fixes the size as the first of the two to be checked.
             CreateWindowExA(0, "RefusedHost", "", Refused::PROGRAM_STYLE, 0, 0, 300, 120, NULL,
                             NULL, t.user->Instance(), NULL);
         }},
        {"a top-level window at a place of its own",
         "CreateWindowExA: a top-level window at a place other than CW_USEDEFAULT",
         [](Refused &t) {
             // The size is the right 400 x 185, so here the place is what remains to be refused.
             CreateWindowExA(0, "RefusedHost", "", Refused::PROGRAM_STYLE, 10, 10, 400, 185,
                             NULL, NULL, t.user->Instance(), NULL);
         }},
        {"a size of the system's choosing",
         "CreateWindowExA: a top-level window of a size other than 400 x 185",
         [](Refused &t) {
             // CW_USEDEFAULT as the width lets Win32 choose the size. To the backends it is one
             // more width that is not 400.
             CreateWindowExA(0, "RefusedHost", "", Refused::PROGRAM_STYLE, 0, 0, CW_USEDEFAULT,
                             0, NULL, NULL, t.user->Instance(), NULL);
         }},
        {"hiding the window", "ShowWindow: a show command other than SW_SHOWDEFAULT",
         [](Refused &t) {
             // The first show is in form. The second call is then expected to be refused for its
             // command and not as a second show, so the command is checked first.
             ShowWindow(t.host, SW_SHOWDEFAULT);
             ShowWindow(t.host, SW_HIDE_);
         }},
        {"showing the window again", "ShowWindow: a window shown already",
         [](Refused &t) {
             ShowWindow(t.host, SW_SHOWDEFAULT);
             // The same call as the line above and with the right command, so only its being the
             // second can be the reason.
             ShowWindow(t.host, SW_SHOWDEFAULT);
         }},
        {"showing a field", "ShowWindow: showing or hiding a field",
         [](Refused &t) { ShowWindow(t.edit, SW_SHOWDEFAULT); }},
        {"hiding a field", "ShowWindow: showing or hiding a field",
         [](Refused &t) { ShowWindow(t.edit, SW_HIDE_); }},
        {"updating the window before it is shown", "UpdateWindow: a window not shown",
         [](Refused &t) { UpdateWindow(t.host); }},
        {"updating a field", "UpdateWindow: a window not shown",
         [](Refused &t) {
             // The host is shown first so that the refusal is the field's own. A field is never
             // passed to ShowWindow in the contract, so it counts as a window not shown even when
             // its parent is on the screen.
             ShowWindow(t.host, SW_SHOWDEFAULT);
             UpdateWindow(t.edit);
         }},
        {"WM_CLOSE sent to the window", "SendMessageA: a message to a top-level window",
         [](Refused &t) { SendMessageA(t.host, WM_CLOSE, 0, 0); }},
        {"closing a field", "SendMessageA: message 0x0010 to an edit control",
         [](Refused &t) { SendMessageA(t.edit, WM_CLOSE, 0, 0); }},
        {"destroying a field", "SendMessageA: message 0x0002 to an edit control",
         [](Refused &t) { SendMessageA(t.edit, WM_DESTROY, 0, 0); }},
        {"a box owned by the window before it is shown", "MessageBoxA: an owner not shown",
         [](Refused &t) { MessageBoxA(t.host, "text", "caption", MB_OK); }},
        // Classes, icons, cursors, stock objects
        {"a class menu", "RegisterClassExA: a class menu",
         [](Refused &) {
             // Built from zeros instead of by Record, so the brush, the style and the icons are
             // missing as well. The row expects to hear of the menu, so the menu is checked before
             // them.
             WNDCLASSEXA wc = {};
             wc.cbSize = sizeof wc;
             wc.lpfnWndProc = RefusedProc;
             wc.lpszClassName = "RefusedMenu";
             wc.lpszMenuName = "Menu";
             RegisterClassExA(&wc);
         }},
        {"a record of another size", "RegisterClassExA: a record other than a WNDCLASSEXA",
         [](Refused &) {
             WNDCLASSEXA wc = Record("Small");
             // Win32 reads the layout of the record from cbSize, so a size other than that of
             // WNDCLASSEXA means another structure.
             wc.cbSize -= 4;
             RegisterClassExA(&wc);
         }},
        {"a class without a name", "RegisterClassExA: a class without a name",
         [](Refused &) {
             // An empty name and, in the next row, a NULL one are refused with the same message,
             // so a backend has to test for both.
             WNDCLASSEXA wc = Record("");
             RegisterClassExA(&wc);
         }},
        {"a class of no name at all", "RegisterClassExA: a class without a name",
         [](Refused &) {
             WNDCLASSEXA wc = Record(NULL);
             RegisterClassExA(&wc);
         }},
        {"a class name of double-byte letters",
         "RegisterClassExA: a class name of other than printable ASCII",
         [](Refused &) {
             // Two bytes above the range of printable ASCII. Printable ASCII runs from 0x20 to
             // 0x7E.
             WNDCLASSEXA wc = Record("\x83\x9f");
             RegisterClassExA(&wc);
         }},
        {"a class without a window procedure",
         "RegisterClassExA: a class without a window procedure",
         [](Refused &) {
             WNDCLASSEXA wc = Record("NoProcedure");
             // Without a procedure there would be nothing to call for the window's first message,
             // so this has to be caught at registration.
             wc.lpfnWndProc = NULL;
             RegisterClassExA(&wc);
         }},
        {"a class of the program's own named EDIT, the edit control's name", "RegisterClassExA: a class named EDIT",
         [](Refused &) {
             // EDIT is the name that CreateWindowExA takes for a field; a class of that name would
             // leave it unclear which of the two is meant.
             WNDCLASSEXA wc = Record("EDIT");
             RegisterClassExA(&wc);
         }},
        {"an icon of the program other than 101", "LoadIconA: an icon other than",
         [](Refused &t) { LoadIconA(t.user->Instance(), MAKEINTRESOURCEA(102)); }},
        {"an icon named by a string", "LoadIconA: an icon named by a string",
         [](Refused &t) { LoadIconA(t.user->Instance(), "Tarnvell"); }},
        {"another stock icon", "LoadIconA: a stock icon other than",
         [](Refused &) { LoadIconA(NULL, MAKEINTRESOURCEA(IDI_HAND_)); }},
        {"another cursor", "LoadCursorA: a cursor other than",
         [](Refused &) { LoadCursorA(NULL, MAKEINTRESOURCEA(IDC_IBEAM_)); }},
        {"another stock object", "GetStockObject: a stock object other than",
         [](Refused &) { GetStockObject(BLACK_BRUSH_); }},
        // Messages and timers
        {"no MSG", "GetMessageA: no MSG to fill",
         [](Refused &) { GetMessageA(NULL, NULL, 0, 0); }},
        {"a message filter", "GetMessageA: a window or message filter",
         [](Refused &) {
             MSG m;
             // A real filter would make the call wait for a key that nobody presses. The refusal
             // has to come before any waiting, or the row would hang instead of failing.
             GetMessageA(&m, NULL, WM_KEYDOWN, WM_KEYUP);
         }},
        {"an unknown edit message", "SendMessageA: message 0x00CF to an edit control",
         [](Refused &t) { SendMessageA(t.edit, EM_SETREADONLY_, 1, 0); }},
        {"a character sent to an edit control", "SendMessageA: message 0x0102 to an edit control",
         [](Refused &t) { SendMessageA(t.edit, WM_CHAR, '1', 0); }},
        {"an unknown edit message dispatched",
         "DispatchMessageA: a message its loop did not take",
         [](Refused &t) {
             // The members of a MSG in order: window, message, wParam, lParam, time and the point.
             // It is refused for where it comes from, since GetMessageA never gave it out, before
             // anything looks at which message it is.
             MSG m = {t.edit, EM_SETREADONLY_, 1, 0, 0, {0, 0}};
             DispatchMessageA(&m);
         }},
        // The program translates and dispatches what its loop took; a key
        // or character it built itself is no user's, and a field paints
        // itself.
        {"translating a key press no key sent", "TranslateMessage: a message its loop did not take",
         [](Refused &t) {
             // The lParam has Win32's keystroke form: the repeat count 1 in the low word and the
             // scan code 0x1E in bits 16 to 23. The message is well formed and still refused,
             // because the loop did not take it.
             MSG m = {t.host, WM_KEYDOWN, 'A', 0x001E0001, 0, {0, 0}};
             TranslateMessage(&m);
         }},
        {"translating a key release no key sent", "TranslateMessage: a message its loop did not take",
         [](Refused &t) {
             // The same key as a release: 0xC0 in the top byte sets bits 30 and 31, the key down
             // before and now going up.
             MSG m = {t.host, WM_KEYUP, 'A', (LPARAM)0xC01E0001, 0, {0, 0}};
             TranslateMessage(&m);
         }},
        {"translating an Alt key press no key sent",
         "TranslateMessage: a message its loop did not take",
         [](Refused &t) {
             // 0x20 in the top byte sets bit 29, Win32's mark that Alt is held, which belongs with
             // WM_SYSKEYDOWN.
             MSG m = {t.host, WM_SYSKEYDOWN, 'B', 0x20300001, 0, {0, 0}};
             TranslateMessage(&m);
         }},
        {"a character no key sent, dispatched to a field",
         "DispatchMessageA: a message its loop did not take",
         [](Refused &t) {
             // A field would take this as a typed 1. Characters reach a field only by way of a key
             // that the loop took and translated.
             MSG m = {t.edit, WM_CHAR, '1', 1, 0, {0, 0}};
             DispatchMessageA(&m);
         }},
        {"a key press no key sent, dispatched to a field",
         "DispatchMessageA: a message its loop did not take",
         [](Refused &t) {
             // 0x01 in the top byte sets bit 24, the mark of an extended key, here with the scan
             // code 0x53.
             MSG m = {t.edit, WM_KEYDOWN, VK_DELETE, 0x01530001, 0, {0, 0}};
             DispatchMessageA(&m);
         }},
        {"Alt+Backspace no key sent, dispatched to a field",
         "DispatchMessageA: a message its loop did not take",
         [](Refused &t) {
             // Win32's edit control takes Alt+Backspace as undo, so a message like this would
             // change a field's text without any key having been pressed.
             MSG m = {t.edit, WM_SYSKEYDOWN, VK_BACK, 0x200E0001, 0, {0, 0}};
             DispatchMessageA(&m);
         }},
        {"a field's paint dispatched", "DispatchMessageA: a message its loop did not take",
         [](Refused &t) {
             MSG m = {t.edit, WM_PAINT, 0, 0, 0, {0, 0}};
             DispatchMessageA(&m);
         }},
        {"the length of no text", "lstrlenA: no text",
         [](Refused &) { lstrlenA(NULL); }},
        {"a message of no window dispatched", "DispatchMessageA: a message of no window",
         [](Refused &) {
             // The window is NULL, as in a MSG for a timer of no window. The row expects the
             // refusal to name the missing window, so this is checked before whether the loop took
             // the message.
             MSG m = {NULL, WM_TIMER, 1, 0, 0, {0, 0}};
             DispatchMessageA(&m);
         }},
        {"a message of a window that is gone dispatched",
         "DispatchMessageA: a message of a window that is gone",
         [](Refused &t) {
             // Gone runs while the MSG is being filled in, so the window is gone by the time the
             // message is dispatched. As with no window at all, the handle is judged before the
             // origin of the message.
             MSG m = {t.Gone(), WM_TIMER, 1, 0, 0, {0, 0}};
             DispatchMessageA(&m);
         }},
        {"the default of no window", "DefWindowProcA: a handle that never was a window",
         [](Refused &) { DefWindowProcA(NULL, WM_CLOSE, 0, 0); }},
        // Edit controls as the program has them: its four fields, made
        // empty, limited once to 32, 11, 20 or 8 bytes before anything else;
        // the modified flag cleared; the selection read into two DWORDs and
        // set within the text; read with 255, written with no more than the
        // limit; called on when gone, never on a handle that was no window.
        {"a field without ES_UPPERCASE",
         "CreateWindowExA: an edit control of other styles than the program's",
         [](Refused &t) { t.Create(0, "EDIT", WS_CHILD | WS_VISIBLE, t.host); }},
        {"a field without its frame",
         "CreateWindowExA: an edit control of other styles than the program's",
         [](Refused &t) { t.Create(0, "EDIT", FIELD_FORM & ~(DWORD)WS_DLGFRAME, t.host); }},
        {"a field of another child id",
         "CreateWindowExA: an edit control of a child id other than 100",
         [](Refused &t) {
             // The NULL after the parent is the child id, 0 where a field has 100. The place is
             // the second field's own, so the id alone is wrong.
             CreateWindowExA(0, "EDIT", "", FIELD_FORM, 110, 50, 270, 25, t.host, NULL,
                             t.user->Instance(), NULL);
         }},
        {"WS_GROUP on the second field",
         "CreateWindowExA: WS_GROUP on other than the first edit control",
         [](Refused &t) {
             // The place and the id are right for a second field. WS_GROUP marks the start of a
             // group of controls, and the four fields form one group that the first of them opens.
             CreateWindowExA(0, "EDIT", "", FIELD_FORM | WS_GROUP, 110, 50, 270, 25, t.host,
                             FIELD_ID, t.user->Instance(), NULL);
         }},
        {"a window of another title",
         "CreateWindowExA: a top-level window titled other than \"Tarnvell\"",
         [](Refused &t) {
             // Without it this would be refused as a second top-level window and the title would
             // never be the reason.
             TvTestReset(); // the fixture's window gone, as before the program's first
             WNDCLASSEXA wc = Record("RefusedHost");
             RegisterClassExA(&wc);
             // Create cannot be used here: it gives a window without a parent the title
             // "Tarnvell". All but the title is in form.
             CreateWindowExA(0, "RefusedHost", "Other", Refused::PROGRAM_STYLE, CW_USEDEFAULT,
                             CW_USEDEFAULT, 400, 185, NULL, NULL, t.user->Instance(), NULL);
         }},
        {"a field made with a text", "CreateWindowExA: an edit control made with a text",
         [](Refused &t) {
             // A field's text is set with SetWindowTextA once it has its limit, so one that starts
             // with a text would hold bytes that no limit was applied to.
             CreateWindowExA(0, "EDIT", "12", FIELD_FORM, 110, 50, 270, 25, t.host, FIELD_ID,
                             t.user->Instance(), NULL);
         }},
        {"a field made in the window shown", "CreateWindowExA: an edit control made in a window already shown",
         [](Refused &t) {
             // The field made next would be right in every argument; it only comes too late. The
             // program makes its fields before its window is shown.
             ShowWindow(t.host, SW_SHOWDEFAULT);
             CreateWindowExA(0, "EDIT", "", FIELD_FORM, 110, 50, 270, 25, t.host, FIELD_ID,
                             t.user->Instance(), NULL);
         }},
        {"a fifth field", "CreateWindowExA: a fifth edit control in a window",
         [](Refused &t) {
             // SetUp's field is the first, at y 10. The loop asks for y 50, 90, 130 and 170: the
             // first three are the second to fourth fields and are taken, and the last is the
             // fifth, which stops the process.
             for (int i = 1; i <= 4; ++i)
                 CreateWindowExA(0, "EDIT", "", FIELD_FORM, 110, 10 + 40 * i, 270, 25, t.host,
                                 FIELD_ID, t.user->Instance(), NULL);
         }},
        {"a limit of 0", "SendMessageA: EM_LIMITTEXT other than its row's \\(32, 11, 20, 8\\)",
         [](Refused &t) { SendMessageA(t.edit, EM_LIMITTEXT, 0, 0); }},
        {"a limit of 3", "SendMessageA: EM_LIMITTEXT other than its row's \\(32, 11, 20, 8\\)",
         [](Refused &t) { SendMessageA(t.edit, EM_LIMITTEXT, 3, 0); }},
        {"a limit above 255 bytes", "SendMessageA: EM_LIMITTEXT other than its row's \\(32, 11, 20, 8\\)",
         [](Refused &t) { SendMessageA(t.edit, EM_LIMITTEXT, 256, 0); }},
        {"a limit of another row's", "SendMessageA: EM_LIMITTEXT other than its row's",
         [](Refused &t) { SendMessageA(t.edit, EM_LIMITTEXT, 8, 0); }},
        {"a limit a second time", "SendMessageA: EM_LIMITTEXT a second time",
         [](Refused &t) {
             // In form, being the first row's limit. The next call is then refused as the second
             // one, although its 8 is also wrong for this row.
             SendMessageA(t.edit, EM_LIMITTEXT, 32, 0);
             SendMessageA(t.edit, EM_LIMITTEXT, 8, 0);
         }},
        // A field is written only once limited (below), so a limit comes
        // after a write never, nor below the text's length.
        {"a limit on a field written", "SetWindowTextA: a window other than a field given EM_LIMITTEXT",
         [](Refused &t) {
             // The process is expected to stop here: a field without a limit cannot be written.
             // The limit on the next line is not reached, so the order of write and then limit
             // cannot occur.
             SetWindowTextA(t.edit, "12");
             SendMessageA(t.edit, EM_LIMITTEXT, 8, 0);
         }},
        {"a limit below the text's length", "SetWindowTextA: a window other than a field given EM_LIMITTEXT",
         [](Refused &t) {
             // Nine bytes, one more than the limit of 8 that follows. As in the row above, the
             // write itself is what stops the process.
             SetWindowTextA(t.edit, "123456789");
             SendMessageA(t.edit, EM_LIMITTEXT, 8, 0);
         }},
        {"a limit after the user typed and deleted",
         "SendMessageA: EM_LIMITTEXT in a window already shown",
         [](Refused &t) {
             // From here to the last line the user works on a field that never had its limit: it
             // is shown, clicked, given a character and emptied again. The text ends as it began,
             // so the expected refusal rests on the window being shown and not on the field's
             // contents.
             ShowWindow(t.host, SW_SHOWDEFAULT);
             t.user->Pump();
             // Gives the field the focus, so that the two keys below go to it.
             t.user->Click(t.edit);
             t.user->Type("1");
             t.user->Key(VK_BACK);
             t.user->Pump();
             // 8 is also the wrong limit for the first row. The message expected is about the
             // window being shown, which therefore is checked ahead of the value.
             SendMessageA(t.edit, EM_LIMITTEXT, 8, 0);
         }},
        {"setting the modified flag", "SendMessageA: EM_SETMODIFY other than 0, 0",
         [](Refused &t) { SendMessageA(t.edit, EM_SETMODIFY, 1, 0); }},
        {"setting the modified flag of a field that is gone",
         "SendMessageA: EM_SETMODIFY other than 0, 0",
         [](Refused &t) {
             // With the field gone and never limited, the refusal is still expected to be about
             // the 1: the arguments are checked before the state of the field.
             t.Gone();
             SendMessageA(t.edit, EM_SETMODIFY, 1, 0);
         }},
        {"the selection without its DWORDs", "SendMessageA: EM_GETSEL without two DWORDs to fill",
         [](Refused &t) { SendMessageA(t.edit, EM_GETSEL, 0, 0); }},
        {"the selection's ends into one DWORD",
         "SendMessageA: EM_GETSEL without two DWORDs to fill",
         [](Refused &t) {
             // One DWORD for both ends: the second write would replace the first and the start of
             // the selection would be lost.
             DWORD both = 0;
             SendMessageA(t.edit, EM_GETSEL, (WPARAM)&both, (LPARAM)&both);
         }},
        {"the selection's ends into overlapping DWORDs",
         "SendMessageA: EM_GETSEL without two DWORDs to fill",
         [](Refused &t) {
             char bytes[8];
             // The DWORDs would cover bytes 0 to 3 and 2 to 5, sharing bytes 2 and 3, so the
             // pointers differ and the results would still damage each other. Comparing the two
             // addresses for equality is not enough to catch this.
             SendMessageA(t.Limited(), EM_GETSEL, (WPARAM)bytes, (LPARAM)(bytes + 2));
         }},
        {"a selection to -1, the end",
         "SendMessageA: EM_SETSEL other than two places within the text",
         [](Refused &t) {
             SetWindowTextA(t.Limited(), "12345");
             // On Win32, 0 and -1 select the whole text. The program names both ends by their
             // places, so -1 is refused and not read as the end.
             SendMessageA(t.edit, EM_SETSEL, 0, -1);
         }},
        {"a selection from -1, none",
         "SendMessageA: EM_SETSEL other than two places within the text",
         [](Refused &t) {
             SetWindowTextA(t.Limited(), "12345");
             // On Win32 a start of -1 removes the selection. Here it is a place outside the text
             // like any other.
             SendMessageA(t.edit, EM_SETSEL, (WPARAM)-1, 0);
         }},
        {"a selection past the text",
         "SendMessageA: EM_SETSEL other than two places within the text",
         [](Refused &t) {
             SetWindowTextA(t.Limited(), "12345");
             // The text has five bytes, so 5, the place after the last, is valid and 6 is the
             // first that is not.
             SendMessageA(t.edit, EM_SETSEL, 5, 6);
         }},
        {"a selection of its end first",
         "SendMessageA: EM_SETSEL other than two places within the text",
         [](Refused &t) {
             SetWindowTextA(t.Limited(), "12345");
             // Both places lie within the five bytes; only their order is wrong.
             SendMessageA(t.edit, EM_SETSEL, 3, 1);
         }},
        {"a read with a buffer of 0", "GetWindowTextA: a buffer other than the program's",
         [](Refused &t) {
             char buffer[256];
             // The array has room for 256 bytes; the count passed is what is judged. The field has
             // no limit yet either, so the count is expected to be checked before that.
             GetWindowTextA(t.edit, buffer, 0);
         }},
        {"a read with a buffer of 1", "GetWindowTextA: a buffer other than the program's",
         [](Refused &t) {
             char buffer[256];
             // A count of 1 leaves room for the terminating NUL and no text at all.
             GetWindowTextA(t.edit, buffer, 1);
         }},
        {"a read that would cut the text", "GetWindowTextA: a buffer other than the program's",
         [](Refused &t) {
             char buffer[256];
             // The literal is in two parts because a hexadecimal escape takes every hexadecimal
             // digit that follows: written in one, "\xa02" would be a single number. The text is
             // four bytes, with a double-byte character in the middle. A count of 3 leaves two
             // bytes for text, "1" and the lead byte 0x82, and so would cut that character in
             // half.
             SetWindowTextA(t.Limited(), "1\x82\xa0" "2");
             GetWindowTextA(t.edit, buffer, 3);
         }},
        {"a read with a larger buffer", "GetWindowTextA: a buffer other than the program's",
         [](Refused &t) {
             char buffer[512];
             // 512 where the program passes 255: a larger count is refused just as a smaller one
             // is, although it could not cut the text.
             GetWindowTextA(t.edit, buffer, sizeof buffer);
         }},
        {"a read of a field that is gone with another buffer",
         "GetWindowTextA: a buffer other than the program's",
         [](Refused &t) {
             char buffer[8];
             // Never limited and now gone, but the count of 8 is expected to be the reason given,
             // so the buffer is checked first on a dead field too.
             t.Gone();
             GetWindowTextA(t.edit, buffer, sizeof buffer);
         }},
        {"a read into no buffer", "GetWindowTextA: a buffer other than the program's",
         [](Refused &t) { GetWindowTextA(t.edit, NULL, 255); }},
        // A field holds no more than its limit, 32 bytes at most, and the
        // byte a lone lead byte gains: a text its buffer would not hold
        // is refused when written.
        {"a write of a text its buffer would not hold",
         "SetWindowTextA: more bytes than the field's limit",
         [](Refused &t) { SetWindowTextA(t.Limited(), (std::string(253, '1') + "\x82").c_str()); }},
        {"a write longer than the limit", "SetWindowTextA: more bytes than the field's limit",
         [](Refused &t) {
             // One byte over the 32 that Limited sets. The string is a temporary that lives until
             // the end of the statement, so its c_str() stays valid for the call.
             SetWindowTextA(t.Limited(), std::string(33, '1').c_str());
         }},
        {"a write the program could not read back",
         "SetWindowTextA: more bytes than the field's limit",
         [](Refused &t) { SetWindowTextA(t.Limited(), std::string(255, '1').c_str()); }},
        {"a write of no text", "SetWindowTextA: no text for an edit control",
         [](Refused &t) { SetWindowTextA(t.edit, NULL); }},
        {"a message to a handle never a window", "SendMessageA: a handle that never was a window",
         [](Refused &) { SendMessageA(NEVER_A_WINDOW, EM_GETMODIFY, 0, 0); }},
        {"a message to no window", "SendMessageA: a handle that never was a window",
         [](Refused &) { SendMessageA(NULL, EM_GETMODIFY, 0, 0); }},
        {"a read of a handle never a window", "GetWindowTextA: a handle that never was a window",
         [](Refused &) {
             char buffer[256];
             // The buffer is in the program's form, so the handle is all that can be refused. A
             // handle that never was a window gets another message than one whose window is gone.
             GetWindowTextA(NEVER_A_WINDOW, buffer, 255);
         }},
        {"a write to a handle never a window", "SetWindowTextA: a handle that never was a window",
         [](Refused &) { SetWindowTextA(NEVER_A_WINDOW, "1"); }},
        // The program's calls on a field in its forms alone: EM_GETMODIFY
        // and EM_SETMODIFY with 0, 0; EM_LIMITTEXT with lParam 0, in
        // WM_CREATE, so never on a field that is gone; EM_GETSEL and
        // EM_SETSEL only in a field it found modified, so never in one
        // that is gone (it reads as unmodified); reads and writes only
        // once the field is limited; writes of digits, "" or a text read
        // less a byte, so never a line break, which no field holds.
        {"the modified flag asked with a wParam", "SendMessageA: EM_GETMODIFY with a wParam or lParam other than 0",
         [](Refused &t) { SendMessageA(t.edit, EM_GETMODIFY, 5, 0); }},
        {"the modified flag asked with an lParam", "SendMessageA: EM_GETMODIFY with a wParam or lParam other than 0",
         [](Refused &t) { SendMessageA(t.edit, EM_GETMODIFY, 0, 7); }},
        {"the modified flag cleared with an lParam", "SendMessageA: EM_SETMODIFY other than 0, 0",
         [](Refused &t) { SendMessageA(t.edit, EM_SETMODIFY, 0, 7); }},
        {"a limit with an lParam", "SendMessageA: EM_LIMITTEXT with an lParam other than 0",
         [](Refused &t) { SendMessageA(t.edit, EM_LIMITTEXT, 32, 5); }},
        {"a limit on a field that is gone", "SendMessageA: EM_LIMITTEXT to a field that is gone",
         [](Refused &t) {
             // 32 would be the right value for this field, so the refusal is about the window
             // being gone.
             t.Gone();
             SendMessageA(t.edit, EM_LIMITTEXT, 32, 0);
         }},
        {"the selection of a field that is gone", "SendMessageA: EM_GETSEL on a field that is gone",
         [](Refused &t) {
             DWORD start = 7, end = 7;
             // Limited first and then closed. The other order would stop at the limit itself, and
             // without any limit the field would be refused as one never given EM_LIMITTEXT.
             t.Limited();
             t.Gone();
             SendMessageA(t.edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
         }},
        {"selecting in a field that is gone", "SendMessageA: EM_SETSEL on a field that is gone",
         [](Refused &t) {
             t.Limited();
             t.Gone();
             // 0, 0 is a valid selection even in an empty text, so only the field's being gone is
             // left to refuse.
             SendMessageA(t.edit, EM_SETSEL, 0, 0);
         }},
        {"the modified flag of a field never limited",
         "SendMessageA: a message to a field never given EM_LIMITTEXT",
         [](Refused &t) { SendMessageA(t.edit, EM_GETMODIFY, 0, 0); }},
        {"a read of a field never limited", "GetWindowTextA: a window other than a field given EM_LIMITTEXT",
         [](Refused &t) {
             char buffer[256];
             // A read just as the program makes it, except that the field was never given its
             // limit.
             GetWindowTextA(t.edit, buffer, 255);
         }},
        // The program limits every field before it can be gone: a field
        // never limited is refused gone or live.
        {"a write to a field never limited and gone",
         "SetWindowTextA: a window other than a field given EM_LIMITTEXT",
         [](Refused &t) {
             // Closed without Limited. The message is the same as for a live field without a
             // limit, so a backend must go on knowing which fields were limited after their window
             // is gone.
             t.Gone();
             SetWindowTextA(t.edit, "1");
         }},
        {"a read of a field never limited and gone",
         "GetWindowTextA: a window other than a field given EM_LIMITTEXT",
         [](Refused &t) {
             char buffer[256];
             t.Gone();
             GetWindowTextA(t.edit, buffer, 255);
         }},
        {"the modified flag of a field never limited and gone",
         "SendMessageA: a message to a field never given EM_LIMITTEXT",
         [](Refused &t) {
             t.Gone();
             // Expected to be refused for the missing limit, not for the window being gone: the
             // program does ask this of a field that is gone, but only of one it had limited.
             SendMessageA(t.edit, EM_GETMODIFY, 0, 0);
         }},
        {"a write over the limit of a field that is gone",
         "SetWindowTextA: more bytes than the field's limit",
         [](Refused &t) {
             // The limit has to outlast the window for this row: 33 bytes are refused against the
             // 32 set here, though the field no longer exists.
             t.Limited(); // 32 bytes
             t.Gone();
             SetWindowTextA(t.edit, std::string(33, '1').c_str());
         }},
        {"a write holding a line feed", "SetWindowTextA: a text holding a line break",
         [](Refused &t) { SetWindowTextA(t.Limited(), "12\n3"); }},
        {"a write holding a carriage return", "SetWindowTextA: a text holding a line break",
         [](Refused &t) { SetWindowTextA(t.Limited(), "\r"); }},
        {"a line break written to a field that is gone", "SetWindowTextA: a text holding a line break",
         [](Refused &t) {
             t.Limited();
             t.Gone();
             // Three bytes, well within the limit of 32, so the line break is the reason. The text
             // is checked even though there is no field left to put it in.
             SetWindowTextA(t.edit, "1\r\n");
         }},
        // The program's loop hands on the MSG it filled.
        {"dispatching no message", "DispatchMessageA: no message",
         [](Refused &) { DispatchMessageA(NULL); }},
        {"translating no message", "TranslateMessage: no message",
         [](Refused &) { TranslateMessage(NULL); }},
        {"a timer without a window", "SetTimer: a timer of no window or of one that is gone",
         [](Refused &) { SetTimer(NULL, TIMER_, 1, NULL); }},
        {"a timer of a window that is gone", "SetTimer: a timer of no window or of one that is gone",
         [](Refused &t) { SetTimer(t.Gone(), TIMER_, 1, NULL); }},
        {"a timer procedure", "SetTimer: a timer procedure",
         [](Refused &t) { SetTimer(t.host, TIMER_, 1, TimerProc); }},
        // The program's one timer is 1001, of period 1 (which runs at the
        // floor): no other id, and no other period, below the floor,
        // above it or beyond USER_TIMER_MAXIMUM.
        {"a timer of id 0", "SetTimer: a timer id other than 1001",
         [](Refused &t) { SetTimer(t.host, 0, 1, NULL); }},
        {"a timer of another id", "SetTimer: a timer id other than 1001",
         [](Refused &t) { SetTimer(t.host, 1002, 1, NULL); }},
        {"a period of 0", "SetTimer: a period other than 1",
         [](Refused &t) { SetTimer(t.host, TIMER_, 0, NULL); }},
        {"a period at the floor", "SetTimer: a period other than 1",
         [](Refused &t) { SetTimer(t.host, TIMER_, 10, NULL); }},
        {"a period above the floor", "SetTimer: a period other than 1",
         [](Refused &t) { SetTimer(t.host, TIMER_, 50, NULL); }},
        {"a period above the maximum", "SetTimer: a period other than 1",
         [](Refused &t) { SetTimer(t.host, TIMER_, (UINT)USER_TIMER_MAXIMUM_ + 1, NULL); }},
        {"killing a timer never set", "KillTimer: a timer that is not set",
         [](Refused &t) { KillTimer(t.host, TIMER_); }},
        {"killing a timer twice", "KillTimer: a timer that is not set",
         [](Refused &t) {
             // Set and killed once in form, so the second kill finds a timer that did exist and
             // has gone. The row before covers one that was never set.
             SetTimer(t.host, TIMER_, 1, NULL);
             KillTimer(t.host, TIMER_);
             KillTimer(t.host, TIMER_);
         }},
        {"killing a timer of no window", "KillTimer: a timer of no window",
         [](Refused &) { KillTimer(NULL, 2); }},
        {"killing a timer of a window that is gone", "KillTimer: a timer of no window",
         [](Refused &t) { KillTimer(t.Gone(), 2); }},
        // Painting
        {"painting an edit control", "BeginPaint: a call outside the window's WM_PAINT",
         [](Refused &t) {
             PAINTSTRUCT ps;
             // Called straight from the row, with no WM_PAINT being handled. A field is painted by
             // the layer, and the program has no paint of its own for it.
             BeginPaint(t.edit, &ps);
         }},
        {"drawing no text", "TextOutA: drawing no text",
         [](Refused &t) { t.InPaint([](HWND, PAINTSTRUCT &ps) { TextOutA(ps.hdc, 0, 0, NULL, 0); }); }},
        {"drawing a negative count", "TextOutA: drawing no text",
         [](Refused &t) { t.InPaint([](HWND, PAINTSTRUCT &ps) { TextOutA(ps.hdc, 0, 0, "12", -1); }); }},
        {"ending the paint of a window that is gone", "EndPaint: a window that is gone",
         [](Refused &t) {
             PAINTSTRUCT ps = {};
             // The PAINTSTRUCT is all zeros and no paint was begun, yet the window's being gone is
             // the message expected, so that comes first.
             EndPaint(t.Gone(), &ps);
         }},
        {"drawing outside a paint", "TextOutA: drawing outside BeginPaint",
         [](Refused &t) {
             t.InPaint([](HWND w, PAINTSTRUCT &ps) {
                 // Ends the paint early. The device context in ps.hdc is still in the structure
                 // but belongs to no paint any more, and drawing with it on the next line is what
                 // is refused.
                 EndPaint(w, &ps);
                 TextOutA(ps.hdc, 0, 0, "x", 1);
             });
         }},
        // The labels' path of a code page other than 932: GetACP is 932
        // on both backends, so the program makes none of these calls.
        {"the DC font's metrics", "GetTextMetricsA: a call of the labels' path",
         [](Refused &t) {
             t.InPaint([](HWND, PAINTSTRUCT &ps) {
                 TEXTMETRICA tm;
                 // Made inside a paint with its real device context, so it is the function itself
                 // that is refused and not the place of the call.
                 GetTextMetricsA(ps.hdc, &tm);
             });
         }},
        {"the label font", "CreateFontA: a call of the labels' path",
         [](Refused &) {
             // Needs no device context, so it is called without a paint. The arguments are whole
             // and valid, which leaves the call alone to be refused.
             CreateFontA(18, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, NULL);
         }},
        {"selecting a font", "SelectObject: a call of the labels' path",
         [](Refused &t) {
             t.InPaint([](HWND, PAINTSTRUCT &ps) {
                 // The white brush is a stock object that GetStockObject does give, so the process
                 // is expected to stop in SelectObject and not in the call nested inside it.
                 SelectObject(ps.hdc, GetStockObject(WHITE_BRUSH));
             });
         }},
        {"deleting a font", "DeleteObject: a call of the labels' path",
         [](Refused &) { DeleteObject(GetStockObject(WHITE_BRUSH)); }},
        {"a label in UTF-16", "TextOutW: a call of the labels' path",
         [](Refused &t) {
             t.InPaint([](HWND, PAINTSTRUCT &ps) {
                 const WCHAR label[] = {0xFF12, 0x9032};
                 // The last argument counts UTF-16 units, not bytes: the array has two and needs
                 // no terminating NUL.
                 TextOutW(ps.hdc, 0, 14, label, 2);
             });
         }},
        {"converting a label", "MultiByteToWideChar: a call of the labels' path",
         [](Refused &) {
             WCHAR wide[16];
             // The first count is the source's length in bytes, 4, and the last the room in wide
             // characters, 16, so the conversion would have had space enough.
             MultiByteToWideChar(932, 0, "\x82\x51\x90\x69", 4, wide, 16);
         }},
        // Boxes, beeps, code pages
        {"a box with Cancel", "MessageBoxA: a box type other than MB_OK",
         [](Refused &t) { MessageBoxA(t.host, "text", "caption", MB_OKCANCEL_); }},
        {"a box without a caption", "MessageBoxA: a box without a text or a caption",
         [](Refused &t) { MessageBoxA(t.host, "text", NULL, MB_OK); }},
        {"a box without a text", "MessageBoxA: a box without a text or a caption",
         [](Refused &t) { MessageBoxA(t.host, NULL, "caption", MB_OK); }},
        {"a box owned by a field", "MessageBoxA: an owner not shown",
         [](Refused &t) { MessageBoxA(t.edit, "text", "caption", MB_OK); }},
        {"a box owned by a window that is gone", "MessageBoxA: an owner that is gone",
         [](Refused &t) { MessageBoxA(t.Gone(), "text", "caption", MB_OK); }},
        {"another sound", "MessageBeep: a sound other than MB_OK",
         [](Refused &) { MessageBeep(MB_ICONHAND_); }},
        // Win32 writes "f" for %f, "q" for %q; the C library a number.
        {"a floating-point conversion", "wsprintfA: a format other than \"%s%s\"",
         [](Refused &) {
             char out[64];
             // This row and those below it that name "%s%s" pass a buffer of ample size and
             // arguments that suit their format, so the format string is the only reason to
             // refuse. A backend compares it whole and does not need to parse it.
             wsprintfA(out, "%.1f", 1.5);
         }},
        // Win32 writes a flag out of its order as text, and garbage for
        // '#' on a decimal.
        {"flags out of order", "wsprintfA: a format other than \"%s%s\"",
         [](Refused &) {
             char out[64];
             wsprintfA(out, "%#-5x", 255);
         }},
        {"'#' on a decimal", "wsprintfA: a format other than \"%s%s\"",
         [](Refused &) {
             char out[64];
             wsprintfA(out, "%#d", 5);
         }},
        // Win32 writes "%5%" as five spaces, "%-5%" as nothing.
        {"a width on %%", "wsprintfA: a format other than \"%s%s\"",
         [](Refused &) {
             char out[64];
             // Has no arguments: neither percent sign stands for a value to be written.
             wsprintfA(out, "%5%");
         }},
        {"a long", "wsprintfA: a format other than \"%s%s\"",
         [](Refused &) {
             char out[64];
             wsprintfA(out, "%ld", (LONG)-3);
         }},
        {"a number", "wsprintfA: a format other than \"%s%s\"",
         [](Refused &) {
             char out[64];
             wsprintfA(out, "%d|%i|%u", -5, 7, 3u);
         }},
        {"a hexadecimal number", "wsprintfA: a format other than \"%s%s\"",
         [](Refused &) {
             char out[64];
             wsprintfA(out, "%x", 255);
         }},
        {"a character", "wsprintfA: a format other than \"%s%s\"",
         [](Refused &) {
             char out[64];
             wsprintfA(out, "%c", 'a');
         }},
        {"%% itself", "wsprintfA: a format other than \"%s%s\"",
         [](Refused &) {
             char out[64];
             // The plain text and the escaped percent sign would come out as "100%". It is refused
             // all the same, because the format is not the one the program uses.
             wsprintfA(out, "100%%");
         }},
        {"a string with a width", "wsprintfA: a format other than \"%s%s\"",
         [](Refused &) {
             char out[64];
             wsprintfA(out, "%5s", "a");
         }},
        {"a string with a precision", "wsprintfA: a format other than \"%s%s\"",
         [](Refused &) {
             char out[64];
             wsprintfA(out, "%.1s", "xyz");
         }},
        {"a NULL string", "wsprintfA: a NULL string",
         [](Refused &) {
             char out[64];
             // The cast matters: through the "..." of the function a bare NULL may be passed as an
             // integer narrower than a pointer. With it the callee surely reads a null pointer.
             wsprintfA(out, "%s%s", "Error Code:", (const char *)NULL);
         }},
        {"no buffer", "wsprintfA: no buffer to write",
         [](Refused &) { wsprintfA(NULL, "%s%s", "Error Code:", "5"); }},
        {"a result that reaches the 1024-byte limit",
         "wsprintfA: a result longer than 1023 bytes",
         [](Refused &) {
             // "Error Code:" has 11 bytes, so the whole would be 1035, over the 1023 that fit
             // below the limit with their NUL. The output has 4096 bytes, so a backend that wrote
             // the text instead of refusing would not overrun it, and the row would fail cleanly.
             std::string text(1024, 'a');
             std::vector<char> out(4096);
             wsprintfA(out.data(), "%s%s", "Error Code:", text.c_str());
         }},
        // The loop, the timer and the paint in the program's forms: one
        // PostQuitMessage, from WM_DESTROY; SetTimer once, KillTimer
        // once; TranslateMessage and DefWindowProcA of what the loop took
        // and is dispatching, whose lParam the program never reads (the
        // layer's is its own: no scan code, no repeat count, no transition
        // bits, no VK_PACKET character); in WM_PAINT one BeginPaint, one
        // EndPaint, and the labels' whole characters; wsprintfA "%s%s".
        {"a second PostQuitMessage before its WM_QUIT is taken",
         "PostQuitMessage: a second call while its WM_QUIT waits",
         [](Refused &) {
             // No GetMessageA comes between the two calls, so the WM_QUIT of the first is still
             // waiting when the second is made.
             PostQuitMessage(0);
             PostQuitMessage(0);
         }},
        {"an exit code of 1", "PostQuitMessage: an exit code other than 0",
         [](Refused &) { PostQuitMessage(1); }},
        {"an exit code of -1", "PostQuitMessage: an exit code other than 0",
         [](Refused &) { PostQuitMessage(-1); }},
        {"a timer set again while it runs", "SetTimer: a timer that runs already",
         [](Refused &t) {
             // The first is in form; the second is identical to it. Win32 would start the timer's
             // period afresh.
             SetTimer(t.host, TIMER_, 1, NULL);
             SetTimer(t.host, TIMER_, 1, NULL);
         }},
        // The program's loop dispatches each message it takes before it
        // takes the next, and runs in WinMain alone: not in a procedure
        // and not in a message box's loop.
        {"GetMessageA with the key it took neither translated nor dispatched",
         "GetMessageA: a call before the message it gave out was dispatched",
         [](Refused &t) {
             MSG m = t.TakeKeyDown();
             // The MSG passed is the one being reused, as a loop would do; the message it held has
             // neither been translated nor dispatched.
             GetMessageA(&m, NULL, 0, 0);
         }},
        {"GetMessageA with the key it took translated, not dispatched",
         "GetMessageA: a call before the message it gave out was dispatched",
         [](Refused &t) {
             MSG m = t.TakeKeyDown();
             // Translating is a step of its own and does not count as handing the message on: the
             // next GetMessageA must still be refused.
             TranslateMessage(&m);
             GetMessageA(&m, NULL, 0, 0);
         }},
        {"GetMessageA in a procedure its loop dispatched to",
         "GetMessageA: a call inside a window procedure",
         [](Refused &t) {
             MSG m = t.TakeKeyDown();
             // Set only after TakeKeyDown, which returns its WM_KEYDOWN undispatched, so the hook
             // can run only in the dispatch below. The call in it is then nested in the procedure
             // that this dispatch calls.
             inKeyDown = [] {
                 MSG inner;
                 GetMessageA(&inner, NULL, 0, 0);
             };
             // Needed although the row is about the dispatch: a key press dispatched without it is
             // refused for that reason, and the hook would never run.
             TranslateMessage(&m);
             DispatchMessageA(&m);
         }},
        {"GetMessageA in a procedure the layer calls", "GetMessageA: a call inside a window procedure",
         [](Refused &t) {
             // Here the procedure runs from the layer's own call for WM_PAINT, with no message
             // from the program's loop in hand. The refusal has to cover both ways into a
             // procedure.
             t.InPaint([](HWND, PAINTSTRUCT &) {
                 MSG inner;
                 GetMessageA(&inner, NULL, 0, 0);
             });
         }},
        {"GetMessageA in a message box's loop", "GetMessageA: a call inside a message box's loop",
         [](Refused &) {
             // Installed before the box is raised, because MessageBoxA does not return until the
             // box is answered. The nested call is made while the box waits, outside any window
             // procedure.
             TvTestOnIdle([] {
                 MSG inner;
                 GetMessageA(&inner, NULL, 0, 0);
             });
             MessageBoxA(NULL, "Notice", "Refused", MB_OK);
         }},
        // The program paints its window itself and returns 0.
        {"WM_PAINT passed on", "DefWindowProcA: WM_PAINT, which the window's procedure paints",
         [](Refused &t) {
             // Set before the window is shown, so that its first WM_PAINT already goes to
             // DefWindowProcA.
             passPaint = true;
             ShowWindow(t.host, SW_SHOWDEFAULT);
             UpdateWindow(t.host);
             // For a paint that UpdateWindow did not deliver at once; the row needs only one
             // WM_PAINT to arrive.
             t.user->Pump();
         }},
        // EndPaint is given the PAINTSTRUCT its BeginPaint filled in, as
        // it was filled.
        {"EndPaint with another update rectangle",
         "EndPaint: a PAINTSTRUCT other than its BeginPaint filled in",
         [](Refused &t) {
             t.InPaint([](HWND w, PAINTSTRUCT &ps) {
                 // A copy, so the structure that BeginPaint filled stays as it was. Only the right
                 // edge of the rectangle differs, by one pixel, which a check of the window or the
                 // device context alone would not notice.
                 PAINTSTRUCT other = ps;
                 other.rcPaint.right += 1;
                 EndPaint(w, &other);
             });
         }},
        {"EndPaint with another erase flag",
         "EndPaint: a PAINTSTRUCT other than its BeginPaint filled in",
         [](Refused &t) {
             t.InPaint([](HWND w, PAINTSTRUCT &ps) {
                 // Changes the procedure's own structure in place, so the comparison has to be
                 // with what BeginPaint wrote and cannot rest on the address being the same.
                 ps.fErase = !ps.fErase;
                 EndPaint(w, &ps);
             });
         }},
        {"EndPaint with no PAINTSTRUCT", "EndPaint: no PAINTSTRUCT",
         [](Refused &t) { t.InPaint([](HWND w, PAINTSTRUCT &) { EndPaint(w, NULL); }); }},
        {"WM_DESTROY passed on", "DefWindowProcA: WM_DESTROY, which the window's procedure answers itself",
         [](Refused &t) {
             // The close goes its usual way up to WM_DESTROY, which RefusedProc now hands to
             // DefWindowProcA instead of answering it.
             passDestroy = true;
             t.Gone();
         }},
        {"a close box's WM_CLOSE kept by the procedure",
         "DispatchMessageA: a WM_CLOSE its window's procedure kept",
         [](Refused &t) {
             // RefusedProc then answers WM_CLOSE with 0 and the window stays. The process is
             // expected to stop while Gone pumps, in the dispatch of that message.
             keepClose = true;
             t.Gone();
         }},
        {"GetMessageA once the window is gone, with no WM_QUIT posted",
         "GetMessageA: a wait once the window is gone, with no WM_QUIT posted",
         [](Refused &t) {
             // RefusedProc posts no WM_QUIT when the window goes, so no message is left that could
             // end a wait. On Win32 the call below would block for ever; here it must stop the
             // process.
             t.Gone();
             MSG m;
             GetMessageA(&m, NULL, 0, 0);
         }},
        {"EndPaint with a reserved byte written",
         "EndPaint: a PAINTSTRUCT other than its BeginPaint filled in",
         [](Refused &t) {
             t.InPaint([](HWND w, PAINTSTRUCT &ps) {
                 // The last of the 32 reserved bytes. Flipping a bit changes it whatever it held,
                 // so the row does not depend on what a backend keeps there.
                 ps.rgbReserved[31] ^= 1;
                 EndPaint(w, &ps);
             });
         }},
        {"a key release with Win32's lParam bits passed on by hand",
         "DefWindowProcA: a message its window's procedure was not given",
         [](Refused &t) { DefWindowProcA(t.host, WM_KEYUP, VK_RIGHT, (LPARAM)0xC14D0001); }},
        {"Alt+F4 with its context bit passed on by hand",
         "DefWindowProcA: a message its window's procedure was not given",
         [](Refused &t) { DefWindowProcA(t.host, WM_SYSKEYDOWN, VK_F4, (LPARAM)0x203E0001); }},
        {"a character passed on by hand", "DefWindowProcA: a message its window's procedure was not given",
         [](Refused &t) { DefWindowProcA(t.host, WM_CHAR, 'a', 1); }},
        {"a close passed on by hand", "DefWindowProcA: a message its window's procedure was not given",
         [](Refused &t) { DefWindowProcA(t.host, WM_CLOSE, 0, 0); }},
        {"a tick passed on by hand", "DefWindowProcA: a message its window's procedure was not given",
         [](Refused &t) { DefWindowProcA(t.host, WM_TIMER, 1, 0); }},
        {"a VK_PACKET with its character's UTF-16 unit, translated",
         "TranslateMessage: a message its loop did not take",
         [](Refused &t) {
             // The high word of the lParam, 0x3042, is the character's UTF-16 unit, where an
             // ordinary key has its scan code and flags.
             MSG m = {t.host, WM_KEYDOWN, VK_PACKET, 0x30420001, 0, {0, 0}};
             TranslateMessage(&m);
         }},
        {"a character the loop did not take, translated",
         "TranslateMessage: a message its loop did not take",
         [](Refused &t) {
             // A character needs no translation on Win32, where the call would do nothing with it.
             // It is refused here because GetMessageA did not give it out.
             MSG m = {t.host, WM_CHAR, 'a', 1, 0, {0, 0}};
             TranslateMessage(&m);
         }},
        {"a tick the loop did not take, translated",
         "TranslateMessage: a message its loop did not take",
         [](Refused &t) {
             MSG m = {t.host, WM_TIMER, 1, 0, 0, {0, 0}};
             TranslateMessage(&m);
         }},
        {"a tick the loop did not take, dispatched",
         "DispatchMessageA: a message its loop did not take",
         [](Refused &t) {
             // The window is the live host, unlike in the rows of no window and of one that is
             // gone, so what is left to refuse is the message's origin.
             MSG m = {t.host, WM_TIMER, 1, 0, 0, {0, 0}};
             DispatchMessageA(&m);
         }},
        {"the default of a handle that never was a window",
         "DefWindowProcA: a handle that never was a window",
         [](Refused &) {
             // Static, so that it has an address of its own for the whole run: the handle is a
             // valid, non-null pointer that no window was given. A backend has to look handles up
             // and cannot read through them.
             static int notAWindow;
             DefWindowProcA(reinterpret_cast<HWND>(&notAWindow), WM_TIMER, 1, 0);
         }},
        {"BeginPaint with no PAINTSTRUCT", "BeginPaint: no PAINTSTRUCT",
         [](Refused &t) { BeginPaint(t.host, NULL); }},
        {"BeginPaint of a window that is gone", "BeginPaint: a window that is gone",
         [](Refused &t) {
             PAINTSTRUCT ps;
             // No paint is under way either; the message expected is about the window being gone,
             // which is checked first.
             BeginPaint(t.Gone(), &ps);
         }},
        {"BeginPaint outside WM_PAINT", "BeginPaint: a call outside the window's WM_PAINT",
         [](Refused &t) {
             PAINTSTRUCT ps;
             // The host is live but not shown, and the call comes straight from the row, so no
             // WM_PAINT is being handled.
             BeginPaint(t.host, &ps);
         }},
        {"a second BeginPaint in one WM_PAINT", "BeginPaint: a second call in one WM_PAINT",
         [](Refused &t) {
             t.InPaint([](HWND w, PAINTSTRUCT &ps) {
                 // The first paint is ended before the next begins, so the refusal is about a
                 // second BeginPaint in the same WM_PAINT and not about one inside another.
                 EndPaint(w, &ps);
                 BeginPaint(w, &ps);
             });
         }},
        {"a second EndPaint", "EndPaint: a paint that has ended or never began",
         [](Refused &t) { t.InPaint([](HWND w, PAINTSTRUCT &ps) { EndPaint(w, &ps); }); }},
        {"a label cut inside a double-byte character",
         "TextOutA: a text of other than whole characters of code page 932",
         [](Refused &t) {
             // Three bytes at the first label's place: one whole double-byte character and the
             // lead byte of the next. The count is not the label's 8 either, so the text is
             // checked before the count.
             t.InPaint([](HWND, PAINTSTRUCT &ps) { TextOutA(ps.hdc, 0, 14, "\x93\xfa\x96", 3); });
         }},
        {"bytes code page 932 lacks drawn",
         "TextOutA: a text of other than whole characters of code page 932",
         [](Refused &t) {
             // The place is again the first label's. These bytes are refused for having no
             // character, where the row before has one cut short.
             t.InPaint([](HWND, PAINTSTRUCT &ps) { TextOutA(ps.hdc, 0, 14, "\x80\xa0\xfd", 3); });
         }},
        {"wsprintfA with text between its conversions",
         "wsprintfA: a format other than \"%s%s\"",
         [](Refused &) {
             char out[64];
             // Both conversions are plain %s and both strings are valid. The text between and
             // after them is what makes the format another one.
             wsprintfA(out, "%s=%s.", "a", "\x82\xa0");
         }},
        // The program's loop takes each message once, translates it once
        // and dispatches it once, and ends at the WM_QUIT it takes; it
        // passes on only its own window's messages, and kills its one
        // timer, set on that window, in its WM_DESTROY.  It updates its
        // window once, after showing it, and draws its four labels at
        // x 0, y 14 + 40 i, 8 or 10 bytes each.
        {"a key press translated twice", "TranslateMessage: a second call of the message its loop took",
         [](Refused &t) {
             MSG m = t.TakeKeyDown();
             TranslateMessage(&m);
             // The first call is in form. The second has the same message, still not dispatched,
             // so it is recognised as a repeat and not as a message the loop never took.
             TranslateMessage(&m);
         }},
        {"a key press dispatched twice", "DispatchMessageA: a second call of the message its loop took",
         [](Refused &t) {
             MSG m = t.TakeKeyDown();
             TranslateMessage(&m);
             DispatchMessageA(&m);
             // The message went through both steps above it, so this is a repeat of a finished
             // message. The answer expected differs from that for a message the loop did not take.
             DispatchMessageA(&m);
         }},
        {"a key press dispatched untranslated",
         "DispatchMessageA: a message its loop took and did not translate",
         [](Refused &t) {
             MSG m = t.TakeKeyDown();
             // Skips TranslateMessage, without which no WM_CHAR would follow the key press and a
             // field would get no text.
             DispatchMessageA(&m);
         }},
        {"GetMessageA after its WM_QUIT was taken",
         "GetMessageA: a call after its WM_QUIT was taken",
         [](Refused &) {
             MSG m;
             PostQuitMessage(0);
             // Takes the WM_QUIT just posted and returns 0, the sign for a loop to end. The call
             // after it is the one refused.
             GetMessageA(&m, NULL, 0, 0);
             GetMessageA(&m, NULL, 0, 0);
         }},
        {"the default of a field", "DefWindowProcA: a message of an edit control",
         [](Refused &t) { DefWindowProcA(t.edit, WM_CLOSE, 0, 0); }},
        {"a timer of a field", "SetTimer: a timer of an edit control",
         [](Refused &t) { SetTimer(t.edit, TIMER_, 1, NULL); }},
        {"a window destroyed with its timer still set",
         "DefWindowProcA: a window destroyed with its timers still set",
         [](Refused &t) {
             // In form by itself. RefusedProc never kills a timer, so this one is still set when
             // Gone closes the window, and the refusal is expected from the default handling.
             SetTimer(t.host, TIMER_, 1, NULL);
             t.Gone();
         }},
        {"a second UpdateWindow", "UpdateWindow: a second call",
         [](Refused &t) {
             ShowWindow(t.host, SW_SHOWDEFAULT);
             // The one update the program makes, after showing its window. The next is the same
             // call over again.
             UpdateWindow(t.host);
             UpdateWindow(t.host);
         }},
        {"a label drawn right of its place", "TextOutA: a place other than a label's",
         [](Refused &t) {
             // The row's y of 14 and its count of 8 are right; the x of 4 is off by four pixels
             // from a label's 0.
             t.InPaint([](HWND, PAINTSTRUCT &ps) { TextOutA(ps.hdc, 4, 14, "12345678", 8); });
         }},
        {"a label drawn between two rows", "TextOutA: a place other than a label's",
         [](Refused &t) {
             // Labels stand at y 14, 54, 94 and 134. 34 lies midway between the first two.
             t.InPaint([](HWND, PAINTSTRUCT &ps) { TextOutA(ps.hdc, 0, 34, "12345678", 8); });
         }},
        {"a label drawn below the last row", "TextOutA: a place other than a label's",
         [](Refused &t) {
             // 174 is 14 + 40 * 4: it keeps the spacing but would be a fifth row, so a check of
             // the spacing alone would let it through.
             t.InPaint([](HWND, PAINTSTRUCT &ps) { TextOutA(ps.hdc, 0, 174, "12345678", 8); });
         }},
        {"a label of 9 bytes", "TextOutA: a count other than its row's label's",
         [](Refused &t) {
             // The place is the second label's. No label has 9 bytes: each has 8 or 10.
             t.InPaint([](HWND, PAINTSTRUCT &ps) { TextOutA(ps.hdc, 0, 54, "123456789", 9); });
         }},
        {"a row's label of the other row's length", "TextOutA: a count other than its row's label's",
         [](Refused &t) {
             // 10 bytes is the length of some labels, but the one at y 14 has 8, so the count has
             // to be checked against its own row.
             t.InPaint([](HWND, PAINTSTRUCT &ps) { TextOutA(ps.hdc, 0, 14, "1234567890", 10); });
         }},
        {"a row's label drawn twice in one paint", "TextOutA: a row's label drawn twice in one paint",
         [](Refused &t) {
             t.InPaint([](HWND, PAINTSTRUCT &ps) {
                 // In form: the place and the count are the first label's. The same call again is
                 // refused because a paint draws each label once.
                 TextOutA(ps.hdc, 0, 14, "12345678", 8);
                 TextOutA(ps.hdc, 0, 14, "12345678", 8);
             });
         }},
    };
    // The acts never run in this process: each death test runs its act in a child, and the child
    // passes over the other rows until it comes to its own.
    for (const Row &row : rows) {
        // Adds the row's name to any failure reported while it is in scope, including one from
        // inside the death test's own machinery.
        SCOPED_TRACE(row.use);
        // One line: the platform, the call, the use.
        std::string pattern = std::string("Tarnvell platform \\([a-z]+\\): ") + row.message;
        // EXPECT and not ASSERT, so a row that fails does not keep the rest of the table from
        // running. The pattern leaves the platform's name open as [a-z]+, which is how one table
        // serves both backends.
        EXPECT_DEATH(row.act(*this), pattern) << row.use;
    }
}

} // namespace
