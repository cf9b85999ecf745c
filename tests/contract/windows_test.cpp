// The contract's classes and windows: RegisterClassExA, CreateWindowExA,
// ShowWindow, UpdateWindow, LoadIconA and LoadCursorA.
#include "contract.h"

#include <ctype.h>

#include <algorithm>
#include <functional>

namespace contract {
namespace {

class WindowsContract : public Contract {};

// A window that records WM_CREATE, WM_DESTROY and WM_PAINT, and answers
// WM_CREATE with createResult.
struct Lifetime {
    std::vector<UINT> seen;
    LRESULT createResult = 0;
    HWND createdAs = NULL; // the handle WM_CREATE came with
};
Lifetime lifetime;

LRESULT CALLBACK LifetimeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        lifetime.seen.push_back(message);
        lifetime.createdAs = hwnd;
        return lifetime.createResult;
    case WM_DESTROY:
    case WM_PAINT:
        lifetime.seen.push_back(message);
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(WindowsContract, WmCreateComesBeforeCreateWindowReturns)
{
    lifetime = Lifetime();
    HWND w = MakePainted("Created", WS_CAPTION | WS_SYSMENU, true, LifetimeProc);
    ASSERT_NE(w, (HWND)NULL);
    EXPECT_EQ(lifetime.seen, std::vector<UINT>{WM_CREATE});
    EXPECT_EQ(lifetime.createdAs, w);
    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_EQ(lifetime.seen, (std::vector<UINT>{WM_CREATE, WM_DESTROY}));
}

TEST_F(WindowsContract, WmCreateReturningMinusOneFailsTheCreation)
{
    lifetime = Lifetime();
    lifetime.createResult = -1;
    HWND w = MakePainted("Refused", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, true, LifetimeProc);
    EXPECT_EQ(w, (HWND)NULL);
    ASSERT_NE(lifetime.createdAs, (HWND)NULL);
    // The window made for WM_CREATE is destroyed, never shown or painted.
    // Whether WM_DESTROY comes first is left open: the documentation says
    // only that the window is destroyed; Wine sends none, the Linux
    // backends send it.
    user->Pump();
    EXPECT_EQ(lifetime.seen.front(), (UINT)WM_CREATE);
    EXPECT_EQ(std::count(lifetime.seen.begin(), lifetime.seen.end(), (UINT)WM_PAINT), 0);
    EXPECT_FALSE(SetWindowTextA(lifetime.createdAs, "1"));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
}

// No class at all (NULL) is a class never registered too.
TEST_F(WindowsContract, AWindowOfAClassNeverRegisteredIsNotMade)
{
    const LPCSTR classes[] = {"NeverRegistered", NULL};
    std::vector<DWORD> errors;
    for (LPCSTR name : classes) {
        SCOPED_TRACE(name != NULL ? name : "NULL");
        EXPECT_EQ(CreateWindowExA(0, name, "", WS_CAPTION, 0, 0, 100, 100, NULL, NULL, NULL,
                                  NULL),
                  (HWND)NULL);
        errors.push_back(GetLastError());
    }
    // Windows answers ERROR_CANNOT_FIND_WND_CLASS; Wine 8 the code of
    // UnregisterClass for a class that does not exist.
    WINE_DIFFERS("Wine's CreateWindowExA fails with ERROR_CLASS_DOES_NOT_EXIST (1411)");
    for (DWORD error : errors)
        EXPECT_EQ(error, (DWORD)ERROR_CANNOT_FIND_WND_CLASS_);
}

TEST_F(WindowsContract, AWindowIsNotMadeInADestroyedParent)
{
    HWND w = MakeHost("Parent");
    ASSERT_NE(w, (HWND)NULL);
    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_EQ(MakeEdit(w, 10, 10, 100), (HWND)NULL);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
}

// A class record of its own name ("<name><n>", new each call).
struct ClassRecord {
    explicit ClassRecord(const char *name, WNDPROC proc = TestHostProc)
    {
        static int serial = 0;
        this->name = name + std::to_string(++serial);
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = proc;
        wc.lpszClassName = this->name.c_str();
    }
    std::string name;
    WNDCLASSEXA wc = {};
};

// A name is taken once, in any case of its letters, ERROR_CLASS_ALREADY_
// EXISTS after; a record of the wrong size fails with ERROR_INVALID_
// PARAMETER, an empty name fails too.
TEST_F(WindowsContract, RegisterClassRefusesANameTakenAndABadRecord)
{
    const DWORD ERROR_INVALID_PARAMETER_ = 87, ERROR_CLASS_ALREADY_EXISTS_ = 1410;
    ClassRecord first("Taken");
    EXPECT_NE(RegisterClassExA(&first.wc), 0);
    std::string upper = first.name;
    for (char &c : upper)
        c = (char)toupper((unsigned char)c);
    for (const std::string &again : {first.name, upper}) {
        SCOPED_TRACE(again);
        ClassRecord second("Unused");
        second.wc.lpszClassName = again.c_str();
        EXPECT_EQ(RegisterClassExA(&second.wc), 0);
        EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS_);
    }
    ClassRecord small("Small");
    small.wc.cbSize = sizeof small.wc - 4;
    EXPECT_EQ(RegisterClassExA(&small.wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER_);
    ClassRecord empty("Empty");
    empty.wc.lpszClassName = "";
    EXPECT_EQ(RegisterClassExA(&empty.wc), 0);
}

// A class name is its characters, compared whatever their case: a
// full-width, Greek or Cyrillic letter's other case is the same name.
// It holds at most 255 characters, not bytes: more gives 0 with
// ERROR_INSUFFICIENT_BUFFER.
TEST_F(WindowsContract, AClassNameIsItsCharactersInAnyCaseAndAtMost255OfThem)
{
    NEEDS_CODE_PAGE_932();
    const DWORD ERROR_INSUFFICIENT_BUFFER_ = 122, ERROR_CLASS_ALREADY_EXISTS_ = 1410;
    const std::pair<const char *, const char *> cases[] = {
        {"\x82\x60", "\x82\x81"}, // full-width A, a
        {"\x83\x9f", "\x83\xbf"}, // Greek alpha
        {"\x84\x40", "\x84\x70"}, // Cyrillic a
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        ClassRecord first(c.first);
        ASSERT_NE(RegisterClassExA(&first.wc), 0);
        std::string other = c.second + first.name.substr(strlen(c.first));
        ClassRecord second("Unused");
        second.wc.lpszClassName = other.c_str();
        EXPECT_EQ(RegisterClassExA(&second.wc), 0);
        EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS_);
    }
    struct Length {
        size_t characters;
        const char *character;
        bool registered;
    };
    const Length lengths[] = {
        {255, "q", true}, {256, "r", false}, {200, "\x82\xa0", true}, // 400 bytes
    };
    for (const Length &l : lengths) {
        SCOPED_TRACE(l.characters);
        ClassRecord record("L");
        std::string name = record.name; // its own ASCII first, then the character
        for (size_t n = record.name.size(); n < l.characters; ++n)
            name += l.character;
        record.wc.lpszClassName = name.c_str();
        ATOM atom = RegisterClassExA(&record.wc);
        EXPECT_EQ(atom != 0, l.registered);
        if (!l.registered) {
            EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER_);
        }
    }
}

