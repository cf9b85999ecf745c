// The two conversions on arbitrary bytes.
//
// Input: the first byte picks the base (2, 8, 10 or 16); the rest, up to
// an embedded zero, is the text, as a field's C string would end there.
// Checked for every input:
//   - TextToValue equals the literal double-precision steps;
//   - ValueToText of that value and of a 4-byte value from the input, in
//     the four field bases into buffers of every size 0..40 (other bases
//     and invalid ones at the sizes that matter): the right text when it
//     fits, the empty text and -1 when not, never a byte past the size;
//   - the round trip through each field's base where it is defined.
#include "core/radix.h"
#include "tests/literal.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

/* The checks carry no coverage of their own: only the code under test
 * guides the fuzzer, and tracing every comparison of the checks' loops
 * took most of the time. */
#define CHECKS __attribute__((no_sanitize("coverage")))

[[noreturn]] void Mismatch(const char *what, const std::string &detail)
{
    fprintf(stderr, "radix_fuzz: %s: %s\n", what, detail.c_str());
    abort();
}

std::string ValueIn(int32_t value, int base)
{
    return std::to_string(value) + " in base " + std::to_string(base);
}

// The value as the text ValueToText documents, the slow way: base 10
// signed, every other base the unsigned pattern, lower-case digits.
CHECKS std::string ReferenceText(int32_t value, int base)
{
    static const char DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    bool negative = base == 10 && value < 0;
    uint64_t u = negative ? (uint64_t)(-(int64_t)value) : (uint64_t)(uint32_t)value;
    std::string out;
    do {
        out.insert(out.begin(), DIGITS[u % (uint64_t)base]);
        u /= (uint64_t)base;
    } while (u != 0);
    return negative ? "-" + out : out;
}

enum { MAX_SIZE = 40, GUARD = 16, GUARD_BYTE = 0xA5 };

// ValueToText into a buffer of exactly size bytes followed by a guard
// region that must come back untouched.
CHECKS void CheckPrintingInto(int32_t value, int base, size_t size, const std::string &expected)
{
    bool valid = base >= 2 && base <= 36;
    unsigned char buffer[MAX_SIZE + GUARD];
    memset(buffer, GUARD_BYTE, sizeof buffer);
    char *out = (char *)buffer;
    int n = ValueToText(value, base, out, size);
    for (size_t i = size; i < sizeof buffer; ++i)
        if (buffer[i] != GUARD_BYTE)
            Mismatch("ValueToText wrote past the buffer",
                     ValueIn(value, base) + ", size " + std::to_string(size) +
                         ", byte " + std::to_string(i));
    bool fits = valid && expected.size() + 1 <= size;
    if (fits) {
        if (n != (int)expected.size() || strcmp(out, expected.c_str()) != 0)
            Mismatch("ValueToText gave the wrong text",
                     ValueIn(value, base) + ", size " + std::to_string(size) +
                         ": expected " + Quoted(expected) + ", got " + std::to_string(n) +
                         " and " + Quoted(std::string(out, strnlen(out, size))));
    } else if (n != -1 || (size > 0 && out[0] != '\0')) {
        Mismatch("ValueToText did not refuse a text that does not fit",
                 ValueIn(value, base) + ", size " + std::to_string(size) + ", returned " +
                     std::to_string(n));
    }
}

// Every size 0..40 in the four field bases; in the other bases 2..36 and
// a few invalid ones, the sizes around the fit and the largest.
CHECKS void CheckPrinting(int32_t value)
{
    for (int field = 0; field < FIELD_COUNT; ++field) {
        std::string expected = ReferenceText(value, fieldBase[field]);
        for (size_t size = 0; size <= MAX_SIZE; ++size)
            CheckPrintingInto(value, fieldBase[field], size, expected);
    }
    for (int base = 2; base <= 36; ++base) {
        std::string expected = ReferenceText(value, base);
        for (size_t size : {expected.size(), expected.size() + 1, (size_t)MAX_SIZE})
            CheckPrintingInto(value, base, size, expected);
    }
    for (int base : {-16, 0, 1, 37})
        for (size_t size : {(size_t)0, (size_t)1, (size_t)MAX_SIZE})
            CheckPrintingInto(value, base, size, "");
}

// What the user sees and edits: ValueToText, then folded to upper case
// as the fields show it ('a' would be worth 42), read back in the same
// base.  A negative decimal is not a round trip: its minus sign is read
// as a digit worth -10.
CHECKS void CheckRoundTrip(int32_t value)
{
    for (int field = 0; field < FIELD_COUNT; ++field) {
        int base = fieldBase[field];
        if (base == 10 && value < 0)
            continue;
        char text[64];
        ValueToText(value, base, text, sizeof text);
        for (char *p = text; *p != '\0'; ++p)
            if (*p >= 'a' && *p <= 'z')
                *p = (char)(*p - 'a' + 'A');
        int32_t back = TextToValue(text, base);
        if (back != value)
            Mismatch("the round trip lost the value",
                     ValueIn(value, base) + ": " + Quoted(text) + " reads back as " +
                         std::to_string(back));
    }
}

void CheckValue(int32_t value)
{
    CheckPrinting(value);
    CheckRoundTrip(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const int bases[4] = {2, 8, 10, 16};
    int base = bases[data[0] & 3];

    // The text ends at the first zero byte, as a C string does.
    const char *rest = (const char *)data + 1;
    std::string text(rest, strnlen(rest, size - 1));

    int32_t fast = TextToValue(text.c_str(), base);
    int32_t literal = LiteralTextToValue(text.c_str(), base);
    if (fast != literal)
        Mismatch("TextToValue differs from the literal double steps",
                 "base " + std::to_string(base) + ", text of " +
                     std::to_string(text.size()) + " bytes " + Quoted(text) +
                     ": expected " + std::to_string(literal) + ", got " +
                     std::to_string(fast));
    CheckValue(fast);

    // Bytes 1..4, little-endian, zero-padded: any 32-bit pattern.
    uint32_t raw = 0;
    for (size_t i = 0; i < 4 && 1 + i < size; ++i)
        raw |= (uint32_t)data[1 + i] << (8 * i);
    CheckValue((int32_t)raw);
    return 0;
}
