// The contract's message loop: GetMessageA, TranslateMessage,
// DispatchMessageA, DefWindowProcA, SendMessageA, PostQuitMessage, and the
// keys and clicks a user sends through them.
#include "contract.h"

namespace contract {
namespace {

class MessagesContract : public Contract {
protected:
    /* The default handling of Alt+F4 on the window, or on a field of it
     * where the key goes, is the close box: WM_CLOSE, whose default
     * handling destroys the window on the key's press. */
    void AltF4Closes(bool inField)
    {
        HWND field = this->field[0];
        ASSERT_EQ(FocusAfterPump(host), host);
        if (inField)
            TypeInto(field, "1");
        Key(VK_F4, USER_ALT);
        EXPECT_TRUE(hostLog.hostGone) << "the window is still there";
        EXPECT_FALSE(SetWindowTextA(field, "2")) << "its field is still there";
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
        EXPECT_TRUE(hostLog.keysDown.empty()) << "the window took the key";
    }
};

TEST_F(MessagesContract, WmCloseDestroysTheWindowAndItsFields)
{
    // DefWindowProcA's answer to the close box's WM_CLOSE: the window went
    // (its WM_DESTROY came) and its fields with it.
    CloseHost();
    EXPECT_TRUE(hostLog.hostGone);
    for (HWND w : field) {
        char buffer[256] = "x";
        GetWindowTextA(w, buffer, 255);
        EXPECT_STREQ(buffer, "") << "a field is still there";
    }
}

// The program's procedure passes on to DefWindowProcA the tick whose
// error notice outlived the window, which is gone (closed by its user
// meanwhile).  Here the user closes the window inside the tick, which
// then passes itself on.
User *goneUser;
bool goneTicked;
LRESULT CALLBACK ClosedInItsTickProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TIMER || wParam != TICK_TIMER || goneTicked)
        return HostProc(hwnd, message, wParam, lParam);
    goneTicked = true;
    KillTimer(hwnd, TICK_TIMER); // as the program's WM_DESTROY would
    goneUser->Close(hwnd);
    goneUser->Pump();
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(MessagesContract, DefWindowProcTakesATickOfAWindowThatIsGone)
{
    goneUser = user.get();
    goneTicked = false;
    hostProc = ClosedInItsTickProc;
    SetTimer(host, TICK_TIMER, TICK_PERIOD, NULL);
    MSG m;
    Watchdog watchdog("the tick that closes its window", WAIT_SECONDS);
    while (!goneTicked) {
        user->Tick();
        if (GetMessageA(&m, NULL, 0, 0) <= 0)
            break;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    ASSERT_TRUE(goneTicked);
    EXPECT_TRUE(hostLog.hostGone) << "the close box did not end the window";
}

TEST_F(MessagesContract, GetMessageEndsOnWmQuitWithItsExitCode)
{
    // The program's exit code, 0.
    PostQuitMessage(0);
    MSG m;
    EXPECT_EQ(LoopUntilQuit(host, &m), FALSE);
    EXPECT_EQ(m.message, (UINT)WM_QUIT);
    EXPECT_EQ(m.wParam, (WPARAM)0);
}

TEST_F(MessagesContract, ACharacterTranslateMessageMadeComesBeforeWmQuit)
{
    // The WM_CHAR that TranslateMessage posts is a posted message: the
    // next GetMessageA takes it, though WM_QUIT was posted after it.
    ASSERT_EQ(user->Focus(), host);
    user->Key('A');
    MSG m;
    {
        Watchdog watchdog("the WM_KEYDOWN of A", WAIT_SECONDS);
        while (GetMessageA(&m, NULL, 0, 0) > 0 &&
               !(m.message == WM_KEYDOWN && m.wParam == 'A')) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    ASSERT_EQ(m.message, (UINT)WM_KEYDOWN);
    TranslateMessage(&m);
    DispatchMessageA(&m);
    PostQuitMessage(0);
    EXPECT_TRUE(GetMessageA(&m, NULL, 0, 0));
    EXPECT_EQ(m.message, (UINT)WM_CHAR);
    EXPECT_EQ(m.wParam, (WPARAM)'a');
    TranslateMessage(&m);
    DispatchMessageA(&m);
    EXPECT_EQ(LoopUntilQuit(host, &m), FALSE);
    EXPECT_EQ(m.message, (UINT)WM_QUIT);
    EXPECT_EQ(m.wParam, (WPARAM)0);
    user->Pump(); // the key's release, behind WM_QUIT
}

// What a window of its own got, as message numbers: keys, characters,
// paints and ticks, and WM_QUIT.
std::vector<UINT> order;
LRESULT CALLBACK OrderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_TIMER:
        order.push_back(message);
        return 0;
    case WM_PAINT:
        order.push_back(message);
        break;
    }
    return PaintProc(hwnd, message, wParam, lParam);
}

TEST_F(MessagesContract, MessagesComeOutInTheirOrder)
{
    // A tick due, a key queued and a window to paint, all before the loop
    // takes any of them: the key (its character before its release), the
    // paint, and the tick last.  Again with WM_QUIT posted too: WM_QUIT
    // comes first, and the program's loop ends there.
    QT_DEPARTS("keys and paints are Qt's events: a paint comes first, a key "
               "for a window before WM_QUIT");
    order.clear();
    HWND w = host;
    hostProc = OrderProc;
    auto makeReady = [&] {
        SetTimer(w, TICK_TIMER, TICK_PERIOD, NULL);
        user->Tick();
        user->Key('A'); // for the window with the focus when it is taken: w
        user->Repaint(w);
    };
    makeReady();
    // The case's own watchdog guards this loop; a second one here, a thread
    // started in this case, hung 32-bit Wine 8 in two runs of two.
    MSG m;
    for (int n = 0; n < 1000 && GetMessageA(&m, NULL, 0, 0); ++n) {
        if (m.hwnd != w) { // a field's, uncovered with its window on Win32
            TranslateMessage(&m);
            DispatchMessageA(&m);
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
        if (m.message == WM_TIMER)
            break;
    }
    KillTimer(w, TICK_TIMER);
    EXPECT_EQ(order, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_PAINT, WM_TIMER}));