// A class without a window procedure is registered, but no window of it
// is made: CreateWindowExA fails with ERROR_INVALID_WINDOW_HANDLE.
TEST_F(WindowsContract, AClassWithoutAProcedureIsRegisteredButMakesNoWindow)
{
    ClassRecord none("NoProcedure", NULL);
    ASSERT_NE(RegisterClassExA(&none.wc), 0);
    EXPECT_EQ(CreateWindowExA(0, none.name.c_str(), "", WS_CAPTION, 0, 0, 100, 100, NULL,
                              NULL, NULL, NULL),
              (HWND)NULL);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
}

// Win32 registers a class of the program's own named "EDIT", which then
// stands for the system's edit control in its windows; the Linux
// backends have only their own edit control and refuse the name with
// ERROR_CLASS_ALREADY_EXISTS, in any case, and an edit control is still
// made after.
TEST_F(WindowsContract, EditCannotBeRegistered)
{
    DEPARTS_FROM_WIN32("Win32 registers a class of the program's own named EDIT");
    for (const char *name : {"EDIT", "edit"}) {
        SCOPED_TRACE(name);
        ClassRecord edit("Unused");
        edit.wc.lpszClassName = name;
        EXPECT_EQ(RegisterClassExA(&edit.wc), 0);
        EXPECT_EQ(GetLastError(), (DWORD)1410);
    }
    HWND field = MakeEdit(host, 10, 130, 50, 0, "12");
    ASSERT_NE(field, (HWND)NULL);
    EXPECT_EQ(Text(field), "12");
}

