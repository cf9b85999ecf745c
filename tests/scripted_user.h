/* scripted_user.h - a user acting at random on the whole program, and
 * the checks after every timer tick.  Shared by fuzz/program_fuzz.cpp
 * (the choices come from the fuzzer's bytes) and tests/soak_test.cpp
 * (from a seeded generator), so both hold the program to the same rules.
 *
 * RunScripted runs WinMain on the backend the binary links, with that
 * backend's user of tests/user.h (MakeUser: the user of the backend the
 * binary links, unless the caller gives another).  Whenever the program
 * waits (in its own loop or in the loop of an open box), the user does
 * exactly one thing: a tick (the clock moves one timer period, so the
 * timer fires once), a click, typed bytes, a key, a clipboard text, a
 * drag selection, keypad 5 on the main window, failed writes injected
 * into a field, an answer to a box, a repaint or the close box.  When the
 * choices run out, the scripted ending steps run, then every box is
 * answered and the window closed; the exit code must be 0.
 *
 * The rules checked at every wait, for what the last action caused:
 *   - a tick with work (a modified flag was set just before it): the
 *     source is the lowest flagged field; it now shows its old text less
 *     its first non-digit (with one beep), the other three show the
 *     source's value in their bases (upper case, as the fields fold it)
 *     and every flag is clear;
 *   - a tick without work changes no field, opens no box, does not beep;
 *   - a tick whose write fails stops inside the error notice: so far the
 *     source is filtered as above and every other field shows either its
 *     old text or the new value; the tick goes on when that notice is
 *     answered.  Then, if a flag was set or the source text changed while
 *     the notice was open, a newer edit owns the fields and the old tick
 *     writes nothing more and clears no flag; otherwise it only writes its
 *     value into fields other than its source, and clears the flags;
 *   - any other action (input, answering a box no tick waits in) clears
 *     no modified flag, and answering such a box changes no field;
 *   - the only box input opens is the keypad 5 notice of the main window;
 *   - input changes only the field that had the focus before or has it
 *     after, every field it changes is modified, and none takes more
 *     bytes than its limit;
 *   - an error notice names the code a failed write was given, and the
 *     main window is disabled exactly while a box it owns is open.
 * A field with injected failures may still refuse the source's own
 * rewrite, which FilterField does not report; that lag is allowed until a
 * write to the field is seen to succeed. */
#ifndef TARNVELL_TESTS_SCRIPTED_USER_H
#define TARNVELL_TESTS_SCRIPTED_USER_H

#include "core/sync.h"
#include "shell/main_window.h"
#include "tests/field_rules.h"
#include "tests/literal.h"
#include "tests/notice_endings.h"
#include "tests/program.h"
#include "tests/user.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// --- the run ---------------------------------------------------------------------

struct ScriptedUser;
/* One scripted step of the ending: does one thing, returns true when it
 * is done (false: call it again at the next wait). */
using EndingStep = std::function<bool(ScriptedUser &)>;

struct FieldSnapshot {
    std::string text[FIELD_COUNT];
    bool modified[FIELD_COUNT] = {false, false, false, false};
    HWND focus = NULL;
    size_t boxes = 0;    /* boxes shown so far */
    long innermost = -1; /* the innermost open box, or -1 */
    int beeps = 0;
};

/* A tick stopped inside the error notice a failed write showed. */
struct SuspendedTick {
    int source;
    std::string text; /* the source text it converted */
    int value;
    size_t box;       /* the notice it waits in */
};

/* The random actions, as RandomAction picks them. */
enum ScriptedKind { TICK, CLICK, TYPE, KEY, CLIP, SELECT, FAIL, ANSWER, WINDOW };

