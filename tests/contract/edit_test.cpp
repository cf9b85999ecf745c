// The contract's edit control: what a user's typing, pasting and editing
// keys and the program's EM_ messages, GetWindowTextA and SetWindowTextA
// do to a field.
#include "contract.h"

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

class EditContract : public Contract {
protected:
    /* Brings plain into the case's state; its text before the undo key. */
    std::string Prepare(const UndoCase &c)
    {
        SetWindowTextA(plain, c.written);
        TypeInto(plain, c.typed);
        if (c.rewritten != NULL) {
            SetWindowTextA(plain, c.rewritten);
            Key(VK_END);
        }
        if (c.typedAfter != NULL)
            TypeInto(plain, c.typedAfter);
        SendMessageA(plain, EM_SETMODIFY, 0, 0);
        return Text(plain);
    }

    void ExpectUndone(UINT vk, int modifiers)
    {
        for (const UndoCase &c : undoCases) {
            SCOPED_TRACE(c.name);
            Prepare(c);
            Key(vk, modifiers);
            EXPECT_EQ(Text(plain), c.undone);
            EXPECT_EQ(Modified(plain), c.modified);
        }
    }
};

TEST_F(EditContract, TheModifiedFlagFollowsUserEditsOnly)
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

TEST_F(EditContract, UndoIsAnEdit)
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
TEST_F(EditContract, AWriteByTheProgramLeavesNothingToUndo)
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

TEST_F(EditContract, TheLimitHoldsForTheUserNotForTheProgram)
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

TEST_F(EditContract, TheLimitBeepsWhenItRefusesAKey)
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

TEST_F(EditContract, TheLimitCountsBytesAndKeepsDoubleByteCharactersWhole)
{
    NEEDS_CODE_PAGE_932();
    WINE_DIFFERS("Wine counts an ANSI edit control's limit in characters, not bytes");
    // Three characters of two bytes each: the third byte would split one.
    SendMessageA(plain, EM_LIMITTEXT, 3, 0);
    user->SetClipboard("\x82\xa0\x82\xa2\x82\xa4");
    user->Click(plain);
    Key('V', USER_CTRL);
    EXPECT_EQ(Text(plain), "\x82\xa0");
}

