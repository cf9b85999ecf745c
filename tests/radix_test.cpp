// The digit rules and the two conversions, against worked cases, against
// the literal double-precision steps and against exact arithmetic.
#include "core/radix.h"
#include "literal.h"

#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <random>
#include <string>

namespace {

// The parentheses choose the count-and-character constructor; n must not be negative, as the cast
// would turn it into a huge length.
std::string Repeat(char c, int n) { return std::string((size_t)n, c); }

// A row's text is a std::string so that long texts can be built with Repeat. It reaches
// TextToValue through c_str(), so a zero byte in it would end the text early.
struct ToValueCase {
    const char *name;
    std::string text;
    int base;
    // Signed, so a result with its top bit set is written as a negative number: 4294967295 is
    // expected as -1.
    int32_t expected;
};

// The odd rows follow from one rule: a byte outside '0' to '9' counts as its signed char value
// less 55. So 'A' is 65 - 55 = 10, 'a' is 97 - 55 = 42, '-' is 45 - 55 = -10, and byte 0x82, which
// is -126 as a signed char, gives -181. No row expects an error: whatever the text or the base, a
// number comes back.
TEST(TextToValue, WorkedCases)
{
    const ToValueCase cases[] = {
        {"empty binary", "", 2, 0},
        {"empty octal", "", 8, 0},
        {"empty decimal", "", 10, 0},
        {"empty hex", "", 16, 0},
        {"thirty-two ones", Repeat('1', 32), 2, -1},
        {"2^31 in binary", "1" + Repeat('0', 31), 2, INT32_MIN},
        {"2^31 - 1", "2147483647", 10, INT32_MAX},
        {"2^31 wraps negative", "2147483648", 10, INT32_MIN},
        {"2^32 - 1", "4294967295", 10, -1},
        {"2^32 wraps to 0", "4294967296", 10, 0},
        {"eleven octal sevens", Repeat('7', 11), 8, -1},
        {"eight hex Fs", "FFFFFFFF", 16, -1},
        {"hex 80000000", "80000000", 16, INT32_MIN},
        {"255 in decimal", "255", 10, 255},
        // 10^19 - 1 = 0x8AC7230489E7FFFF: the low 32 bits survive exactly.
        {"nineteen nines", Repeat('9', 19), 10, (int32_t)0x89E7FFFF},
        // The first of twenty digits reaches 10^19 > 2^63: reset to 0.
        {"1 and nineteen 0s", "1" + Repeat('0', 19), 10, 0},
        {"1, eighteen 0s, 1", "1" + Repeat('0', 18) + "1", 10, 1},
        {"twenty nines keep the last nineteen", Repeat('9', 20), 10,
         (int32_t)0x89E7FFFF},
        {"leading zeros of twenty digits", "0" + Repeat('9', 19), 10,
         (int32_t)0x89E7FFFF},
        // Non-digits left in the text count with their digit value.
        {"1X in binary", "1X", 2, 1 * 2 + 33},
        {"1A in decimal", "1A", 10, 1 * 10 + 10},
        {"-15 in decimal", "-15", 10, -10 * 100 + 1 * 10 + 5},
        {"lower-case a is 42", "a", 16, 42},
        {"space is -23", " ", 10, -23},
        {"byte 0x82 is -181", "\x82", 10, -181},
        {"G is 16", "G", 16, 16},
        {"2 in binary is still worth 2", "2", 2, 2},
        // Zero digits far beyond any double weight add nothing.
        {"1 then 400 zeros in decimal", "1" + Repeat('0', 400), 10, 0},
        {"400 zeros then 7", Repeat('0', 400) + "7", 10, 7},
        {"400 zeros then 7 in binary", Repeat('0', 400) + "7", 2, 7},
        {"unknown base", "123", 7, 0},
    };
    // EXPECT, not ASSERT, so that one wrong row does not hide those after it; the trace names the
    // row.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextToValue(c.text.c_str(), c.base), c.expected);
    }
}

struct ToTextCase {
    int32_t value;
    int base;
    const char *expected;
};

