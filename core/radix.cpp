#include "radix.h"

#include <math.h>
#include <stdint.h>
#include <string.h>

const int fieldBase[FIELD_COUNT] = {2, 8, 10, 16};
const int fieldLimit[FIELD_COUNT] = {LIMIT_BINARY, LIMIT_OCTAL, LIMIT_DECIMAL,
                                     LIMIT_HEXADECIMAL};

/* The byte as the signed 8-bit number it is compared as, whatever the
 * signedness of char on this compiler. */
static int SignedByte(char ch)
{
    int b = (unsigned char)ch;
    return b >= 0x80 ? b - 0x100 : b;
}

bool IsInvalidDigit(char ch, int fieldIndex)
{
    int b = SignedByte(ch);
    switch (fieldIndex) {
    case 0: return !(b >= '0' && b <= '1');
    case 1: return !(b >= '0' && b <= '7');
    case 2: return !(b >= '0' && b <= '9');
    case 3: return !((b >= '0' && b <= '9') || (b >= 'A' && b <= 'F'));
    default: return true;
    }
}

static int DigitValue(char ch)
{
    int b = SignedByte(ch);
    return (b >= '0' && b <= '9') ? b - '0' : b - 55;
}

/* Exact weights, built by repeated multiplication at compile time so they
 * do not depend on the C library's pow(), which MinGW does not round
 * exactly.  Powers of 2, 8 and 16 below 64 places and powers of 10 up to
 * 10^22 are doubles without rounding.  A larger power of 10 is 10^23 or
 * more, where any non-zero digit pushes the sum past 2^63 whatever the
 * weight's exact value; 0 marks it as "too large" (a real weight is never
 * 0).  Weights up to 2^53 are also kept as integers for the fast path. */
enum { WEIGHT_MAX = 64 };
static const int64_t TWO_53 = (int64_t)1 << 53;
static const double TWO_63 = 9223372036854775808.0;

struct WeightTable {
    double w[WEIGHT_MAX];
    int64_t iw[WEIGHT_MAX];
    int intCount;
};

static constexpr WeightTable MakeWeights(int base)
{
    WeightTable t{};
    double w = 1.0;
    int64_t iw = 1;
    bool exactInt = true;
    for (int n = 0; n < WEIGHT_MAX; ++n) {
        t.w[n] = (base == 10 && n > 22) ? 0.0 : w;
        if (exactInt) {
            t.iw[n] = iw;
            t.intCount = n + 1;
            if (iw <= TWO_53 / base)
                iw *= base;
            else
                exactInt = false;
        }
        w *= base;
    }
    return t;
}

static constexpr WeightTable weights[4] = {MakeWeights(2), MakeWeights(8),
                                           MakeWeights(10), MakeWeights(16)};

/* The low 32 bits of a 64-bit integer, as a signed two's-complement value. */
static int32_t Low32(int64_t v)
{
    uint32_t u = (uint32_t)(uint64_t)v;
    return u >= 0x80000000u ? (int32_t)(u - 0x80000000u) - 0x7FFFFFFF - 1
                            : (int32_t)u;
}

/* Digit values of the bytes that are digits of some base ('0'-'9',
 * 'A'-'F'); 0xFF for every other byte.  Only for the fast path. */
struct DigitTable {
    unsigned char v[256];
};

static constexpr DigitTable MakeDigitTable(void)
{
    DigitTable t{};
    for (int c = 0; c < 256; ++c)
        t.v[c] = 0xFF;
    for (int c = '0'; c <= '9'; ++c)
        t.v[c] = (unsigned char)(c - '0');
    for (int c = 'A'; c <= 'F'; ++c)
        t.v[c] = (unsigned char)(c - 'A' + 10);
    return t;
}

static constexpr DigitTable digitTable = MakeDigitTable();

/* The fast path, for a text of nothing but digits of the base and no
 * longer than the field that shows that base.  There every double step is
 * exact (each partial sum is a multiple of the weight it was made with,
 * so it never needs more than 53 bits), so the result is the positional
 * value modulo 2^32, which Horner's rule gives in 32-bit arithmetic.  In a
 * 20-digit decimal text the first step reaches 10^19 > 2^63 and resets,
 * unless that digit is 0: its term d x 10^19 is taken back out.
 * Returns false, leaving *value alone, for any other text. */
template <unsigned BASE, size_t LIMIT>
static bool DigitsValue(const char *text, int32_t *value)
{
    uint32_t acc = 0;
    size_t n = 0;
    for (;; ++n) {
        unsigned c = (unsigned char)text[n];
        if (c == 0)
            break;
        unsigned d = digitTable.v[c];
        if (d >= BASE || n == LIMIT)
            return false;
        acc = acc * BASE + d;
    }
    if (BASE == 10 && n == 20) {
        const uint32_t TEN_19_LOW32 = 0x89E80000u; /* 10^19 mod 2^32 */
        acc -= (uint32_t)(text[0] - '0') * TEN_19_LOW32;
    }
    *value = Low32((int64_t)acc);
    return true;
}

