/* scripted_model.cpp - the rules of scripted_model.h. */
#include "tests/scripted_model.h"

#include "tests/field_rules.h"
#include "tests/literal.h"

namespace scripted {

namespace {

// Renders the fields in index order for the reports. A star after a quoted text marks a set
// modified flag, so with only field 1 flagged the second entry alone ends in one.
std::string Describe(const Observed &s)
{
    std::string out;
    for (int i = 0; i < FIELD_COUNT; ++i)
        out += (i ? ", " : "") + Quoted(s.text[i]) + (s.modified[i] ? "*" : "");
    return "[" + out + "]";
}

// An empty rule makes this a passing verdict. Tick and Resumed use it that way so that a tick
// which kept the rules is still counted by its tally.
Verdict Broken(Verdict::Tally tally, const std::string &rule)
{
    Verdict v;
    v.tally = tally;
    v.broken = rule;
    return v;
}

} // namespace

bool AnyModified(const Observed &s)
{
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (s.modified[i])
            return true;
    return false;
}

std::string Change(const Observed &before, const Observed &after)
{
    return Describe(before) + " -> " + Describe(after) + " (* modified)";
}

// The model learns the latest code but not how many writes will fail. The flag therefore means
// "may fail", and it stays set until Filtered or Written sees the field's text change.
void Model::FailWrites(int field, uint32_t code)
{
    failPossible_[field] = true;
    failCode_[field] = code;
}

bool Model::FailuresLeft() const
{
    for (bool f : failPossible_)
        if (f)
            return true;
    return false;
}

/* The source after FilterField: its first non-digit gone, one beep. */
std::string Model::Filtered(const Observed &before, int source, const Observed &after,
                            const Fold &fold)
{
    std::string filtered;
    // The leading :: is needed: inside the class the plain name finds this member, which takes
    // other arguments.
    bool removes = ::Filtered(before.text[source], source, &filtered);
    filtered = fold ? fold(filtered) : FieldFold(FieldKept(filtered));
    const std::string &now = after.text[source];
    // A refused rewrite leaves the old text in place. If "1x2" in a decimal field should become
    // "12", "1x2" still passes while a failure is possible, and fails otherwise.
    bool lagging = failPossible_[source] && now == before.text[source];
    std::string where =
        ", source field " + std::to_string(source) + ": " + Change(before, after);
    if (now != filtered && !lagging)
        return "the source field should show " + Quoted(filtered) + where;
    // The counter runs on through the whole run, so the difference is what counts. The beep is
    // expected even when the rewrite was refused.
    int beeps = after.beeps - before.beeps;
    if (beeps != (removes ? 1 : 0))
        return std::string("expected ") + (removes ? "one beep" : "no beep") + ", heard " +
               std::to_string(beeps) + where;
    // An unchanged text proves nothing, since a refused rewrite and one that writes the same bytes
    // look alike. The flag then stays set.
    if (now != before.text[source])
        failPossible_[source] = false; /* the rewrite went through */
    return "";
}

/* Every field but the source shows the value, or (when kept is true) may
 * still show what it showed before. */
std::string Model::Written(const Observed &before, int source, int value, bool kept,
                           const Observed &after, const char *what)
{
    for (int j = 0; j < FIELD_COUNT; ++j) {
        if (j == source)
            continue;
        std::string expected = Shown(value, j);
        // This compares with the old text, not the expected one. A field that already showed the
        // value passes, but keeps its failure flag.
        bool same = after.text[j] == before.text[j];
        // For value 255 a base 16 field must show "FF". With kept true its old text passes too,
        // field by field, so a half-finished tick may leave a mixture.
        if (after.text[j] != expected && !(kept && same))
            return std::string(what) + ": field " + std::to_string(j) + " should show " +
                   Quoted(expected) + " (value " + std::to_string(value) + " of field " +
                   std::to_string(source) + "): " + Change(before, after);
        if (!same)
            failPossible_[j] = false; /* written, so no failure was left */
    }
    return "";
}

/* The program now waits in the error notice the tick opened (the first
 * box shown since the action). */
std::string Model::InsideNewNotice(const Observed &before, const Outcome &o) const
{
    // front() needs at least one new box. Both callers get here only after the box count has
    // changed.
    const ShownBox &box = o.shown.front();
    // Boxes are numbered from 0 in the order shown, so the old count is the new box's index: after
    // 3 boxes, the notice must be number 3.
    if (o.after.innermost != (long)before.boxes || box.caption != "Fatal Error" ||
        !box.unowned)
        return "a failed write should wait in an error notice with no owner";
    /* The code is one a field with failures left was given. */
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (failPossible_[i] && box.text == "Error Code:" + std::to_string((int)failCode_[i]))
            return "";
    // Reached when no field that may still fail has a matching code. Codes are compared as signed
    // decimals, so 0xFFFFFFFF has to read "Error Code:-1".
    return "the error notice reads " + Quoted(box.text) + ", not the code of a failed write";
}

Verdict Model::Tick(const Observed &before, const Outcome &o, const Fold &fold)
{
    const Observed &after = o.after;
    // The search ends at the first flag. With fields 1 and 3 flagged, field 1 is the source and
    // field 3 must show its value like the rest.
    int source = -1;
    for (int i = 0; i < FIELD_COUNT && source < 0; ++i)
        if (before.modified[i])
            source = i;

    if (source < 0) {
        for (int i = 0; i < FIELD_COUNT; ++i)
            if (after.text[i] != before.text[i] || after.modified[i])
                return Broken(Verdict::IDLE_TICK, "a tick without work changed the fields: " +
                                                      Change(before, after));
        if (after.boxes != before.boxes || after.beeps != before.beeps)
            return Broken(Verdict::IDLE_TICK, "a tick without work opened a box or beeped");
        return Broken(Verdict::IDLE_TICK, "");
    }

    // The source is checked first because the value expected in the other fields is read from the
    // text it shows now. If its rewrite was refused, that is the unfiltered text.
    std::string broken = Filtered(before, source, after, fold);
    if (!broken.empty())
        return Broken(Verdict::NONE, broken);
    const std::string &text = after.text[source];
    int value = TextToValue(text.c_str(), fieldBase[source]);
    if (after.boxes != before.boxes) {
        // The notice is matched against the failure flags as they stand before Written clears
        // those of the fields that changed.
        broken = InsideNewNotice(before, o);
        if (broken.empty())
            broken = Written(before, source, value, true, after, "a tick stopped in the notice");
        // The tick is remembered only if it kept the rules so far. before.boxes is the index of
        // its notice, by which Other later recognises the answer.
        if (broken.empty())
            suspended_.push_back(Suspended{source, text, value, before.boxes});
        return Broken(Verdict::STOPPED_TICK, broken);
    }
    broken = Written(before, source, value, false, after, "after a tick");
    if (!broken.empty())
        return Broken(Verdict::CHECKED_TICK, broken);
    for (int j = 0; j < FIELD_COUNT; ++j)
        if (after.modified[j])
            return Broken(Verdict::CHECKED_TICK,
                          "field " + std::to_string(j) + " is still modified after a tick: " +
                              Change(before, after));
    return Broken(Verdict::CHECKED_TICK, "");
}

/* The user answered the notice the innermost stopped tick waits in. */
Verdict Model::Resumed(const Observed &before, const Outcome &o)
{
    const Observed &after = o.after;
    // Other has checked that the stack is not empty. The entry goes back on only if the tick stops
    // again in another notice.
    Suspended t = suspended_.back();
    suspended_.pop_back();
    auto broken = [](const std::string &rule) { return Broken(Verdict::RESUMED_TICK, rule); };
    // The flags alone are not enough: a nested tick may have handled the newer edit and cleared
    // its flag, and then only the changed source text shows it.
    bool newer = AnyModified(before) || before.text[t.source] != t.text;
    if (newer) {
        for (int i = 0; i < FIELD_COUNT; ++i)
            if (after.text[i] != before.text[i] || after.modified[i] != before.modified[i])
                return broken("a tick that went on after its notice overwrote a newer edit "
                              "(it converted " + Quoted(t.text) + " of field " +
                              std::to_string(t.source) + "): " + Change(before, after));
        // A refused write changes no text and shows only as its notice, so a new box counts as a
        // write here.
        if (after.boxes != before.boxes)
            return broken("a tick that went on after a newer edit wrote a field");
        return broken("");
    }
    if (after.text[t.source] != before.text[t.source])
        return broken("a tick that went on rewrote its own source: " + Change(before, after));
    // kept is true even when the tick runs to its end, so a field whose write was refused may go
    // on showing its old text.
    std::string rule = Written(before, t.source, t.value, true, after, "a tick that went on");
    if (!rule.empty())
        return broken(rule);
    if (after.boxes != before.boxes) {
        /* Another write failed: it waits in the new notice. */
        rule = InsideNewNotice(before, o);
        if (rule.empty()) {
            // Only the notice changes. Source, text and value stay those of the first conversion,
            // so the next answer is judged against the same edit.
            t.box = before.boxes;
            suspended_.push_back(t);
        }
        return broken(rule);
    }
    if (AnyModified(after))
        return broken("a tick that went on to its end left a field modified: " +
                      Change(before, after));
    return broken("");
}

/* What input may do to the fields: change the one that had the focus
 * or has it now, set the flag of each it changes, stay in the limits. */
std::string Model::Input(const Observed &before, const Observed &after)
{
    for (int i = 0; i < FIELD_COUNT; ++i) {
        bool changed = after.text[i] != before.text[i];
        // One action can move the focus, so both the field that lost it and the one that gained it
        // may change. A focus of -1 matches no field.
        bool focused = i == before.focus || i == after.focus;
        if (!focused && (changed || after.modified[i] != before.modified[i]))
            return "field " + std::to_string(i) + " changed without the focus: " +
                   Change(before, after);
        if (changed && !after.modified[i])
            return "field " + std::to_string(i) + " was edited but is not modified: " +
                   Change(before, after);
        // A text already over the limit may be edited as long as it does not grow: with a limit of
        // 10, going from 12 bytes to 11 passes and from 12 to 13 fails.
        if (changed && after.text[i].size() > (size_t)fieldLimit[i] &&
            after.text[i].size() > before.text[i].size())
            return "field " + std::to_string(i) + " took more than its limit of " +
                   std::to_string(fieldLimit[i]) + " bytes: " + Change(before, after);
    }
    return "";
}

Verdict Model::Other(const Observed &before, const Outcome &o)
{
    const Observed &after = o.after;
    long box = before.innermost;
    // This comes before the flag check below because a resumed tick may rightly clear flags. Only
    // the last entry is compared, as nested notices are answered from the innermost outwards.
    if (o.answered && !suspended_.empty() && suspended_.back().box == (size_t)box)
        return Resumed(before, o);

    for (int i = 0; i < FIELD_COUNT; ++i)
        if (before.modified[i] && !after.modified[i])
            return Broken(Verdict::NONE, "field " + std::to_string(i) +
                                             " lost its modified flag without a tick: " +
                                             Change(before, after));
    if (o.answered) {
        for (int i = 0; i < FIELD_COUNT; ++i)
            if (after.text[i] != before.text[i])
                return Broken(Verdict::NONE, "answering a box no tick waits in changed a "
                                             "field: " + Change(before, after));
    }
    // An answer may open no box at all here, while other input may open the keypad notice if the
    // main window owns it.
    for (const ShownBox &shown : o.shown)
        if (o.answered || shown.text != "That's right" || !shown.ownedByMain)
            return Broken(Verdict::NONE, "input opened the box " + Quoted(shown.text));
    if (!o.answered)
        return Broken(Verdict::NONE, Input(before, after));
    return Verdict();
}

std::string Model::Owner(bool ownsOpenBox, bool enabled, size_t open)
{
    // Equal values break the rule: enabled with an owned box open, or disabled with none. The
    // count open only goes into the message, since boxes without an owner do not disable the
    // window.
    if (enabled == ownsOpenBox)
        return std::string("the main window is ") + (ownsOpenBox ? "enabled" : "disabled") +
               " with " + std::to_string(open) + " box(es) open";
    return "";
}

} // namespace scripted
