/* names - what screen readers (AT-SPI) are told a window and its fields
 * are called.
 *
 * A top-level window is a frame named by its title; Qt would show a
 * plain QWidget as a filler, a part of some other window, and name it ''
 * while it is minimised.  An edit control is named only by what the
 * program draws: the label drawn on its row (TextOutA takes the labels'
 * places alone, each row once a paint).  A field no label names keeps
 * the name it had, or none. */
#ifndef TARNVELL_QT_NAMES_H
#define TARNVELL_QT_NAMES_H

#include <QString>

class QObject;
class QWidget;

/* Frames, the objects isFrame picks, are named by their titles from now
 * on; called once, at start-up. */
void TqNameFramesByTitle(bool (*isFrame)(const QObject *object));

/* The label drawn on field's row names it. */
void TqNameField(QWidget *field, const QString &label);

#endif
