/*
 * Installs an accessibility factory that reports the objects picked by the caller's test as
 * windows under their title, and names fields directly on their widgets.
 */
#include "names.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

static bool (*frameTest)(const QObject *);

class TqFrameAccessible : public QAccessibleWidget {
public:
    explicit TqFrameAccessible(QWidget *frame) : QAccessibleWidget(frame, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->windowTitle();
        return QAccessibleWidget::text(t);
    }
};

static QAccessibleInterface *FrameAccessible(const QString &, QObject *object)
{
    // NULL leaves the object to Qt's other factories.
    if (!frameTest(object))
        return NULL;
    // The cast is unchecked, so frameTest must pick widgets only.
    return new TqFrameAccessible(static_cast<QWidget *>(object));
}

void TqNameFramesByTitle(bool (*isFrame)(const QObject *object))
{
    // Set before the factory is installed, as FrameAccessible calls it unchecked.
    frameTest = isFrame;
    QAccessible::installFactory(FrameAccessible);
}

/* Every paint draws the labels again: only a new text is news to a
 * screen reader. */
void TqNameField(QWidget *field, const QString &label)
{
    if (field->accessibleName() != label)
        field->setAccessibleName(label);
}
