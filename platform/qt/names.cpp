#include "names.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>


struct LabelCell {
    QPointer<QWidget> field;
    QString text;
};

static bool (*frameTest)(const QObject *); /* set by TqNameFramesByTitle */
static std::vector<LabelCell> labelCells;  /* since the last paint ended */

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
    if (!frameTest(object))
        return NULL;
    return new TqFrameAccessible(static_cast<QWidget *>(object));
}

void TqNameFramesByTitle(bool (*isFrame)(const QObject *object))
{
    if (frameTest != NULL)
        return;
    frameTest = isFrame;
    QAccessible::installFactory(FrameAccessible);
}

void TqNoteLabel(const std::vector<QWidget *> &fields, int x, int y, int height,
                 const QString &text)
{
    if (text.isEmpty())
        return;
    /* The fields stand one a row, all at one x (CreateWindowExA takes
     * them nowhere else): the first whose row the cell overlaps. */
    for (QWidget *field : fields) {
        QRect g = field->geometry();
        if (x < g.left() && y < g.top() + g.height() && y + height > g.top()) {
            labelCells.push_back(LabelCell{field, text});
            return;
        }
    }
}

void TqNameFieldsByLabels(void)
{
    for (size_t i = 0; i < labelCells.size(); ++i) {
        QWidget *widget = labelCells[i].field;
        bool first = true;
        for (size_t j = 0; j < i && first; ++j)
            first = labelCells[j].field != widget;
        if (!first || widget == NULL)
            continue;
        QString name;
        for (size_t j = i; j < labelCells.size(); ++j)
            if (labelCells[j].field == widget)
                name += labelCells[j].text;
        if (widget->accessibleName() != name)
            widget->setAccessibleName(name);
    }
    labelCells.clear();
}