struct ScriptedUser {
    // Set by the caller
    User *user = nullptr;      /* the backend's user; NULL: RunScripted makes one */
    /* Before a random action of this kind: true when the program must
     * first go on (the user then does it at a later wait). */
    std::function<bool(ScriptedUser &, ScriptedKind)> waitFirst;
    /* Input only this backend's user has, chosen for half of the TYPE
     * actions when set. */
    std::function<void(ScriptedUser &)> moreInput;
    /* What a field shows of bytes the program writes to it; NULL: FieldFold
     * of FieldKept. */
    std::function<std::string(const std::string &)> fold;
    std::function<int()> next;                      /* a byte, or -1: no more */
    std::function<void(const std::string &)> fail;  /* a broken rule */
    bool mayClose = true;      /* the random user may use the close box */
    long actionLimit = -1;     /* random actions before the ending; -1: until next() runs out */
    int maxOpenBoxes = 8;      /* deeper than this, the user answers instead */
    std::vector<EndingStep> ending;

    // Results
    long actions = 0;        /* random actions done */
    long checkedTicks = 0;   /* ticks with work that ran to their end */
    long idleTicks = 0;      /* ticks without work */
    long stoppedTicks = 0;   /* ticks stopped inside an error notice */
    long resumedTicks = 0;   /* stopped ticks seen going on */
    size_t deepestBoxes = 0; /* most boxes open at once */
    bool failed = false;
    uint64_t fingerprint = 1469598103934665603ull; /* of every action, to compare runs */

    // State
    int heldKind = -1;    /* a kind byte waitFirst held back */
    HWND mainWindow = NULL;
    DWORD failCode[FIELD_COUNT] = {0, 0, 0, 0};
    bool randomDone = false;
    size_t endingStep = 0;
    bool closeSent = false;
    int callsAfterClose = 0;
    bool started = false;
    bool lastWasTick = false;
    FieldSnapshot before; /* just before the last action */
    bool failPossible[FIELD_COUNT] = {false, false, false, false};
    std::vector<SuspendedTick> suspended; /* innermost last */
    size_t boxesSeen = 0;
    std::vector<size_t> openBoxes;
    std::deque<std::string> trace; /* the last actions, for failure reports */
};

/* Folds text into the run's fingerprint (FNV-1a), ended by a '|'. */
inline void Fingerprint(ScriptedUser &u, const std::string &text)
{
    for (unsigned char c : text + "|")
        u.fingerprint = (u.fingerprint ^ c) * 1099511628211ull;
}

inline void Note(ScriptedUser &u, const std::string &action)
{
    u.trace.push_back(action);
    Fingerprint(u, action);
    if (u.trace.size() > 40)
        u.trace.pop_front();
}

inline void Fail(ScriptedUser &u, const std::string &message)
{
    std::string full = message + "\n  last actions:";
    for (const auto &a : u.trace)
        full += "\n    " + a;
    u.failed = true;
    u.fail(full);
}

/* Boxes open now.  The platform keeps every box ever shown; only the new
 * ones and the ones still open are looked at. */
inline size_t OpenBoxes(ScriptedUser &u)
{
    const std::vector<TvTestBox> &boxes = TvTestBoxes();
    for (; u.boxesSeen < boxes.size(); ++u.boxesSeen)
        if (boxes[u.boxesSeen].open)
            u.openBoxes.push_back(u.boxesSeen);
    size_t kept = 0;
    for (size_t index : u.openBoxes)
        if (boxes[index].open)
            u.openBoxes[kept++] = index;
    u.openBoxes.resize(kept);
    if (kept > u.deepestBoxes)
        u.deepestBoxes = kept;
    return kept;
}

inline FieldSnapshot Snapshot(ScriptedUser &u)
{
    FieldSnapshot s;
    for (int i = 0; i < FIELD_COUNT; ++i) {
        char text[300] = "";
        GetWindowTextA(hwndField[i], text, sizeof text);
        s.text[i] = text;
        s.modified[i] = SendMessageA(hwndField[i], EM_GETMODIFY, 0, 0) != 0;
    }
    s.focus = u.user->Focus();
    s.boxes = TvTestBoxes().size();
    s.innermost = OpenBoxes(u) > 0 ? (long)u.openBoxes.back() : -1;
    s.beeps = TvTestBeeps();
    return s;
}

inline std::string Describe(const FieldSnapshot &s)
{
    std::string out;
    for (int i = 0; i < FIELD_COUNT; ++i)
        out += (i ? ", " : "") + Quoted(s.text[i]) + (s.modified[i] ? "*" : "");
    return "[" + out + "]";
}

