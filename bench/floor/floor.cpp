// The toolkit's floor: what any Qt 6 Widgets program with Tarnvell's
// window costs.  One fixed window with four QLineEdits where Tarnvell has
// its fields and a 10 ms timer that polls their modified flags, as
// Tarnvell's timer does; an edit is copied into the other three fields
// as it is (no conversion, no digit rules).  No labels, no icon, no
// Win32 layer.  The window has the keyboard focus itself, not a field.
//
// With TARNVELL_TRACE_FD=N every field write goes to descriptor N as the
// Qt layer writes it: "SetWindowTextA <field> <ns> <text>".
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

namespace {

int traceFd = -1;
QLineEdit *fields[4];

void Trace(int field, const QString &text)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[400];
    int n = snprintf(line, sizeof line, "SetWindowTextA %d %lld %s\n", field,
                     (long long)now.tv_sec * 1000000000LL + now.tv_nsec,
                     text.toLatin1().constData());
    if (n > (int)sizeof line - 1)
        n = (int)sizeof line - 1;
    if (write(traceFd, line, (size_t)n) != n) {
        perror("floor: trace");
        exit(2);
    }
}

void Tick()
{
    for (int i = 0; i < 4; ++i) {
        if (!fields[i]->isModified())
            continue;
        QString text = fields[i]->text();
        for (int j = 0; j < 4; ++j) {
            if (j == i)
                continue;
            fields[j]->setText(text);
            if (traceFd >= 0)
                Trace(j, text);
        }
        for (QLineEdit *f : fields)
            f->setModified(false);
        return;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (const char *fd = getenv("TARNVELL_TRACE_FD")) {
        traceFd = atoi(fd);
        if (fcntl(traceFd, F_GETFD) == -1) {
            fprintf(stderr, "floor: TARNVELL_TRACE_FD=%s is not open\n", fd);
            return 2;
        }
    }
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                   : QStringLiteral("Tarnvell floor"));
    window.setFixedSize(394, 160);
    for (int i = 0; i < 4; ++i) {
        fields[i] = new QLineEdit(&window);
        fields[i]->setGeometry(110, 10 + 40 * i, 270, 25);
        fields[i]->setFocusPolicy(Qt::ClickFocus);
    }
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, Tick);
    timer.start(10);
    window.show();
    window.setFocus(Qt::ActiveWindowFocusReason);
    return app.exec();
}
