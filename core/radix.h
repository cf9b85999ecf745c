/* radix - the digit rules of the four fields and the two conversions
 * between a field text and the field value.
 *
 * Pure functions with no state.  This unit knows nothing of fields as
 * windows, of flags or of the platform: it only tells which bytes are
 * digits of a field and turns text into a signed 32-bit value and back.
 *
 * Field indexes: 0 binary, 1 octal, 2 decimal, 3 hexadecimal. */
#ifndef TARNVELL_RADIX_H
#define TARNVELL_RADIX_H

#include <stddef.h>

enum { FIELD_COUNT = 4 };

/* The base of each field by field index: 2, 8, 10, 16. */
extern const int fieldBase[FIELD_COUNT];

/* The text limit of each field: the longest text of a 32-bit value in
 * bases 2, 8 and 16 (32 ones, 37777777777, FFFFFFFF), and 20 characters
 * for the decimal field, whose longest value text has 11. */
enum {
    LIMIT_BINARY = 32,
    LIMIT_OCTAL = 11,
    LIMIT_DECIMAL = 20,
    LIMIT_HEXADECIMAL = 8
};
extern const int fieldLimit[FIELD_COUNT];

/* True when the byte ch, read as a signed 8-bit value, is not a digit of
 * field fieldIndex.  Digits are keyed by field, not by base: field 3
 * takes 0-9 and upper-case A-F only, so 'a' is invalid there.  Bytes
 * 0x80-0xFF are negative and never digits.  An index outside 0..3 has
 * no digits at all. */
bool IsInvalidDigit(char ch, int fieldIndex);

/* The text read as a number in base, reduced to a signed 32-bit value.
 *
 * Positional, most significant byte first: every byte's digit value
 * ('0'-'9' are 0-9, any other byte b is b - 55, so 'A' is 10 and '-' is
 * -10) times base^(bytes after it) is added to a 32-bit partial sum, as
 * the double-precision step s = w * d + partial.  When |s| reaches 2^63
 * the partial sum starts again from 0; otherwise it keeps the low 32 bits
 * of s truncated to an integer.
 *
 *   "11111111111111111111111111111111", 2  ->  -1
 *   "4294967296", 10                        ->  0
 *   "10000000000000000001", 10              ->  1   (2^63 reached: reset)
 *   "1X", 2                                 ->  1*2 + 33 = 35
 *
 * A zero digit adds nothing whatever its weight, also where the weight
 * is too large for a double (texts of hundreds of bytes).  base must be
 * 2, 8, 10 or 16; any other base gives 0. */
int TextToValue(const char *text, int base);

/* Writes value in base (2 to 36) into out, which holds size bytes:
 * base 10 signed, every other base the unsigned 32-bit pattern, lower-case
 * letters, no prefix and no leading zeros.
 *
 *   -1, 10 -> "-1"    -1, 16 -> "ffffffff"    0, any -> "0"
 *
 * Returns the number of characters written before the terminating zero.
 * When the text does not fit, or the base is out of range, out receives
 * the empty text (if size > 0) and the result is -1: nothing is ever
 * written past out[size - 1].  33 bytes hold every result. */
int ValueToText(int value, int base, char *out, size_t size);

#endif
