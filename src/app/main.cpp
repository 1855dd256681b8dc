#include "commandline.h"
#include "display.h"
#include "endingsignals.h"
#include "endingsignalwatch.h"
#include "form1.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    // Help, version, misuse and a folder that cannot be opened are answered without a display.
    if (const std::optional<int> exitCode = takeCommandLine(argc, argv))
        return *exitCode;
    int status = 0;
    int endingSignal = 0;
    {
        const std::unique_ptr<QApplication> app = openDisplay(argc > 0 ? argv[0] : nullptr);
        // Docks match the windows to the launcher entry and its icon.
        QGuiApplication::setDesktopFileName(QStringLiteral("tallyo"));
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // A logout, a closed terminal or Ctrl+C ends the program as QUIT does, a run first handled.
        EndingSignalWatch endingSignals;
        auto *splash = new Form1;
        QObject::connect(splash, &Form1::mainWindowShown, &endingSignals, &EndingSignalWatch::setMainWindow);
        splash->Form_Load();
        status = app->exec();
        endingSignal = endingSignals.signalTaken();
    }
    // The windows and the display are gone; whoever started the program learns it was ended.
    if (endingSignal != 0)
        return platform::endBySignal(endingSignal);
    return status;
}