inline std::string Change(const ScriptedUser &u, const FieldSnapshot &after)
{
    return Describe(u.before) + " -> " + Describe(after) + " (* modified)";
}

inline bool AnyModified(const FieldSnapshot &s)
{
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (s.modified[i])
            return true;
    return false;
}

/* Lets one timer period pass: the timer fires once before the next wait. */
inline void Tick(ScriptedUser &u)
{
    u.lastWasTick = true;
    Note(u, "tick");
    u.user->Tick();
}

/* The source after FilterField: its first non-digit gone, one beep. */
inline bool CheckFiltered(ScriptedUser &u, int source, const FieldSnapshot &after)
{
    std::string filtered;
    bool removes = Filtered(u.before.text[source], source, &filtered);
    filtered = u.fold ? u.fold(filtered) : FieldFold(FieldKept(filtered));
    const std::string &now = after.text[source];
    bool lagging = u.failPossible[source] && now == u.before.text[source];
    std::string where = ", source field " + std::to_string(source) + ": " + Change(u, after);
    if (now != filtered && !lagging) {
        Fail(u, "the source field should show " + Quoted(filtered) + where);
        return false;
    }
    int beeps = after.beeps - u.before.beeps;
    if (beeps != (removes ? 1 : 0)) {
        Fail(u, std::string("expected ") + (removes ? "one beep" : "no beep") + ", heard " +
                    std::to_string(beeps) + where);
        return false;
    }
    if (now != u.before.text[source])
        u.failPossible[source] = false; /* the rewrite went through */
    return true;
}

/* Every field but the source shows the value, or (when kept is true) may
 * still show what it showed before. */
inline bool CheckWritten(ScriptedUser &u, int source, int value, bool kept,
                         const FieldSnapshot &after, const char *what)
{
    for (int j = 0; j < FIELD_COUNT; ++j) {
        if (j == source)
            continue;
        std::string expected = Shown(value, j);
        bool same = after.text[j] == u.before.text[j];
        if (after.text[j] != expected && !(kept && same)) {
            Fail(u, std::string(what) + ": field " + std::to_string(j) + " should show " +
                        Quoted(expected) + " (value " + std::to_string(value) + " of field " +
                        std::to_string(source) + "): " + Change(u, after));
            return false;
        }
        if (!same)
            u.failPossible[j] = false; /* written, so no failure was left */
    }
    return true;
}

/* The hook now runs in the error notice the tick opened (the first box
 * opened since the action). */
inline bool CheckInsideNewNotice(ScriptedUser &u, const FieldSnapshot &after)
{
    const std::vector<TvTestBox> &boxes = TvTestBoxes();
    long first = (long)u.before.boxes;
    if (after.innermost != first || boxes[(size_t)first].caption != "Fatal Error" ||
        boxes[(size_t)first].owner != NULL) {
        Fail(u, "a failed write should wait in an error notice with no owner");
        return false;
    }
    /* The code is one a field with failures left was given. */
    const std::string &text = boxes[(size_t)first].text;
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (u.failPossible[i] && text == "Error Code:" + std::to_string((int)u.failCode[i]))
            return true;
    Fail(u, "the error notice reads " + Quoted(text) + ", not the code of a failed write");
    return false;
}

inline void CheckTick(ScriptedUser &u, const FieldSnapshot &after)
{
    int source = -1;
    for (int i = 0; i < FIELD_COUNT && source < 0; ++i)
        if (u.before.modified[i])
            source = i;

    if (source < 0) {
        ++u.idleTicks;
        for (int i = 0; i < FIELD_COUNT; ++i)
            if (after.text[i] != u.before.text[i] || after.modified[i])
                return Fail(u, "a tick without work changed the fields: " + Change(u, after));
        if (after.boxes != u.before.boxes || after.beeps != u.before.beeps)
            Fail(u, "a tick without work opened a box or beeped");
        return;
    }

    if (!CheckFiltered(u, source, after))
        return;
    const std::string &text = after.text[source];
    int value = TextToValue(text.c_str(), fieldBase[source]);
    if (after.boxes != u.before.boxes) {
        ++u.stoppedTicks;
        if (CheckInsideNewNotice(u, after) &&
            CheckWritten(u, source, value, true, after, "a tick stopped in the notice"))
            u.suspended.push_back(SuspendedTick{source, text, value, u.before.boxes});
        return;
    }
    ++u.checkedTicks;
    if (!CheckWritten(u, source, value, false, after, "after a tick"))
        return;
    for (int j = 0; j < FIELD_COUNT; ++j)
        if (after.modified[j])
            return Fail(u, "field " + std::to_string(j) + " is still modified after a tick: " +
                               Change(u, after));
}

