#include "input.h"

#include "codepage.h"
#include "../common/keycodes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

static const TqInputLayer *layer; /* TqStartInput */
static bool replaying;            /* a held event is being handed on */

/* The text TranslateMessage makes of the last WM_KEYDOWN a loop took. */
static std::string lastChars;

// --- the kinds of event ----------------------------------------------------

static bool IsKey(const QEvent *event)
{
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
}

/* The pointer events that wait behind queued input, as keys do. */
static bool IsPointer(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

/* The events by which a user can change a field, which the idle rule
 * counts: input events of every kind, input methods, drag and drop,
 * shortcuts.  Paint, focus, timer and window-system events change no
 * flag. */
static bool IsInputKind(const QEvent *event)
{
    if (event->isInputEvent()) /* keys, mouse, wheel, touch, tablet, menu key */
        return true;
    switch (event->type()) {
    case QEvent::InputMethod:
    case QEvent::Shortcut:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

bool TqIsAltF4(const QKeyEvent *event)
{
    Qt::KeyboardModifiers mods =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return event->key() == Qt::Key_F4 && mods == Qt::AltModifier;
}

bool TqAltCharacterBeeps(const QKeyEvent *event)
{
    Qt::KeyboardModifiers chord = event->modifiers() &
                                  (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString text = event->text();
    if (event->type() != QEvent::KeyPress || chord != Qt::AltModifier || text.size() != 1 ||
        text.at(0) <= u' ' || text.at(0).unicode() >= 0x7F)
        return false;
    ::MessageBeep(MB_OK);
    return true;
}

static QWidget *TopLevelWidgetOf(const QWindow *window)
{
    QWidget *top = NULL;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            top = w;
    return top;
}

// --- the virtual key --------------------------------------------------------

static UINT VirtualKeyOfTable(int key)
{
    static const struct { int key; UINT vk; } table[] = {
        {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},
        {Qt::Key_Backtab, VK_TAB}, {Qt::Key_Clear, VK_CLEAR},
        {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
        {Qt::Key_Pause, VK_PAUSE}, {Qt::Key_CapsLock, VK_CAPITAL},
        {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
        {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME},
        {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP},
        {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE},
        {Qt::Key_Meta, VK_LWIN}, {Qt::Key_NumLock, VK_NUMLOCK},
        {Qt::Key_ScrollLock, VK_SCROLL},
    };
    for (const auto &row : table)
        if (row.key == key)
            return row.vk;
    return 0;
}

/* The Win32 virtual key of a Qt key, or 0 for a key Win32 has no code
 * for: letters and digits are their ASCII upper-case codes, F1..F24 are
 * 0x70.., the rest a table.  Qt marks keypad keys with KeypadModifier:
 * keypad 5 with Num Lock on is Key_5 there and VK_NUMPAD5 here.  On Wayland Qt 6.4 leaves the mark
 * out; the keysym, the native virtual key on X11 and Wayland alike,
 * tells it there (XKB_KEY_KP_Space to XKB_KEY_KP_9, as Qt's own rule). */
static UINT VirtualKey(const QKeyEvent *event)
{
    int key = event->key();
    quint32 keysym = event->nativeVirtualKey();
    bool keypad = (event->modifiers() & Qt::KeypadModifier) != 0 ||
                  (keysym >= 0xff80 && keysym <= 0xffb9);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? VK_NUMPAD0 + (UINT)(key - Qt::Key_0)
                      : '0' + (UINT)(key - Qt::Key_0);
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Period: return VK_DECIMAL;
        case Qt::Key_Slash: return VK_DIVIDE;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (UINT)(key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + (UINT)(key - Qt::Key_F1);
    return VirtualKeyOfTable(key);
}

// --- 2. the filter ---------------------------------------------------------

/* A mouse press that reaches a window of the layer its box disables, at
 * once or handed on from behind queued input: the window takes none of
 * it (Qt gives a disabled widget no mouse event), and the default
 * handling of the WM_SETCURSOR with HTERROR and the button's message
 * that Win32 sends such a window beeps, once a press. */
static void BeepForRefusedPress(QWindow *window, const QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return;
    QWidget *top = TopLevelWidgetOf(window);
    if (layer->windowOf(top) != NULL && !top->isEnabled())
        MessageBeep(MB_OK);
}

/* Sees every event of the application before its receiver does.  While
 * input is queued, a key or a pointer event to a window is held behind
 * it: a click made then must not move the focus before the key is taken,
 * and a key pressed then goes where the focus is when it is taken. */
class TqInputFilter : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (IsInputKind(event))
            layer->stirred();
        bool key = IsKey(event);
        if (!key && !IsPointer(event))
            return false;
        QWindow *window = qobject_cast<QWindow *>(watched);
        if (window == NULL)
            return false;
        if (replaying || !layer->holding()) {
            BeepForRefusedPress(window, event);
            return false;
        }
        if (key)
            layer->hold(TqHeldKey{
                std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent *>(event)->clone()),
                TopLevelWidgetOf(window), MSG()});
        else
            layer->hold(TqHeldPointer{
                std::unique_ptr<QInputEvent>(static_cast<QInputEvent *>(event)->clone()),
                window});
        return true;
    }
};

void TqStartInput(const TqInputLayer *inputLayer)
{
    layer = inputLayer;
    /* The application owns the filter and deletes it when it goes. */
    auto *filter = new TqInputFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

// --- 1. a key to a top-level window ------------------------------------------

/* Win32 gives a key to the focused window only, so the keys that Qt
 * propagates from an edit control stop here; Alt+F4 asks to close. */
void TqHoldFrameKey(QWidget *frame, QKeyEvent *event, bool down)
{
    event->accept();
    if (down && TqIsAltF4(event)) {
        layer->requestClose(layer->windowOf(frame));
        return;
    }
    if (!frame->hasFocus())
        return;
    layer->hold(TqHeldKey{std::unique_ptr<QKeyEvent>(event->clone()), frame, MSG()});
}

// --- 3. a loop takes held input ----------------------------------------------

/* A click handed on late gives the focus as Qt gives it to a click: to
 * the first enabled widget under it, from the innermost out, that takes
 * the focus by clicking. */
static void GiveClickFocus(QWindow *window, QPoint pos)
{
    QWidget *top = TopLevelWidgetOf(window);
    if (top == NULL)
        return;
    QWidget *w = top->childAt(pos);
    if (w == NULL)
        w = top;
    QPoint local = w->mapFrom(top, pos);
    for (; w != NULL; w = w->parentWidget()) {
        if (w->isEnabled() && w->rect().contains(local) &&
            (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (w->isWindow())
            return;
        local += w->pos();
    }
}

/* A held mouse or wheel event goes to its window now. */
static void ReplayPointer(const TqHeldPointer &pointer)
{
    if (!pointer.window)
        return;
    QInputEvent *event = pointer.event.get();
    if (event->type() == QEvent::MouseButtonPress ||
        event->type() == QEvent::MouseButtonDblClick)
        GiveClickFocus(pointer.window,
                       static_cast<QMouseEvent *>(event)->position().toPoint());
    replaying = true;
    QCoreApplication::sendEvent(pointer.window, event);
    replaying = false;
}

/* A held key goes where the focus is now, as on Win32 where a key's
 * window is the focus when the message is taken.  To a top-level window
 * of the layer that takes input it becomes WM_KEYDOWN or WM_KEYUP (true,
 * in m).  To any other widget it is handed as the Qt event it was; a
 * window that its box disables passes it to that box; keys held with Alt
 * and keys without a virtual-key code reach no window procedure (false
 * for all of these). */
static bool TakeKey(const TqHeldKey &key, MSG *m)
{
    QWidget *target = QApplication::focusWidget();
    /* Between two windows' activations nothing has the focus: the key
     * stays with the window it was pressed on. */
    if (target == NULL && layer->windowOf(key.pressedOn) != NULL)
        target = key.pressedOn;
    HWND hwnd = target != NULL ? layer->windowOf(target->window()) : NULL;
    QWidget *frame = hwnd != NULL ? target->window() : NULL;
    if (target != NULL && !target->isEnabled())
        target = hwnd != NULL ? layer->ownedBoxFocus(hwnd) : NULL;
    if (target == NULL)
        return false;
    QKeyEvent *event = key.event.get();
    if (hwnd == NULL || target != frame) {
        QApplication::sendEvent(target, event);
        return false;
    }
    bool down = event->type() == QEvent::KeyPress;
    if (down && TqIsAltF4(event)) {
        layer->requestClose(hwnd);
        return false;
    }
    UINT vk = VirtualKey(event);
    if (vk == 0 && !event->text().isEmpty())
        vk = VK_PACKET;
    TqAltCharacterBeeps(event);
    if (vk == 0 || (event->modifiers() & Qt::AltModifier))
        return false;
    /* X11 hands a held key on as a release and a press for each repeat,
     * both marked as auto-repeat; Win32 repeats the press alone and
     * releases the key once, at the end. */
    if (!down && event->isAutoRepeat())
        return false;
    *m = key.msg; /* its time and place are the press's */
    m->hwnd = hwnd;
    m->message = down ? WM_KEYDOWN : WM_KEYUP;
    m->wParam = vk;
    m->lParam = 0; /* the program passes it on unread */
    if (down)
        lastChars = QtToAnsi(event->text());
    return true;
}

bool TqTakeHeld(TqHeld &held, MSG *m)
{
    if (const TqHeldPointer *pointer = std::get_if<TqHeldPointer>(&held)) {
        ReplayPointer(*pointer);
        return false;
    }
    return TakeKey(std::get<TqHeldKey>(held), m);
}

// --- 4. TranslateMessage -------------------------------------------------------

/* TranslateMessage has checked that msg is the message a loop gave out
 * last (TranslateMessage, user.cpp): a WM_KEYDOWN is the one TakeKey
 * delivered. */
std::string TqTakeChars(const MSG *msg)
{
    std::string chars;
    if (msg->message == WM_KEYDOWN)
        chars.swap(lastChars);
    return chars;
}

void TqForgetLastKey(void)
{
    lastChars.clear();
}
