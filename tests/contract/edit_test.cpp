// The contract's edit control: what a user's typing, pasting and editing
// keys and the program's EM_ messages, GetWindowTextA and SetWindowTextA
// do to a field.
#include "contract.h"

#include <ctype.h>

#ifndef _WIN32
#include "../../platform/common/kernel.h"
#endif

namespace contract {
namespace {

// The states of a field an undo key meets, and what an undo leaves: what
// the user typed since the last other edit goes as one step, a write by
// the program leaves nothing to undo.
struct UndoCase {
    const char *name;
    const char *written;    // by SetWindowTextA, before the click
    const char *typed;      // then typed
    const char *rewritten;  // then written again, or NULL
    const char *typedAfter; // then typed, or NULL
    const char *undone;     // after an undo
    bool modified;          // after an undo
};
const UndoCase undoCases[] = {
    {"after typing: the typing goes", "", "56", NULL, NULL, "", true},
    {"after typing behind a write: back to the write", "12", "56", NULL, NULL, "12", true},
    {"after a write: nothing to undo", "", "56", "56", NULL, "56", false},
    {"typing after a write: back to the write", "", "56", "56", "7", "56", true},
    {"nothing ever done: nothing to undo", "", "", NULL, NULL, "", false},
};

// One step of a user, or of the program, on the decimal field, for the
// cases of where one undo step ends.
struct Step {
    enum Kind { TYPE, KEY, UNDO, PASTE, WRITE, SELECT } kind;
    const char *text = "";  // typed, pasted, written
    UINT vk = 0;            // KEY
    int modifiers = 0;      // KEY
    int start = 0, end = 0; // SELECT: EM_SETSEL, as the program puts the caret back
};
Step T(const char *text) { return {Step::TYPE, text}; }
Step K(UINT vk, int modifiers = 0) { return {Step::KEY, "", vk, modifiers}; }
const Step U = {Step::UNDO};
Step P(const char *clip) { return {Step::PASTE, clip}; }
Step W(const char *text) { return {Step::WRITE, text}; }
Step S(int start, int end) { return {Step::SELECT, "", 0, 0, start, end}; }

// Win32's one undo record: what a run of edits leaves for one undo to
// take back, and where the caret is then.  From an empty field, clicked.
struct UndoRun {
    const char *name;
    std::vector<Step> steps;
    const char *text;  // at the end
    DWORD start, end;  // the selection at the end, the caret at end
};
const UndoRun undoRuns[] = {
    {"a run of Backspaces undoes together, brought back selected",
     {T("1234"), K(VK_BACK), K(VK_BACK), U}, "1234", 2, 4},
    {"a run of Deletes undoes together", {T("1234"), K(VK_HOME), K(VK_DELETE), K(VK_DELETE), U},
     "1234", 0, 2},
    {"a Delete then a Backspace at the same place undo together",
     {T("1234"), K(VK_LEFT), K(VK_LEFT), K(VK_DELETE), K(VK_BACK), U}, "1234", 1, 3},
    {"a Backspace then a Delete elsewhere: only the Delete",
     {T("1234"), K(VK_BACK), K(VK_HOME), K(VK_DELETE), U}, "123", 0, 1},
    {"typing where the last deletion was joins its step", {T("12"), K(VK_BACK), T("3"), U},
     "12", 1, 2},
    {"typing over a selection is one step", {T("1234"), K(VK_LEFT, USER_SHIFT),
     K(VK_LEFT, USER_SHIFT), T("5"), U}, "1234", 2, 4},
    {"typing after the caret moved begins a step", {T("12"), K(VK_LEFT), T("3"), U}, "12", 1, 1},
    {"typing undone leaves the caret where it began", {W("12"), K(VK_END), T("34"), U}, "12", 2,
     2},
    {"a second paste right after the first undoes with it",
     {W("12"), K(VK_END), P("5"), P("6"), U}, "12", 2, 2},
    {"a paste over typing at its end joins the typing", {T("12"), P("5"), U}, "", 0, 0},
    {"a cut undone comes back selected",
     {T("1234"), K(VK_LEFT, USER_SHIFT), K(VK_LEFT, USER_SHIFT), K('X', USER_CTRL), U}, "1234",
     2, 4},
    // The program's filter: it writes the text without the byte it
    // removed and puts the caret back; the write leaves nothing to undo,
    // and the undo key then puts the caret where the last step began.
    {"nothing to undo after a write: the caret goes to where the step began",
     {T("125"), W("12"), S(2, 2), U, T("3")}, "312", 1, 1},
    {"Ctrl+Alt+Backspace neither undoes nor deletes",
     {T("1234"), K(VK_BACK), K(VK_BACK, USER_CTRL | USER_ALT)}, "123", 3, 3},
};

class EditContract : public Contract {
protected:
    /* Brings the decimal field into the case's state; its text before the
     * undo key. */
    std::string Prepare(const UndoCase &c)
    {
        SetWindowTextA(field[2], c.written);
        TypeInto(field[2], c.typed);
        if (c.rewritten != NULL) {
            SetWindowTextA(field[2], c.rewritten);
            Key(VK_END);
        }
        if (c.typedAfter != NULL)
            TypeInto(field[2], c.typedAfter);
        SendMessageA(field[2], EM_SETMODIFY, 0, 0);
        return Text(field[2]);
    }

    void ExpectUndone(UINT vk, int modifiers)
    {
        for (const UndoCase &c : undoCases) {
            SCOPED_TRACE(c.name);
            Prepare(c);
            Key(vk, modifiers);
            EXPECT_EQ(Text(field[2]), c.undone);
            EXPECT_EQ(Modified(field[2]), c.modified);
        }
    }

    /* Plays a run on the decimal field, the undo key being vk with
     * modifiers. */
    void Play(const UndoRun &run, UINT undoKey, int undoModifiers)
    {
        SetWindowTextA(field[2], "");
        user->Click(field[2]);
        for (const Step &step : run.steps) {
            switch (step.kind) {
            case Step::TYPE: user->Type(step.text); break;
            case Step::KEY: user->Key(step.vk, step.modifiers); break;
            case Step::UNDO: user->Key(undoKey, undoModifiers); break;
            case Step::PASTE:
                user->Pump();
                user->SetClipboard(step.text);
                user->Key('V', USER_CTRL);
                break;
            case Step::WRITE:
                user->Pump();
                SetWindowTextA(field[2], step.text);
                break;
            case Step::SELECT:
                user->Pump();
                SendMessageA(field[2], EM_SETSEL, (WPARAM)step.start, (LPARAM)step.end);
                break;
            }
        }
        user->Pump();
    }