/* The user answered the notice the innermost stopped tick waits in. */
inline void CheckResumedTick(ScriptedUser &u, const FieldSnapshot &after)
{
    SuspendedTick t = u.suspended.back();
    u.suspended.pop_back();
    ++u.resumedTicks;
    bool newer = AnyModified(u.before) || u.before.text[t.source] != t.text;
    if (newer) {
        for (int i = 0; i < FIELD_COUNT; ++i)
            if (after.text[i] != u.before.text[i] || after.modified[i] != u.before.modified[i])
                return Fail(u, "a tick that went on after its notice overwrote a newer edit "
                               "(it converted " + Quoted(t.text) + " of field " +
                               std::to_string(t.source) + "): " + Change(u, after));
        if (after.boxes != u.before.boxes)
            Fail(u, "a tick that went on after a newer edit wrote a field");
        return;
    }
    if (after.text[t.source] != u.before.text[t.source])
        return Fail(u, "a tick that went on rewrote its own source: " + Change(u, after));
    if (!CheckWritten(u, t.source, t.value, true, after, "a tick that went on"))
        return;
    if (after.boxes != u.before.boxes) {
        /* Another write failed: it waits in the new notice. */
        if (CheckInsideNewNotice(u, after)) {
            t.box = u.before.boxes;
            u.suspended.push_back(t);
        }
        return;
    }
    if (AnyModified(after))
        Fail(u, "a tick that went on to its end left a field modified: " + Change(u, after));
}

/* What input may do to the fields: change the one that had the focus
 * or has it now, set the flag of each it changes, stay in the limits. */
inline void CheckInput(ScriptedUser &u, const FieldSnapshot &after)
{
    for (int i = 0; i < FIELD_COUNT; ++i) {
        bool changed = after.text[i] != u.before.text[i];
        bool focused = hwndField[i] == u.before.focus || hwndField[i] == after.focus;
        if (!focused && (changed || after.modified[i] != u.before.modified[i]))
            return Fail(u, "field " + std::to_string(i) + " changed without the focus: " +
                               Change(u, after));
        if (changed && !after.modified[i])
            return Fail(u, "field " + std::to_string(i) + " was edited but is not modified: " +
                               Change(u, after));
        if (changed && after.text[i].size() > (size_t)fieldLimit[i] &&
            after.text[i].size() > u.before.text[i].size())
            return Fail(u, "field " + std::to_string(i) + " took more than its limit of " +
                               std::to_string(fieldLimit[i]) + " bytes: " + Change(u, after));
    }
}

/* Input, a repaint, an injected failure, or an answer to a box. */
inline void CheckOtherAction(ScriptedUser &u, const FieldSnapshot &after)
{
    long box = u.before.innermost;
    bool answered = box >= 0 && !TvTestBoxes()[(size_t)box].open;
    if (answered && !u.suspended.empty() && u.suspended.back().box == (size_t)box)
        return CheckResumedTick(u, after);

    for (int i = 0; i < FIELD_COUNT; ++i)
        if (u.before.modified[i] && !after.modified[i])
            return Fail(u, "field " + std::to_string(i) + " lost its modified flag without a "
                           "tick: " + Change(u, after));
    if (answered) {
        for (int i = 0; i < FIELD_COUNT; ++i)
            if (after.text[i] != u.before.text[i])
                return Fail(u, "answering a box no tick waits in changed a field: " +
                                   Change(u, after));
    }
    const std::vector<TvTestBox> &boxes = TvTestBoxes();
    for (size_t k = u.before.boxes; k < after.boxes; ++k)
        if (answered || boxes[k].text != "That's right" || boxes[k].owner != MainWindow())
            return Fail(u, "input opened the box " + Quoted(boxes[k].text));
    if (!answered)
        CheckInput(u, after);
}