/* The steps themselves, for any text. */
static int32_t StepsValue(const char *text, const WeightTable &t)
{
    size_t n = 0;
    while (text[n] != '\0')
        ++n;

    int32_t partial = 0;
    for (const char *p = text; *p != '\0'; ++p) {
        int d = DigitValue(*p);
        --n;
        if (d == 0)
            continue; /* 0 x w + partial == partial for every weight */

        /* While every quantity stays within 2^53, the double step is
         * exact and equals integer arithmetic. */
        if (n < (size_t)t.intCount) {
            int64_t prod = t.iw[n] * d;
            int64_t s = prod + partial;
            if (prod >= -TWO_53 && prod <= TWO_53 && s >= -TWO_53 &&
                s <= TWO_53) {
                partial = Low32(s);
                continue;
            }
        }

        /* The double step: the product is rounded, then the sum. */
        double w = n < WEIGHT_MAX ? t.w[n] : 0.0;
        if (w == 0.0) {
            partial = 0; /* |w x d| is far beyond 2^63 */
            continue;
        }
        volatile double prod = w * (double)d;
        double s = prod + (double)partial;
        if (!(fabs(s) < TWO_63))
            partial = 0;
        else
            partial = Low32((int64_t)s);
    }
    return partial;
}

int TextToValue(const char *text, int base)
{
    if (text == NULL)
        return 0;
    int32_t value;
    switch (base) {
    case 2:
        return DigitsValue<2, LIMIT_BINARY>(text, &value) ? value : StepsValue(text, weights[0]);
    case 8:
        return DigitsValue<8, LIMIT_OCTAL>(text, &value) ? value : StepsValue(text, weights[1]);
    case 10:
        return DigitsValue<10, LIMIT_DECIMAL>(text, &value) ? value : StepsValue(text, weights[2]);
    case 16:
        return DigitsValue<16, LIMIT_HEXADECIMAL>(text, &value) ? value : StepsValue(text, weights[3]);
    default:
        return 0;
    }
}

static constexpr char DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";

/* The two-digit texts of 0 .. radix^2 - 1 in radix, for writing two
 * digits at a time. */
struct PairTable {
    char c[2 * 256];
};

static constexpr PairTable MakePairs(unsigned radix)
{
    PairTable t{};
    for (unsigned v = 0; v < radix * radix; ++v) {
        t.c[2 * v] = DIGITS[v / radix];
        t.c[2 * v + 1] = DIGITS[v % radix];
    }
    return t;
}

static constexpr PairTable OCT_PAIRS = MakePairs(8), DEC_PAIRS = MakePairs(10),
                           HEX_PAIRS = MakePairs(16);

/* How many digits u has in base: 1 for 0. */
static unsigned DigitCount(uint32_t u, unsigned base)
{
    unsigned bits = 32u - (unsigned)__builtin_clz(u | 1u);
    switch (base) {
    case 2: return bits;
    case 8: return (bits + 2) / 3;
    case 16: return (bits + 3) / 4;
    case 10: {
        /* bits x 1233 / 4096 is floor(log10(2^bits)) for bits up to 32:
         * the count is that or one more, decided by one comparison
         * instead of a loop.  u | 1 counts 0 as one digit and changes no
         * comparison with a power of 10 above 1, all of them even. */
        static const uint32_t POW10[10] = {1u, 10u, 100u, 1000u, 10000u,
                                           100000u, 1000000u, 10000000u,
                                           100000000u, 1000000000u};
        unsigned t = (bits * 1233u) >> 12;
        return t + ((u | 1u) >= POW10[t] ? 1u : 0u);
    }
    default: {
        unsigned n = 1;
        for (uint32_t v = u; v >= base; v /= base)
            ++n;
        return n;
    }
    }
}

/* Writes the count digits of u backwards, ending just before end.
 * Base 2 takes four digits at a time from a table of their texts, bases
 * 8 and 16 two (6 and 8 bits), each with a fixed-size copy (one load and
 * one store); base 10 divides by 100 for two digits at a time. */
static void WriteDigits(uint32_t u, unsigned base, unsigned count, char *end)
{
    static const char NIBBLES[] =
        "0000000100100011010001010110011110001001101010111100110111101111";

    switch (base) {
    case 2:
        for (; count >= 4; count -= 4, u >>= 4)
            memcpy(end -= 4, NIBBLES + 4 * (u & 15u), 4);
        for (; count > 0; --count, u >>= 1)
            *--end = (char)('0' + (u & 1u));
        return;
    case 8:
        for (; count >= 2; count -= 2, u >>= 6)
            memcpy(end -= 2, OCT_PAIRS.c + 2 * (u & 63u), 2);
        if (count > 0)
            *--end = (char)('0' + (u & 7u));
        return;
    case 16:
        for (; count >= 2; count -= 2, u >>= 8)
            memcpy(end -= 2, HEX_PAIRS.c + 2 * (u & 255u), 2);
        if (count > 0)
            *--end = DIGITS[u & 15u];
        return;
    case 10:
        for (; u >= 100; u /= 100)
            memcpy(end -= 2, DEC_PAIRS.c + 2 * (u % 100), 2);
        if (u >= 10)
            memcpy(end -= 2, DEC_PAIRS.c + 2 * u, 2);
        else
            *--end = (char)('0' + u);
        return;
    default:
        for (; count > 0; --count, u /= base)
            *--end = DIGITS[u % base];
    }
}

int ValueToText(int value, int base, char *out, size_t size)
{
    if (out == NULL || size == 0)
        return -1;
    out[0] = '\0';
    if (base < 2 || base > 36)
        return -1;

    bool negative = base == 10 && value < 0;
    /* Unsigned arithmetic: the magnitude of -2^31 is 2^31. */
    uint32_t u = (uint32_t)value;
    if (negative)
        u = 0u - u;

    unsigned count = DigitCount(u, (unsigned)base);
    size_t length = count + (negative ? 1u : 0u);
    if (length + 1 > size)
        return -1;
    out[length] = '\0';
    WriteDigits(u, (unsigned)base, count, out + length);
    if (negative)
        out[0] = '-';
    return (int)length;
}
