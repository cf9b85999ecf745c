/* trace - the benchmarks' write trace: one line to a file descriptor for
 * every write of the program into an edit control.
 *
 * Only in a build configured with TARNVELL_TRACE=ON (scripts/bench; never
 * the installed program); elsewhere both calls do nothing.  With
 * TARNVELL_TRACE_FD=N in the environment each write becomes the line
 * "SetWindowTextA <field> <ns> <text>\n", field being the control's place
 * among its parent's edit controls (0 first), ns CLOCK_MONOTONIC in
 * nanoseconds and text the code page 932 bytes the program wrote:
 *   SetWindowTextA 2 81234567890 255
 * It refuses a value that is not an open descriptor (the program stops
 * with a message); a write that fails ends the trace with a message and
 * the program goes on.  It knows nothing of windows. */
#ifndef TARNVELL_QT_TRACE_H
#define TARNVELL_QT_TRACE_H

#ifdef TARNVELL_TRACE
/* Reads TARNVELL_TRACE_FD; call once at start-up. */
void TqStartTrace(void);
/* The line of one write, when the trace runs. */
void TqTraceWrite(int field, const char *text);
#else
inline void TqStartTrace(void) {}
inline void TqTraceWrite(int, const char *) {}
#endif

#endif