/* The main window is disabled exactly while a box it owns is open. */
inline void CheckOwner(ScriptedUser &u)
{
    HWND main = MainWindow();
    if (main == NULL || u.failed)
        return;
    bool owned = false;
    for (size_t index : u.openBoxes)
        owned = owned || TvTestBoxes()[index].owner == main;
    if (u.user->Enabled(main) == owned)
        Fail(u, std::string("the main window is ") + (owned ? "enabled" : "disabled") +
                    " with " + std::to_string(u.openBoxes.size()) + " box(es) open");
}

/* Checks what the last action caused, now that the program waits again. */
inline void CheckLastAction(ScriptedUser &u)
{
    FieldSnapshot after = Snapshot(u);
    if (u.lastWasTick)
        CheckTick(u, after);
    else
        CheckOtherAction(u, after);
    CheckOwner(u);
}

// --- the random user ---------------------------------------------------------------

inline int Byte(ScriptedUser &u)
{
    int b = u.next();
    return b < 0 ? 0 : b & 0xFF;
}

/* A byte to type or paste: mode 0 binary digits, 1 hexadecimal digits
 * of either case with a few other bytes a user reaches for, 2 decimal
 * digits, 3 the raw byte. */
inline char Pick(int mode, int b)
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

inline void ClickSomething(ScriptedUser &u)
{
    int target = Byte(u) % 8; /* 7: the main window, else a field */
    int field = target < FIELD_COUNT ? target : target - FIELD_COUNT + 1;
    HWND hwnd = target == 7 ? MainWindow() : hwndField[field];
    bool taken = u.user->Enabled(hwnd);
    Note(u, "click " + (target == 7 ? std::string("main") : "field " + std::to_string(field)) +
                (taken ? "" : " (ignored)"));
    u.user->Click(hwnd);
}

/* One to four bytes typed at the caret, or over the whole text (Ctrl+A
 * first), the way a user replaces a value. */
inline void TypeBytes(ScriptedUser &u)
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
        u.user->Key('A', USER_CTRL);
    u.user->Type(bytes.c_str());
}

inline void PressKey(ScriptedUser &u)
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
    u.user->Key(key.vk, mods);
}

inline void SetClipboard(ScriptedUser &u)
{
    int l = Byte(u);
    int count = l % 12;
    std::string text;
    for (int i = 0; i < count; ++i)
        text += Pick(l >> 4, Byte(u));
    Note(u, "clipboard " + Quoted(text));
    u.user->SetClipboard(text);
}

inline void SelectRange(ScriptedUser &u)
{
    int field = Byte(u) % FIELD_COUNT;
    int start = Byte(u) % 40 - 2;
    int end = Byte(u) % 40 - 2;
    bool taken = u.user->Enabled(hwndField[field]);
    Note(u, "select field " + std::to_string(field) + " [" + std::to_string(start) +
                ", " + std::to_string(end) + ")" + (taken ? "" : " (ignored)"));
    u.user->Select(hwndField[field], start, end);
}

inline void KeypadFiveOnMain(ScriptedUser &u)
{
    bool taken = u.user->Enabled(MainWindow());
    Note(u, std::string("keypad 5 on main") + (taken ? "" : " (click ignored)"));
    u.user->Click(MainWindow());
    u.user->Key(VK_NUMPAD5, 0);
}

inline void FailWrites(ScriptedUser &u, int field, int count, DWORD code)
{
    Note(u, "fail " + std::to_string(count) + " write(s) to field " +
                std::to_string(field) + " with " + std::to_string(code));
    TvTestFailWrites(hwndField[field], count, code);
    u.failPossible[field] = true;
    u.failCode[field] = code;
}

inline void InjectFailures(ScriptedUser &u)
{
    static const DWORD CODES[8] = {5, 0, 1400, 0x80000005u, 0xFFFFFFFFu,
                                   122, 1113, 0x7FFFFFFF};
    int f = Byte(u);
    FailWrites(u, f & 3, 1 + ((f >> 2) & 1), CODES[(f >> 4) & 7]);
}

