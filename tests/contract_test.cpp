// The platform contract: what the program relies on from windows and edit
// controls, written once against win32.h and run against every backend.
#include "departure.h"
#include "host.h"
#include "user.h"

#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the host window received.  Like the program's main window, the host
// answers keypad 5 with a notice it owns.  While a notice is open a timer
// presses Escape now and then, so a notice that the keys under test leave
// open still closes and the test fails on what it counted instead of
// waiting for ever.
struct HostLog {
    std::vector<WPARAM> keysDown;
    std::vector<MSG> keys;         // WM_KEYDOWN, WM_KEYUP and WM_CHAR, in order
    int noticesOpened = 0;
    int noticesOpen = 0;
    int rescues = 0;
    int noticeResult = -2;         // what the last MessageBoxA returned
    HWND noticeOwner = NULL;       // the owner given to the notice; NULL: the host
    std::function<void()> inNotice; // run once, at the first tick of an open notice
    User *user = nullptr;
};
HostLog hostLog;

enum { RESCUE_TIMER = 100, RESCUE_MS = 250 };
enum { SW_HIDE_ = 0 }; // Win32's number; win32.h leaves out what the program does not use

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m = {hwnd, message, wParam, lParam, 0, {0, 0}};
    switch (message) {
    case WM_KEYDOWN:
        hostLog.keysDown.push_back(wParam);
        hostLog.keys.push_back(m);
        if (wParam == VK_F4) // a beep while the loop dispatches a key
            MessageBeep(MB_OK);
        if (wParam == VK_NUMPAD5) {
            UINT_PTR timer = RESCUE_TIMER + (UINT_PTR)++hostLog.noticesOpened;
            ++hostLog.noticesOpen;
            SetTimer(hwnd, timer, RESCUE_MS, NULL);
            HWND owner = hostLog.noticeOwner != NULL ? hostLog.noticeOwner : hwnd;
            hostLog.noticeResult = MessageBoxA(owner, "Notice", "Contract", MB_OK);
            KillTimer(hwnd, timer);
            --hostLog.noticesOpen;
        }
        break;
    case WM_KEYUP:
    case WM_CHAR:
        hostLog.keys.push_back(m);
        break;
    case WM_TIMER:
        if (hostLog.noticesOpen > 0 && hostLog.inNotice) {
            std::function<void()> act = std::move(hostLog.inNotice);
            hostLog.inNotice = nullptr;
            act();
        } else if (hostLog.noticesOpen > 0 && hostLog.user != nullptr) {
            ++hostLog.rescues;
            hostLog.user->Key(VK_ESCAPE);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class Contract : public ::testing::Test {
protected:
    void SetUp() override
    {
        user = MakeUser();
        hostLog = HostLog();
        hostLog.user = user.get();
        host = MakeHost("Contract", HostProc, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
        ASSERT_NE(host, (HWND)NULL);
        for (int i = 0; i < 2; ++i) {
            edit[i] = MakeEdit(host, 110, 10 + 40 * i, 270, WS_DLGFRAME | ES_UPPERCASE);
            ASSERT_NE(edit[i], (HWND)NULL);
        }
        plain = MakeEdit(host, 110, 90, 270);
        ShowWindow(host, SW_SHOWNORMAL);
        UpdateWindow(host);
        user->Pump();
    }

    void TearDown() override
    {
        SendMessageA(host, WM_CLOSE, 0, 0);
        user->Pump();
        hostLog.user = nullptr;
    }

    static std::string Text(HWND hwnd)
    {
        char buffer[512];
        GetWindowTextA(hwnd, buffer, sizeof buffer);
        return buffer;
    }

    static bool Modified(HWND hwnd)
    {
        return SendMessageA(hwnd, EM_GETMODIFY, 0, 0) != 0;
    }

    using Sel = std::pair<DWORD, DWORD>;
    static Sel Selection(HWND hwnd)
    {
        DWORD start = 99, end = 99;
        SendMessageA(hwnd, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        return Sel(start, end);
    }

    void TypeInto(HWND hwnd, const char *text)
    {
        user->Click(hwnd);
        user->Type(text);
        user->Pump();
    }

    void Key(UINT vk, int modifiers = 0)
    {
        user->Key(vk, modifiers);
        user->Pump();
    }

    std::unique_ptr<User> user;
    HWND host = NULL;
    HWND edit[2] = {NULL, NULL};
    HWND plain = NULL;
};

TEST_F(Contract, TheModifiedFlagFollowsUserEditsOnly)
{
    EXPECT_FALSE(Modified(edit[0]));
    TypeInto(edit[0], "12");
    EXPECT_TRUE(Modified(edit[0]));
    EXPECT_FALSE(Modified(edit[1]));

    // A write by the program is not an edit, and clears the flag.
    EXPECT_TRUE(SetWindowTextA(edit[0], "34"));
    EXPECT_FALSE(Modified(edit[0]));
    EXPECT_TRUE(SetWindowTextA(edit[1], "56"));
    user->Pump();
    EXPECT_FALSE(Modified(edit[1]));

    SendMessageA(edit[0], EM_SETMODIFY, 1, 0);
    EXPECT_TRUE(Modified(edit[0]));
    SendMessageA(edit[0], EM_SETMODIFY, 0, 0);
    EXPECT_FALSE(Modified(edit[0]));

    struct Action {
        const char *name;
        UINT vk;
        int modifiers;
        const char *after;
    };
    // The caret is at the end of "34" after a click.
    const Action actions[] = {
        {"backspace", VK_BACK, 0, "3"},
        {"delete", VK_DELETE, 0, "4"},
        {"paste", 'V', USER_CTRL, "349"},
        {"cut", 'X', USER_CTRL, ""},
    };
    for (const auto &a : actions) {
        SCOPED_TRACE(a.name);
        SetWindowTextA(edit[0], "34");
        user->SetClipboard("9");
        user->Click(edit[0]);
        if (a.vk == VK_DELETE)
            Key(VK_HOME);
        if (a.vk == 'X') {
            Key(VK_HOME);
            Key(VK_END, USER_SHIFT);
        }
        user->Pump();
        ASSERT_FALSE(Modified(edit[0]));
        Key(a.vk, a.modifiers);
        EXPECT_EQ(Text(edit[0]), a.after);
        EXPECT_TRUE(Modified(edit[0]));
    }
}

TEST_F(Contract, UndoIsAnEdit)
{
    TypeInto(edit[0], "5");
    SendMessageA(edit[0], EM_SETMODIFY, 0, 0);
    Key('Z', USER_CTRL);
    EXPECT_EQ(Text(edit[0]), "");
    EXPECT_TRUE(Modified(edit[0]));
}

// A write by the program empties the undo history: Ctrl+Z afterwards
// has nothing of the user's to bring back, so the field keeps what the
// program wrote and is not modified.
TEST_F(Contract, AWriteByTheProgramLeavesNothingToUndo)
{
    TypeInto(edit[0], "5");
    ASSERT_EQ(Text(edit[0]), "5");
    ASSERT_TRUE(SetWindowTextA(edit[0], "7"));
    user->Pump();
    ASSERT_FALSE(Modified(edit[0]));
    user->Click(edit[0]);
    Key('Z', USER_CTRL);
    EXPECT_EQ(Text(edit[0]), "7");
    EXPECT_FALSE(Modified(edit[0]));
}

TEST_F(Contract, TheLimitHoldsForTheUserNotForTheProgram)
{
    SendMessageA(edit[0], EM_LIMITTEXT, 3, 0);
    TypeInto(edit[0], "12345");
    EXPECT_EQ(Text(edit[0]), "123");

    SetWindowTextA(edit[0], "1");
    user->SetClipboard("98765");
    user->Click(edit[0]);
    Key('V', USER_CTRL);
    EXPECT_EQ(Text(edit[0]), "198");

    EXPECT_TRUE(SetWindowTextA(edit[0], "123456789"));
    EXPECT_EQ(Text(edit[0]), "123456789");
}

TEST_F(Contract, TheLimitBeepsWhenItRefusesAKey)
{
    UNSEEN_ON_WIN32("the edit control beeps inside USER32, where this suite cannot count it");
    SendMessageA(edit[0], EM_LIMITTEXT, 3, 0);
    int before = user->Beeps();
    TypeInto(edit[0], "123");
    EXPECT_EQ(user->Beeps(), before);
    user->Type("4");
    user->Pump();
    EXPECT_EQ(Text(edit[0]), "123");
    EXPECT_EQ(user->Beeps(), before + 1);

    // Typed over a selection, a key finds room: no beep.
    Key(VK_LEFT, USER_SHIFT);
    user->Type("9");
    user->Pump();
    EXPECT_EQ(Text(edit[0]), "129");
    EXPECT_EQ(user->Beeps(), before + 1);
}

TEST_F(Contract, TheLimitBeepsWhenItCutsAPaste)
{
    DEPARTS_FROM_WIN32("the limit beeps when it cuts or refuses a paste; Win32's "
                       "edit control is known to beep only for a key it refuses");
    struct Case {
        const char *name;
        const char *before;
        const char *clip;
        const char *after;
        int beeps;
    };
    const Case cases[] = {
        {"a paste that fits", "1", "98", "198", 0},
        {"a paste cut to the limit", "1", "98765", "198", 1},
        {"a paste into a full field", "123", "9", "123", 1},
        {"a paste cut at a line break, not by the limit", "1", "9\n8765", "19", 0},
    };
    SendMessageA(edit[0], EM_LIMITTEXT, 3, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(edit[0], c.before);
        user->SetClipboard(c.clip);
        user->Click(edit[0]);
        int before = user->Beeps();
        Key('V', USER_CTRL);
        EXPECT_EQ(Text(edit[0]), c.after);
        EXPECT_EQ(user->Beeps(), before + c.beeps);
    }
}

TEST_F(Contract, UpperCaseFoldsEverythingThatEnters)
{
    TypeInto(edit[0], "ab");
    EXPECT_EQ(Text(edit[0]), "AB");

    user->SetClipboard("cd");
    Key('V', USER_CTRL);
    EXPECT_EQ(Text(edit[0]), "ABCD");

    SetWindowTextA(edit[0], "ff");
    EXPECT_EQ(Text(edit[0]), "FF");

    TypeInto(plain, "ab"); // without the style nothing is folded
    EXPECT_EQ(Text(plain), "ab");
}

TEST_F(Contract, APasteKeepsTheTextBeforeTheFirstLineBreak)
{
    const char *clips[] = {"12\n34", "12\r\n34"};
    for (const char *clip : clips) {
        SCOPED_TRACE(clip);
        SetWindowTextA(edit[0], "");
        user->SetClipboard(clip);
        user->Click(edit[0]);
        Key('V', USER_CTRL);
        EXPECT_EQ(Text(edit[0]), "12");
    }
}

TEST_F(Contract, APasteAlsoEndsAtALoneCarriageReturn)
{
    // Wine 8 cuts a single-line paste at an LF (and a CR just before it),
    // not at a lone CR; nothing in the Win32 documentation sets a lone CR
    // apart from the other line breaks.
    WINE_DIFFERS("Wine pastes a lone CR and the text after it");
    user->SetClipboard("12\r34");
    user->Click(edit[0]);
    Key('V', USER_CTRL);
    EXPECT_EQ(Text(edit[0]), "12");
}

TEST_F(Contract, TheLimitCountsBytesAndKeepsDoubleByteCharactersWhole)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 932";
    WINE_DIFFERS("Wine counts an ANSI edit control's limit in characters, not bytes");
    // Three characters of two bytes each: the third byte would split one.
    SendMessageA(plain, EM_LIMITTEXT, 3, 0);
    user->SetClipboard("\x82\xa0\x82\xa2\x82\xa4");
    user->Click(plain);
    Key('V', USER_CTRL);
    EXPECT_EQ(Text(plain), "\x82\xa0");
}

TEST_F(Contract, TabInsertsNothingAndKeepsTheFocus)
{
    TypeInto(edit[0], "1");
    Key(VK_TAB);
    EXPECT_EQ(user->Focus(), edit[0]);
    EXPECT_EQ(Text(edit[0]), "1");
    EXPECT_EQ(Text(edit[1]), "");
}

TEST_F(Contract, AWriteByTheProgramPutsTheCaretAtTheStart)
{
    TypeInto(edit[0], "12");
    Key(VK_LEFT, USER_SHIFT); // "2" selected
    ASSERT_EQ(Selection(edit[0]), Sel(1, 2));
    ASSERT_TRUE(SetWindowTextA(edit[0], "345"));
    user->Pump();
    EXPECT_EQ(user->Caret(), 0);
    EXPECT_EQ(Selection(edit[0]), Sel(0, 0));
    user->Type("6"); // lands at the start, replacing nothing
    user->Pump();
    EXPECT_EQ(Text(edit[0]), "6345");
}

TEST_F(Contract, TheSelectionIsReadAndSetInBytes)
{
    struct Case {
        const char *name;
        int start, end; // EM_SETSEL's
        Sel expected;   // EM_GETSEL's
        int caret;
        const char *after; // once 9 is typed over the selection
    };
    // "12345", the caret at the end after the click.
    const Case cases[] = {
        {"anchor before the caret", 1, 3, Sel(1, 3), 3, "1945"},
        {"anchor after the caret", 3, 1, Sel(1, 3), 1, "1945"},
        {"an empty selection is a caret", 2, 2, Sel(2, 2), 2, "129345"},
        {"0 to -1 selects everything", 0, -1, Sel(0, 5), 5, "9"},
        {"places past the end are the end", 7, 9, Sel(5, 5), 5, "123459"},
        {"a start of -1 keeps the caret and drops the selection", -1, 0,
         Sel(5, 5), 5, "123459"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(edit[0], "12345");
        user->Click(edit[0]);
        if (c.start == -1) // a selection for it to drop
            SendMessageA(edit[0], EM_SETSEL, 1, 5);
        SendMessageA(edit[0], EM_SETSEL, (WPARAM)c.start, (LPARAM)c.end);
        user->Pump();
        EXPECT_EQ(Selection(edit[0]), c.expected);
        EXPECT_EQ(SendMessageA(edit[0], EM_GETSEL, 0, 0),
                  (LRESULT)(c.expected.first | (c.expected.second << 16)));
        EXPECT_EQ(user->Caret(), c.caret);
        user->Type("9");
        user->Pump();
        EXPECT_EQ(Text(edit[0]), c.after);
    }
}

TEST_F(Contract, SelectionPlacesCountTheBytesOfDoubleByteCharacters)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 932";
    WINE_DIFFERS("Wine counts an ANSI edit control's selection in characters, not bytes");
    // "\x82\xa0" and "\x82\xa2" are one character of two bytes each.
    SetWindowTextA(plain, "\x82\xa0" "1" "\x82\xa2" "2");
    user->Click(plain);
    SendMessageA(plain, EM_SETSEL, 2, 5);
    EXPECT_EQ(Selection(plain), Sel(2, 5));
    user->Type("x");
    user->Pump();
    EXPECT_EQ(Text(plain), "\x82\xa0" "x2");
    EXPECT_EQ(user->Caret(), 3);
}

TEST_F(Contract, AKeyGoesWhereTheFocusIsWhenItIsTakenFromTheQueue)
{
    // All three keys are queued before the first is handled.  The first
    // opens the notice, which has the focus from then on: the second
    // keypad 5 goes to it and opens nothing, Return closes it, and the
    // host, disabled meanwhile, never sees either key.
    ASSERT_EQ(user->Focus(), host);
    user->Key(VK_NUMPAD5);
    user->Key(VK_NUMPAD5);
    user->Key(VK_RETURN);
    user->Pump();
    EXPECT_EQ(hostLog.noticesOpened, 1);
    EXPECT_EQ(hostLog.noticesOpen, 0);
    EXPECT_EQ(hostLog.rescues, 0) << "the queued Return did not reach the notice";
    EXPECT_EQ(hostLog.keysDown, std::vector<WPARAM>{VK_NUMPAD5});

    // With the notice closed the host has the focus again.
    EXPECT_EQ(user->Focus(), host);
    hostLog.keysDown.clear();
    Key(VK_RIGHT);
    EXPECT_EQ(hostLog.keysDown, std::vector<WPARAM>{VK_RIGHT});
}

TEST_F(Contract, AClickBehindQueuedKeysActsWhenItIsTaken)
{
    // Keys for the host, then a click into a field and a typed 1, all
    // before anything is handled: the click moves the focus only when it
    // is taken, after the keys before it.
    user->Key(VK_RIGHT);
    user->Click(edit[0]);
    user->Type("1");
    user->Pump();
    EXPECT_EQ(hostLog.keysDown, std::vector<WPARAM>{VK_RIGHT});
    EXPECT_EQ(Text(edit[0]), "1");
    EXPECT_EQ(user->Focus(), edit[0]);
}

TEST_F(Contract, AClickBehindAKeyThatOpensANoticeFindsItsWindowDisabled)
{
    // The click taken after the notice opened does nothing; the 1 and
    // Return go to the notice.
    ASSERT_EQ(user->Focus(), host);
    user->Key(VK_NUMPAD5);
    user->Click(edit[0]);
    user->Type("1");
    user->Key(VK_RETURN);
    user->Pump();
    EXPECT_EQ(hostLog.noticesOpened, 1);
    EXPECT_EQ(hostLog.rescues, 0) << "the queued Return did not reach the notice";
    EXPECT_EQ(hostLog.keysDown, std::vector<WPARAM>{VK_NUMPAD5});
    EXPECT_EQ(Text(edit[0]), "");
    EXPECT_EQ(user->Focus(), host);
}

TEST_F(Contract, ReadingIsBoundedByTheBuffer)
{
    std::string longText(300, '7');
    SetWindowTextA(edit[0], longText.c_str());
    char buffer[256];
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetWindowTextA(edit[0], buffer, 255), 254);
    EXPECT_EQ(buffer[254], '\0');
    EXPECT_EQ(buffer[255], 'x');
    EXPECT_EQ(std::string(buffer), std::string(254, '7'));

    SetWindowTextA(edit[0], "");
    buffer[0] = 'x';
    EXPECT_EQ(GetWindowTextA(edit[0], buffer, 255), 0);
    EXPECT_EQ(buffer[0], '\0');
}

// wsprintfA writes at most 1024 bytes, its terminating zero among them:
// a longer result is cut to its first 1023 bytes and the bytes after
// the 1024th are not touched.  The program joins its error message with
// "%s%s" and does not read the count returned, which for a result of
// 1023 bytes or more differs: Wine returns 1024, the Linux layers 1023.
TEST_F(Contract, WsprintfCutsItsResultAtItsBufferSize)
{
    const size_t BUFFER = 1024;
    const std::string head = "Error Code:";
    for (size_t total : {BUFFER - 2, BUFFER - 1, BUFFER, BUFFER + 1, 3 * BUFFER}) {
        SCOPED_TRACE(total);
        std::string tail;
        for (size_t n = head.size(); n < total; ++n)
            tail += (char)('0' + n % 10);
        const std::string whole = head + tail;
        std::vector<char> out(4 * BUFFER, 'x');
        int n = wsprintfA(out.data(), "%s%s", head.c_str(), tail.c_str());
        size_t kept = total < BUFFER ? total : BUFFER - 1;
        if (total < BUFFER - 1)
            EXPECT_EQ(n, (int)total);
        else
            EXPECT_GE(n, (int)kept);
        EXPECT_EQ(std::string(out.data()), whole.substr(0, kept));
        EXPECT_EQ(out[kept], '\0');
        EXPECT_EQ(std::string(out.data() + BUFFER, 8), std::string(8, 'x'))
            << "written past the buffer's 1024 bytes";
    }
}

TEST_F(Contract, CallsOnADestroyedWindowFail)
{
    HWND gone = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 10, 10, host,
                                NULL, NULL, NULL);
    ASSERT_NE(gone, (HWND)NULL);
    SendMessageA(host, WM_CLOSE, 0, 0); // destroys host and its children
    user->Pump();
    EXPECT_FALSE(SetWindowTextA(gone, "1"));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(SetWindowTextA(edit[0], "1"));
    char buffer[8] = "x";
    EXPECT_EQ(GetWindowTextA(edit[0], buffer, sizeof buffer), 0);
    EXPECT_EQ(SendMessageA(edit[0], EM_GETMODIFY, 0, 0), 0);
}

// The layer's count of beeps, which the suites read, held to a count
// kept outside the layer (User::BeepCalls): beeps made directly, and
// from a window procedure while the loop dispatches a key.
TEST_F(Contract, EveryBeepIsCounted)
{
    int beeps = user->Beeps(), calls = user->BeepCalls();
    EXPECT_TRUE(MessageBeep(MB_OK));
    EXPECT_TRUE(MessageBeep(MB_OK));
    ASSERT_EQ(user->BeepCalls(), calls + 2) << "the witness missed a call";
    EXPECT_EQ(user->Beeps(), beeps + 2);

    ASSERT_EQ(user->Focus(), host);
    user->Key(VK_F4);
    user->Key(VK_F4);
    user->Pump();
    ASSERT_EQ(hostLog.keysDown, (std::vector<WPARAM>{VK_F4, VK_F4}));
    ASSERT_EQ(user->BeepCalls(), calls + 4) << "the witness missed a call";
    EXPECT_EQ(user->Beeps(), beeps + 4);
}


// --- classes and windows ---------------------------------------------------

// A window of its own class that records its paints.
struct PaintLog {
    int paints = 0;
    BOOL fErase = -1;
    BYTE charSet = 0;
    bool metrics = false;
};
PaintLog paintLog;

LRESULT CALLBACK PaintProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    ++paintLog.paints;
    paintLog.fErase = ps.fErase;
    TEXTMETRICA tm;
    paintLog.metrics = GetTextMetricsA(dc, &tm) != FALSE;
    paintLog.charSet = tm.tmCharSet;
    EndPaint(hwnd, &ps);
    return 0;
}

