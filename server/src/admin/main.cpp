// ovenda-admin: runs the catalogue, the gift codes, the schedule and the accounts of
// ovenda-service on its own database while instances serve.
#include "AdminProgram.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    // The pictures of new games are drawn with QPainter, which needs a GUI application but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return AdminProgram::run(QCoreApplication::arguments());
}
