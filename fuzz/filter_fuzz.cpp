// FilterField on arbitrary field texts, in every field.
//
// Input: the first byte picks the field set (bit 0: with ES_UPPERCASE as
// the program creates them, or without, so lower-case letters reach the
// filter too); the rest, zero bytes left out and cut at 255 bytes (the most
// a field is written with; a longer write is refused), is written into
// each of the four fields in turn and filtered.  Checked:
// the field then holds what it held read back with the 255-byte limit
// (at most 254 bytes), less exactly its first byte that IsInvalidDigit
// rejects, with one beep; or it is untouched and silent when there is no
// such byte (an empty field stays empty).  The rewritten text makes the
// round trip through UTF-16 every write makes (FieldKept), and an
// upper-case field folds it as it folds any write: with a lead byte
// removed, the lower-case byte after it is no longer the second half of a
// character.
#include "core/sync.h"
#include "platform/headless/headless.h"
#include "tests/field_rules.h"
#include "tests/host.h"
#include "tests/literal.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

namespace {

enum { MAX_TEXT = 255 };

HWND upperFields[FIELD_COUNT], plainFields[FIELD_COUNT];

// A host window with two sets of four edit controls, made once for the
// whole process: FilterField keeps no state between calls.
void CreateFields(void)
{
    TvTestReset();
    HWND host = MakeHost("Filter");
    for (int i = 0; i < FIELD_COUNT; ++i) {
        upperFields[i] = MakeEdit(host, 0, 0, 270, ES_UPPERCASE);
        plainFields[i] = MakeEdit(host, 0, 0, 270);
        if (upperFields[i] == NULL || plainFields[i] == NULL) {
            fprintf(stderr, "filter_fuzz: CreateWindowExA failed for EDIT\n");
            abort();
        }
    }
}

[[noreturn]] void Mismatch(int field, const std::string &before,
                           const std::string &expected, int expectedBeeps,
                           const std::string &after, int beeps)
{
    fprintf(stderr,
            "filter_fuzz: FilterField(%d) on %s (%zu bytes): expected %s and %d "
            "beep(s), got %s and %d beep(s)\n",
            field, Quoted(before).c_str(), before.size(), Quoted(expected).c_str(),
            expectedBeeps, Quoted(after).c_str(), beeps);
    abort();
}

void CheckField(const HWND *set, int field, const std::string &text)
{
    SetWindowTextA(hwndField[field], text.c_str());
    std::string whole = HlText(hwndField[field]); /* folded, if the style says so */

    std::string expected;
    bool removes = Filtered(whole, field, &expected);
    if (removes)
        expected = FieldKept(expected); /* written back */
    if (removes && set == upperFields)
        expected = FieldFold(expected);

    int beepsBefore = TvTestBeeps();
    FilterField(field);
    int beeps = TvTestBeeps() - beepsBefore;
    std::string after = HlText(hwndField[field]);
    if (after != expected || beeps != (removes ? 1 : 0))
        Mismatch(field, whole, expected, removes ? 1 : 0, after, beeps);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool created = false;
    if (!created) {
        CreateFields();
        created = true;
    }
    if (size == 0)
        return 0;
    const HWND *set = (data[0] & 1) ? plainFields : upperFields;
    for (int i = 0; i < FIELD_COUNT; ++i)
        hwndField[i] = set[i];

    std::string text;
    for (size_t i = 1; i < size && text.size() < MAX_TEXT; ++i)
        if (data[i] != 0)
            text += (char)data[i];
    for (int field = 0; field < FIELD_COUNT; ++field)
        CheckField(set, field, text);
    return 0;
}