/* A box is answered as a user answers it: Return, Escape, or a click on
 * its OK button. */
inline void AnswerBox(ScriptedUser &u, int how)
{
    if (how & 1) {
        Note(u, "Return to answer a box");
        u.user->Key(VK_RETURN, 0);
    } else if (how & 2) {
        Note(u, "Escape to answer a box");
        u.user->Key(VK_ESCAPE, 0);
    } else {
        Note(u, std::string("answer a box") + (OpenBoxes(u) > 0 ? "" : " (none open)"));
        u.user->AnswerBox();
    }
}

/* The main window itself: its close box, keypad 5 on it, or a repaint. */
inline void TouchWindow(ScriptedUser &u)
{
    int w = Byte(u) & 3;
    if (w == 0 && u.mayClose) {
        bool closed = u.user->Enabled(MainWindow());
        Note(u, std::string("close box") + (closed ? "" : " (disabled)"));
        u.user->Close(MainWindow());
        if (closed)
            u.closeSent = true;
    } else if (w == 1) {
        KeypadFiveOnMain(u);
    } else {
        Note(u, "repaint");
        u.user->Repaint(MainWindow());
    }
}

/* One random action; kindByte picks which, the rest is read as needed.
 * False when waitFirst held it back for a later wait. */
inline bool RandomAction(ScriptedUser &u, int kindByte)
{
    using Kind = ScriptedKind;
    static const Kind KINDS[32] = {
        TICK, TICK, TICK, TICK, TICK, TICK,
        CLICK, CLICK, CLICK, CLICK,
        TYPE, TYPE, TYPE, TYPE, TYPE, TYPE, TYPE, TYPE,
        KEY, KEY, KEY, KEY, KEY, KEY,
        CLIP, SELECT, SELECT, FAIL, ANSWER, ANSWER, ANSWER, WINDOW,
    };
    Kind kind = KINDS[kindByte % 32];
    /* A user mostly answers a box soon, and never stacks them for ever. */
    size_t open = OpenBoxes(u);
    if ((open > 0 && (kindByte >> 6) == 0) || open >= (size_t)u.maxOpenBoxes)
        kind = ANSWER;
    if (u.waitFirst && u.waitFirst(u, kind)) {
        u.heldKind = kindByte;
        return false;
    }
    ++u.actions;
    switch (kind) {
    case TICK: Tick(u); break;
    case CLICK: ClickSomething(u); break;
    case TYPE:
        if (u.moreInput && (Byte(u) & 1))
            u.moreInput(u);
        else
            TypeBytes(u);
        break;
    case KEY: PressKey(u); break;
    case CLIP: SetClipboard(u); break;
    case SELECT: SelectRange(u); break;
    case FAIL: InjectFailures(u); break;
    case ANSWER: AnswerBox(u, kindByte >> 5); break;
    case WINDOW: TouchWindow(u); break;
    }
    return true;
}

/* Answers every box, then closes the window. */
inline void CloseProgram(ScriptedUser &u)
{
    if (OpenBoxes(u) > 0) {
        Note(u, "answer a box to close");
        u.user->AnswerBox();
        return;
    }
    if (u.closeSent) {
        if (++u.callsAfterClose > 100) {
            Fail(u, "the program goes on waiting after its window was closed");
            abort();
        }
        return;
    }
    Note(u, "close box to end");
    if (!u.user->Enabled(MainWindow()))
        Fail(u, "the main window is disabled with no box open");
    u.user->Close(MainWindow());
    u.closeSent = true;
}

/* True while random actions are left. */
inline bool RandomLeft(ScriptedUser &u)
{
    if (!u.randomDone && u.heldKind < 0 && u.actionLimit >= 0 && u.actions >= u.actionLimit)
        u.randomDone = true;
    return !u.randomDone;
}

/* The user's next action: a random one while they last, then the steps
 * of the ending, then answering every box and the close box.  False when
 * waitFirst held a random action back. */
