/* scripted_user.cpp - the scripted user of scripted_user.h: what it sees,
 * its random actions, the steps of the endings, and the run. */
#include "tests/scripted_user.h"

#include "core/sync.h"
#include "shell/main_window.h"
#include "tests/literal.h"
#include "tests/program.h"

#include <stdio.h>
#include <stdlib.h>

#include <memory>

namespace scripted {

// --- the report --------------------------------------------------------------------

void Fingerprint(ScriptedUser &u, const std::string &text)
{
    // FNV-1a, each text ended by a '|'.
    for (unsigned char c : text + "|")
        u.results.fingerprint = (u.results.fingerprint ^ c) * 1099511628211ull;
}

void Note(ScriptedUser &u, const std::string &action)
{
    u.run.trace.push_back(action);
    Fingerprint(u, action);
    if (u.run.trace.size() > 40)
        u.run.trace.pop_front();
}

void Fail(ScriptedUser &u, const std::string &rule)
{
    std::string full = rule + "\n  last actions:";
    for (const auto &a : u.run.trace)
        full += "\n    " + a;
    u.results.failed = true;
    u.settings.fail(full);
}

// --- what the user sees ------------------------------------------------------------

namespace {

User &Hands(ScriptedUser &u) { return *u.settings.user; }

/* Boxes open now.  The platform keeps every box ever shown; only the new
 * ones and the ones still open are looked at. */
size_t OpenBoxes(ScriptedUser &u)
{
    Progress &r = u.run;
    const std::vector<TvTestBox> &boxes = TvTestBoxes();
    for (; r.boxesSeen < boxes.size(); ++r.boxesSeen)
        if (boxes[r.boxesSeen].open)
            r.openBoxes.push_back(r.boxesSeen);
    size_t kept = 0;
    for (size_t index : r.openBoxes)
        if (boxes[index].open)
            r.openBoxes[kept++] = index;
    r.openBoxes.resize(kept);
    if (kept > u.results.deepestBoxes)
        u.results.deepestBoxes = kept;
    return kept;
}

const TvTestBox *InnermostBox(ScriptedUser &u)
{
    return OpenBoxes(u) > 0 ? &TvTestBoxes()[u.run.openBoxes.back()] : nullptr;
}

int FieldOf(HWND hwnd)
{
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (hwnd == hwndField[i])
            return i;
    return -1;
}

/* The wait after the last action, with the boxes it showed. */
Outcome Observe(ScriptedUser &u)
{
    Outcome o;
    o.after = Look(u);
    const Observed &before = u.run.before;
    const std::vector<TvTestBox> &boxes = TvTestBoxes();
    for (size_t k = before.boxes; k < o.after.boxes; ++k) {
        ShownBox b;
        b.caption = boxes[k].caption;
        b.text = boxes[k].text;
        b.unowned = boxes[k].owner == NULL;
        b.ownedByMain = boxes[k].owner == MainWindow();
        o.shown.push_back(b);
    }
    o.answered = before.innermost >= 0 && !boxes[(size_t)before.innermost].open;
    return o;
}

/* The main window is disabled exactly while a box it owns is open. */
void CheckOwner(ScriptedUser &u)
{
    HWND main = MainWindow();
    if (main == NULL || u.results.failed)
        return;
    bool owned = false;
    for (size_t index : u.run.openBoxes)
        owned = owned || TvTestBoxes()[index].owner == main;
    std::string broken = Model::Owner(owned, Hands(u).Enabled(main), u.run.openBoxes.size());
    if (!broken.empty())
        Fail(u, broken);
}

} // namespace

Observed Look(ScriptedUser &u)
{
    Observed s;
    for (int i = 0; i < FIELD_COUNT; ++i) {
        char text[256] = "";
        GetWindowTextA(hwndField[i], text, 255); // as the program reads
        s.text[i] = text;
        s.modified[i] = SendMessageA(hwndField[i], EM_GETMODIFY, 0, 0) != 0;
    }
    s.focus = FieldOf(Hands(u).Focus());
    s.boxes = TvTestBoxes().size();
    s.innermost = OpenBoxes(u) > 0 ? (long)u.run.openBoxes.back() : -1;
    s.beeps = TvTestBeeps();
    return s;
}

void BeforeAction(ScriptedUser &u, bool tick)
{
    u.run.before = Look(u);
    u.run.lastWasTick = tick;
}

void CheckLastAction(ScriptedUser &u)
{
    Outcome o = Observe(u);
    Verdict v = u.run.lastWasTick ? u.model.Tick(u.run.before, o, u.settings.fold)
                                  : u.model.Other(u.run.before, o);
    switch (v.tally) {
    case Verdict::NONE: break;
    case Verdict::IDLE_TICK: ++u.results.idleTicks; break;
    case Verdict::CHECKED_TICK: ++u.results.checkedTicks; break;
    case Verdict::STOPPED_TICK: ++u.results.stoppedTicks; break;
    case Verdict::RESUMED_TICK: ++u.results.resumedTicks; break;
    }
    if (!v.broken.empty())
        Fail(u, v.broken);
    CheckOwner(u);
}

// --- the random user ---------------------------------------------------------------

int Byte(ScriptedUser &u)
{
    int b = u.settings.next();
    return b < 0 ? 0 : b & 0xFF;
}

namespace {

/* Lets one timer period pass: the timer fires once before the next wait. */
void LetTimePass(ScriptedUser &u)
{
    u.run.lastWasTick = true;
    Note(u, "tick");
    Hands(u).Tick();
}

/* A byte to type or paste: mode 0 binary digits, 1 hexadecimal digits
 * of either case with a few other bytes a user reaches for, 2 decimal
 * digits, 3 the raw byte. */
char Pick(int mode, int b)
{
    static const char BINARY[] = "01";
    static const char MIXED[] = "0123456789ABCDEFabcdef-gG ";
    static const char DECIMAL[] = "0123456789";
    switch (mode & 3) {
    case 0: return BINARY[b % 2];
    case 1: return MIXED[b % (int)(sizeof MIXED - 1)];
    case 2: return DECIMAL[b % 10];
    default: return (char)b;
    }
}

void ClickSomething(ScriptedUser &u)
{
    int target = Byte(u) % 8; /* 7: the main window, else a field */
    int field = target < FIELD_COUNT ? target : target - FIELD_COUNT + 1;
    HWND hwnd = target == 7 ? MainWindow() : hwndField[field];
    bool taken = Hands(u).Enabled(hwnd);
    Note(u, "click " + (target == 7 ? std::string("main") : "field " + std::to_string(field)) +
                (taken ? "" : " (ignored)"));
    Hands(u).Click(hwnd);
}

/* One to four bytes typed at the caret, or over the whole text (Ctrl+A
 * first), the way a user replaces a value. */
void TypeBytes(ScriptedUser &u)
{
    int l = Byte(u);
    int count = 1 + (l & 3);
    bool replace = (l & 0x40) != 0;
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        char c = Pick(l >> 2, Byte(u));
        if (c != '\0') /* a typed character is never the zero byte */
            bytes += c;
    }
    Note(u, std::string(replace ? "select all, type " : "type ") + Quoted(bytes));
    if (replace)
        Hands(u).Key('A', USER_CTRL);
    Hands(u).Type(bytes.c_str());
}

void PressKey(ScriptedUser &u)
{
    struct Key {
        UINT vk;
        int mods;
        const char *name;
    };
    static const Key KEYS[16] = {
        {VK_BACK, 0, "Backspace"},   {VK_DELETE, 0, "Delete"},
        {VK_HOME, 0, "Home"},        {VK_END, 0, "End"},
        {VK_LEFT, 0, "Left"},        {VK_RIGHT, 0, "Right"},
        {'A', USER_CTRL, "Ctrl+A"},  {'C', USER_CTRL, "Ctrl+C"},
        {'V', USER_CTRL, "Ctrl+V"},  {'X', USER_CTRL, "Ctrl+X"},
        {'Z', USER_CTRL, "Ctrl+Z"},  {VK_TAB, 0, "Tab"},
        {VK_RETURN, 0, "Return"},    {VK_NUMPAD5, 0, "keypad 5"},
        {VK_ESCAPE, 0, "Escape"},    {VK_DELETE, USER_SHIFT, "Shift+Delete"},
    };
    int k = Byte(u);
    const Key &key = KEYS[k % 16];
    int mods = key.mods | ((k & 16) ? USER_SHIFT : 0);
    Note(u, std::string("key ") + ((k & 16) ? "Shift+" : "") + key.name);
    Hands(u).Key(key.vk, mods);
}

void SetClipboard(ScriptedUser &u)
{
    int l = Byte(u);
    int count = l % 12;
    std::string text;
    for (int i = 0; i < count; ++i)
        text += Pick(l >> 4, Byte(u));
    Note(u, "clipboard " + Quoted(text));
    Hands(u).SetClipboard(text);
}

void SelectRange(ScriptedUser &u)
{
    int field = Byte(u) % FIELD_COUNT;
    int start = Byte(u) % 40 - 2;
    int end = Byte(u) % 40 - 2;
    bool taken = Hands(u).Enabled(hwndField[field]);
    Note(u, "select field " + std::to_string(field) + " [" + std::to_string(start) +
                ", " + std::to_string(end) + ")" + (taken ? "" : " (ignored)"));
    Hands(u).Select(hwndField[field], start, end);
}

/* Keypad 5 as a person presses it for the notice: with no click first,
 * for a click on the main window beside its fields leaves the focus in a
 * field.  It opens the notice where the main window itself has the focus
 * (at the start, after a box closed); elsewhere it goes where the focus
 * is, a 5 into a field. */
void KeypadFiveOnMain(ScriptedUser &u)
{
    bool onMain = Hands(u).Focus() == MainWindow();
    Note(u, std::string("keypad 5") + (onMain ? " on main" : " (the focus is not on main)"));
    Hands(u).Key(VK_NUMPAD5, 0);
}

void FailWrites(ScriptedUser &u, int field, int count, DWORD code)
{
    Note(u, "fail " + std::to_string(count) + " write(s) to field " +
                std::to_string(field) + " with " + std::to_string(code));
    TvTestFailWrites(hwndField[field], count, code);
    u.model.FailWrites(field, code);
}

void InjectFailures(ScriptedUser &u)
{
    static const DWORD CODES[8] = {5, 0, 1400, 0x80000005u, 0xFFFFFFFFu,
                                   122, 1113, 0x7FFFFFFF};
    int f = Byte(u);
    FailWrites(u, f & 3, 1 + ((f >> 2) & 1), CODES[(f >> 4) & 7]);
}

/* A box is answered as a user answers it: Return, Escape, or a click on
 * its OK button. */
void AnswerBox(ScriptedUser &u, int how)
{
    if (how & 1) {
        Note(u, "Return to answer a box");
        Hands(u).Key(VK_RETURN, 0);
    } else if (how & 2) {
        Note(u, "Escape to answer a box");
        Hands(u).Key(VK_ESCAPE, 0);
    } else {
        Note(u, std::string("answer a box") + (OpenBoxes(u) > 0 ? "" : " (none open)"));
        Hands(u).AnswerBox();
    }
}

/* The main window itself: its close box, keypad 5 on it, or a repaint. */
void TouchWindow(ScriptedUser &u)
{
    int w = Byte(u) & 3;
    if (w == 0 && u.settings.mayClose) {
        bool closed = Hands(u).Enabled(MainWindow());
        Note(u, std::string("close box") + (closed ? "" : " (disabled)"));
        Hands(u).Close(MainWindow());
        if (closed)
            u.run.closeSent = true;
    } else if (w == 1) {
        KeypadFiveOnMain(u);
    } else {
        Note(u, "repaint");
        Hands(u).Repaint(MainWindow());
    }
}

/* One random action; kindByte picks which, the rest is read as needed.
 * False when waitFirst held it back for a later wait. */
bool RandomAction(ScriptedUser &u, int kindByte)
{
    static const Kind KINDS[32] = {
        Kind::TICK, Kind::TICK, Kind::TICK, Kind::TICK, Kind::TICK, Kind::TICK,
        Kind::CLICK, Kind::CLICK, Kind::CLICK, Kind::CLICK,
        Kind::TYPE, Kind::TYPE, Kind::TYPE, Kind::TYPE,
        Kind::TYPE, Kind::TYPE, Kind::TYPE, Kind::TYPE,
        Kind::KEY, Kind::KEY, Kind::KEY, Kind::KEY, Kind::KEY, Kind::KEY,
        Kind::CLIP, Kind::SELECT, Kind::SELECT, Kind::FAIL,
        Kind::ANSWER, Kind::ANSWER, Kind::ANSWER, Kind::WINDOW,
    };
    Kind kind = KINDS[kindByte % 32];
    /* A user mostly answers a box soon, and never stacks them for ever. */
    size_t open = OpenBoxes(u);
    if ((open > 0 && (kindByte >> 6) == 0) || open >= (size_t)u.settings.maxOpenBoxes)
        kind = Kind::ANSWER;
    if (u.settings.waitFirst && u.settings.waitFirst(u, kind)) {
        u.run.heldKind = kindByte;
        return false;
    }
    ++u.results.actions;
    switch (kind) {
    case Kind::TICK: LetTimePass(u); break;
    case Kind::CLICK: ClickSomething(u); break;
    case Kind::TYPE:
        if (u.settings.moreInput && (Byte(u) & 1))
            u.settings.moreInput(u);
        else
            TypeBytes(u);
        break;
    case Kind::KEY: PressKey(u); break;
    case Kind::CLIP: SetClipboard(u); break;
    case Kind::SELECT: SelectRange(u); break;
    case Kind::FAIL: InjectFailures(u); break;
    case Kind::ANSWER: AnswerBox(u, kindByte >> 5); break;
    case Kind::WINDOW: TouchWindow(u); break;
    }
    return true;
}

/* Answers every box, then closes the window. */
void CloseProgram(ScriptedUser &u)
{
    if (OpenBoxes(u) > 0) {
        Note(u, "answer a box to close");
        Hands(u).AnswerBox();
        return;
    }
    if (u.run.closeSent) {
        if (++u.run.callsAfterClose > 100) {
            Fail(u, "the program goes on waiting after its window was closed");
            abort();
        }
        return;
    }
    Note(u, "close box to end");
    if (!Hands(u).Enabled(MainWindow()))
        Fail(u, "the main window is disabled with no box open");
    Hands(u).Close(MainWindow());
    u.run.closeSent = true;
}

} // namespace

