// The contract's message loop: GetMessageA, TranslateMessage,
// DispatchMessageA, DefWindowProcA, SendMessageA, PostQuitMessage, and the
// keys and clicks a user sends through them.
#include "contract.h"

#include <ostream>

namespace contract {
namespace {

class MessagesContract : public Contract {};

TEST_F(MessagesContract, WmCloseDestroysTheWindowAndItsFields)
{
    // DefWindowProcA's answer to WM_CLOSE, sent: gone when SendMessageA returns.
    EXPECT_EQ(SendMessageA(host, WM_CLOSE, 0, 0), 0);
    for (HWND w : {host, edit[0], edit[1], plain}) {
        char buffer[8] = "x";
        EXPECT_EQ(GetWindowTextA(w, buffer, sizeof buffer), 0);
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
    }
}

// The program's procedure passes on to DefWindowProcA the tick whose
// error notice outlived the window: for a window that is gone it returns
// 0 and sets ERROR_INVALID_WINDOW_HANDLE itself.
TEST_F(MessagesContract, DefWindowProcOfAWindowThatIsGoneIsAnInvalidHandle)
{
    HWND gone = MakePainted("Gone", WS_CAPTION, true);
    ASSERT_NE(gone, (HWND)NULL);
    SendMessageA(gone, WM_CLOSE, 0, 0);
    SetErrorForTest(87);
    EXPECT_EQ(DefWindowProcA(gone, WM_TIMER, 1, 0), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(MessagesContract, GetMessageEndsOnWmQuitWithItsExitCode)
{
    PostQuitMessage(7);
    MSG m;
    EXPECT_EQ(LoopUntilQuit(host, &m), FALSE);
    EXPECT_EQ(m.message, (UINT)WM_QUIT);
    EXPECT_EQ(m.wParam, (WPARAM)7);

    // Taken, it is gone: the next GetMessageA waits for a message and
    // gives it, here a timer's first tick.
    enum { AFTER_TIMER = 7 };
    SetTimer(host, AFTER_TIMER, 10, NULL);
    BOOL got;
    {
        Watchdog watchdog("a tick after WM_QUIT was taken", WAIT_SECONDS);
        while ((got = GetMessageA(&m, NULL, 0, 0)) > 0 &&
               !(m.message == WM_TIMER && m.wParam == AFTER_TIMER))
            DispatchMessageA(&m);
    }
    KillTimer(host, AFTER_TIMER);
    EXPECT_EQ(got, TRUE) << "WM_QUIT came again";
    EXPECT_EQ(m.message, (UINT)WM_TIMER);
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
               !(m.message == WM_KEYDOWN && m.wParam == 'A'))
            DispatchMessageA(&m);
    }
    ASSERT_EQ(m.message, (UINT)WM_KEYDOWN);
    EXPECT_TRUE(TranslateMessage(&m));
    DispatchMessageA(&m);
    PostQuitMessage(5);
    EXPECT_TRUE(GetMessageA(&m, NULL, 0, 0));
    EXPECT_EQ(m.message, (UINT)WM_CHAR);
    EXPECT_EQ(m.wParam, (WPARAM)'a');
    EXPECT_EQ(LoopUntilQuit(host, &m), FALSE);
    EXPECT_EQ(m.wParam, (WPARAM)5);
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
    // A tick due, a key queued, WM_QUIT posted and a window to paint, all
    // before the loop takes any of them: WM_QUIT first, then the key (its
    // character before its release), the paint, and the tick last.
    QT_DEPARTS("keys and paints are Qt's events: a paint comes first, a key "
               "for a window before WM_QUIT");
    order.clear();
    HWND w = MakePainted("Order", WS_CAPTION | WS_SYSMENU, true, OrderProc);
    ASSERT_NE(w, (HWND)NULL);
    SetTimer(w, 1, 10, NULL);
    user->Tick();
    user->Key('A'); // for the window with the focus when it is taken: w
    PostQuitMessage(3);
    ShowWindow(w, SW_SHOWDEFAULT);
    // The case's own watchdog guards this loop; a second one here, a thread
    // started in this case, hung 32-bit Wine 8 in two runs of two.
    MSG m;
    for (int n = 0; n < 1000; ++n) {
        if (!GetMessageA(&m, NULL, 0, 0)) {
            order.push_back(WM_QUIT);
            continue;
        }
        if (m.hwnd != w)
            continue; // another window's business
        TranslateMessage(&m);
        DispatchMessageA(&m);
        if (m.message == WM_TIMER)
            break;
    }
    KillTimer(w, 1);
    EXPECT_EQ(order, (std::vector<UINT>{WM_QUIT, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_PAINT,
                                        WM_TIMER}));
    SendMessageA(w, WM_CLOSE, 0, 0);
    user->Pump();
}

TEST_F(MessagesContract, TranslateMessageIsTrueForEveryKeyMessageOnly)
{
    // Left, pressed and released, makes no character: TranslateMessage is
    // TRUE for both its messages and posts nothing; a tick is no key.
    ASSERT_EQ(user->Focus(), host);
    user->Key(VK_LEFT);
    std::vector<UINT> translated, chars;
    MSG m;
    {
        Watchdog watchdog("the WM_KEYUP of Left", WAIT_SECONDS);
        while (GetMessageA(&m, NULL, 0, 0) > 0) {
            if (m.message == WM_CHAR)
                chars.push_back((UINT)m.wParam);
            bool key = m.hwnd == host && (m.message == WM_KEYDOWN || m.message == WM_KEYUP) &&
                       m.wParam == VK_LEFT;
            if (key) {
                EXPECT_TRUE(TranslateMessage(&m)) << m.message;
            }
            DispatchMessageA(&m);
            if (key)
                translated.push_back(m.message);
            if (key && m.message == WM_KEYUP)
                break;
        }
    }
    EXPECT_EQ(translated, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
    MSG tick = {host, WM_TIMER, 1, 0, 0, {0, 0}};
    EXPECT_FALSE(TranslateMessage(&tick));
    user->Pump();
    EXPECT_TRUE(chars.empty());
    for (const MSG &k : hostLog.keys)
        EXPECT_NE(k.message, (UINT)WM_CHAR);
}

TEST_F(MessagesContract, TranslateMessageIsFalseForACharacter)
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

TEST_F(MessagesContract, AKeyMessageCarriesTheRepeatCountScanCodeAndTransitionBits)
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
        {"Home, an extended key", VK_HOME, 0, 0x47, true},
        {"End, an extended key", VK_END, 0, 0x4F, true},
        {"Insert, an extended key", VK_INSERT_, 0, 0x52, true},
        {"Backspace", VK_BACK, 0, 0x0E, false},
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
// release as WM_SYSKEYUP with the context bit (29), Alt's own as WM_KEYUP.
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
    for (const MSG &m : hostLog.keys) {
        SCOPED_TRACE(m.message);
        EXPECT_EQ(Bits(m.lParam).context, m.message != WM_KEYUP);
    }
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

TEST_F(MessagesContract, AVkPacketCarriesItsCharactersUtf16UnitPressedAndReleased)
{
    // The high word of a VK_PACKET's lParam is the UTF-16 unit of the
    // character (U+3042 here), where other keys have their scan code and
    // flags, the same on the release; its WM_CHARs carry the repeat count.
    NEEDS_CODE_PAGE_932();
    const UINT VK_PACKET_ = 0xE7;
    user->Type("\x82\xa0");
    user->Pump();
    std::vector<std::pair<UINT, DWORD>> got;
    for (const MSG &m : hostLog.keys)
        got.push_back({m.message, (DWORD)m.lParam});
    const std::vector<std::pair<UINT, DWORD>> expected = {
        {WM_KEYDOWN, 0x30420001}, {WM_CHAR, 1}, {WM_CHAR, 1}, {WM_KEYUP, 0x30420001},
    };
    EXPECT_EQ(got, expected);
    ASSERT_EQ(hostLog.keys.size(), (size_t)4);
    EXPECT_EQ(hostLog.keys[0].wParam, (WPARAM)VK_PACKET_);
    EXPECT_EQ(hostLog.keys[3].wParam, (WPARAM)VK_PACKET_);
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
    TypeInto(edit[0], "");
    ASSERT_EQ(user->Focus(), edit[0]);
    enum { GUARD_TIMER = 99, GUARD_MS = 250, GUARD_TICKS = 20 };
    SetTimer(host, GUARD_TIMER, GUARD_MS, NULL);
    user->Key('1');
    bool down = false, up = false;
    int guardTicks = 0;
    MSG m;
    Watchdog watchdog("the field's WM_KEYDOWN and WM_KEYUP of 1", WAIT_SECONDS);
    while (!(down && up) && GetMessageA(&m, NULL, 0, 0) > 0) {
        if (m.message == WM_TIMER && m.wParam == GUARD_TIMER && ++guardTicks > GUARD_TICKS)
            break;
        down = down || (m.hwnd == edit[0] && m.message == WM_KEYDOWN && m.wParam == '1');
        up = up || (m.hwnd == edit[0] && m.message == WM_KEYUP && m.wParam == '1');
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    KillTimer(host, GUARD_TIMER);
    EXPECT_TRUE(down) << "no WM_KEYDOWN for the field came out of GetMessageA";
    EXPECT_TRUE(up) << "no WM_KEYUP for the field came out of GetMessageA";
    user->Pump();
    EXPECT_EQ(Text(edit[0]), "1");
    EXPECT_TRUE(hostLog.keys.empty());
}

TEST_F(MessagesContract, AClickBehindQueuedKeysActsWhenItIsTaken)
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

TEST_F(MessagesContract, AClickBehindAKeyThatOpensANoticeFindsItsWindowDisabled)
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

TEST_F(MessagesContract, AltF4ClosesTheWindowThroughWmClose)
{
    // The default handling of Alt+F4 on the window, or on a field of it
    // where the key goes, is the close box: WM_CLOSE, whose default
    // handling destroys the window on the key's press.  The fixture's
    // host, active before, then has the focus.
    for (bool inField : {false, true}) {
        SCOPED_TRACE(inField ? "in a field" : "on the window");
        HWND w = MakeHost("AltF4");
        ASSERT_NE(w, (HWND)NULL);
        HWND field = MakeEdit(w, 110, 10, 270);
        ShowWindow(w, SW_SHOWDEFAULT);
        ASSERT_EQ(FocusAfterPump(w), w);
        if (inField)
            TypeInto(field, "1");
        Key(VK_F4, USER_ALT);
        EXPECT_EQ(FocusAfterPump(host), host);
        EXPECT_FALSE(SetWindowTextA(field, "2")) << "the window is still there";
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
        EXPECT_TRUE(hostLog.keysDown.empty()) << "the host took the key";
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
    TypeInto(edit[0], "1");
    Key(VK_SPACE_, USER_ALT);
    user->Type("2");
    user->Pump();
    EXPECT_EQ(Text(edit[0]), "12");
    EXPECT_EQ(user->Focus(), edit[0]);
}

// A held key repeats its WM_KEYDOWN, each repeat with the previous-state
// bit (30) set, its character after each, and is released once: no
// WM_KEYUP comes between the repeats.
TEST_F(MessagesContract, AHeldKeyRepeatsItsKeyDownWithThePreviousStateBit)
{
    const LPARAM previous = (LPARAM)1 << 30;
    ASSERT_EQ(FocusAfterPump(host), host);
    user->Hold('A', 2);
    user->Pump();
    struct Seen {
        UINT message;
        WPARAM wParam;
        bool wasDown;
    };
    std::vector<Seen> seen;
    for (const MSG &m : hostLog.keys)
        seen.push_back({m.message, m.wParam, (m.lParam & previous) != 0});
    const std::vector<Seen> expected = {
        {WM_KEYDOWN, 'A', false}, {WM_CHAR, 'a', false},
        {WM_KEYDOWN, 'A', true},  {WM_CHAR, 'a', true},
        {WM_KEYDOWN, 'A', true},  {WM_CHAR, 'a', true},
        {WM_KEYUP, 'A', true},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].message, expected[i].message);
        EXPECT_EQ(seen[i].wParam, expected[i].wParam);
        EXPECT_EQ(seen[i].wasDown, expected[i].wasDown);
    }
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
    for (HWND where : {host, edit[0]}) {
        SCOPED_TRACE(where == host ? "on the window" : "in a field");
        if (where != host)
            TypeInto(edit[0], "12");
        for (const auto &k : keys) {
            SCOPED_TRACE(k.first);
            int before = user->Beeps();
            Key(k.first, k.second);
            EXPECT_EQ(user->Beeps() - before, 1);
            EXPECT_EQ(user->Focus(), where);
            EXPECT_EQ(Text(edit[0]), where == host ? "" : "12");
        }
        EXPECT_EQ(hostLog.noticesOpened, 0);
    }
}

} // namespace
} // namespace contract