    makeReady();
    PostQuitMessage(0);
    EXPECT_FALSE(GetMessageA(&m, NULL, 0, 0));
    EXPECT_EQ(m.message, (UINT)WM_QUIT);
    KillTimer(w, TICK_TIMER);
}

TEST_F(MessagesContract, TranslateMessageOfAKeyWithoutACharacterPostsNothing)
{
    // Left, pressed and released, makes no character: TranslateMessage of
    // both its messages, and of a tick the loop took after them, posts
    // nothing.
    ASSERT_EQ(user->Focus(), host);
    user->Key(VK_LEFT);
    StartTicks(host);
    std::vector<UINT> translated, chars;
    bool released = false;
    MSG m;
    {
        Watchdog watchdog("the WM_KEYUP of Left and a tick", WAIT_SECONDS);
        while (GetMessageA(&m, NULL, 0, 0) > 0) {
            if (m.message == WM_CHAR)
                chars.push_back((UINT)m.wParam);
            bool key = m.hwnd == host && (m.message == WM_KEYDOWN || m.message == WM_KEYUP) &&
                       m.wParam == VK_LEFT;
            bool tick = m.hwnd == host && m.message == WM_TIMER && m.wParam == TICK_TIMER;
            TranslateMessage(&m);
            DispatchMessageA(&m);
            if (key)
                translated.push_back(m.message);
            released = released || (key && m.message == WM_KEYUP);
            if (tick && released)
                break;
        }
    }
    StopTicks();
    EXPECT_EQ(translated, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
    user->Pump();
    EXPECT_TRUE(chars.empty());
    for (const MSG &k : hostLog.keys)
        EXPECT_NE(k.message, (UINT)WM_CHAR);
}

TEST_F(MessagesContract, TranslateMessageOfACharacterPostsNothingMore)
{
    // The loop's WM_CHAR of A, translated as the program's loop translates
    // every message it takes, posts nothing more.
    ASSERT_EQ(user->Focus(), host);
    user->Key('A');
    MSG m;
    {
        Watchdog watchdog("the WM_KEYUP of A", WAIT_SECONDS);
        while (GetMessageA(&m, NULL, 0, 0) > 0) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
            if (m.message == WM_KEYUP && m.wParam == 'A')
                break;
        }
    }
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const MSG &k : hostLog.keys)
        got.push_back({k.message, k.wParam});
    EXPECT_EQ(got, (std::vector<std::pair<UINT, WPARAM>>{
                       {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}}));
}

TEST_F(MessagesContract, ShiftAndCtrlArePressedAroundAKeyAsKeysOfTheirOwn)
{
    const WPARAM VK_SHIFT_ = 0x10, VK_CONTROL_ = 0x11;
    struct Case {
        const char *name;
        UINT vk;
        int modifiers;
        WPARAM modifierKey, character;
    };
    const Case cases[] = {
        {"Shift+B", 'B', USER_SHIFT, VK_SHIFT_, 'B'},
        {"Ctrl+B", 'B', USER_CTRL, VK_CONTROL_, 0x02},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        hostLog.keys.clear();
        Key(c.vk, c.modifiers);
        std::vector<std::pair<UINT, WPARAM>> got;
        for (const MSG &m : hostLog.keys)
            got.push_back({m.message, m.wParam});
        const std::vector<std::pair<UINT, WPARAM>> expected = {
            {WM_KEYDOWN, c.modifierKey}, {WM_KEYDOWN, c.vk}, {WM_CHAR, c.character},
            {WM_KEYUP, c.vk}, {WM_KEYUP, c.modifierKey},
        };
        EXPECT_EQ(got, expected);
    }
}

