// The platform contract: what the program relies on from windows and edit
// controls, written once against win32.h and run against every backend.
#include "departure.h"
#include "host.h"
#include "user.h"

#include <gtest/gtest.h>

#include <string.h>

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
    int noticesOpened = 0;
    int noticesOpen = 0;
    int rescues = 0;
    User *user = nullptr;
};
HostLog hostLog;

enum { RESCUE_TIMER = 100, RESCUE_MS = 250 };

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        hostLog.keysDown.push_back(wParam);
        if (wParam == VK_F4) // a beep while the loop dispatches a key
            MessageBeep(MB_OK);
        if (wParam == VK_NUMPAD5) {
            UINT_PTR timer = RESCUE_TIMER + (UINT_PTR)++hostLog.noticesOpened;
            ++hostLog.noticesOpen;
            SetTimer(hwnd, timer, RESCUE_MS, NULL);
            MessageBoxA(hwnd, "Notice", "Contract", MB_OK);
            KillTimer(hwnd, timer);
            --hostLog.noticesOpen;
        }
        break;
    case WM_TIMER:
        if (hostLog.noticesOpen > 0 && hostLog.user != nullptr) {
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

} // namespace