TEST_F(WindowsContract, AnEditControlIsAChildOfItsWindow)
{
    // It holds the text it was made with, and goes with its window.
    HWND field = MakeEdit(host, 10, 130, 50, 0, "12");
    ASSERT_NE(field, (HWND)NULL);
    EXPECT_EQ(Text(field), "12");
    SendMessageA(host, WM_CLOSE, 0, 0);
    EXPECT_FALSE(SetWindowTextA(field, "3"));
}

// A top-level window's title, made with it or written, is kept as text
// of UTF-16, as a field's is: it reads back as MultiByteToWideChar and
// back make it.  A buffer without room for a double-byte character
// leaves the character out whole.
TEST_F(WindowsContract, ATitleReadsBackThroughUtf16AndIsCutBetweenCharacters)
{
    NEEDS_CODE_PAGE_932();
    const std::pair<const char *, const char *> titles[] = {
        {"\x87\x90", "\x81\xE0"}, // a character with two codes
        {"\xED\x40", "\xFA\x5C"},
        {"\x82\x20", "\x81\x45"}, // a lead byte and the space it took
        {"\x80\xA0\xFD", "\x80\xA0\xFD"},
        {"A\x82\xa0", "A\x82\xa0"},
    };
    ClassRecord record("Titled");
    ASSERT_NE(RegisterClassExA(&record.wc), 0);
    for (const auto &t : titles) {
        SCOPED_TRACE(t.first);
        HWND made = CreateWindowExA(0, record.name.c_str(), t.first, WS_CAPTION, 0, 0, 200,
                                    100, NULL, NULL, NULL, NULL);
        ASSERT_NE(made, (HWND)NULL);
        EXPECT_EQ(Text(made), t.second) << "made with the title";
        SendMessageA(made, WM_CLOSE, 0, 0);
        EXPECT_TRUE(SetWindowTextA(host, t.first));
        EXPECT_EQ(Text(host), t.second) << "written";
    }
    struct Cut {
        const char *title;
        int size;
        const char *expected;
    };
    const Cut cuts[] = {
        {"A\x82\xa0", 2, "A"}, {"A\x82\xa0", 3, "A"}, {"A\x82\xa0", 4, "A\x82\xa0"},
        {"\x82\xa0\x82\xa2", 2, ""}, {"\x82\xa0\x82\xa2", 4, "\x82\xa0"},
    };
    for (const Cut &c : cuts) {
        SCOPED_TRACE(std::string(c.title) + " in " + std::to_string(c.size));
        SetWindowTextA(host, c.title);
        char buffer[8];
        memset(buffer, 'z', sizeof buffer);
        EXPECT_EQ(GetWindowTextA(host, buffer, c.size), (int)strlen(c.expected));
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(buffer[c.size], 'z') << "written past the buffer";
    }
}