inline bool Act(ScriptedUser &u)
{
    bool going = !u.failed && !u.closeSent;
    if (going && RandomLeft(u)) {
        int b = u.heldKind;
        u.heldKind = -1;
        if (b < 0)
            b = u.next();
        if (b >= 0)
            return RandomAction(u, b & 0xFF);
        u.randomDone = true;
    }
    if (going && u.randomDone) {
        if (u.endingStep < u.ending.size()) {
            if (u.ending[u.endingStep](u))
                ++u.endingStep;
        } else {
            CloseProgram(u);
        }
    }
    if (!going)
        CloseProgram(u);
    return true;
}

/* The user's turn: the program waits for input. */
inline void OnIdle(ScriptedUser &u)
{
    if (u.started && !u.failed && !u.closeSent)
        CheckLastAction(u);
    u.started = true;
    u.before = Snapshot(u);
    u.lastWasTick = false;
    Act(u);
    /* Whatever the user did, the program must not take it for a user who
     * did nothing and let time pass on its own. */
    u.user->Acted();
}

/* Runs the whole program with the user; returns WinMain's exit code and
 * reports a nonzero one, an open window or a running timer afterwards. */
inline int RunScripted(ScriptedUser &u, std::function<void()> onIdle = nullptr)
{
    std::unique_ptr<User> own;
    if (u.user == nullptr) {
        own = MakeUser();
        u.user = own.get();
    }
    TvTestReset();
    int code = RunWinMain([&u, onIdle] {
        if (u.mainWindow == NULL)
            u.mainWindow = MainWindow();
        if (onIdle)
            onIdle();
        else
            OnIdle(u);
    });
    if (code != 0)
        Fail(u, "WinMain returned " + std::to_string(code));
    if (!u.closeSent)
        Fail(u, "the program ended without being closed");
    if (MainWindow() != NULL || TvTestTimerPeriod(u.mainWindow, ID_TIMER) != 0)
        Fail(u, "the window or its timer outlived the program");
    for (const TvTestBox &b : TvTestBoxes())
        if (b.open)
            Fail(u, "a box outlived the program: " + Quoted(b.text));
    if (own)
        u.user = nullptr;
    return code;
}

// --- the endings of notice_endings.h ---------------------------------------------

inline EndingStep Once(std::function<void(ScriptedUser &)> act)
{
    return [act](ScriptedUser &u) {
        act(u);
        return true;
    };
}

/* One box answered per wait until none is open. */
inline EndingStep AnswerAll()
{
    return [](ScriptedUser &u) {
        if (OpenBoxes(u) == 0)
            return true;
        Note(u, "answer a box");
        u.user->AnswerBox();
        return false;
    };
}

inline EndingStep AnswerOne()
{
    return Once([](ScriptedUser &u) {
        Note(u, "answer a box");
        if (OpenBoxes(u) == 0)
            Fail(u, "no box to answer");
        u.user->AnswerBox();
    });
}

inline EndingStep TickOnce()
{
    return Once([](ScriptedUser &u) { Tick(u); });
}

/* Every field refuses its next write; the decimal field is then edited,
 * so the next tick has work and some write of it fails. */
inline EndingStep FailAndEdit(int failures, const char *typed)
{
    return Once([failures, typed](ScriptedUser &u) {
        for (int i = 0; i < FIELD_COUNT; ++i)
            FailWrites(u, i, failures, 5);
        Note(u, std::string("select all of field 2, type ") + typed);
        u.user->Click(hwndField[2]);
        if (u.user->Focus() != hwndField[2])
            Fail(u, "the decimal field took no click");
        u.user->Key('A', USER_CTRL);
        u.user->Type(typed);
    });
}

inline const TvTestBox *InnermostBox(ScriptedUser &u)
{
    return OpenBoxes(u) > 0 ? &TvTestBoxes()[u.openBoxes.back()] : nullptr;
}

/* At least depth boxes are open, the innermost one the error notice. */
inline EndingStep ExpectNotice(size_t depth)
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

inline EndingStep KeypadFive()
{
    return Once([](ScriptedUser &u) {
        if (!u.user->Enabled(MainWindow()))
            Fail(u, "the main window is disabled while only the error notice is open");
        Note(u, "keypad 5 on main");
        u.user->Click(MainWindow());
        u.user->Key(VK_NUMPAD5, 0);
    });
}

