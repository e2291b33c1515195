// The baseline of the start-up benchmark: a plain Qt dialog program that notes the
// moment its window is shown in the trace file, as a layer program does.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("bare"));
    dialog.resize(330, 245);
    new QPushButton(QStringLiteral("OK"), &dialog);
    new QLabel(QStringLiteral("0"), &dialog);
    dialog.show();
    if (const char* trace = std::getenv("VORNASIL_TRACE")) {
        if (FILE* f = std::fopen(trace, "a")) {
            std::fputs("{\"event\":\"window_shown\"}\n", f);
            std::fclose(f);
        }
    }
    return app.exec();
}
