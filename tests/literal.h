/* literal.h - the conversion of a field text to its value, step by step
 * as written: pow() for the weight, the product and the sum each rounded
 * in double precision, the partial sum starting again from 0 when |s|
 * reaches 2^63.  Deliberately slow and plain, so the unit tests and the
 * fuzz target can hold core/radix.cpp's fast paths against it.
 *
 * Where the weight is infinite and the digit 0, the literal product is
 * NaN; the rule that a zero digit adds nothing decides that case.
 *
 * Also the other literal the tests need: bytes written as a C string
 * literal, for failure messages. */
#ifndef TARNVELL_TESTS_LITERAL_H
#define TARNVELL_TESTS_LITERAL_H

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>

inline int32_t LiteralTextToValue(const char *text, int base)
{
    int n = (int)strlen(text);
    int32_t partial = 0;
    for (const char *p = text; *p != '\0'; ++p) {
        int b = (unsigned char)*p >= 0x80 ? (unsigned char)*p - 256 : *p;
        int d = (b >= '0' && b <= '9') ? b - '0' : b - 55;
        --n;
        volatile double w = pow((double)base, (double)n);
        if (d == 0 && isinf(w))
            continue;
        volatile double prod = w * d;
        volatile double s = prod + (double)partial;
        if (fabs(s) >= 9223372036854775808.0)
            partial = 0;
        else
            partial = (int32_t)(uint32_t)(uint64_t)(int64_t)s;
    }
    return partial;
}

/* Bytes as a C literal, for failure messages. */
inline std::string Quoted(const std::string &text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        char hex[8];
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += (char)c;
        } else {
            snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "\"";
}

#endif