HWND MakePainted(const char *name, DWORD style, bool brush)
{
    static int serial = 0;
    std::string className = name + std::to_string(++serial);
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PaintProc;
    wc.lpszClassName = className.c_str();
    wc.hbrBackground = brush ? (HBRUSH)GetStockObject(WHITE_BRUSH) : NULL;
    if (RegisterClassExA(&wc) == 0)
        return NULL;
    return CreateWindowExA(0, className.c_str(), name, style, CW_USEDEFAULT, CW_USEDEFAULT,
                           300, 120, NULL, NULL, NULL, NULL);
}

TEST_F(Contract, ATopLevelWindowCreatedVisibleIsShownActivatedAndPainted)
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

TEST_F(Contract, ATopLevelWindowShownTakesTheFocusItselfEvenFromItsField)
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

// --- message loop ----------------------------------------------------------

TEST_F(Contract, TranslateMessageIsTrueForEveryKeyMessageOnly)
{
    struct Case {
        UINT message;
        WPARAM wParam;
        BOOL expected;
    };
    // Keys that make no character: nothing is posted either way.
    const Case cases[] = {
        {WM_KEYDOWN, VK_LEFT, TRUE},
        {WM_KEYUP, VK_LEFT, TRUE},
        {WM_KEYUP, 'A', TRUE},
        {WM_TIMER, 1, FALSE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        MSG m = {host, c.message, c.wParam, 1 | (LPARAM)0xC0000000 * (c.message == WM_KEYUP),
                 0, {0, 0}};
        EXPECT_EQ(TranslateMessage(&m) != FALSE, c.expected != FALSE);
    }
    user->Pump();
    EXPECT_TRUE(hostLog.keys.empty());
}

TEST_F(Contract, TranslateMessageIsFalseForACharacter)
{
    // The documentation: a message that is not translated gives 0.  Wine 8
    // answers TRUE for every message from WM_KEYFIRST to WM_KEYLAST.
    WINE_DIFFERS("Wine's TranslateMessage is TRUE for WM_CHAR too");
    MSG m = {host, WM_CHAR, 'a', 1, 0, {0, 0}};
    EXPECT_FALSE(TranslateMessage(&m));
    user->Pump();
    EXPECT_TRUE(hostLog.keys.empty());
}

// The parts of a key message's lParam.
struct KeyBits {
    int repeat, scan;
    bool extended, context, previous, transition;
    bool operator==(const KeyBits &o) const
    {
        return repeat == o.repeat && scan == o.scan && extended == o.extended &&
               context == o.context && previous == o.previous && transition == o.transition;
    }
};
std::ostream &operator<<(std::ostream &out, const KeyBits &k)
{
    return out << "{repeat " << k.repeat << ", scan 0x" << std::hex << k.scan << std::dec
               << ", extended " << k.extended << ", context " << k.context << ", previous "
               << k.previous << ", transition " << k.transition << "}";
}
KeyBits Bits(LPARAM l)
{
    DWORD v = (DWORD)l;
    return KeyBits{(int)(v & 0xFFFF), (int)((v >> 16) & 0xFF), (v >> 24 & 1) != 0,
                   (v >> 29 & 1) != 0, (v >> 30 & 1) != 0, (v >> 31 & 1) != 0};
}

TEST_F(Contract, AKeyMessageCarriesTheRepeatCountScanCodeAndTransitionBits)
{
    struct Case {
        const char *name;
        UINT vk;
        int modifiers;
        int scan;
        bool extended;
    };
    const Case cases[] = {
        {"an arrow, an extended key", VK_RIGHT, 0, 0x4D, true},
        {"a letter with Shift, not extended", 'B', USER_SHIFT, 0x30, false},
        {"a digit", '7', 0, 0x08, false},
        {"Return", VK_RETURN, 0, 0x1C, false},
        {"Delete, an extended key", VK_DELETE, 0, 0x53, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        hostLog.keys.clear();
        Key(c.vk, c.modifiers);
        const MSG *down = nullptr, *up = nullptr;
        for (const MSG &m : hostLog.keys) {
            if (m.wParam == c.vk && m.message == WM_KEYDOWN && down == nullptr)
                down = &m;
            if (m.wParam == c.vk && m.message == WM_KEYUP && up == nullptr)
                up = &m;
        }
        ASSERT_NE(down, nullptr);
        ASSERT_NE(up, nullptr);
        EXPECT_EQ(Bits(down->lParam), (KeyBits{1, c.scan, c.extended, false, false, false}));
        EXPECT_EQ(Bits(up->lParam), (KeyBits{1, c.scan, c.extended, false, true, true}));
    }
}

TEST_F(Contract, TypedTextReachesAWindowAsItsKeysAndCharacters)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 932";
    // ASCII comes as the keys that type it; a character no key types
    // (here one of two bytes) as VK_PACKET, then one WM_CHAR a byte.
    const UINT VK_PACKET_ = 0xE7;
    user->Type("1a");
    user->Type("\x82\xa0");
    user->Pump();
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const MSG &m : hostLog.keys)
        if (m.message != WM_KEYUP)
            got.push_back({m.message, m.wParam});
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, '1'}, {WM_CHAR, '1'}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'},
        {WM_KEYDOWN, VK_PACKET_}, {WM_CHAR, 0x82}, {WM_CHAR, 0xA0},
    };
    EXPECT_EQ(got, expected);
}

