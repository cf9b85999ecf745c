/* scripted_user.h - a user acting at random on the whole program, checked
 * after every action by the model of scripted_model.h.  Shared by
 * fuzz/program_fuzz.cpp (the choices come from the fuzzer's bytes) and
 * the soaks (soak_cases.h: from a seeded generator), so all of them hold
 * the program to the same rules.
 *
 * RunScripted runs WinMain on the backend the binary links, with that
 * backend's user of tests/user.h (MakeUser, unless the settings give
 * another).  Whenever the program waits (in its own loop or in the loop
 * of an open box), the user does exactly one thing: a tick (the clock
 * moves one timer period, so the timer fires once), a click, typed bytes,
 * a key, a clipboard text, a drag selection, keypad 5 (the notice where
 * the main window itself has the focus), failed writes injected into a
 * field, an answer to a box, a repaint or the close box.  Its input is
 * only what a person can do: no key goes but where the focus is.  When
 * the choices run out, the steps of the ending run, then every box is
 * answered and the window closed; the exit code must be 0.
 *
 * A ScriptedUser is three things kept apart: the settings the caller
 * gives, the results of the run, and the run's own progress, with the
 * model beside them.  scripted_user.cpp has the actions and the run. */
#ifndef TARNVELL_TESTS_SCRIPTED_USER_H
#define TARNVELL_TESTS_SCRIPTED_USER_H

#include "tests/notice_endings.h"
#include "tests/scripted_model.h"
#include "tests/user.h"

#include <stddef.h>
#include <stdint.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace scripted {

struct ScriptedUser;

/* One step of the ending: does one thing, returns true when it is done
 * (false: call it again at the next wait). */
using EndingStep = std::function<bool(ScriptedUser &)>;

/* The random actions, as the choice bytes pick them. */
enum class Kind { TICK, CLICK, TYPE, KEY, CLIP, SELECT, FAIL, ANSWER, WINDOW };

struct Settings {
    User *user = nullptr; /* the backend's user; NULL: RunScripted makes one */
    std::function<int()> next;                     /* a choice byte, or -1: no more */
    std::function<void(const std::string &)> fail; /* a broken rule */
    bool mayClose = true;  /* the random user may use the close box */
    long actionLimit = -1; /* random actions before the ending; -1: until next() runs out */
    int maxOpenBoxes = 8;  /* deeper than this, the user answers instead */
    std::vector<EndingStep> ending;
    /* Before a random action of this kind: true when the program must
     * first go on (the user then does it at a later wait). */
    std::function<bool(ScriptedUser &, Kind)> waitFirst;
    /* Input only this backend's user has, chosen for half of the TYPE
     * actions when set. */
    std::function<void(ScriptedUser &)> moreInput;
    /* What a field shows of bytes written to it; NULL: FieldFold of FieldKept. */
    Model::Fold fold;
};

struct Results {
    long actions = 0;        /* random actions done */
    long checkedTicks = 0;   /* ticks with work that ran to their end */
    long idleTicks = 0;      /* ticks without work */
    long stoppedTicks = 0;   /* ticks stopped inside an error notice */
    long resumedTicks = 0;   /* stopped ticks seen going on */
    size_t deepestBoxes = 0; /* most boxes open at once */
    size_t endingSteps = 0;  /* steps of the ending done */
    bool failed = false;
    uint64_t fingerprint = 1469598103934665603ull; /* of every action, to compare runs */
};

/* Where the run is. */
struct Progress {
    bool started = false;     /* the first wait is behind */
    bool lastWasTick = false; /* the action to check is a tick */
    Observed before;          /* what the user saw just before that action */
    bool randomDone = false;
    int heldKind = -1; /* a choice byte waitFirst held back */
    bool closeSent = false;
    int callsAfterClose = 0;
    HWND mainWindow = NULL;
    size_t boxesSeen = 0;           /* boxes of the platform's list looked at */
    std::vector<size_t> openBoxes;  /* the open ones, innermost last */
    std::deque<std::string> trace;  /* the last actions, for failure reports */
};

struct ScriptedUser {
    Settings settings;
    Results results;
    Progress run;
    Model model;
};

/* Runs the whole program with the user; returns WinMain's exit code and
 * reports a nonzero one, an open window or a running timer afterwards.
 * onIdle: the user's turn at each wait, when the caller runs the turns
 * itself (with the calls below); NULL: one action and its check. */
int RunScripted(ScriptedUser &u, std::function<void()> onIdle = nullptr);

/* The steps that play one ending of notice_endings.h. */
std::vector<EndingStep> Steps(const NoticeEnding &ending);
/* A step done in one wait. */
EndingStep Once(std::function<void(ScriptedUser &)> act);

// For a backend's own input and its own turns

/* The next choice byte; 0 once they run out. */
int Byte(ScriptedUser &u);
/* Records an action for the failure report and the fingerprint. */
void Note(ScriptedUser &u, const std::string &action);
void Fail(ScriptedUser &u, const std::string &rule);
/* Folds text into the run's fingerprint. */
void Fingerprint(ScriptedUser &u, const std::string &text);
/* What the user sees now. */
Observed Look(ScriptedUser &u);
/* The next check is of what follows now: a tick's when tick is true. */
void BeforeAction(ScriptedUser &u, bool tick);
/* True while random actions are left. */
bool RandomLeft(ScriptedUser &u);
/* The user's next action: a random one while they last, then the steps of
 * the ending, then answering every box and the close box.  False when
 * waitFirst held a random action back. */
bool Act(ScriptedUser &u);
/* Checks what the last action caused, now that the program waits again. */
void CheckLastAction(ScriptedUser &u);

} // namespace scripted

#endif
