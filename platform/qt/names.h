/* names - what screen readers (AT-SPI) are told a window and its fields
 * are called.
 *
 * A top-level window is a frame named by its title; Qt would show a
 * plain QWidget as a filler, a part of some other window, and name it ''
 * while it is minimised.  An edit control is named only by what the
 * program draws: a text drawn on a top-level window whose cell overlaps
 * a field's rows and starts left of it labels that field (the fields
 * stand one a row, at one x; a cell over two rows labels the upper), and
 * the texts of one paint that label the same field, joined in drawing
 * order, become its accessible name.  The program draws its labels at
 * x 0 alone (TextOutA refuses other places), so no order of x is kept.
 * It draws nothing and does not
 * name a field that no text labels. */
#ifndef TARNVELL_QT_NAMES_H
#define TARNVELL_QT_NAMES_H

#include <QString>

#include <vector>

class QObject;
class QWidget;

/* Frames, the objects isFrame picks, are named by their titles from now
 * on; a second call changes nothing. */
void TqNameFramesByTitle(bool (*isFrame)(const QObject *object));

/* A text drawn at (x, y), its cell height px tall, on a top-level window
 * whose live edit controls' widgets are fields (in creation order). */
void TqNoteLabel(const std::vector<QWidget *> &fields, int x, int y, int height,
                 const QString &text);

/* The end of a paint: each field the paint labelled gets its name. */
void TqNameFieldsByLabels(void);

#endif