TEST_F(EditContract, ATypedDoubleByteCharacterIsOneCharacterToTheLimit)
{
    NEEDS_CODE_PAGE_932();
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

TEST_F(EditContract, UpperCaseFoldsEverythingThatEnters)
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

TEST_F(EditContract, UpperCaseNeverFoldsTheSecondByteOfATypedCharacter)
{
    NEEDS_CODE_PAGE_932();
    WINE_SPLITS_TYPED_DOUBLE_BYTES();
    // "\x83\x61" is one katakana character whose second byte is 'a'.
    TypeInto(edit[0], "\x83\x61" "b");
    EXPECT_EQ(Text(edit[0]), "\x83\x61" "B");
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

TEST_F(EditContract, UpperCaseFoldsTypedLettersOfTheCodePage)
{
    NEEDS_CODE_PAGE_932();
    WINE_SPLITS_TYPED_DOUBLE_BYTES();
    TypeInto(edit[0], "\x82\x81" "\x83\xbf" "\x84\x70" "\x82\xa0");
    EXPECT_EQ(Text(edit[0]), "\x82\x60" "\x83\x9f" "\x84\x40" "\x82\xa0");
}

TEST_F(EditContract, APasteKeepsTheTextBeforeTheFirstLineBreak)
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

TEST_F(EditContract, APasteAlsoEndsAtALoneCarriageReturn)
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

TEST_F(EditContract, TabInsertsNothingAndKeepsTheFocus)
{
    TypeInto(edit[0], "1");
    Key(VK_TAB);
    EXPECT_EQ(user->Focus(), edit[0]);
    EXPECT_EQ(Text(edit[0]), "1");
    EXPECT_EQ(Text(edit[1]), "");
}

TEST_F(EditContract, AWriteByTheProgramPutsTheCaretAtTheStart)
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

TEST_F(EditContract, EmGetSelAnswersMinusOneForAPlaceBeyondSixteenBits)
{
    // Documented: -1 when a place exceeds 65535.  The places still come
    // through the pointers; the packed answer cannot hold them.
    WINE_DIFFERS("Wine's EM_GETSEL packs the places cut to 16 bits instead of answering -1");
    std::string text(70000, '1');
    ASSERT_TRUE(SetWindowTextA(plain, text.c_str()));
    struct Case {
        DWORD start, end;
        DWORD answer; // the answer's low 32 bits
    };
    const Case cases[] = {
        {2, 65535, 2 | 65535u << 16},
        {2, 65536, (DWORD)-1},
        {65536, 70000, (DWORD)-1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.end);
        SendMessageA(plain, EM_SETSEL, c.start, c.end);
        DWORD start = 0, end = 0;
        LRESULT answer = SendMessageA(plain, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        EXPECT_EQ((DWORD)answer, c.answer);
        EXPECT_EQ(Sel(start, end), Sel(c.start, c.end));
    }
}

TEST_F(EditContract, SelectionPlacesCountTheBytesOfDoubleByteCharacters)
{
    NEEDS_CODE_PAGE_932();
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

TEST_F(EditContract, ReadingIsBoundedByTheBuffer)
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

// In a single-byte code page such as 1252 there are no lead bytes: each
// byte typed, written or read is a character of its own.  The Linux
// backends are made to report 1252; on Win32 the case runs where the
// system's code page is 1252.
TEST_F(EditContract, InASingleByteCodePageEveryByteIsACharacter)
{
    QT_DEPARTS("the Qt layer keeps its text in code page 932 whatever GetACP reports");
#ifndef _WIN32
    TvSetReportedCodePage(1252);
#endif
    NEEDS_CODE_PAGE_1252();
    TypeInto(plain, "\xE9" "5\xE0");
    EXPECT_EQ(Text(plain), "\xE9" "5\xE0");
    Key(VK_BACK);
    Key(VK_BACK);
    EXPECT_EQ(Text(plain), "\xE9") << "Backspace took more than one byte";
    SetWindowTextA(plain, "\xE9\x82\x20\x81");
    EXPECT_EQ(Text(plain), "\xE9\x82\x20\x81");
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
        ASSERT_TRUE(SetWindowTextA(plain, c.written));
        EXPECT_EQ(Text(plain), c.read) << "written";
        SetWindowTextA(plain, "");
        user->SetClipboard(c.written);
        user->Click(plain);
        Key('V', USER_CTRL);
        EXPECT_EQ(Text(plain), c.read) << "pasted";
    }
}


TEST_F(EditContract, LimitZeroIsTheLargestLimit)
{
    // As long a paste as the field shows: no small limit hides in 0.
    const char *paste = "12345678901234567890";
    SendMessageA(plain, EM_LIMITTEXT, 3, 0);
    SendMessageA(plain, EM_LIMITTEXT, 0, 0);
    user->SetClipboard(paste);
    user->Click(plain);
    Key('V', USER_CTRL);
    EXPECT_EQ(Text(plain), paste);
}

TEST_F(EditContract, TheLimitIs32767BytesUntilItIsSet)
{
    DEPARTS_FROM_WIN32("text wider than the control is taken; Win32's edit control "
                       "without ES_AUTOHSCROLL refuses it long before its limit");
    // One byte short of it a key is taken, at it the next is refused.
    std::string full(32766, '1');
    SetWindowTextA(plain, full.c_str());
    user->Click(plain);
    user->Type("2");
    user->Pump();
    user->Type("3");
    user->Pump();
    char buffer[32800];
    EXPECT_EQ(GetWindowTextA(plain, buffer, sizeof buffer), 32767);
    EXPECT_EQ(std::string(buffer), full + "2");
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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(plain, "12345");
        user->SetClipboard("none");
        user->Click(plain);
        for (const Press &p : c.keys)
            user->Key(p.first, p.second);
        user->Type(c.typed);
        user->Pump();
        EXPECT_EQ(Text(plain), c.after);
        EXPECT_EQ(user->Clipboard(), c.clip != NULL ? c.clip : "none");
    }
}

TEST_F(EditContract, CtrlZUndoesTheTypingSinceTheLastEditOrWrite)
{
    ExpectUndone('Z', USER_CTRL);
}

// Win32's edit control takes Alt+Backspace as its undo key, Ctrl+Z's twin.
TEST_F(EditContract, AltBackspaceUndoesAsCtrlZDoes)
{
    WINE_DIFFERS("Wine's edit control does nothing on Alt+Backspace; Windows' undoes, "
                 "as on Ctrl+Z");
    ExpectUndone(VK_BACK, USER_ALT);
}

// What Wine shows of it: Alt+Backspace deletes no character.  The field
// keeps its text, unmodified, or the key undoes.
TEST_F(EditContract, AltBackspaceNeverDeletesACharacter)
{
    for (const UndoCase &c : undoCases) {
        SCOPED_TRACE(c.name);
        std::string before = Prepare(c);
        Key(VK_BACK, USER_ALT);
        if (Text(plain) == before) {
            EXPECT_FALSE(Modified(plain));
        } else {
            EXPECT_EQ(Text(plain), c.undone);
            EXPECT_EQ(Modified(plain), c.modified);
        }
    }
}

TEST_F(EditContract, UndoIsOneLevelAndASecondUndoUndoesIt)
{
    QT_DEPARTS("Ctrl+Z undoes many steps and Ctrl+Shift+Z redoes, as Linux users expect");
    TypeInto(plain, "12"); // consecutive typed characters undo together
    Key(VK_BACK);
    Key('Z', USER_CTRL);
    EXPECT_EQ(Text(plain), "12");
    Key('Z', USER_CTRL);
    EXPECT_EQ(Text(plain), "1");
}

TEST_F(EditContract, CtrlBackspaceDoesNothingAndCtrlDeleteClearsToTheEnd)
{
    QT_DEPARTS("Ctrl+Backspace and Ctrl+Delete delete a word, as Linux users expect");
    SetWindowTextA(plain, "12 34");
    user->Click(plain);
    Key(VK_BACK, USER_CTRL);
    EXPECT_EQ(Text(plain), "12 34");
    Key(VK_HOME);
    Key(VK_RIGHT);
    Key(VK_DELETE, USER_CTRL);
    EXPECT_EQ(Text(plain), "1");
}

TEST_F(EditContract, CtrlASelectsEverything)
{
    DEPARTS_FROM_WIN32("Ctrl+A selects all, as Linux users expect; Win32's edit control "
                       "does nothing");
    SetWindowTextA(plain, "12345");
    user->Click(plain);
    Key('A', USER_CTRL);
    EXPECT_EQ(Selection(plain), Sel(0, 5));
    user->Type("9"); // replaces the whole text
    user->Pump();
    EXPECT_EQ(Text(plain), "9");
}

TEST_F(EditContract, TheCaretStepsOverADoubleByteCharacterWhole)
{
    NEEDS_CODE_PAGE_932();
    WINE_DIFFERS("Wine counts an ANSI edit control's caret in characters, not bytes");
    SetWindowTextA(plain, "1\x82\xa0" "2");
    user->Click(plain);
    ASSERT_EQ(user->Caret(), 4);
    Key(VK_LEFT);
    EXPECT_EQ(user->Caret(), 3);
    Key(VK_LEFT);
    EXPECT_EQ(user->Caret(), 1);
    Key(VK_RIGHT);
    EXPECT_EQ(user->Caret(), 3);
    Key(VK_DELETE, 0);
    Key(VK_BACK);
    EXPECT_EQ(Text(plain), "1");
}

TEST_F(EditContract, CallsOnAWindowThatIsGoneFailWithInvalidWindowHandle)
{
    HWND never = (HWND)(uintptr_t)0x7654; // no window was ever made with it
    SendMessageA(host, WM_CLOSE, 0, 0);    // destroys host and its fields
    user->Pump();
    for (HWND gone : {edit[0], never}) {
        SCOPED_TRACE(gone == never ? "never a window" : "destroyed");
        // Each call sets the code itself: a failure with another code first.
        auto otherError = [] {
            CreateWindowExA(0, "NeverRegistered", "", WS_CAPTION, 0, 0, 10, 10, NULL, NULL,
                            NULL, NULL);
            ASSERT_NE(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
        };
        otherError();
        EXPECT_FALSE(SetWindowTextA(gone, "1"));
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
        otherError();
        char buffer[8] = "x";
        EXPECT_EQ(GetWindowTextA(gone, buffer, sizeof buffer), 0);
        EXPECT_EQ(buffer[0], '\0');
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
        otherError();
        EXPECT_EQ(SendMessageA(gone, EM_GETMODIFY, 0, 0), 0);
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
    }
}

} // namespace
} // namespace contract