// --- timer -----------------------------------------------------------------

TEST_F(Contract, ATimerOfIdZeroIsATimer)
{
    // Documented: with a window, success is a nonzero result; Wine gives 1.
    EXPECT_EQ(SetTimer(host, 0, 50, NULL), (UINT_PTR)1);
    EXPECT_TRUE(KillTimer(host, 0));
    EXPECT_FALSE(KillTimer(host, 0)); // gone
}

// --- painting ----------------------------------------------------------------

TEST_F(Contract, BeginPaintAsksTheProgramToEraseOnlyWithoutAClassBrush)
{
    struct Case {
        bool brush;
        BOOL fErase;
    };
    for (const Case &c : {Case{true, FALSE}, Case{false, TRUE}}) {
        SCOPED_TRACE(c.brush ? "a class brush" : "no class brush");
        paintLog = PaintLog();
        HWND w = MakePainted("Erase", WS_CAPTION | WS_SYSMENU, c.brush);
        ASSERT_NE(w, (HWND)NULL);
        ShowWindow(w, SW_SHOWNORMAL);
        UpdateWindow(w);
        user->Pump();
        EXPECT_GE(paintLog.paints, 1);
        EXPECT_EQ(paintLog.fErase != FALSE, c.fErase != FALSE);
        SendMessageA(w, WM_CLOSE, 0, 0);
        user->Pump();
    }
}