inline EndingStep ExpectKeypadBox()
{
    return Once([](ScriptedUser &u) {
        const TvTestBox *box = InnermostBox(u);
        if (box == nullptr || box->text != "That's right" || box->owner != MainWindow() ||
            u.user->Enabled(MainWindow()))
            Fail(u, "expected the keypad notice open over a disabled main window");
    });
}

/* Keypad 5 on the main window its notice disables: the click is refused,
 * the key goes nowhere, and at the next wait no box has opened. */
inline std::vector<EndingStep> KeypadFiveRefused()
{
    auto boxes = std::make_shared<size_t>(0);
    return {Once([boxes](ScriptedUser &u) {
                Note(u, "keypad 5 on the disabled main window");
                *boxes = TvTestBoxes().size();
                if (u.user->Enabled(MainWindow()))
                    Fail(u, "the main window is enabled while its notice is open");
                u.user->Click(MainWindow());
                u.user->Key(VK_NUMPAD5, 0);
            }),
            Once([boxes](ScriptedUser &u) {
                if (TvTestBoxes().size() != *boxes || u.user->Enabled(MainWindow()))
                    Fail(u, "keypad 5 on the disabled main window opened a box or enabled it");
            })};
}

/* A click and a key on a field of the disabled main window change nothing. */
inline std::vector<EndingStep> ClickRefused()
{
    auto before = std::make_shared<FieldSnapshot>();
    return {Once([before](ScriptedUser &u) {
                Note(u, "click field 1 of the disabled main window, type 7");
                *before = Snapshot(u);
                u.user->Click(hwndField[1]);
                if (u.user->Focus() == hwndField[1] && before->focus != hwndField[1])
                    Fail(u, "a field of the disabled main window took a click");
                u.user->Type("7");
            }),
            Once([before](ScriptedUser &u) {
                FieldSnapshot now = Snapshot(u);
                for (int i = 0; i < FIELD_COUNT; ++i)
                    if (now.text[i] != before->text[i] || now.modified[i] != before->modified[i])
                        Fail(u, "input to the disabled main window changed field " +
                                    std::to_string(i));
            })};
}

/* The close box or Alt+F4: refused while the main window's own notice
 * disables it. */
inline EndingStep CloseBox(bool altF4, bool refused)
{
    return Once([altF4, refused](ScriptedUser &u) {
        const char *how = altF4 ? "Alt+F4" : "close box";
        Note(u, std::string(how) + (refused ? " (expect refused)" : ""));
        bool closes = u.user->Enabled(MainWindow());
        if (closes == refused)
            Fail(u, std::string("the ") + how + " would be " + (closes ? "taken" : "refused") +
                        " with " + std::to_string(OpenBoxes(u)) + " box(es) open");
        if (altF4)
            u.user->AltF4(MainWindow());
        else
            u.user->Close(MainWindow());
        if (closes)
            u.closeSent = true;
    });
}

/* The scripted user's steps for one action of an ending. */
inline std::vector<EndingStep> Play(const EndingAction &a)
{
    switch (a.kind) {
    case EndingAction::ANSWER_ALL: return {AnswerAll()};
    case EndingAction::ANSWER_ONE: return {AnswerOne()};
    case EndingAction::FAIL_AND_TYPE: return {FailAndEdit(a.count, a.typed)};
    case EndingAction::TICK: return {TickOnce()};
    case EndingAction::EXPECT_NOTICES: return {ExpectNotice((size_t)a.count)};
    case EndingAction::KEYPAD_FIVE:
        return a.refused ? KeypadFiveRefused()
                         : std::vector<EndingStep>{KeypadFive(), ExpectKeypadBox()};
    case EndingAction::CLICK_REFUSED: return ClickRefused();
    case EndingAction::CLOSE_BOX: return {CloseBox(false, a.refused)};
    case EndingAction::ALT_F4: return {CloseBox(true, a.refused)};
    }
    return {};
}

inline std::vector<EndingStep> Steps(const NoticeEnding &ending)
{
    std::vector<EndingStep> steps;
    for (const EndingAction &a : ending.actions) {
        std::vector<EndingStep> more = Play(a);
        steps.insert(steps.end(), more.begin(), more.end());
    }
    return steps;
}

#endif
