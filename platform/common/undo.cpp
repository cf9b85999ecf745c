/* undo.cpp - the edit control's one undo record (undo.h). */
#include "undo.h"

TvUndo TvUndo::Edit(size_t start, const std::string &removed, size_t insertedBytes)
{
    TvUndo ended;
    if (!removed.empty()) {
        if (inserted == 0 && !deleted.empty() && start == place) {
            deleted += removed; /* Delete after Delete */
        } else if (inserted == 0 && !deleted.empty() && start + removed.size() == place) {
            deleted.insert(0, removed); /* Backspace after Backspace or Delete */
            place = start;
        } else {
            ended = *this;
            deleted = removed;
            place = start;
        }
        inserted = 0;
    }
    if (insertedBytes == 0)
        return ended;
    if (start == place || (inserted > 0 && start == place + inserted)) {
        inserted += insertedBytes; /* typing on, or where the deletion was */
    } else {
        if (ended.Empty())
            ended = *this;
        place = start;
        inserted = insertedBytes;
        deleted.clear();
    }
    return ended;
}

TvUndo TvUndo::Take()
{
    TvUndo step = *this;
    Forget();
    return step;
}