// Only base 10 writes a sign; the other bases write the 32 bits as an unsigned number. In octal
// the 32 bits of -1 make ten groups of three and two bits left over, hence a 3 and ten 7s. Digits
// above 9 are small letters, up to z for 35 in base 36.
TEST(ValueToText, WorkedCases)
{
    const ToTextCase cases[] = {
        {0, 2, "0"},
        {0, 8, "0"},
        {0, 10, "0"},
        {0, 16, "0"},
        {-1, 2, "11111111111111111111111111111111"},
        {-1, 8, "37777777777"},
        {-1, 10, "-1"},
        {-1, 16, "ffffffff"},
        {INT32_MIN, 2, "10000000000000000000000000000000"},
        {INT32_MIN, 10, "-2147483648"},
        {INT32_MIN, 16, "80000000"},
        {INT32_MAX, 10, "2147483647"},
        {255, 2, "11111111"},
        {255, 8, "377"},
        {255, 16, "ff"},
        {35, 36, "z"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " in base " + std::to_string(c.base));
        char out[256];
        int n = ValueToText(c.value, c.base, out, sizeof out);
        EXPECT_STREQ(out, c.expected);
        // The return value is the length without the closing zero byte.
        EXPECT_EQ(n, (int)strlen(c.expected));
    }
}

TEST(ValueToText, NeverWritesPastTheBuffer)
{
    // 33 bytes hold the longest text; one byte less gives the empty text.
    char out[40];
    // The array is longer than any size passed for the short-buffer cases, and the fill makes a
    // byte written past that size visible.
    memset(out, 'x', sizeof out);
    EXPECT_EQ(ValueToText(-1, 2, out, 33), 32);
    EXPECT_EQ(out[32], '\0');

    memset(out, 'x', sizeof out);
    // On failure the text is emptied, not cut short: out[0] becomes the zero byte and no digit is
    // left behind.
    EXPECT_EQ(ValueToText(-1, 2, out, 32), -1);
    EXPECT_EQ(out[0], '\0');
    for (int i = 1; i < 40; ++i)
        ASSERT_EQ(out[i], 'x') << "byte " << i << " was written";

    memset(out, 'x', sizeof out);
    EXPECT_EQ(ValueToText(-1, 10, out, 2), -1); // "-1" needs 3 bytes
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(out[1], 'x');
    EXPECT_EQ(ValueToText(5, 10, out, 0), -1);
    EXPECT_EQ(out[1], 'x');
    // The bases just outside the accepted range; 2 and 36 themselves are converted in the cases
    // above.
    EXPECT_EQ(ValueToText(5, 37, out, sizeof out), -1);
    EXPECT_EQ(ValueToText(5, 1, out, sizeof out), -1);
}

// The index runs binary, octal, decimal, hexadecimal, in the order of this table. All 256 byte
// values are tried in each field, so those that are negative as a signed char are covered too.
TEST(IsInvalidDigit, DigitsAreKeyedByField)
{
    const char *digits[FIELD_COUNT] = {"01", "01234567", "0123456789",
                                       "0123456789ABCDEF"};
    for (int field = 0; field < FIELD_COUNT; ++field) {
        for (int b = 0; b < 256; ++b) {
            char ch = (char)b;
            // strchr also finds the closing zero byte of the string, so without the first test
            // byte 0 would pass for a digit.
            bool isDigit = b != 0 && strchr(digits[field], b) != NULL;
            ASSERT_EQ(IsInvalidDigit(ch, field), !isDigit)
                << "byte " << b << " in field " << field;
        }
    }
    // The hexadecimal field takes capitals only. In the last two checks the field index lies just
    // past either end, and there even '0' is invalid.
    EXPECT_FALSE(IsInvalidDigit('A', 3));
    EXPECT_TRUE(IsInvalidDigit('a', 3));
    EXPECT_TRUE(IsInvalidDigit('2', 0));
    EXPECT_TRUE(IsInvalidDigit('8', 1));
    EXPECT_TRUE(IsInvalidDigit('0', 4));
    EXPECT_TRUE(IsInvalidDigit('0', -1));
}

