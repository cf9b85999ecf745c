#include "radix.h"

#include <math.h>
#include <stdint.h>

const int fieldBase[FIELD_COUNT] = {2, 8, 10, 16};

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

static int BaseSlot(int base)
{
    switch (base) {
    case 2: return 0;
    case 8: return 1;
    case 10: return 2;
    case 16: return 3;
    default: return -1;
    }
}

/* The low 32 bits of a 64-bit integer, as a signed two's-complement value. */
static int32_t Low32(int64_t v)
{
    uint32_t u = (uint32_t)(uint64_t)v;
    return u >= 0x80000000u ? (int32_t)(u - 0x80000000u) - 0x7FFFFFFF - 1
                            : (int32_t)u;
}

int TextToValue(const char *text, int base)
{
    int slot = BaseSlot(base);
    if (slot < 0 || text == NULL)
        return 0;
    const WeightTable &t = weights[slot];

    size_t n = 0;
    while (text[n] != '\0')
        ++n;

    int32_t partial = 0;
    for (const char *p = text; *p != '\0'; ++p) {
        int d = DigitValue(*p);
        --n;
        if (d == 0)
            continue; /* 0 x w + partial == partial for every weight */

        /* Fast path: while every quantity stays within 2^53, the double
         * step is exact and equals integer arithmetic. */
        if (n < (size_t)t.intCount) {
            int64_t prod = t.iw[n] * d;
            int64_t s = prod + partial;
            if (prod >= -TWO_53 && prod <= TWO_53 && s >= -TWO_53 &&
                s <= TWO_53) {
                partial = Low32(s);
                continue;
            }
        }

        /* The double step itself: the product is rounded, then the sum. */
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

int ValueToText(int value, int base, char *out, size_t size)
{
    if (out == NULL || size == 0)
        return -1;
    out[0] = '\0';
    if (base < 2 || base > 36)
        return -1;

    static const char DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    bool negative = base == 10 && value < 0;
    /* Unsigned arithmetic: the magnitude of -2^31 is 2^31. */
    uint32_t u = (uint32_t)value;
    if (negative)
        u = 0u - u;

    char digits[33];
    int count = 0;
    do {
        digits[count++] = DIGITS[u % (uint32_t)base];
        u /= (uint32_t)base;
    } while (u != 0);

    size_t length = (size_t)count + (negative ? 1 : 0);
    if (length + 1 > size)
        return -1;
    char *q = out;
    if (negative)
        *q++ = '-';
    while (count > 0)
        *q++ = digits[--count];
    *q = '\0';
    return (int)length;
}