bool RandomLeft(ScriptedUser &u)
{
    Progress &r = u.run;
    if (!r.randomDone && r.heldKind < 0 && u.settings.actionLimit >= 0 &&
        u.results.actions >= u.settings.actionLimit)
        r.randomDone = true;
    return !r.randomDone;
}

bool Act(ScriptedUser &u)
{
    Progress &r = u.run;
    bool going = !u.results.failed && !r.closeSent;
    if (going && RandomLeft(u)) {
        int b = r.heldKind;
        r.heldKind = -1;
        if (b < 0)
            b = u.settings.next();
        if (b >= 0)
            return RandomAction(u, b & 0xFF);
        r.randomDone = true;
    }
    if (going && r.randomDone) {
        const std::vector<EndingStep> &ending = u.settings.ending;
        if (u.results.endingSteps < ending.size()) {
            if (ending[u.results.endingSteps](u))
                ++u.results.endingSteps;
        } else {
            CloseProgram(u);
        }
    }
    if (!going)
        CloseProgram(u);
    return true;
}

// --- the run -----------------------------------------------------------------------

namespace {

/* The user's turn: the program waits for input. */
void OnIdle(ScriptedUser &u)
{
    if (u.run.started && !u.results.failed && !u.run.closeSent)
        CheckLastAction(u);
    u.run.started = true;
    BeforeAction(u, false);
    Act(u);
    /* Whatever the user did, the program must not take it for a user who
     * did nothing and let time pass on its own. */
    Hands(u).Acted();
}

} // namespace