std::string RandomText(std::mt19937 &rng)
{
    static const char DIGITS[] = "0123456789ABCDEF";
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> digit(0, 15);
    // Starts at 1, since a zero byte would end the text early once it is passed as a C string.
    std::uniform_int_distribution<int> byte(1, 255);
    // Mostly field-sized texts, some up to 300 bytes.
    int maxLength = kind(rng) < 8 ? 34 : 300;
    int length = std::uniform_int_distribution<int>(0, maxLength)(rng);
    std::string s;
    // About four characters in five are hexadecimal digits, the rest arbitrary bytes, so stray
    // characters turn up between valid digits.
    for (int i = 0; i < length; ++i)
        s += kind(rng) < 8 ? DIGITS[digit(rng)] : (char)byte(rng);
    return s;
}

TEST(TextToValue, MatchesTheLiteralDoubleSteps)
{
    // A fixed seed gives the same sequence on each run, so a failing text can be met again.
    std::mt19937 rng(20261222);
    const int bases[] = {2, 8, 10, 16};
    // The same text goes through all four bases, so the binary and octal conversions also meet
    // digits too large for them.
    for (int i = 0; i < 100000; ++i) {
        std::string text = RandomText(rng);
        for (int base : bases)
            ASSERT_EQ(TextToValue(text.c_str(), base),
                      LiteralTextToValue(text.c_str(), base))
                << "base " << base << ", text of " << text.size()
                << " bytes: \"" << text << "\"";
    }
}

TEST(TextToValue, ValidDigitsGiveThePositionalValueModulo2To32)
{
    // Binary 32, octal 11, hexadecimal 8 digits; decimal up to 19.
    const int limits[FIELD_COUNT] = {32, 11, 19, 8};
    static const char DIGITS[] = "0123456789ABCDEF";
    std::mt19937 rng(42);
    for (int field = 0; field < FIELD_COUNT; ++field) {
        int base = fieldBase[field];
        for (int i = 0; i < 20000; ++i) {
            int length = std::uniform_int_distribution<int>(0, limits[field])(rng);
            std::string text;
            uint32_t exact = 0; // arithmetic modulo 2^32
            for (int k = 0; k < length; ++k) {
                int d = std::uniform_int_distribution<int>(0, base - 1)(rng);
                text += DIGITS[d];
                // Unsigned overflow wraps, so reducing at each step gives the same result as
                // reducing once at the end. For "4294967296" the first nine digits give 429496729,
                // and times 10 plus 6 is 2^32, which wraps to 0.
                exact = exact * (uint32_t)base + (uint32_t)d;
            }
            ASSERT_EQ((uint32_t)TextToValue(text.c_str(), base), exact)
                << "field " << field << ": \"" << text << "\"";
        }
    }
}

TEST(Conversion, EveryValueRoundTripsThroughEveryField)
{
    static const int32_t EDGES[] = {0, -1, INT32_MIN, INT32_MAX};
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        // The first four rounds take the edge values, the others any 32-bit pattern.
        int32_t value = i < 4 ? EDGES[i] : (int32_t)rng();
        for (int field = 0; field < FIELD_COUNT; ++field) {
            char text[256];
            // Letters come out small here, but TextToValue would count 'f' as 102 - 55 = 47, so
            // they are raised to capitals before the way back.
            ValueToText(value, fieldBase[field], text, sizeof text);
            // The hexadecimal field shows upper case; negative decimals
            // lose their sign on the next edit, so only check the others.
            for (char *p = text; *p; ++p)
                if (*p >= 'a' && *p <= 'f')
                    *p = (char)(*p - 32);
            // The minus sign would count as a digit worth -10: "-1" would come back as -10 * 10 +
            // 1 = -99.
            if (field == 2 && value < 0)
                continue;
            ASSERT_EQ(TextToValue(text, fieldBase[field]), value) << text;
        }
    }
}

} // namespace

// The limits are the longest texts the other fields are given: 2^32 - 1
// in bases 2, 8 and 16; the decimal field takes 20, more than "-2147483648".
TEST(FieldLimit, IsTheLongestTextOfA32BitValue)
{
    char out[64];
    // As a bit pattern -1 is 2^32 - 1, which takes 32, 11 and 8 digits in these bases. A change to
    // one of the limits must keep to these lengths.
    for (int i : {0, 1, 3})
        EXPECT_EQ(ValueToText(-1, fieldBase[i], out, sizeof out), fieldLimit[i])
            << "field " << i;
    EXPECT_EQ(fieldLimit[2], 20);
    EXPECT_LT(ValueToText(INT32_MIN, 10, out, sizeof out), fieldLimit[2]);
}
