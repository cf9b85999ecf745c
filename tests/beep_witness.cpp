// The Linux test binaries' witness of MessageBeep: the binaries are
// linked with --wrap for MessageBeep's symbol, so every call the code of
// the executable makes (the tests, the program, the core) comes here
// first and is counted before it goes on to the layer's MessageBeep.
// The count is the linker's, not the layer's: the contract suite holds
// the layer's own count (User::Beeps) to it, as the Win32 user counts
// calls at the executable's import of MessageBeep.  A call the layer
// makes inside itself (the edit control's beep) is not a call of the
// executable's and does not come here.
#include "beep_witness.h"

#include "../platform/win32.h"

namespace {
int calls;
}

// MessageBeep has C++ linkage: the wrapped symbol is its mangled name.
extern "C" BOOL __real__Z11MessageBeepj(UINT type);

extern "C" BOOL __wrap__Z11MessageBeepj(UINT type)
{
    ++calls;
    return __real__Z11MessageBeepj(type);
}

int TvWitnessedBeepCalls(void) { return calls; }
