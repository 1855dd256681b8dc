#include "form1.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Docks match the windows to the launcher entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tallyo"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    auto *splash = new Form1;
    splash->Form_Load();
    return app.exec();
}
