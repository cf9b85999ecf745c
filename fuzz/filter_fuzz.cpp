// FilterField on arbitrary field texts, in every field.
//
// Input: the bytes, zero bytes and line breaks left out (a field holds
// neither: a paste keeps the text before its first line break, and no
// key types one), written into each of the four fields in turn, made and
// limited as the program makes them, and filtered.  Each field is written with no more than the field can hold
// by its limit (a user's typing stops there): the input cut to the
// limit, and further where the round trip through UTF-16 every write
// makes (FieldKept) would make it longer.  Checked: the field then holds
// what it held, less exactly its first byte that IsInvalidDigit rejects,
// with one beep; or it is untouched and silent when there is no such byte
// (an empty field stays empty).  The rewritten text makes the round trip
// again and is folded as any write is: with a lead byte removed, the
// lower-case byte after it is no longer the second half of a character.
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

// A host window with the program's four fields, made once for the whole
// process: FilterField keeps no state between calls.
void CreateFields(void)
{
    TvTestReset();
    HWND host = MakeHost();
    for (int i = 0; i < FIELD_COUNT; ++i) {
        hwndField[i] = MakeEdit(host, 110, 10 + 40 * i, 270, i == 0 ? WS_GROUP : 0);
        if (hwndField[i] == NULL) {
            fprintf(stderr, "filter_fuzz: CreateWindowExA failed for EDIT\n");
            abort();
        }
        SendMessageA(hwndField[i], EM_LIMITTEXT, (WPARAM)fieldLimit[i], 0);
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

void CheckField(int field, std::string text)
{
    const size_t limit = (size_t)fieldLimit[field];
    if (text.size() > limit)
        text.resize(limit);
    SetWindowTextA(hwndField[field], text.c_str());
    while (HlText(hwndField[field]).size() > limit) {
        text.pop_back();
        SetWindowTextA(hwndField[field], text.c_str());
    }
    std::string whole = HlText(hwndField[field]); /* folded */

    std::string expected;
    bool removes = Filtered(whole, field, &expected);
    if (removes)
        expected = FieldKept(expected); /* written back */
    if (removes)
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
    std::string text;
    for (size_t i = 0; i < size && text.size() < 64; ++i)
        if (data[i] != 0 && data[i] != '\r' && data[i] != '\n')
            text += (char)data[i];
    for (int field = 0; field < FIELD_COUNT; ++field)
        CheckField(field, text);
    return 0;
}
