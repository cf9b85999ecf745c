/* beep_witness.h - how many times the code of this executable has called
 * MessageBeep, counted at the link (beep_witness.cpp), not by the layer. */
#ifndef TARNVELL_TESTS_BEEP_WITNESS_H
#define TARNVELL_TESTS_BEEP_WITNESS_H

int TvWitnessedBeepCalls(void);

#endif