int RunScripted(ScriptedUser &u, std::function<void()> onIdle)
{
    std::unique_ptr<User> own;
    if (u.settings.user == nullptr) {
        own = MakeUser();
        u.settings.user = own.get();
    }
    TvTestReset();
    int code = RunWinMain([&u, onIdle] {
        if (u.run.mainWindow == NULL)
            u.run.mainWindow = MainWindow();
        if (onIdle)
            onIdle();
        else
            OnIdle(u);
    });
    if (code != 0)
        Fail(u, "WinMain returned " + std::to_string(code));
    if (!u.run.closeSent)
        Fail(u, "the program ended without being closed");
    if (MainWindow() != NULL || TvTestTimerSet(u.run.mainWindow, ID_TIMER))
        Fail(u, "the window or its timer outlived the program");
    for (const TvTestBox &b : TvTestBoxes())
        if (b.open)
            Fail(u, "a box outlived the program: " + Quoted(b.text));
    if (own)
        u.settings.user = nullptr;
    return code;
}

// --- the endings of notice_endings.h -----------------------------------------------

EndingStep Once(std::function<void(ScriptedUser &)> act)
{
    return [act](ScriptedUser &u) {
        act(u);
        return true;
    };
}

namespace {

/* One box answered per wait until none is open. */
EndingStep AnswerAll()
{
    return [](ScriptedUser &u) {
        if (OpenBoxes(u) == 0)
            return true;
        Note(u, "answer a box");
        Hands(u).AnswerBox();
        return false;
    };
}

EndingStep AnswerOne()
{
    return Once([](ScriptedUser &u) {
        Note(u, "answer a box");
        if (OpenBoxes(u) == 0)
            Fail(u, "no box to answer");
        Hands(u).AnswerBox();
    });
}

EndingStep TickOnce()
{
    return Once([](ScriptedUser &u) { LetTimePass(u); });
}

/* Every field refuses its next write; the decimal field is then edited,
 * so the next tick has work and some write of it fails. */
EndingStep FailAndEdit(int failures, const char *typed)
{
    return Once([failures, typed](ScriptedUser &u) {
        for (int i = 0; i < FIELD_COUNT; ++i)
            FailWrites(u, i, failures, 5);
        Note(u, std::string("select all of field 2, type ") + typed);
        Hands(u).Click(hwndField[2]);
        if (Hands(u).Focus() != hwndField[2])
            Fail(u, "the decimal field took no click");
        Hands(u).Key('A', USER_CTRL);
        Hands(u).Type(typed);
    });
}

/* At least depth boxes are open, the innermost one the error notice. */
EndingStep ExpectNotice(size_t depth)
{
    return Once([depth](ScriptedUser &u) {
        const TvTestBox *box = InnermostBox(u);
        if (OpenBoxes(u) < depth || box == nullptr || box->caption != "Fatal Error" ||
            box->owner != NULL)
            Fail(u, "expected " + std::to_string(depth) +
                        " box(es) open, the innermost the error notice; " +
                        std::to_string(OpenBoxes(u)) + " open");
    });
}

/* Boxes answered and time let pass, one a wait, until no box is open and
 * no flag is set. */
EndingStep Settle()
{
    return [](ScriptedUser &u) {
        if (OpenBoxes(u) > 0) {
            Note(u, "answer a box to settle");
            Hands(u).AnswerBox();
            return false;
        }
        if (AnyModified(Look(u))) {
            LetTimePass(u);
            return false;
        }
        return true;
    };
}

/* A click on the main window, which the error notice has the focus from,
 * activates it: the window has the focus itself, as it had when the
 * notice opened, and keypad 5 opens its notice. */
EndingStep KeypadFive()
{
    return Once([](ScriptedUser &u) {
        if (!Hands(u).Enabled(MainWindow()))
            Fail(u, "the main window is disabled while only the error notice is open");
        Note(u, "click main, keypad 5");
        Hands(u).Click(MainWindow());
        if (Hands(u).Focus() != MainWindow())
            Fail(u, "the main window activated by a click does not have the focus itself");
        Hands(u).Key(VK_NUMPAD5, 0);
    });
}

EndingStep ExpectKeypadBox()
{
    return Once([](ScriptedUser &u) {
        const TvTestBox *box = InnermostBox(u);
        if (box == nullptr || box->text != "That's right" || box->owner != MainWindow() ||
            Hands(u).Enabled(MainWindow()))
            Fail(u, "expected the keypad notice open over a disabled main window");
    });
}

/* Keypad 5 on the main window its notice disables: the click is refused,
 * the key goes nowhere, and at the next wait no box has opened. */
std::vector<EndingStep> KeypadFiveRefused()
{
    auto boxes = std::make_shared<size_t>(0);
    return {Once([boxes](ScriptedUser &u) {
                Note(u, "keypad 5 on the disabled main window");
                *boxes = TvTestBoxes().size();
                if (Hands(u).Enabled(MainWindow()))
                    Fail(u, "the main window is enabled while its notice is open");
                Hands(u).Click(MainWindow());
                Hands(u).Key(VK_NUMPAD5, 0);
            }),
            Once([boxes](ScriptedUser &u) {
                if (TvTestBoxes().size() != *boxes || Hands(u).Enabled(MainWindow()))
                    Fail(u, "keypad 5 on the disabled main window opened a box or enabled it");
            })};
}

/* A click and a key on a field of the disabled main window change nothing;
 * the click beeps, once. */
std::vector<EndingStep> ClickRefused()
{
    auto before = std::make_shared<Observed>();
    return {Once([before](ScriptedUser &u) {
                Note(u, "click field 1 of the disabled main window, type 7");
                *before = Look(u);
                Hands(u).Click(hwndField[1]);
                if (Hands(u).Focus() == hwndField[1] && before->focus != 1)
                    Fail(u, "a field of the disabled main window took a click");
                if (TvTestBeeps() != before->beeps + 1)
                    Fail(u, "a click on the disabled main window beeped " +
                                std::to_string(TvTestBeeps() - before->beeps) +
                                " times, not once");
                Hands(u).Type("7");
            }),
            Once([before](ScriptedUser &u) {
                Observed now = Look(u);
                for (int i = 0; i < FIELD_COUNT; ++i)
                    if (now.text[i] != before->text[i] || now.modified[i] != before->modified[i])
                        Fail(u, "input to the disabled main window changed field " +
                                    std::to_string(i));
            })};
}

/* Alt+F4 while the main window's notice disables it: the key goes to that
 * notice, which it closes, and the window stays. */
std::vector<EndingStep> AltF4ClosesTheNotice()
{
    auto open = std::make_shared<size_t>(0);
    return {Once([open](ScriptedUser &u) {
                Note(u, "Alt+F4 on the disabled main window");
                *open = OpenBoxes(u);
                const TvTestBox *box = InnermostBox(u);
                if (Hands(u).Enabled(MainWindow()) || box == nullptr ||
                    box->owner != MainWindow())
                    Fail(u, "expected the main window's notice open over the disabled window");
                Hands(u).AltF4(MainWindow());
            }),
            Once([open](ScriptedUser &u) {
                if (MainWindow() == NULL || OpenBoxes(u) + 1 != *open ||
                    !Hands(u).Enabled(MainWindow()))
                    Fail(u, "Alt+F4 did not close the main window's notice alone (" +
                                std::to_string(OpenBoxes(u)) + " of " +
                                std::to_string(*open) + " boxes open)");
            })};
}

/* The close box, refused while the main window's own notice disables it,
 * or Alt+F4 on the window. */
EndingStep CloseOrAltF4(bool altF4, bool refused)
{
    return Once([altF4, refused](ScriptedUser &u) {
        const char *how = altF4 ? "Alt+F4" : "close box";
        Note(u, std::string(how) + (refused ? " (expect refused)" : ""));
        bool closes = Hands(u).Enabled(MainWindow());
        if (closes == refused)
            Fail(u, std::string("the ") + how + " would be " + (closes ? "taken" : "refused") +
                        " with " + std::to_string(OpenBoxes(u)) + " box(es) open");
        if (altF4)
            Hands(u).AltF4(MainWindow());
        else
            Hands(u).Close(MainWindow());
        if (closes)
            u.run.closeSent = true;
    });
}

/* The scripted user's steps for one action of an ending. */
std::vector<EndingStep> Play(const EndingAction &a)
{
    switch (a.kind) {
    case EndingAction::ANSWER_ALL: return {AnswerAll()};
    case EndingAction::ANSWER_ONE: return {AnswerOne()};
    case EndingAction::SETTLE: return {Settle()};
    case EndingAction::FAIL_AND_TYPE: return {FailAndEdit(a.count, a.typed)};
    case EndingAction::TICK: return {TickOnce()};
    case EndingAction::EXPECT_NOTICES: return {ExpectNotice((size_t)a.count)};
    case EndingAction::KEYPAD_FIVE:
        return a.refused ? KeypadFiveRefused()
                         : std::vector<EndingStep>{KeypadFive(), ExpectKeypadBox()};
    case EndingAction::CLICK_REFUSED: return ClickRefused();
    case EndingAction::CLOSE_BOX: return {CloseOrAltF4(false, a.refused)};
    case EndingAction::ALT_F4:
        return a.refused ? AltF4ClosesTheNotice()
                         : std::vector<EndingStep>{CloseOrAltF4(true, false)};
    }
    return {};
}

} // namespace

std::vector<EndingStep> Steps(const NoticeEnding &ending)
{
    std::vector<EndingStep> steps;
    for (const EndingAction &a : ending.actions) {
        std::vector<EndingStep> more = Play(a);
        steps.insert(steps.end(), more.begin(), more.end());
    }
    return steps;
}

} // namespace scripted