// Keys held with Alt are the system's keys, not the window's: Alt and the
// key come as WM_SYSKEYDOWN, its character as WM_SYSCHAR, the key's
// release as WM_SYSKEYUP, Alt's own as WM_KEYUP.
// The host answers keypad 5 with its notice, as the program's window does;
// Alt+keypad 5 is no WM_KEYDOWN and opens nothing.
TEST_F(MessagesContract, AKeyHeldWithAltIsNoWmKeyDownAndOpensNothing)
{
    ASSERT_EQ(user->Focus(), host);
    Key(VK_NUMPAD5, USER_ALT);
    EXPECT_EQ(hostLog.noticesOpened, 0);
    for (const MSG &m : hostLog.keys)
        EXPECT_NE(m.message, (UINT)WM_KEYDOWN) << "key " << m.wParam;
    for (const MSG &m : hostLog.keys)
        EXPECT_NE(m.message, (UINT)WM_CHAR) << "character " << m.wParam;
}

TEST_F(MessagesContract, AKeyHeldWithAltComesAsSystemKeys)
{
    QT_DEPARTS("keys held with Alt reach no window procedure");
    ASSERT_EQ(user->Focus(), host);
    Key('B', USER_ALT);
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const MSG &m : hostLog.keys)
        got.push_back({m.message, m.wParam});
    EXPECT_EQ(got, (std::vector<std::pair<UINT, WPARAM>>{{WM_SYSKEYDOWN_, VK_MENU_},
                                                        {WM_SYSKEYDOWN_, 'B'},
                                                        {WM_SYSCHAR_, 'b'},
                                                        {WM_SYSKEYUP_, 'B'},
                                                        {WM_KEYUP, VK_MENU_}}));
}

