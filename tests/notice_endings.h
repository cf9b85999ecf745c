/* notice_endings.h - the scripted endings of the soak runs: from whatever
 * state the random actions leave, into the error notice of a failed write
 * and out of it again, by answers or by the close box, with more failed
 * writes, keypad 5 and clicks while it is open.  Keypad 5 opens the
 * main window's notice only where the main window itself has the focus,
 * as after a box closed: so the endings that press it open a second error
 * notice as the first one closes, and activate the main window by a
 * click while that one is open.
 *
 * The table is written once; each soak (soak_test.cpp on the headless
 * platform, qt/qt_soak_test.cpp on Qt) plays every action with its own
 * user and checks it with its own model, after its own random actions.
 * A soak waits for the program after each action, so a TICK is one timer
 * period on the headless clock and a turn with nothing to do on Qt, whose
 * timer runs by itself. */
#ifndef TARNVELL_TESTS_NOTICE_ENDINGS_H
#define TARNVELL_TESTS_NOTICE_ENDINGS_H

#include <vector>

struct EndingAction {
    enum Kind {
        ANSWER_ALL,     /* every open box answered, innermost first */
        ANSWER_ONE,     /* the innermost box answered */
        SETTLE,         /* boxes answered and ticks let pass until no box
                         * is open and no flag is set */
        FAIL_AND_TYPE,  /* every field refuses its next count writes, then
                         * typed replaces the decimal field's text */
        TICK,           /* one timer period */
        EXPECT_NOTICES, /* at least count boxes open, the innermost the
                         * error notice */
        KEYPAD_FIVE,    /* a click on the main window, then keypad 5: the
                         * window takes the focus itself and the key opens
                         * its notice, or the click is refused while that
                         * notice disables it and the key goes to it */
        CLICK_REFUSED,  /* a click and a key on a field of the disabled
                         * main window change nothing */
        CLOSE_BOX,      /* the close box: taken, or refused while disabled */
        ALT_F4          /* the main window activated, then Alt+F4: it
                         * closes, or while its notice disables it (refused)
                         * the key closes that notice instead */
    };
    Kind kind;
    int count = 0;
    const char *typed = "";
    bool refused = false;
};

struct NoticeEnding {
    const char *name;
    std::vector<EndingAction> actions;
};

inline std::vector<NoticeEnding> NoticeEndings()
{
    using A = EndingAction;
    auto failAndType = [](int count, const char *typed) {
        return A{A::FAIL_AND_TYPE, count, typed, false};
    };
    auto notices = [](int depth) { return A{A::EXPECT_NOTICES, depth, "", false}; };
    const A tick{A::TICK}, answerAll{A::ANSWER_ALL}, answerOne{A::ANSWER_ONE};
    const A settle{A::SETTLE};
    const A keypad{A::KEYPAD_FIVE}, keypadRefused{A::KEYPAD_FIVE, 0, "", true};
    const A clickRefused{A::CLICK_REFUSED};
    const A close{A::CLOSE_BOX}, closeRefused{A::CLOSE_BOX, 0, "", true};
    const A altF4{A::ALT_F4}, altF4Refused{A::ALT_F4, 0, "", true};
    // No box open, then an error notice opened by a tick.
    auto notice = [&](std::vector<A> rest) {
        std::vector<A> actions = {answerAll, failAndType(1, "7"), tick, notices(1)};
        actions.insert(actions.end(), rest.begin(), rest.end());
        return actions;
    };
    // The same, settled first so that the tick's source is the only field
    // flagged, with two failed writes a field: answered, the first notice
    // gives the main window the focus itself, and the tick going on opens
    // a second one.
    auto noticeOverMain = [&](std::vector<A> rest) {
        std::vector<A> actions = {answerAll, settle,    failAndType(2, "7"), tick,
                                  notices(1), answerOne, notices(1)};
        actions.insert(actions.end(), rest.begin(), rest.end());
        return actions;
    };
    return {
        {"failed writes while the notice is open",
         notice({failAndType(2, "9"), tick, notices(2), tick, answerAll, tick, tick})},
        {"keypad 5 while the notice is open",
         noticeOverMain({keypad, tick, closeRefused, keypadRefused, clickRefused, answerAll,
                         tick})},
        {"closing while the notice is open", notice({close})},
        {"Alt+F4 while the notice is open", notice({altF4})},
        {"closing while notices are open inside one another",
         notice({failAndType(1, "3"), tick, notices(2), close})},
        {"closing after the keypad notice inside the error notice",
         noticeOverMain({keypad, closeRefused, altF4Refused, notices(1), close})},
    };
}

#endif
