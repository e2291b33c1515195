// The baseline of the start-up benchmark: a plain Qt dialog program that notes the
// moment its window is shown in the trace file, as a layer program does.
//
//   bench_bare_qt [--size W,H] [--edit X,Y,W,H,WRAP,FILE]...
//
// With no arguments it shows a button and a label. --edit adds a multi-line plain-text edit
// at that place (pixels) holding FILE's text (UTF-8; WRAP 1 wraps at the edit's width, 0
// does not), with a vertical scroll bar, in the desktop's Ming face that a 9-point 宋体
// template is drawn with; --size sets the dialog's size. So the reference for a window that
// shows text in that face lays out the same text in the same face at the same sizes.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The faces and size a 9-point 宋体 dialog template asks for (a Ming face of the same
// measures first), as the programs' dialogs are drawn.
QFont SongFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("AR PL UMing CN"), QString::fromUtf8("宋体"), QStringLiteral("WenQuanYi Micro Hei"),
                   QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(12);
    return f;
}

// The comma-separated fields of an argument; false when there are not n of them.
bool Fields(const char* arg, int n, QStringList& fields)
{
    fields = QString::fromUtf8(arg).split(QLatin1Char(','));
    return fields.size() == n;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("bare"));
    dialog.resize(330, 245);
    new QPushButton(QStringLiteral("OK"), &dialog);
    new QLabel(QStringLiteral("0"), &dialog);
    if (argc % 2 == 0) {
        std::fprintf(stderr, "bench_bare_qt: %s wants a value\n", argv[argc - 1]);
        return 1;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        QStringList f;
        if (std::strcmp(argv[i], "--size") == 0 && Fields(argv[i + 1], 2, f)) {
            dialog.resize(f[0].toInt(), f[1].toInt());
        } else if (std::strcmp(argv[i], "--edit") == 0 && Fields(argv[i + 1], 6, f)) {
            QFile file(f[5]);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "bench_bare_qt: cannot read %s\n", f[5].toUtf8().constData());
                return 1;
            }
            auto* edit = new QPlainTextEdit(&dialog);
            edit->setFont(SongFont());
            edit->setGeometry(f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt());
            edit->setLineWrapMode(f[4].toInt() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            edit->setPlainText(QString::fromUtf8(file.readAll()));
        } else {
            std::fprintf(stderr, "bench_bare_qt: unknown argument %s\n", argv[i]);
            return 1;
        }
    }
    dialog.show();
    if (const char* trace = std::getenv("VORNASIL_TRACE")) {
        if (FILE* f = std::fopen(trace, "a")) {
            std::fputs("{\"event\":\"window_shown\"}\n", f);
            std::fclose(f);
        }
    }
    return app.exec();
}