TEST_F(MessagesContract, TypedTextReachesAWindowAsItsKeysAndCharacters)
{
    NEEDS_CODE_PAGE_932();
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

TEST_F(MessagesContract, AKeyGoesWhereTheFocusIsWhenItIsTakenFromTheQueue)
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

TEST_F(MessagesContract, AKeyForAFieldComesOutOfTheLoopAsTheFieldsMessage)
{
    // The program's loop takes a key typed into a field as a message for
    // the field, and dispatching it is what types it.
    QT_DEPARTS("keys reach a field as Qt events, not through the layer's queue");
    TypeInto(field[0], "");
    ASSERT_EQ(user->Focus(), field[0]);
    enum { GUARD_TICKS = 500 };
    StartTicks(host);
    user->Key('1');
    bool down = false, up = false;
    int guardTicks = 0;
    MSG m;
    Watchdog watchdog("the field's WM_KEYDOWN and WM_KEYUP of 1", WAIT_SECONDS);
    while (!(down && up) && GetMessageA(&m, NULL, 0, 0) > 0) {
        down = down || (m.hwnd == field[0] && m.message == WM_KEYDOWN && m.wParam == '1');
        up = up || (m.hwnd == field[0] && m.message == WM_KEYUP && m.wParam == '1');
        TranslateMessage(&m);
        DispatchMessageA(&m);
        if (m.message == WM_TIMER && m.wParam == TICK_TIMER && ++guardTicks > GUARD_TICKS)
            break;
    }
    StopTicks();
    EXPECT_TRUE(down) << "no WM_KEYDOWN for the field came out of GetMessageA";
    EXPECT_TRUE(up) << "no WM_KEYUP for the field came out of GetMessageA";
    user->Pump();
    EXPECT_EQ(Text(field[0]), "1");
    EXPECT_TRUE(hostLog.keys.empty());
}

TEST_F(MessagesContract, AClickBehindQueuedKeysActsWhenItIsTaken)
{
    // Keys for the host, then a click into a field and a typed 1, all
    // before anything is handled: the click moves the focus only when it
    // is taken, after the keys before it.
    user->Key(VK_RIGHT);
    user->Click(field[0]);
    user->Type("1");
    user->Pump();
    EXPECT_EQ(hostLog.keysDown, std::vector<WPARAM>{VK_RIGHT});
    EXPECT_EQ(Text(field[0]), "1");
    EXPECT_EQ(user->Focus(), field[0]);
}

TEST_F(MessagesContract, AClickBehindAKeyThatOpensANoticeFindsItsWindowDisabled)
{
    // The click taken after the notice opened does nothing; the 1 and
    // Return go to the notice.
    ASSERT_EQ(user->Focus(), host);
    user->Key(VK_NUMPAD5);
    user->Click(field[0]);
    user->Type("1");
    user->Key(VK_RETURN);
    user->Pump();
    EXPECT_EQ(hostLog.noticesOpened, 1);
    EXPECT_EQ(hostLog.rescues, 0) << "the queued Return did not reach the notice";
    EXPECT_EQ(hostLog.keysDown, std::vector<WPARAM>{VK_NUMPAD5});
    EXPECT_EQ(Text(field[0]), "");
    EXPECT_EQ(user->Focus(), host);
}

TEST_F(MessagesContract, AltF4OnTheWindowClosesItThroughWmClose)
{
    AltF4Closes(false);
}

TEST_F(MessagesContract, AltF4InAFieldClosesTheWindowThroughWmClose)
{
    AltF4Closes(true);
}

// With Ctrl held F4 is no system key, so Ctrl+Alt+F4 is no close box: on
// the window and in a field the window stays, and the field keeps its text.
TEST_F(MessagesContract, CtrlAltF4LeavesTheWindowOpen)
{
    ASSERT_EQ(FocusAfterPump(host), host);
    for (bool inField : {false, true}) {
        SCOPED_TRACE(inField ? "in a field" : "on the window");
        if (inField)
            TypeInto(field[0], "1");
        Key(VK_F4, USER_CTRL | USER_ALT);
        ASSERT_FALSE(hostLog.hostGone) << "the window was closed";
        EXPECT_TRUE(SetWindowTextA(field[0], "2")) << "its field is gone";
    }
}

TEST_F(MessagesContract, AltSpaceOpensNoWindowMenu)
{
    // On Linux the desktop owns Alt+Space (its window menu): the window
    // and its fields take nothing of it, and the keys after it go where
    // the focus is, on the window and in a field alike.
    DEPARTS_FROM_WIN32("Alt+Space opens no window menu, whose loop would take the keys after it");
    Key(VK_SPACE_, USER_ALT);
    Key(VK_NUMPAD5);
    EXPECT_EQ(hostLog.noticesOpened, 1) << "keypad 5 after Alt+Space did not reach the window";
    TypeInto(field[0], "1");
    Key(VK_SPACE_, USER_ALT);
    user->Type("2");
    user->Pump();
    EXPECT_EQ(Text(field[0]), "12");
    EXPECT_EQ(user->Focus(), field[0]);
}

// A held key repeats its WM_KEYDOWN, its character after each, and is
// released once: no WM_KEYUP comes between the repeats.
TEST_F(MessagesContract, AHeldKeyRepeatsItsKeyDownAndIsReleasedOnce)
{
    ASSERT_EQ(FocusAfterPump(host), host);
    user->Hold('A', 2);
    user->Pump();
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (const MSG &m : hostLog.keys)
        seen.push_back({m.message, m.wParam});
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'},
                                                         {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'},
                                                         {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'},
                                                         {WM_KEYUP, 'A'}}));
}

// Alt with a letter or a digit asks the window menu for an entry of that
// mnemonic (WM_SYSCHAR's default handling); it has none, so the key is
// discarded with a beep (WM_MENUCHAR's default answer, MNC_IGNORE), in a
// field and on the window alike, and the text and the focus stay.
TEST_F(MessagesContract, AltWithALetterOrADigitBeepsAndTypesNothing)
{
    UNSEEN_ON_WIN32("the window menu's loop beeps inside USER32");
    const std::pair<UINT, int> keys[] = {
        {'A', USER_ALT}, {'C', USER_ALT}, {'M', USER_ALT}, {'5', USER_ALT},
        {'Q', USER_ALT | USER_SHIFT},
    };
    ASSERT_EQ(FocusAfterPump(host), host);
    for (HWND where : {host, field[0]}) {
        SCOPED_TRACE(where == host ? "on the window" : "in a field");
        if (where != host)
            TypeInto(field[0], "12");
        for (const auto &k : keys) {
            SCOPED_TRACE(k.first);
            int before = user->Beeps();
            Key(k.first, k.second);
            EXPECT_EQ(user->Beeps() - before, 1);
            EXPECT_EQ(user->Focus(), where);
            EXPECT_EQ(Text(field[0]), where == host ? "" : "12");
        }
        EXPECT_EQ(hostLog.noticesOpened, 0);
    }
}

} // namespace
} // namespace contract
