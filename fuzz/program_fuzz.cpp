// The whole program, WinMain on the headless platform, driven by a user
// whose every choice is read from the input bytes (tests/scripted_user.h
// has the actions, tests/scripted_model.h the checks after each one).
// When the bytes run out, every box is answered and the window closed:
// the program must then exit with code 0.  Any broken rule stops the
// process with the rule, the fields before and after, and the last
// actions.
#include "tests/scripted_user.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    size_t pos = 0;
    scripted::ScriptedUser user;
    user.settings.next = [&]() -> int { return pos < size ? data[pos++] : -1; };
    user.settings.fail = [](const std::string &message) {
        fprintf(stderr, "program_fuzz: %s\n", message.c_str());
        abort();
    };
    scripted::RunScripted(user);
    return 0;
}
