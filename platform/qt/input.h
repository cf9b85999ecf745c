/* input - the way of a key or a click on the Qt layer, from Qt's event
 * to a window procedure's message or to a widget.
 *
 * Win32 queues all input and gives a key to the window that has the
 * focus when a loop takes it; Qt hands a key to the focused widget at
 * once.  So while a key for a top-level window waits in the layer's
 * queue, every later key and every mouse or wheel event waits behind it,
 * held as Qt gave it, and goes on only when a loop takes it:
 *  1. Qt gives a key to a top-level window (TqHoldFrameKey): it is held.
 *  2. While input is held, the filter holds every later key and pointer
 *     event of any window behind it; it also tells the layer of every
 *     input event, for the idle rule.
 *  3. A loop takes a held entry (TqTakeHeld): a key goes where the focus
 *     is then, to the focused top-level window as WM_KEYDOWN or WM_KEYUP,
 *     to any other widget (a field, a box) as the Qt event it was; a
 *     pointer event goes to its window, a click moving the focus first.
 *  4. TranslateMessage asks for the characters of a WM_KEYDOWN
 *     (TqTakeChars): the Qt key's text for the one taken last (a key
 *     message no key sent is refused in common); one WM_CHAR a byte.
 * It keeps no window and no queue: the layer holds the entries in its
 * queue, and says once (TqStartInput) how, and what it needs to know of
 * the layer's windows. */
#ifndef TARNVELL_QT_INPUT_H
#define TARNVELL_QT_INPUT_H

#include "../win32.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <string>
#include <variant>

class QInputEvent;
class QKeyEvent;

/* A key held as Qt gave it: where it goes is decided when a loop takes
 * it.  msg holds the time and place of the press. */
struct TqHeldKey {
    std::unique_ptr<QKeyEvent> event;
    QPointer<QWidget> pressedOn; /* its top-level window */
    MSG msg;
};
/* A mouse or wheel event that came behind a held key, for its window. */
struct TqHeldPointer {
    std::unique_ptr<QInputEvent> event;
    QPointer<QWindow> window;
};
typedef std::variant<TqHeldKey, TqHeldPointer> TqHeld;

/* What input needs of the layer. */
struct TqInputLayer {
    /* Puts held input at the end of the layer's queue, stamped. */
    void (*hold)(TqHeld held);
    /* Input waits in the queue. */
    bool (*holding)(void);
    /* An input event came: the idle rule counts it. */
    void (*stirred)(void);
    /* The live window of a widget (a top-level one's is the layer's
     * frame), or NULL for another widget (a box) or none. */
    HWND (*windowOf)(const QWidget *widget);
    /* The close box's way: WM_CLOSE, if the window takes input. */
    void (*requestClose)(HWND hwnd);
    /* While a box the window owns disables it: the widget in the
     * innermost such box that takes keys, or NULL. */
    QWidget *(*ownedBoxFocus)(HWND hwnd);
};

/* Installs the filter (step 2); called once, after the QApplication
 * exists. */
void TqStartInput(const TqInputLayer *layer);

/* 1. A key Qt gives to the layer's top-level window frame, pressed
 * (down) or released. */
void TqHoldFrameKey(QWidget *frame, QKeyEvent *event, bool down);

/* 3. A held entry a loop takes: true when it is a message for a window
 * procedure (in m), false when it went to a widget or nowhere. */
bool TqTakeHeld(TqHeld &held, MSG *m);

/* 4. The characters of the WM_KEYDOWN a loop took last, in code page
 * 932: the text of its Qt key, once; "" for any other message. */
std::string TqTakeChars(const MSG *msg);

/* A key held with Alt alone that types a character (a letter, a digit, a
 * sign; not a space) beeps, on the window and in a field alike: Win32
 * looks for the menu entry it underlines, and the window has no menu.
 * True when it beeped. */
bool TqAltCharacterBeeps(const QKeyEvent *event);

/* F4 as a system key, the close box's for a window and a box alike:
 * with Alt, Shift or not, and without Ctrl, with which Win32 makes no
 * system key. */
bool TqIsAltF4(const QKeyEvent *event);

/* Forgets the last key taken (a test's reset). */
void TqForgetLastKey(void);

#endif
