/* sync - the per-tick field synchronizer.
 *
 * Keeps the four fields showing one value.  The edit controls do all the
 * editing and set a field's modified flag when the user changes it; on
 * every timer tick OnTimerTick finds the first flagged field, removes its
 * first non-digit (with a beep), converts what is left and rewrites the
 * other three fields.  A field whose text cannot be written is reported
 * with the error notice.
 *
 * It keeps no state of its own and knows no digit arithmetic beyond
 * calling radix; it reaches the platform only through platform/win32.h.
 *
 *   decimal field 25, the user types 5: the next tick reads 255 and
 *   writes 11111111, 377 and ff (the hexadecimal field shows FF). */
#ifndef TARNVELL_SYNC_H
#define TARNVELL_SYNC_H

#include "../platform/win32.h"
#include "radix.h"

/* The field handles by field index, written once by the main window. */
extern HWND hwndField[FIELD_COUNT];

/* One timer tick: handles the first field whose modified flag is set,
 * if any.  Fields after it are not looked at in this tick. */
void OnTimerTick(void);

/* Removes the first byte of field fieldIndex that is not one of its
 * digits, rewriting the field and beeping; writes nothing when there is
 * none.  An empty field is written empty again, without a beep.  The
 * caret and selection stay with the text around them: "1 1" with the
 * caret after the space becomes "11" with the caret after the first 1. */
void FilterField(int fieldIndex);

/* Converts field fieldIndex and writes the value into the other three
 * fields, then clears all four modified flags.  Field fieldIndex itself is
 * not rewritten, so the caret there stays where the user is typing. */
void UpdateOtherFields(int fieldIndex);

/* Shows "Error Code:" and the thread's last error number in a box with
 * the caption "Fatal Error", owned by no window. */
void ShowErrorCode(void);

#endif
