/* undo.h - the edit control's one undo record, as Win32 keeps it.
 *
 * Win32's edit control remembers one step: the text D an edit deleted,
 * the byte place P where it was, and how many bytes N were inserted
 * there since.  Every user edit is one "replace the bytes [start, end)
 * of the text with these" and updates the record (Edit); undo replaces
 * [P, P+N) with D again, which is itself such an edit, so a second undo
 * undoes the undo (Take).  Places are code page bytes.  Both Linux
 * backends keep their field's undo in it; the Qt layer also keeps the
 * records it replaces, for its further undo levels. */
#ifndef TARNVELL_COMMON_UNDO_H
#define TARNVELL_COMMON_UNDO_H

#include <stddef.h>

#include <string>

struct TvUndo {
    std::string deleted; /* D */
    size_t place = 0;    /* P */
    size_t inserted = 0; /* N */

    /* Nothing to undo: Win32's Ctrl+Z then only puts the caret at P. */
    bool Empty() const { return inserted == 0 && deleted.empty(); }

    /* A write by the program (SetWindowTextA) leaves nothing to undo; the
     * place stays. */
    void Forget()
    {
        deleted.clear();
        inserted = 0;
    }

    /* The user replaced removed, which began at byte start, with
     * insertedBytes bytes.  Deleting at P goes on a run of Deletes,
     * deleting up to P one of Backspaces; inserting at P, or right after
     * what was inserted there, joins the step; anything else begins a new
     * step.  Returns the record this edit ended (empty when the edit
     * joined it), the step before for a caller that keeps more than one. */
    TvUndo Edit(size_t start, const std::string &removed, size_t insertedBytes);

    /* An undo begins: returns what to do, replace the bytes [place,
     * place + inserted) with deleted, and empties this record, whose place
     * stays; the caller makes that replacement as an Edit and then selects
     * [place, place + inserted), what came back. */
    TvUndo Take();
};

#endif