    void ExpectRunsEndAsWin32s(UINT undoKey, int undoModifiers)
    {
        for (const UndoRun &run : undoRuns) {
            SCOPED_TRACE(run.name);
            Play(run, undoKey, undoModifiers);
            EXPECT_EQ(Text(field[2]), run.text);
            EXPECT_EQ(Selection(field[2]), Sel(run.start, run.end));
            EXPECT_EQ(user->Caret(), (int)run.end);
        }
    }
};

TEST_F(EditContract, TheModifiedFlagFollowsUserEditsOnly)
{
    EXPECT_FALSE(Modified(field[0]));
    TypeInto(field[0], "12");
    EXPECT_TRUE(Modified(field[0]));
    EXPECT_FALSE(Modified(field[1]));

    // A write by the program is not an edit, and clears the flag.
    EXPECT_TRUE(SetWindowTextA(field[0], "34"));
    EXPECT_FALSE(Modified(field[0]));
    EXPECT_TRUE(SetWindowTextA(field[1], "56"));
    user->Pump();
    EXPECT_FALSE(Modified(field[1]));

    // EM_SETMODIFY 0 clears what typing set.
    TypeInto(field[0], "5");
    ASSERT_TRUE(Modified(field[0]));
    SendMessageA(field[0], EM_SETMODIFY, 0, 0);
    EXPECT_FALSE(Modified(field[0]));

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
        SetWindowTextA(field[0], "34");
        user->SetClipboard("9");
        user->Click(field[0]);
        if (a.vk == VK_DELETE)
            Key(VK_HOME);
        if (a.vk == 'X') {
            Key(VK_HOME);
            Key(VK_END, USER_SHIFT);
        }
        user->Pump();
        ASSERT_FALSE(Modified(field[0]));
        Key(a.vk, a.modifiers);
        EXPECT_EQ(Text(field[0]), a.after);
        EXPECT_TRUE(Modified(field[0]));
    }
}

// An edit the limit refuses whole still sets the flag; one that has
// nothing to do (no text, nothing selected, nothing to delete) does not.
// The hexadecimal field, of 8 bytes, full or with room.
TEST_F(EditContract, TheModifiedFlagIsSetByAnEditTheLimitRefuses)
{
    struct Case {
        const char *name;
        const char *before;
        const char *typed; // or, when NULL, the key
        UINT vk;
        int modifiers;
        const char *clip;
        bool modified;
    };
    const Case cases[] = {
        {"a key at the limit", "12345678", "9", 0, 0, "", true},
        {"a paste at the limit", "12345678", NULL, 'V', USER_CTRL, "45", true},
        {"a paste of an empty clipboard", "123", NULL, 'V', USER_CTRL, "", false},
        {"a paste whose first line is empty", "123", NULL, 'V', USER_CTRL, "\n45", false},
        {"Backspace at the start", "123", NULL, VK_BACK, 0, "", false},
        {"Delete at the end", "123", NULL, VK_DELETE, 0, "", false},
        {"Ctrl+X with nothing selected", "123", NULL, 'X', USER_CTRL, "", false},
        {"Return", "123", NULL, VK_RETURN, 0, "", false},
        {"Escape", "123", NULL, VK_ESCAPE, 0, "", false},
        {"Tab", "123", NULL, VK_TAB, 0, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(field[3], c.before);
        user->SetClipboard(c.clip);
        user->Click(field[3]); // the caret at the end
        if (c.vk == VK_BACK)
            Key(VK_HOME);
        user->Pump();
        ASSERT_FALSE(Modified(field[3]));
        if (c.typed != NULL) {
            user->Type(c.typed);
            user->Pump();
        } else {
            Key(c.vk, c.modifiers);
        }
        EXPECT_EQ(Text(field[3]), c.before);
        EXPECT_EQ(Modified(field[3]), c.modified);
    }
}

TEST_F(EditContract, UndoIsAnEdit)
{
    TypeInto(field[0], "5");
    SendMessageA(field[0], EM_SETMODIFY, 0, 0);
    Key('Z', USER_CTRL);
    EXPECT_EQ(Text(field[0]), "");
    EXPECT_TRUE(Modified(field[0]));
}

// A write by the program empties the undo history: Ctrl+Z afterwards
// has nothing of the user's to bring back, so the field keeps what the
// program wrote and is not modified.
TEST_F(EditContract, AWriteByTheProgramLeavesNothingToUndo)
{
    TypeInto(field[0], "5");
    ASSERT_EQ(Text(field[0]), "5");
    ASSERT_TRUE(SetWindowTextA(field[0], "7"));
    user->Pump();
    ASSERT_FALSE(Modified(field[0]));
    user->Click(field[0]);
    Key('Z', USER_CTRL);
    EXPECT_EQ(Text(field[0]), "7");
    EXPECT_FALSE(Modified(field[0]));
}

// The hexadecimal field's 8 bytes, written with 5 to leave 3 of room.
TEST_F(EditContract, TheLimitHoldsForWhatTheUserTypesAndPastes)
{
    SetWindowTextA(field[3], "12345");
    TypeInto(field[3], "67890");
    EXPECT_EQ(Text(field[3]), "12345678");

    SetWindowTextA(field[3], "1234");
    user->SetClipboard("98765");
    user->Click(field[3]);
    Key('V', USER_CTRL);
    EXPECT_EQ(Text(field[3]), "12349876");
}

// What the user types or pastes over a selection of a full field gets
// only the room the limit leaves: the selection's, folded.
TEST_F(EditContract, AKeyOrPasteOverASelectionGetsOnlyTheRoomTheLimitLeaves)
{
    struct Case {
        const char *name;
        int start, end; // the selection
        const char *typed, *clip; // one of them
        const char *after;
    };
    const Case cases[] = {
        {"a key at the end", 8, 8, "9", NULL, "12345678"},
        {"a key over two", 1, 3, "9", NULL, "1945678"},
        {"a paste over two", 2, 4, NULL, "abc", "12AB5678"},
        {"a paste over all", 0, 8, NULL, "abcdefghij", "ABCDEFGH"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(field[3], "12345678");
        if (c.clip != NULL)
            user->SetClipboard(c.clip);
        user->Click(field[3]);
        SendMessageA(field[3], EM_SETSEL, (WPARAM)c.start, (LPARAM)c.end);
        if (c.typed != NULL) {
            user->Type(c.typed);
            user->Pump();
        } else {
            Key('V', USER_CTRL);
        }
        EXPECT_EQ(Text(field[3]), c.after);
    }
}

TEST_F(EditContract, TheLimitBeepsWhenItRefusesAKey)
{
    UNSEEN_ON_WIN32("the edit control beeps inside USER32, where this suite cannot count it");
    SetWindowTextA(field[3], "12345");
    int before = user->Beeps();
    TypeInto(field[3], "678");
    EXPECT_EQ(user->Beeps(), before);
    user->Type("9");
    user->Pump();
    EXPECT_EQ(Text(field[3]), "12345678");
    EXPECT_EQ(user->Beeps(), before + 1);

    // Typed over a selection, a key finds room: no beep.
    Key(VK_LEFT, USER_SHIFT);
    user->Type("9");
    user->Pump();
    EXPECT_EQ(Text(field[3]), "12345679");
    EXPECT_EQ(user->Beeps(), before + 1);
}

TEST_F(EditContract, TheLimitBeepsWhenItCutsAPaste)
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
    // The hexadecimal field's 8 bytes.
    const Case cases[] = {
        {"a paste that fits", "123456", "98", "12345698", 0},
        {"a paste cut to the limit", "123456", "98765", "12345698", 1},
        {"a paste into a full field", "12345678", "9", "12345678", 1},
        {"a paste cut at a line break, not by the limit", "123456", "9\n8765", "1234569", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(field[3], c.before);
        user->SetClipboard(c.clip);
        user->Click(field[3]);
        int before = user->Beeps();
        Key('V', USER_CTRL);
        EXPECT_EQ(Text(field[3]), c.after);
        EXPECT_EQ(user->Beeps(), before + c.beeps);
    }
}

TEST_F(EditContract, TheLimitCountsBytesAndKeepsDoubleByteCharactersWhole)
{
    NEEDS_CODE_PAGE_932();
    WINE_DIFFERS("Wine counts an ANSI edit control's limit in characters, not bytes");
    // Three bytes of room in the hexadecimal field's 8, three characters of
    // two bytes each: the second would split at the limit.
    SetWindowTextA(field[3], "12345");
    user->SetClipboard("\x82\xa0\x82\xa2\x82\xa4");
    user->Click(field[3]);
    Key('V', USER_CTRL);
    EXPECT_EQ(Text(field[3]), "12345\x82\xa0");
    // A lone lead byte is read as the field keeps it, 0x8145 of two bytes,
    // before the limit counts it: into the last free byte it does not fit.
    SetWindowTextA(field[3], "1234567");
    user->SetClipboard("\x82");
    user->Click(field[3]);
    Key('V', USER_CTRL);
    EXPECT_EQ(Text(field[3]), "1234567");
    // Over a selection of one byte of a full field nothing of two bytes
    // fits, and the selection still goes.
    SetWindowTextA(field[3], "12345678");
    user->SetClipboard("\x82\xa0");
    user->Click(field[3]);
    SendMessageA(field[3], EM_SETSEL, 3, 4);
    Key('V', USER_CTRL);
    EXPECT_EQ(Text(field[3]), "1235678");
    EXPECT_EQ(Selection(field[3]), Sel(3, 3));
}

TEST_F(EditContract, ATypedDoubleByteCharacterIsOneCharacterToTheLimit)
{
    NEEDS_CODE_PAGE_932();
    WINE_SPLITS_TYPED_DOUBLE_BYTES(); // and counts the limit in characters
    SetWindowTextA(field[3], "123456");
    TypeInto(field[3], "7");
    user->Type("\x82\xa0"); // two bytes, one left: left out whole
    user->Pump();
    EXPECT_EQ(Text(field[3]), "1234567");
    Key(VK_BACK);
    user->Type("\x82\xa0"); // now it fits
    user->Pump();
    EXPECT_EQ(Text(field[3]), "123456\x82\xa0");
}

TEST_F(EditContract, UpperCaseFoldsEverythingThatEnters)
{
    TypeInto(field[0], "ab");
    EXPECT_EQ(Text(field[0]), "AB");

    user->SetClipboard("cd");
    Key('V', USER_CTRL);
    EXPECT_EQ(Text(field[0]), "ABCD");

    SetWindowTextA(field[0], "ff");
    EXPECT_EQ(Text(field[0]), "FF");
}

TEST_F(EditContract, UpperCaseNeverFoldsTheSecondByteOfATypedCharacter)
{
    NEEDS_CODE_PAGE_932();
    WINE_SPLITS_TYPED_DOUBLE_BYTES();
    // "\x83\x61" is one katakana character whose second byte is 'a'.
    TypeInto(field[0], "\x83\x61" "b");
    EXPECT_EQ(Text(field[0]), "\x83\x61" "B");
}

TEST_F(EditContract, UpperCaseFoldsEveryLetterOfTheCodePage)
{
    NEEDS_CODE_PAGE_932();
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
        {"half-width katakana stay, the letter after them folds", "\xb1\xdf" "a",
         "\xb1\xdf" "A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(field[0], c.lower); // written
        EXPECT_EQ(Text(field[0]), c.upper);
        SetWindowTextA(field[0], "");
        user->SetClipboard(c.lower); // pasted
        user->Click(field[0]);
        Key('V', USER_CTRL);
        EXPECT_EQ(Text(field[0]), c.upper);
    }
}

TEST_F(EditContract, UpperCaseFoldsTypedLettersOfTheCodePage)
{
    NEEDS_CODE_PAGE_932();
    WINE_SPLITS_TYPED_DOUBLE_BYTES();
    TypeInto(field[0], "\x82\x81" "\x83\xbf" "\x84\x70" "\x82\xa0");
    EXPECT_EQ(Text(field[0]), "\x82\x60" "\x83\x9f" "\x84\x40" "\x82\xa0");
}

TEST_F(EditContract, APasteKeepsTheTextBeforeTheFirstLineBreak)
{
    const char *clips[] = {"12\n34", "12\r\n34"};
    for (const char *clip : clips) {
        SCOPED_TRACE(clip);
        SetWindowTextA(field[0], "");
        user->SetClipboard(clip);
        user->Click(field[0]);
        Key('V', USER_CTRL);
        EXPECT_EQ(Text(field[0]), "12");
    }
}

// The clipboard's bytes are read as characters before a paste looks for
// a line break: a lead byte takes the line feed after it, and the pair is
// the code page's default character.
TEST_F(EditContract, ALeadByteBeforeALineFeedTakesItIntoOneCharacter)
{
    user->SetClipboard("1\x82\n2");
    user->Click(field[0]);
    Key('V', USER_CTRL);
    EXPECT_EQ(Text(field[0]), "1\x81\x45"
                              "2");
}

// A paste replaces the selection with what the clipboard holds before
// its first line break, even when that is nothing.
TEST_F(EditContract, APasteOfNothingStillReplacesTheSelection)
{
    const char *clips[] = {"", "\n9"};
    for (const char *clip : clips) {
        SCOPED_TRACE(clip);
        SetWindowTextA(field[2], "12345");
        user->SetClipboard(clip);
        user->Click(field[2]);
        SendMessageA(field[2], EM_SETSEL, 1, 3);
        Key('V', USER_CTRL);
        EXPECT_EQ(Text(field[2]), "145");
        EXPECT_EQ(Selection(field[2]), Sel(1, 1));
        EXPECT_TRUE(Modified(field[2]));
    }
}

TEST_F(EditContract, APasteAlsoEndsAtALoneCarriageReturn)
{
    // Wine 8 cuts a single-line paste at an LF (and a CR just before it),
    // not at a lone CR; nothing in the Win32 documentation sets a lone CR
    // apart from the other line breaks.
    WINE_DIFFERS("Wine pastes a lone CR and the text after it");
    user->SetClipboard("12\r34");
    user->Click(field[0]);
    Key('V', USER_CTRL);
    EXPECT_EQ(Text(field[0]), "12");
}

TEST_F(EditContract, TabInsertsNothingAndKeepsTheFocus)
{
    TypeInto(field[0], "1");
    Key(VK_TAB);
    EXPECT_EQ(user->Focus(), field[0]);
    EXPECT_EQ(Text(field[0]), "1");
    EXPECT_EQ(Text(field[1]), "");
}

TEST_F(EditContract, AWriteByTheProgramPutsTheCaretAtTheStart)
{
    TypeInto(field[0], "12");
    Key(VK_LEFT, USER_SHIFT); // "2" selected
    ASSERT_EQ(Selection(field[0]), Sel(1, 2));
    ASSERT_TRUE(SetWindowTextA(field[0], "345"));
    user->Pump();
    EXPECT_EQ(user->Caret(), 0);
    EXPECT_EQ(Selection(field[0]), Sel(0, 0));
    user->Type("6"); // lands at the start, replacing nothing
    user->Pump();
    EXPECT_EQ(Text(field[0]), "6345");
}

TEST_F(EditContract, TheSelectionIsReadAndSetInBytes)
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
        {"an empty selection is a caret", 2, 2, Sel(2, 2), 2, "129345"},
        {"the whole text", 0, 5, Sel(0, 5), 5, "9"},
        {"the caret at the end", 5, 5, Sel(5, 5), 5, "123459"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(field[0], "12345");
        user->Click(field[0]);
        SendMessageA(field[0], EM_SETSEL, 0, 0); // from elsewhere
        SendMessageA(field[0], EM_SETSEL, (WPARAM)c.start, (LPARAM)c.end);
        user->Pump();
        EXPECT_EQ(Selection(field[0]), c.expected);
        EXPECT_EQ(user->Caret(), c.caret);
        user->Type("9");
        user->Pump();
        EXPECT_EQ(Text(field[0]), c.after);
    }
}

TEST_F(EditContract, SelectionPlacesCountTheBytesOfDoubleByteCharacters)
{
    NEEDS_CODE_PAGE_932();
    WINE_DIFFERS("Wine counts an ANSI edit control's selection in characters, not bytes");
    // "\x82\xa0" and "\x82\xa2" are one character of two bytes each.
    SetWindowTextA(field[2], "\x82\xa0" "1" "\x82\xa2" "2");
    user->Click(field[2]);
    SendMessageA(field[2], EM_SETSEL, 2, 5);
    EXPECT_EQ(Selection(field[2]), Sel(2, 5));
    user->Type("x");
    user->Pump();
    EXPECT_EQ(Text(field[2]), "\x82\xa0" "X2");
    EXPECT_EQ(user->Caret(), 3);
}

// The program's filter after a full-width paste: it reads the caret
// (EM_GETSEL), writes the text without the first byte that is no digit
// and puts the caret back one byte to the left (EM_SETSEL).  In bytes the
// caret stays behind what was pasted, and the next key goes there.
TEST_F(EditContract, AfterAFullWidthPasteAndOneRemovedByteTheCaretStaysAtTheEnd)
{
    NEEDS_CODE_PAGE_932();
    WINE_DIFFERS("Wine counts an ANSI edit control's selection in characters, not bytes");
    user->SetClipboard("\x82\x50\x82\x51"); // full-width 1 and 2
    user->Click(field[2]);
    Key('V', USER_CTRL);
    DWORD start = 0, end = 0;
    SendMessageA(field[2], EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(Sel(start, end), Sel(4, 4));
    SetWindowTextA(field[2], "\x50\x82\x51"); // the lead byte 0x82 removed: "P" and a 2
    SendMessageA(field[2], EM_SETSEL, start - 1, end - 1);
    EXPECT_EQ(user->Caret(), 3);
    user->Type("9");
    user->Pump();
    EXPECT_EQ(Text(field[2]), "\x50\x82\x51" "9");
}

// The program reads a field with a size of 255 into a buffer of 256: the
// whole text and its zero, nothing after them; an empty field empties
// the buffer.
TEST_F(EditContract, ReadingCopiesTheTextAndItsZeroAlone)
{
    std::string longest(32, '1'); // the binary field full
    SetWindowTextA(field[0], longest.c_str());
    char buffer[256];
    memset(buffer, 'x', sizeof buffer);
    GetWindowTextA(field[0], buffer, 255);
    EXPECT_EQ(std::string(buffer), longest);
    EXPECT_EQ(buffer[33], 'x');

    SetWindowTextA(field[0], "");
    buffer[0] = 'x';
    GetWindowTextA(field[0], buffer, 255);
    EXPECT_EQ(buffer[0], '\0');
}

// In a single-byte code page such as 1252 there are no lead bytes: each
// byte typed, written or read is a character of its own.  GetACP is 932
// on the Linux backends; on Win32 the case runs where the system's code
// page is 1252.
TEST_F(EditContract, InASingleByteCodePageEveryByteIsACharacter)
{
    WINDOWS_ALONE("GetACP is 1252 on Windows alone");
    NEEDS_CODE_PAGE_1252();
    // Bytes without a case, which ES_UPPERCASE leaves as they are.
    TypeInto(field[2], "\xA7" "5\xB6");
    EXPECT_EQ(Text(field[2]), "\xA7" "5\xB6");
    Key(VK_BACK);
    Key(VK_BACK);
    EXPECT_EQ(Text(field[2]), "\xA7") << "Backspace took more than one byte";
    SetWindowTextA(field[2], "\xA7\x82\x20\x81");
    EXPECT_EQ(Text(field[2]), "\xA7\x82\x20\x81");
}

// An edit control keeps its text in UTF-16, so what is written into it
// reads back as MultiByteToWideChar and back make it: a character with
// two codes reads back as the one Win32 writes (the NEC row's 0x8790 as
// 0x81E0, the NEC-selected IBM rows' 0xED40 as the IBM rows' 0xFA5C), a
// lead byte without a second byte of a character as the default
// character 0x8145; the other bytes the code page lacks read back
// unchanged.  The same whether written or pasted.
TEST_F(EditContract, AFieldKeepsItsTextInUtf16)
{
    NEEDS_CODE_PAGE_932();
    struct Case {
        const char *name, *written, *read;
    };
    const Case cases[] = {
        {"a character of one code", "\x82\x51\x90\x69", "\x82\x51\x90\x69"},
        {"the NEC row's nearly-equal", "\x87\x90", "\x81\xE0"},
        {"an NEC-selected IBM kanji", "\xED\x40", "\xFA\x5C"},
        {"the NEC-selected not sign", "\xEE\xF9", "\x81\xCA"},
        {"undefined single bytes", "\x80\xA0\xFD\xFE\xFF", "\x80\xA0\xFD\xFE\xFF"},
        {"a lead byte at the end", "1\x82", "1\x81\x45"},
        {"a lead byte takes a digit", "\x82" "12", "\x81\x45" "2"},
        {"a lead byte takes a space", "\x81 3", "\x81\x45" "3"},
        {"an undefined pair", "\x85\x40", "\x81\x45"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetWindowTextA(field[2], c.written));
        EXPECT_EQ(Text(field[2]), c.read) << "written";
        SetWindowTextA(field[2], "");
        user->SetClipboard(c.written);
        user->Click(field[2]);
        Key('V', USER_CTRL);
        EXPECT_EQ(Text(field[2]), c.read) << "pasted";
    }
}


TEST_F(EditContract, TheEditingKeysMoveSelectCutCopyAndDelete)
{
    using Press = std::pair<UINT, int>;
    struct Case {
        const char *name;
        std::vector<Press> keys;
        const char *typed; // after the keys
        const char *after;
        const char *clip;  // the clipboard after, or NULL for untouched
    };
    const Press left = {VK_LEFT, 0}, selectLeft = {VK_LEFT, USER_SHIFT};
    // "12345", the caret at the end after the click.
    const Case cases[] = {
        {"Return inserts nothing", {{VK_RETURN, 0}}, "", "12345", NULL},
        {"Escape inserts nothing", {{VK_ESCAPE, 0}}, "", "12345", NULL},
        {"Space types a space", {{VK_SPACE_, 0}}, "", "12345 ", NULL},
        {"Home", {{VK_HOME, 0}}, "9", "912345", NULL},
        {"End", {{VK_HOME, 0}, {VK_END, 0}}, "9", "123459", NULL},
        {"Left", {left}, "9", "123495", NULL},
        {"Right", {{VK_HOME, 0}, {VK_RIGHT, 0}}, "9", "192345", NULL},
        {"Shift+Left selects", {selectLeft, selectLeft}, "9", "1239", NULL},
        {"Shift+Home selects to the start", {{VK_HOME, USER_SHIFT}}, "9", "9", NULL},
        {"Backspace deletes the selection", {selectLeft, selectLeft, {VK_BACK, 0}}, "",
         "123", NULL},
        {"Delete at the end deletes nothing", {{VK_DELETE, 0}}, "", "12345", NULL},
        {"Ctrl+C copies the selection", {selectLeft, selectLeft, {'C', USER_CTRL}}, "",
         "12345", "45"},
        {"Ctrl+X cuts the selection", {selectLeft, {'X', USER_CTRL}}, "", "1234", "5"},
        {"Shift+Delete cuts the selection", {selectLeft, selectLeft, {VK_DELETE, USER_SHIFT}},
         "", "123", "45"},
        {"Left steps from the caret and drops the selection", {selectLeft, selectLeft, left},
         "9", "129345", NULL},
        {"Right steps from the caret and drops the selection",
         {selectLeft, selectLeft, {VK_RIGHT, 0}}, "9", "123495", NULL},
        {"Shift+Delete with nothing selected deletes the character before the caret",
         {left, {VK_DELETE, USER_SHIFT}}, "", "1235", NULL},
        {"Shift+Delete at the start with nothing selected deletes nothing",
         {{VK_HOME, 0}, {VK_DELETE, USER_SHIFT}}, "", "12345", NULL},
        {"Shift+Insert pastes", {selectLeft, {VK_INSERT_, USER_SHIFT}}, "", "1234NONE", NULL},
        {"Ctrl+Insert copies the selection", {selectLeft, selectLeft, {VK_INSERT_, USER_CTRL}},
         "", "12345", "45"},
        {"Ctrl+Shift+Insert pastes", {selectLeft, {VK_INSERT_, USER_CTRL | USER_SHIFT}}, "",
         "1234NONE", NULL},
        {"Ctrl+Shift+Delete leaves the selection", {selectLeft, selectLeft,
         {VK_DELETE, USER_CTRL | USER_SHIFT}}, "", "12345", NULL},
        {"Ctrl+Shift+Delete with nothing selected deletes nothing",
         {left, {VK_DELETE, USER_CTRL | USER_SHIFT}}, "", "12345", NULL},
        {"Insert alone inserts and overtypes nothing", {{VK_HOME, 0}, {VK_INSERT_, 0}}, "9",
         "912345", NULL},
        {"Ctrl+Shift+C copies", {selectLeft, selectLeft, {'C', USER_CTRL | USER_SHIFT}}, "",
         "12345", "45"},
        {"Ctrl+Shift+X cuts", {selectLeft, {'X', USER_CTRL | USER_SHIFT}}, "", "1234", "5"},
        {"Ctrl+Shift+V pastes", {selectLeft, {'V', USER_CTRL | USER_SHIFT}}, "", "1234NONE",
         NULL},
        {"Ctrl+H deletes nothing", {{'H', USER_CTRL}}, "", "12345", NULL},
        {"a digit with Ctrl types nothing", {{'1', USER_CTRL}, {'6', USER_CTRL | USER_SHIFT}},
         "", "12345", NULL},
        {"a digit with Shift types the US layout's sign", {{'1', USER_SHIFT}, {'7', USER_SHIFT}},
         "", "12345!&", NULL},
        {"Ctrl+Shift+A selects nothing", {selectLeft, {'A', USER_CTRL | USER_SHIFT}}, "9",
         "12349", NULL},
        {"a keypad digit with Ctrl types nothing", {{VK_NUMPAD0 + 1, USER_CTRL}}, "", "12345",
         NULL},
        {"Ctrl+Space types a space", {{VK_SPACE_, USER_CTRL}}, "", "12345 ", NULL},
        {"Ctrl+Y redoes nothing",
         {selectLeft, {'X', USER_CTRL}, {'Z', USER_CTRL}, {'Y', USER_CTRL}}, "", "12345", "5"},
        {"Ctrl+Alt+X cuts nothing", {selectLeft, {'X', USER_CTRL | USER_ALT}}, "9", "12349",
         NULL},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(field[2], "12345");
        user->SetClipboard("none");
        user->Click(field[2]);
        for (const Press &p : c.keys)
            user->Key(p.first, p.second);
        user->Type(c.typed);
        user->Pump();
        EXPECT_EQ(Text(field[2]), c.after);
        EXPECT_EQ(user->Clipboard(), c.clip != NULL ? c.clip : "none");
    }
}

TEST_F(EditContract, CtrlZUndoesTheTypingSinceTheLastEditOrWrite)
{
    ExpectUndone('Z', USER_CTRL);
}

TEST_F(EditContract, OneUndoStepEndsWhereWin32sRecordEnds)
{
    ExpectRunsEndAsWin32s('Z', USER_CTRL);
}

// Win32's edit control takes Alt+Backspace as its undo key, Ctrl+Z's twin.
TEST_F(EditContract, AltBackspaceUndoesAsCtrlZDoes)
{
    WINE_DIFFERS("Wine's edit control does nothing on Alt+Backspace; Windows' undoes, "
                 "as on Ctrl+Z");
    ExpectUndone(VK_BACK, USER_ALT);
    // Every run of Ctrl+Z's: after Backspace, Delete, typing, a paste, a
    // cut, nothing, the same text comes back, selected the same way.
    ExpectRunsEndAsWin32s(VK_BACK, USER_ALT);
}

// What Wine shows of it: Alt+Backspace deletes no character.  The field
// keeps its text, unmodified, or the key undoes.
TEST_F(EditContract, AltBackspaceNeverDeletesACharacter)
{
    for (const UndoCase &c : undoCases) {
        SCOPED_TRACE(c.name);
        std::string before = Prepare(c);
        Key(VK_BACK, USER_ALT);
        if (Text(field[2]) == before) {
            EXPECT_FALSE(Modified(field[2]));
        } else {
            EXPECT_EQ(Text(field[2]), c.undone);
            EXPECT_EQ(Modified(field[2]), c.modified);
        }
    }
}

// Ctrl+Z selects what it brings back, the caret at its end; what it
// takes away leaves the caret where it stood.
TEST_F(EditContract, UndoSelectsWhatItBringsBack)
{
    struct Case {
        const char *name;
        int start, end; // the selection before the edit
        UINT vk;        // the edit: this key, or 9 typed
        Sel after;      // the selection once Ctrl+Z has undone it
    };
    const Case cases[] = {
        {"a typed character taken back", 0, 0, 0, Sel(0, 0)},
        {"a deleted selection", 1, 3, VK_BACK, Sel(1, 3)},
        {"a character deleted after the caret", 2, 2, VK_DELETE, Sel(2, 3)},
        {"a character deleted before the caret", 2, 2, VK_BACK, Sel(1, 2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(field[2], "12345");
        user->Click(field[2]);
        SendMessageA(field[2], EM_SETSEL, (WPARAM)c.start, (LPARAM)c.end);
        if (c.vk != 0) {
            Key(c.vk);
        } else {
            user->Type("9");
            user->Pump();
        }
        ASSERT_NE(Text(field[2]), "12345");
        Key('Z', USER_CTRL);
        EXPECT_EQ(Text(field[2]), "12345");
        EXPECT_EQ(Selection(field[2]), c.after);
        EXPECT_EQ(user->Caret(), (int)c.after.second);
    }
}

// The caret keys of a single line: with Ctrl, Left and Right step over
// words that only blanks end; Up and Down are Left and Right; Ctrl+Home
// and Ctrl+End are Home and End.
TEST_F(EditContract, TheCaretKeysStepOverWordsAndUpAndDownAreLeftAndRight)
{
    using Press = std::pair<UINT, int>;
    struct Case {
        const char *name;
        const char *text;
        std::vector<Press> keys;
        Sel after;
        int caret;
    };
    const int ctrl = USER_CTRL, shift = USER_SHIFT;
    const Press home = {VK_HOME, 0}, wordLeft = {VK_LEFT, ctrl};
    // The caret at the end after the click.
    const Case cases[] = {
        {"Ctrl+Left to the start of the word", "12 34", {wordLeft}, Sel(3, 3), 3},
        {"Ctrl+Left again, over the blanks", "12  34", {wordLeft, wordLeft}, Sel(0, 0), 0},
        {"Ctrl+Right past the blanks", "12  34", {home, {VK_RIGHT, ctrl}}, Sel(4, 4), 4},
        {"Ctrl+Right to the end", "12 34", {home, {VK_RIGHT, ctrl}, {VK_RIGHT, ctrl}},
         Sel(5, 5), 5},
        {"punctuation is part of a word, left", "1-2 3.4", {wordLeft}, Sel(4, 4), 4},
        {"punctuation is part of a word, right", "1,2 3", {home, {VK_RIGHT, ctrl}}, Sel(4, 4),
         4},
        {"a tab is a blank", "12\t34", {wordLeft}, Sel(3, 3), 3},
        {"Ctrl+Shift+Left selects the word", "12 34", {{VK_LEFT, ctrl | shift}}, Sel(3, 5), 3},
        {"Up is Left", "12345", {{VK_UP_, 0}}, Sel(4, 4), 4},
        {"Down is Right", "12345", {home, {VK_DOWN_, 0}}, Sel(1, 1), 1},
        {"Shift+Up selects", "12345", {{VK_UP_, shift}}, Sel(4, 5), 4},
        {"Up steps from the caret and drops the selection", "12345",
         {{VK_LEFT, shift}, {VK_LEFT, shift}, {VK_UP_, 0}}, Sel(2, 2), 2},
        {"Ctrl+Up is Ctrl+Left", "12 34", {{VK_UP_, ctrl}}, Sel(3, 3), 3},
        {"Ctrl+Down is Ctrl+Right", "12 34", {home, {VK_DOWN_, ctrl}}, Sel(3, 3), 3},
        {"Ctrl+Home", "12345", {{VK_HOME, ctrl}}, Sel(0, 0), 0},
        {"Ctrl+End", "12345", {home, {VK_END, ctrl}}, Sel(5, 5), 5},
        {"Ctrl+Shift+Home selects to the start", "12345", {{VK_HOME, ctrl | shift}}, Sel(0, 5),
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(field[2], c.text);
        user->Click(field[2]);
        for (const Press &p : c.keys)
            user->Key(p.first, p.second);
        user->Pump();
        EXPECT_EQ(Selection(field[2]), c.after);
        EXPECT_EQ(user->Caret(), c.caret);
        EXPECT_EQ(Text(field[2]), c.text);
    }
    // A full-width space is a blank too: Ctrl+Left stops after it.  Seen
    // by what is typed there, as Wine counts places in characters.
    SetWindowTextA(field[2], "12\x81\x40" "34");
    user->Click(field[2]);
    user->Key(VK_LEFT, ctrl);
    user->Type("9");
    user->Pump();
    EXPECT_EQ(Text(field[2]), "12\x81\x40" "934");
}

TEST_F(EditContract, UndoIsOneLevelAndASecondUndoUndoesIt)
{
    QT_DEPARTS("a second undo goes a step further back instead of undoing the first, "
               "and Ctrl+Shift+Z redoes, as Linux users expect");
    TypeInto(field[2], "12"); // consecutive typed characters undo together
    Key(VK_BACK);
    Key('Z', USER_CTRL);
    EXPECT_EQ(Text(field[2]), "12");
    Key('Z', USER_CTRL);
    EXPECT_EQ(Text(field[2]), "1");
}

TEST_F(EditContract, CtrlBackspaceDoesNothingAndCtrlDeleteClearsToTheEnd)
{
    QT_DEPARTS("Ctrl+Backspace and Ctrl+Delete delete a word, as Linux users expect");
    SetWindowTextA(field[2], "12 34");
    user->Click(field[2]);
    Key(VK_BACK, USER_CTRL);
    EXPECT_EQ(Text(field[2]), "12 34");
    Key(VK_HOME);
    Key(VK_RIGHT);
    Key(VK_DELETE, USER_CTRL);
    EXPECT_EQ(Text(field[2]), "1");

    // With a selection: Ctrl+Backspace still does nothing, and Ctrl+Delete
    // deletes the selection only.
    SetWindowTextA(field[2], "12345");
    user->Click(field[2]);
    SendMessageA(field[2], EM_SETSEL, 1, 3);
    Key(VK_BACK, USER_CTRL);
    EXPECT_EQ(Text(field[2]), "12345");
    EXPECT_EQ(Selection(field[2]), Sel(1, 3));
    Key(VK_DELETE, USER_CTRL);
    EXPECT_EQ(Text(field[2]), "145");
}

TEST_F(EditContract, CtrlASelectsEverything)
{
    DEPARTS_FROM_WIN32("Ctrl+A selects all, as Linux users expect; Win32's edit control "
                       "does nothing");
    SetWindowTextA(field[2], "12345");
    user->Click(field[2]);
    Key('A', USER_CTRL);
    EXPECT_EQ(Selection(field[2]), Sel(0, 5));
    user->Type("9"); // replaces the whole text
    user->Pump();
    EXPECT_EQ(Text(field[2]), "9");
}

TEST_F(EditContract, TheCaretStepsOverADoubleByteCharacterWhole)
{
    NEEDS_CODE_PAGE_932();
    WINE_DIFFERS("Wine counts an ANSI edit control's caret in characters, not bytes");
    SetWindowTextA(field[2], "1\x82\xa0" "2");
    user->Click(field[2]);
    ASSERT_EQ(user->Caret(), 4);
    Key(VK_LEFT);
    EXPECT_EQ(user->Caret(), 3);
    Key(VK_LEFT);
    EXPECT_EQ(user->Caret(), 1);
    Key(VK_RIGHT);
    EXPECT_EQ(user->Caret(), 3);
    Key(VK_DELETE, 0);
    Key(VK_BACK);
    EXPECT_EQ(Text(field[2]), "1");
}

// The program's calls on its fields after the window closed under the
// error notice, and what it reads of them: the write fails and sets the
// code itself, the read empties the buffer, the field reads as
// unmodified.  (It selects only in a field it found modified, so never
// in one that is gone.)
TEST_F(EditContract, CallsOnAFieldThatIsGoneFailWithInvalidWindowHandle)
{
    CloseHost(); // destroys host and its fields
    HWND gone = field[0];
    SetErrorForTest(87); // a failure with another code first
    EXPECT_FALSE(SetWindowTextA(gone, "1"));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
    char buffer[256] = "x";
    GetWindowTextA(gone, buffer, 255);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(SendMessageA(gone, EM_GETMODIFY, 0, 0), 0);
    SendMessageA(gone, EM_SETMODIFY, 0, 0);
}

// Every message but WM_PAINT a window gets, while logging is on (its
// paints are PaintingContract.EditingAFieldDoesNotRepaintItsWindow), and
// at any time the notifications of its fields (Win32's numbers): HostProc
// logs them in hostLog.windowMessages.

// Win32's edit control tells its parent of itself: WM_PARENTNOTIFY when
// it is made and clicked, WM_COMMAND with EN_SETFOCUS when it takes the
// focus and EN_UPDATE and EN_CHANGE for every change, typed or written,
// WM_CTLCOLOREDIT when it paints.  win32.h has none of these messages and
// the program's window procedure passes them to DefWindowProcA; the
// Linux backends send the window none of them.
TEST_F(EditContract, AFieldsWindowIsToldNothingOfItsField)
{
    DEPARTS_FROM_WIN32("the Linux backends send an edit control's parent no notification");
    // The fixture's window logs its fields' notifications from their
    // making and first paint on.
    std::vector<UINT> &windowMessages = hostLog.windowMessages;
    HWND field = this->field[0];
    hostLog.logAll = true;
    user->Click(field);
    user->Type("12");
    user->Pump();
    Key(VK_BACK);
    SetWindowTextA(field, "34");
    user->Pump();
    hostLog.logAll = false;
    EXPECT_TRUE(windowMessages.empty()) << "the first of " << windowMessages.size()
                                        << " messages: " << std::hex
                                        << (windowMessages.empty() ? 0 : windowMessages[0]);
}

// The commands of a field's context menu (a right click) edit as their
// keys do: Cut and Delete take the selection away (Cut onto the
// clipboard), Copy only copies it, Paste puts the clipboard's first line
// in its place, folded by ES_UPPERCASE, and Select All selects the text;
// an edit sets the modified flag and Ctrl+Z takes it back, selected.
TEST_F(EditContract, TheContextMenusCommandsEditAsTheirKeysDo)
{
    struct Case {
        const char *name;
        char command; // the letter underlined in its name
        const char *text;
        Sel selection;
        bool modified;
        const char *clipboard;
        const char *clipboardBefore = "ab\r\ncd";
    };
    const Case cases[] = {
        {"Cut", 'T', "145", Sel(1, 1), true, "23"},
        // An empty text on the clipboard is still a text: Paste is there
        // and replaces the selection with it, as Ctrl+V does.
        {"Paste of an empty text", 'P', "145", Sel(1, 1), true, "", ""},
        {"Copy", 'C', "12345", Sel(1, 3), false, "23"},
        {"Paste", 'P', "1AB45", Sel(3, 3), true, "ab\r\ncd"},
        {"Delete", 'D', "145", Sel(1, 1), true, "ab\r\ncd"},
        {"Select All", 'A', "12345", Sel(0, 5), false, "ab\r\ncd"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(field[0], "12345");
        user->Click(field[0]);
        user->Pump();
        SendMessageA(field[0], EM_SETSEL, 1, 3);
        user->SetClipboard(c.clipboardBefore);
        user->ContextMenu(field[0], c.command);
        user->Pump();
        EXPECT_EQ(Text(field[0]), c.text);
        EXPECT_EQ(Selection(field[0]), c.selection);
        EXPECT_EQ(Modified(field[0]), c.modified);
        EXPECT_EQ(user->Clipboard(), c.clipboard);
        if (!c.modified)
            continue;
        Key('Z', USER_CTRL);
        EXPECT_EQ(Text(field[0]), "12345");
        EXPECT_EQ(Selection(field[0]), Sel(1, 3));
    }
}

// The context menu's Undo is Ctrl+Z: it brings back what a Backspace
// took, selected, the caret at its end.
TEST_F(EditContract, TheContextMenusUndoSelectsWhatItBringsBackAsCtrlZDoes)
{
    TypeInto(field[2], "12");
    Key(VK_BACK);
    ASSERT_EQ(Text(field[2]), "1");
    user->ContextMenu(field[2], 'U');
    user->Pump();
    EXPECT_EQ(Text(field[2]), "12");
    EXPECT_EQ(Selection(field[2]), Sel(1, 2));
    EXPECT_EQ(user->Caret(), 2);
}

// A menu item as the user reads it: its underlined letter, or its
// command's where it underlines none (the Qt layer's test user strips the
// marks), in lower case where the item is disabled; "-" for a separator,
// '?' for an item of neither.
char ItemLetter(const std::string &item)
{
    static const struct { const char *name; char letter; } names[] = {
        {"Undo", 'U'}, {"Cut", 'T'}, {"Copy", 'C'}, {"Paste", 'P'}, {"Delete", 'D'},
        {"Select All", 'A'}};
    if (item == "-")
        return '-';
    bool disabled = item.find(" (disabled)") != std::string::npos;
    std::string name = item.substr(0, item.find(" (disabled)"));
    size_t amp = name.find('&');
    char letter = amp != std::string::npos && amp + 1 < name.size()
                      ? (char)toupper((unsigned char)name[amp + 1])
                      : '?';
    for (const auto &n : names)
        if (name == n.name)
            letter = n.letter;
    return disabled ? (char)tolower((unsigned char)letter) : letter;
}

// A menu's items, one a line, as their letters (ItemLetter).
std::string MenuLetters(const std::string &items)
{
    std::string letters;
    for (size_t at = 0; at < items.size();) {
        size_t end = items.find('\n', at);
        if (end == std::string::npos)
            end = items.size();
        letters += ItemLetter(items.substr(at, end - at));
        at = end + 1;
    }
    return letters;
}

// Which of Undo, Cut, Copy, Paste, Delete and Select All the menu holds
// enabled, in that order, a letter each (upper case enabled, lower case
// disabled, '?' missing).
std::string EnabledCommands(const std::string &items)
{
    const std::string order = "UTCPDA";
    std::string found = "??????";
    for (char letter : MenuLetters(items)) {
        size_t slot = order.find((char)toupper((unsigned char)letter));
        if (slot != std::string::npos)
            found[slot] = letter;
    }
    return found;
}

// Each command is there when Win32 has it there: Undo with something to
// undo, Cut, Copy and Delete with a selection, Paste with a text on the
// clipboard, Select All unless all is selected.
TEST_F(EditContract, TheContextMenusCommandsAreThereWhenWin32sAre)
{
    struct Case {
        const char *name;
        DWORD start, end; // the selection when the menu opens
        const char *enabled;
    };
    const Case cases[] = {
        {"nothing selected", 3, 3, "UtcPdA"},
        {"a selection", 0, 1, "UTCPDA"},
        {"all selected", 0, 3, "UTCPDa"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(field[2], "12");
        user->SetClipboard("4");
        TypeInto(field[2], "3");
        SendMessageA(field[2], EM_SETSEL, c.start, c.end);
        EXPECT_EQ(EnabledCommands(user->ContextMenu(field[2], 0)), c.enabled);
        user->Pump();
        EXPECT_EQ(Text(field[2]), "123");
        EXPECT_EQ(Selection(field[2]), Sel(c.start, c.end));
    }
    SetWindowTextA(field[2], "12"); // nothing to undo
    SendMessageA(field[2], EM_SETSEL, 2, 2);
    EXPECT_EQ(EnabledCommands(user->ContextMenu(field[2], 0)), "utcPdA");
    user->Pump();
}

// The field's menu is Win32's: Undo; Cut, Copy, Paste, Delete; Select
// All, and no Redo, each name underlining its letter (which of them are
// enabled: the case above); Escape closes the menu and does nothing.
TEST_F(EditContract, TheContextMenuHoldsWin32sCommands)
{
    QT_DEPARTS("the context menu is Qt's, with Redo and Qt's names");
    TypeInto(field[2], "123");
    SendMessageA(field[2], EM_SETSEL, 0, 1);
    std::string letters = MenuLetters(user->ContextMenu(field[2], 0));
    for (char &letter : letters)
        letter = (char)toupper((unsigned char)letter);
    EXPECT_EQ(letters, "U-TCPD-A");
    user->Pump();
    EXPECT_EQ(Text(field[2]), "123");
    EXPECT_EQ(Selection(field[2]), Sel(0, 1));
}

// A double click in a field of digits selects them all, a word with no
// blank; a third click right after it is a click of its own, which puts
// the caret where it lands.
TEST_F(EditContract, ADoubleClickSelectsTheWordAndAThirdClickIsAClick)
{
    SetWindowTextA(field[0], "7FFF");
    user->Click(field[0]);
    user->Pump();
    user->ClickAt(field[0], 2, 2);
    user->Pump();
    EXPECT_EQ(Selection(field[0]), Sel(0, 4));
    user->ClickAt(field[0], 2, 3);
    user->Pump();
    EXPECT_EQ(Selection(field[0]), Sel(2, 2));
    user->Type("1");
    user->Pump();
    EXPECT_EQ(Text(field[0]), "7F1FF");
}

// A click with Shift held moves the caret and selects from where the
// selection began, on either side of it.
TEST_F(EditContract, AClickWithShiftExtendsTheSelectionFromItsAnchor)
{
    SetWindowTextA(field[2], "12345");
    user->Click(field[2]);
    user->Pump();
    user->ClickAt(field[2], 1);
    user->Pump();
    EXPECT_EQ(Selection(field[2]), Sel(1, 1));
    user->ClickAt(field[2], 4, 1, USER_SHIFT);
    user->Pump();
    EXPECT_EQ(Selection(field[2]), Sel(1, 4));
    EXPECT_EQ(user->Caret(), 4);
    user->ClickAt(field[2], 0, 1, USER_SHIFT);
    user->Pump();
    EXPECT_EQ(Selection(field[2]), Sel(0, 1));
    EXPECT_EQ(user->Caret(), 0);
}

// The menu key and Shift+F10 open a field's context menu too: its Select
// All selects the text.
TEST_F(EditContract, TheMenuKeyAndShiftF10OpenTheContextMenu)
{
    struct Case {
        const char *name;
        UINT vk;
        int modifiers;
    };
    const Case cases[] = {
        {"the menu key", 0x5D, 0}, // VK_APPS
        {"Shift+F10", 0x79, USER_SHIFT},
        {"Ctrl+Shift+F10", 0x79, USER_SHIFT | USER_CTRL},
        {"Alt+Shift+F10", 0x79, USER_SHIFT | USER_ALT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(field[2], "12");
        user->Click(field[2]);
        user->Pump();
        user->ContextMenu(field[2], 'A', c.vk, c.modifiers);
        user->Pump();
        EXPECT_EQ(Text(field[2]), "12");
        EXPECT_EQ(Selection(field[2]), Sel(0, 2));
    }
}

// The tick writes an emptied field empty again: a write, so it leaves
// nothing to undo, also where the field was empty already (Microsoft
// documents that WM_SETTEXT resets the undo flag).  Emptied by Backspace,
// by an undo of typing, the undo key then brings nothing back.
TEST_F(EditContract, AnEmptyWriteOnAnEmptyFieldLeavesNothingToUndo)
{
    WINE_DIFFERS("Wine's edit control keeps its undo record through a write of an empty "
                 "text on an empty field");
    struct Case {
        const char *name;
        std::vector<Step> emptying; // from an empty field, clicked
    };
    const Case cases[] = {
        {"emptied by Backspace", {T("7"), K(VK_BACK)}},
        {"emptied by Ctrl+Z of typing", {T("12"), U}},
        {"emptied by a cut", {T("12"), K(VK_HOME, USER_SHIFT), K('X', USER_CTRL)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(field[2], "x"); // a record of an earlier case goes
        Play({c.name, c.emptying, "", 0, 0}, 'Z', USER_CTRL);
        ASSERT_EQ(Text(field[2]), "");
        SetWindowTextA(field[2], "");
        SendMessageA(field[2], EM_SETMODIFY, 0, 0);
        for (const auto &undo : {std::make_pair((UINT)'Z', (int)USER_CTRL),
                                                std::make_pair((UINT)VK_BACK, (int)USER_ALT)}) {
            Key(undo.first, undo.second);
            EXPECT_EQ(Text(field[2]), "") << "undo key " << undo.first;
            EXPECT_FALSE(Modified(field[2])) << "undo key " << undo.first;
        }
        // Typing after it is a step of its own.
        user->Type("3");
        Key('Z', USER_CTRL);
        EXPECT_EQ(Text(field[2]), "");
    }
}


// The letter of a disabled command closes the field's menu and does
// nothing (Win32's menu loop ends on a mnemonic whose item it cannot
// carry out); the keys after it are the field's again.
TEST_F(EditContract, TheLetterOfADisabledCommandClosesTheMenu)
{
    user->SetClipboard("x");
    TypeInto(field[2], "12");
    user->ContextMenu(field[2], 'C'); // Copy, disabled with nothing selected
    user->Pump();
    user->Type("3");
    user->Pump();
    EXPECT_EQ(Text(field[2]), "123");
    EXPECT_EQ(user->Clipboard(), "x");
}

// A double click selects the word under it with the blanks after it, or
// a run of blanks before the first word (Win32's word break: WB_LEFT to
// the word's start, WB_RIGHT past the blanks after it).  Each click lands
// between two characters of the same run, so the character under it is
// that run's on every backend.
TEST_F(EditContract, ADoubleClickTakesTheBlanksAfterTheWord)
{
    struct Case {
        const char *text;
        int place;
        DWORD start, end;
    };
    const Case cases[] = {
        {"12  34", 1, 0, 4},
        {"12  34", 5, 4, 6},
        {"12 34 ", 4, 3, 6},
        {"  12", 1, 0, 2},
        {"  12", 3, 2, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' at " + std::to_string(c.place));
        SetWindowTextA(field[2], c.text);
        user->Click(field[2]);
        user->Pump();
        user->ClickAt(field[2], c.place, 2);
        user->Pump();
        EXPECT_EQ(Selection(field[2]), Sel(c.start, c.end));
    }
}

} // namespace
} // namespace contract