TEST_F(Contract, TheDcFontIsOfTheCodePagesCharacterSet)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 932";
    paintLog = PaintLog();
    HWND w = MakePainted("Charset", WS_CAPTION, true);
    ASSERT_NE(w, (HWND)NULL);
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);
    user->Pump();
    ASSERT_TRUE(paintLog.metrics);
    EXPECT_EQ(paintLog.charSet, SHIFTJIS_CHARSET);
    SendMessageA(w, WM_CLOSE, 0, 0);
    user->Pump();
}

// --- edit control ----------------------------------------------------------

TEST_F(Contract, ATypedDoubleByteCharacterIsOneCharacterToTheLimit)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 932";
    WINE_SPLITS_TYPED_DOUBLE_BYTES(); // and counts the limit in characters
    SendMessageA(plain, EM_LIMITTEXT, 3, 0);
    TypeInto(plain, "12");
    user->Type("\x82\xa0"); // two bytes, one left: left out whole
    user->Pump();
    EXPECT_EQ(Text(plain), "12");
    Key(VK_BACK);
    user->Type("\x82\xa0"); // now it fits
    user->Pump();
    EXPECT_EQ(Text(plain), "1\x82\xa0");
}

TEST_F(Contract, UpperCaseNeverFoldsTheSecondByteOfATypedCharacter)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 932";
    WINE_SPLITS_TYPED_DOUBLE_BYTES();
    // "\x83\x61" is one katakana character whose second byte is 'a'.
    TypeInto(edit[0], "\x83\x61" "b");
    EXPECT_EQ(Text(edit[0]), "\x83\x61" "B");
}