// A top-level window with a caption is at least 112 x 27, the least its
// caption takes, a negative size counting as 0; its client area is that
// less the frame (3 px a side) and the caption (19 px).
TEST_F(WindowsContract, ATopLevelWindowIsAtLeastTheSizeItsCaptionTakes)
{
    struct Case {
        int width, height;
        LONG clientWidth, clientHeight;
    };
    const Case cases[] = {
        {400, 185, 394, 160}, {50, 30, 106, 5}, {20, 20, 106, 2}, {0, 0, 106, 2},
        {-50, -20, 106, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ClassRecord record("Sized", PaintProc);
        record.wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        ASSERT_NE(RegisterClassExA(&record.wc), 0);
        HWND w = CreateWindowExA(0, record.name.c_str(), "", WS_CAPTION | WS_SYSMENU, 10, 10,
                                 c.width, c.height, NULL, NULL, NULL, NULL);
        ASSERT_NE(w, (HWND)NULL);
        paintLog = PaintLog();
        ShowWindow(w, SW_SHOWNORMAL);
        UpdateWindow(w);
        user->Pump();
        EXPECT_EQ(paintLog.rcPaint.left, 0);
        EXPECT_EQ(paintLog.rcPaint.top, 0);
        EXPECT_EQ(paintLog.rcPaint.right, c.clientWidth);
        EXPECT_EQ(paintLog.rcPaint.bottom, c.clientHeight);
        SendMessageA(w, WM_CLOSE, 0, 0);
        user->Pump();
    }
}

TEST_F(WindowsContract, ATopLevelWindowCreatedVisibleIsShownActivatedAndPainted)
{
    paintLog = PaintLog();
    HWND shown = MakePainted("Visible", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, true);
    ASSERT_NE(shown, (HWND)NULL);
    UpdateWindow(shown); // paints now if showing it made it invalid
    user->Pump();
    EXPECT_EQ(user->Focus(), shown);
    EXPECT_GE(paintLog.paints, 1);
    EXPECT_TRUE(ShowWindow(shown, SW_HIDE_)); // it was visible
    SendMessageA(shown, WM_CLOSE, 0, 0);
    user->Pump();
}

TEST_F(WindowsContract, ATopLevelWindowShownTakesTheFocusItselfEvenFromItsField)
{
    TypeInto(edit[0], "1");
    ASSERT_EQ(user->Focus(), edit[0]);
    EXPECT_TRUE(ShowWindow(host, SW_HIDE_));
    user->Pump();
    EXPECT_FALSE(ShowWindow(host, SW_SHOWNORMAL));
    user->Pump();
    EXPECT_EQ(user->Focus(), host);
    // The keys go to the window, not the field.
    hostLog.keysDown.clear();
    Key(VK_RIGHT);
    EXPECT_EQ(hostLog.keysDown, std::vector<WPARAM>{VK_RIGHT});
    EXPECT_EQ(Text(edit[0]), "1");
}

TEST_F(WindowsContract, ShowingAWindowAlreadyShownLeavesTheFocusInItsField)
{
    TypeInto(edit[0], "1");
    ASSERT_EQ(user->Focus(), edit[0]);
    EXPECT_TRUE(ShowWindow(host, SW_SHOWNORMAL)); // it was visible
    EXPECT_TRUE(ShowWindow(edit[1], SW_SHOWNORMAL));
    user->Pump();
    EXPECT_EQ(user->Focus(), edit[0]);
    TypeInto(edit[0], "2");
    EXPECT_EQ(Text(edit[0]), "12");
}

TEST_F(WindowsContract, AFieldThatGoesWithTheFocusGivesItToItsWindow)
{
    // Hidden or destroyed with the focus, a field gives it to its parent
    // window, and keys go to the window; another field's going does not
    // move the focus.
    struct Case {
        const char *name;
        std::function<void(HWND)> away;
    };
    const Case cases[] = {
        {"hidden", [](HWND w) { EXPECT_TRUE(ShowWindow(w, SW_HIDE_)); }},
        {"sent WM_CLOSE", [](HWND w) { SendMessageA(w, WM_CLOSE, 0, 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HWND focused = MakeEdit(host, 10, 130, 50), other = MakeEdit(host, 70, 130, 50);
        ASSERT_NE(focused, (HWND)NULL);
        ASSERT_NE(other, (HWND)NULL);
        TypeInto(focused, "1");
        ASSERT_EQ(user->Focus(), focused);
        c.away(other);
        user->Pump();
        EXPECT_EQ(user->Focus(), focused);
        c.away(focused);
        user->Pump();
        EXPECT_EQ(user->Focus(), host);
        hostLog.keysDown.clear();
        Key(VK_RIGHT);
        EXPECT_EQ(hostLog.keysDown, std::vector<WPARAM>{VK_RIGHT});
        SendMessageA(focused, WM_CLOSE, 0, 0);
    }
}

TEST_F(WindowsContract, AClickWhereAHiddenFieldIsLeavesTheFocus)
{
    // A hidden field takes no click: the focus stays in the field that had
    // it, and what is typed goes there.
    TypeInto(edit[0], "1");
    EXPECT_TRUE(ShowWindow(edit[1], SW_HIDE_));
    user->Pump();
    user->Click(edit[1]);
    user->Pump();
    EXPECT_EQ(user->Focus(), edit[0]);
    user->Type("2");
    user->Pump();
    EXPECT_EQ(Text(edit[0]), "12");
    EXPECT_EQ(Text(edit[1]), "");
}

TEST_F(WindowsContract, WhenTheActiveWindowGoesTheWindowActiveBeforeItTakesTheFocusItself)
{
    // A second top-level window shown takes the focus; closed or hidden
    // it gives the focus back to the window active before it, to the
    // window itself even where one of its fields had it.
    struct Case {
        const char *name;
        bool fromField;
        bool close;
    };
    const Case cases[] = {
        {"closed, the host had the focus", false, true},
        {"closed, a field had the focus", true, true},
        {"hidden, the host had the focus", false, false},
        {"hidden, a field had the focus", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fromField)
            TypeInto(edit[0], "1");
        ASSERT_EQ(user->Focus(), c.fromField ? edit[0] : host);
        HWND second = MakePainted("Second", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, true);
        ASSERT_NE(second, (HWND)NULL);
        ASSERT_EQ(FocusAfterPump(second), second);
        if (c.close)
            SendMessageA(second, WM_CLOSE, 0, 0);
        else
            EXPECT_TRUE(ShowWindow(second, SW_HIDE_));
        EXPECT_EQ(FocusAfterPump(host), host);
        hostLog.keysDown.clear();
        Key(VK_RIGHT);
        EXPECT_EQ(hostLog.keysDown, std::vector<WPARAM>{VK_RIGHT});
        SendMessageA(second, WM_CLOSE, 0, 0);
        user->Pump();
    }
}

TEST_F(WindowsContract, UpdateWindowPaintsAtOnceOnlyAWindowThatNeedsIt)
{
    QT_DEPARTS("a window just shown is painted when Qt exposes it, from the loop");
    paintLog = PaintLog();
    HWND w = MakePainted("Update", WS_CAPTION | WS_SYSMENU, true);
    ASSERT_NE(w, (HWND)NULL);
    EXPECT_TRUE(UpdateWindow(w)); // hidden: nothing to paint
    EXPECT_EQ(paintLog.paints, 0);
    ShowWindow(w, SW_SHOWNORMAL);
    EXPECT_TRUE(UpdateWindow(w)); // shown, it needs a paint: now, not from the loop
    EXPECT_EQ(paintLog.paints, 1);
    EXPECT_TRUE(UpdateWindow(w)); // painted: nothing to do
    EXPECT_EQ(paintLog.paints, 1);
    SendMessageA(w, WM_CLOSE, 0, 0);
    user->Pump();
}

TEST_F(WindowsContract, TheStockIconAndTheArrowLoad)
{
    EXPECT_NE(LoadIconA(NULL, IDI_APPLICATION), (HICON)NULL);
    EXPECT_NE(LoadCursorA(NULL, IDC_ARROW), (HCURSOR)NULL);
}

TEST_F(WindowsContract, AClickOnTheActiveWindowBesideItsFieldsLeavesTheFocusInTheField)
{
    // The window is active already and nothing under the click takes the
    // focus: what is typed next still goes to the field, none of it to the
    // window.  A click on another field moves the focus there.
    TypeInto(edit[0], "1");
    ASSERT_EQ(user->Focus(), edit[0]);
    user->Click(host);
    user->Pump();
    EXPECT_EQ(user->Focus(), edit[0]);
    user->Type("2");
    user->Pump();
    EXPECT_EQ(Text(edit[0]), "12");
    EXPECT_TRUE(hostLog.keysDown.empty());
    TypeInto(edit[1], "3");
    EXPECT_EQ(user->Focus(), edit[1]);
    EXPECT_EQ(Text(edit[1]), "3");
    EXPECT_EQ(Text(edit[0]), "12");
}

TEST_F(WindowsContract, AClickBesideTheFieldsOfAWindowNotActiveGivesItTheFocusItself)
{
    // A box without an owner has the focus; a click on the window beside
    // its fields activates the window, which takes the focus itself, not
    // the field that had it, and what is typed next goes to the window.
    QT_DEPARTS("Qt gives the focus back to the widget that last had it");
    TypeInto(edit[0], "1");
    ASSERT_EQ(user->Focus(), edit[0]);
    hostLog.noticeUnowned = true;
    HWND inNotice = NULL;
    hostLog.inNotice = [&] {
        user->Click(host);
        user->Pump();
        inNotice = user->Focus();
        user->Type("2");
        user->Pump();
        user->AnswerBox();
    };
    // Opened here, not by the host's keypad 5, which the field would take.
    ++hostLog.noticesOpen;
    SetTimer(host, RESCUE_TIMER + 1, RESCUE_MS, NULL);
    MessageBoxA(NULL, "Notice", "Contract", MB_OK);
    KillTimer(host, RESCUE_TIMER + 1);
    --hostLog.noticesOpen;
    user->Pump();
    EXPECT_EQ(hostLog.rescues, 0) << "the box was not answered";
    EXPECT_EQ(inNotice, host);
    EXPECT_EQ(Text(edit[0]), "1");
    EXPECT_EQ(hostLog.keysDown, std::vector<WPARAM>{'2'});
}

} // namespace
} // namespace contract
