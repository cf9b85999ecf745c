/* scripted_model.h - what the fields and boxes must show after each action
 * of the scripted user (scripted_user.h), as rules on what the user sees
 * before and after it.  The model calls nothing of the program or the
 * platform: the user tells it what it did (a tick, a failure injected,
 * any other action) and what it saw, and it answers with the rule that
 * was broken, if any.  Its own state (which fields may still refuse a
 * write, which ticks wait in an error notice) follows from those actions
 * alone.
 *
 * The rules, for what the last action caused:
 *   - a tick with work (a modified flag was set just before it): the
 *     source is the lowest flagged field; it now shows its old text less
 *     its first non-digit (with one beep), the other three show the
 *     source's value in their bases (upper case, as the fields fold it)
 *     and every flag is clear;
 *   - a tick without work changes no field, opens no box, does not beep;
 *   - a tick whose write fails stops inside the error notice: so far the
 *     source is filtered as above and every other field shows either its
 *     old text or the new value; the tick goes on when that notice is
 *     answered.  Then, if a flag was set or the source text changed while
 *     the notice was open, a newer edit owns the fields and the old tick
 *     writes nothing more and clears no flag; otherwise it only writes its
 *     value into fields other than its source, and clears the flags;
 *   - any other action (input, answering a box no tick waits in) clears
 *     no modified flag, and answering such a box changes no field;
 *   - the only box input opens is the keypad 5 notice of the main window;
 *   - input changes only the field that had the focus before or has it
 *     after, every field it changes is modified, and none takes more
 *     bytes than its limit;
 *   - an error notice names the code a failed write was given, and the
 *     main window is disabled exactly while a box it owns is open.
 * A field with injected failures may still refuse the source's own
 * rewrite, which FilterField does not report; that lag is allowed until a
 * write to the field is seen to succeed. */
#ifndef TARNVELL_TESTS_SCRIPTED_MODEL_H
#define TARNVELL_TESTS_SCRIPTED_MODEL_H

#include "core/radix.h"

#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

namespace scripted {

/* The fields and boxes as the user sees them at one wait. */
struct Observed {
    std::string text[FIELD_COUNT];
    bool modified[FIELD_COUNT] = {false, false, false, false};
    int focus = -1;      /* the field with the keyboard focus, or -1 */
    size_t boxes = 0;    /* boxes shown so far */
    long innermost = -1; /* the innermost open box, or -1 */
    int beeps = 0;
};

bool AnyModified(const Observed &seen);

/* A box shown since the action. */
struct ShownBox {
    std::string caption;
    std::string text;
    bool unowned = false;     /* it has no owner window */
    bool ownedByMain = false; /* the main window owns it */
};

/* The wait after an action, as the user sees it. */
struct Outcome {
    Observed after;
    std::vector<ShownBox> shown; /* the boxes before.boxes .. after.boxes - 1 */
    bool answered = false;       /* the box innermost before is closed now */
};

/* What the model says of one action: the rule broken (empty: none), and
 * which kind of tick it was, for the run's counts. */
struct Verdict {
    enum Tally { NONE, IDLE_TICK, CHECKED_TICK, STOPPED_TICK, RESUMED_TICK };
    Tally tally = NONE;
    std::string broken;
};

class Model {
public:
    /* What a field shows of bytes the program writes to it. */
    using Fold = std::function<std::string(const std::string &)>;

    /* The user made the field's next writes fail with code. */
    void FailWrites(int field, uint32_t code);
    /* One timer period passed between before and the outcome; fold NULL:
     * FieldFold of FieldKept. */
    Verdict Tick(const Observed &before, const Outcome &outcome, const Fold &fold);
    /* Any other action: input, a repaint, an injected failure, an answer. */
    Verdict Other(const Observed &before, const Outcome &outcome);
    /* Whether some field may still refuse a write. */
    bool FailuresLeft() const;

    /* The main window is disabled exactly while a box it owns is open. */
    static std::string Owner(bool ownsOpenBox, bool enabled, size_t open);

private:
    /* A tick stopped inside the error notice a failed write showed. */
    struct Suspended {
        int source;
        std::string text; /* the source text it converted */
        int value;
        size_t box; /* the notice it waits in */
    };

    std::string Filtered(const Observed &before, int source, const Observed &after,
                         const Fold &fold);
    std::string Written(const Observed &before, int source, int value, bool kept,
                        const Observed &after, const char *what);
    std::string InsideNewNotice(const Observed &before, const Outcome &outcome) const;
    Verdict Resumed(const Observed &before, const Outcome &outcome);
    static std::string Input(const Observed &before, const Observed &after);

    bool failPossible_[FIELD_COUNT] = {false, false, false, false};
    uint32_t failCode_[FIELD_COUNT] = {0, 0, 0, 0};
    std::vector<Suspended> suspended_; /* innermost last */
};

/* "[fields] -> [fields] (* modified)", for the reports. */
std::string Change(const Observed &before, const Observed &after);

} // namespace scripted

#endif