TEST_F(Contract, UpperCaseFoldsEveryLetterOfTheCodePage)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 932";
    struct Case {
        const char *name, *lower, *upper;
    };
    const Case cases[] = {
        {"full-width a and z", "\x82\x81\x82\x9a", "\x82\x60\x82\x79"},
        {"Greek alpha and omega", "\x83\xbf\x83\xd6", "\x83\x9f\x83\xb6"},
        {"Cyrillic a and ya", "\x84\x70\x84\x91", "\x84\x40\x84\x60"},
        {"Cyrillic yo", "\x84\x76", "\x84\x46"},
        {"small Roman numeral one", "\xfa\x40", "\x87\x54"},
        {"kana and kanji stay", "\x82\xa0\x90\x69", "\x82\xa0\x90\x69"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(edit[0], c.lower); // written
        EXPECT_EQ(Text(edit[0]), c.upper);
        SetWindowTextA(edit[0], "");
        user->SetClipboard(c.lower); // pasted
        user->Click(edit[0]);
        Key('V', USER_CTRL);
        EXPECT_EQ(Text(edit[0]), c.upper);
        SetWindowTextA(plain, c.lower); // without the style nothing is folded
        EXPECT_EQ(Text(plain), c.lower);
    }
}

TEST_F(Contract, UpperCaseFoldsTypedLettersOfTheCodePage)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 932";
    WINE_SPLITS_TYPED_DOUBLE_BYTES();
    TypeInto(edit[0], "\x82\x81" "\x83\xbf" "\x84\x70" "\x82\xa0");
    EXPECT_EQ(Text(edit[0]), "\x82\x60" "\x83\x9f" "\x84\x40" "\x82\xa0");
}

// --- message boxes and beep ------------------------------------------------

TEST_F(Contract, ABoxOwnedByAFieldDisablesTheFieldsWindow)
{
    // While the box is open a click on the other field does not take the
    // focus: the whole window is disabled, not only the owner field.
    hostLog.noticeOwner = edit[0];
    HWND focusInNotice = host;
    hostLog.inNotice = [&] {
        user->Click(edit[1]);
        user->Pump();
        focusInNotice = user->Focus();
        user->AnswerBox();
    };
    Key(VK_NUMPAD5);
    EXPECT_EQ(hostLog.noticesOpened, 1);
    EXPECT_EQ(hostLog.noticesOpen, 0);
    EXPECT_NE(focusInNotice, edit[1]);
    EXPECT_NE(focusInNotice, host);
    EXPECT_EQ(hostLog.noticeResult, IDOK);
    // Closed, it gives the window back its input.
    TypeInto(edit[1], "1");
    EXPECT_EQ(Text(edit[1]), "1");
}

TEST_F(Contract, DestroyingTheOwnerEndsItsBox)
{
    hostLog.inNotice = [&] { SendMessageA(host, WM_CLOSE, 0, 0); };
    Key(VK_NUMPAD5);
    EXPECT_EQ(hostLog.noticesOpened, 1);
    EXPECT_EQ(hostLog.noticesOpen, 0);
    EXPECT_EQ(hostLog.rescues, 0);
    EXPECT_FALSE(SetWindowTextA(edit[0], "1")); // the window went with it
    // The box did not end by its OK: Wine answers 0, the documented failure.
    EXPECT_EQ(hostLog.noticeResult, 0);
}

} // namespace
