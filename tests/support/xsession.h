#pragma once

#include <QProcess>
#include <QSize>
#include <QString>

// A desktop of the test's own: Xvfb on a display it picks free (-displayfd), openbox on it where
// asked, and a session bus where asked (the accessibility bridge finds its bus through it). All of
// them go with the test, even when it crashes. Start it before the application connects.
class XSession
{
public:
    struct Options
    {
        QSize screen{1024, 768}; // in device pixels
        bool windowManager = false;
        bool sessionBus = false;
        QStringList serverArguments; // more of Xvfb's own options
    };

    explicit XSession(Options options) : m_options(std::move(options)) {}
    ~XSession() { stop(); }

    // Empty when all runs, with DISPLAY (and DBUS_SESSION_BUS_ADDRESS) set for this process; else
    // why it cannot. A start that failed is tried again, in case another test's server took the
    // display meanwhile.
    QString start();

private:
    QString startOnce();
    void stop();

    Options m_options;
    QProcess m_xvfb;
    QProcess m_openbox;
    QProcess m_bus;
};

// Keeps every core of the machine busy while it exists, as a build or an indexer does: one
// spinning copy of the test program for each core, each ending by itself after a bounded time and
// with the test. The test's main() must call spinIfAsked() first.
class CpuLoad
{
public:
    CpuLoad();
    ~CpuLoad();
    // True when this process was started to spin: it has spun, and the program ends.
    static bool spinIfAsked(int argc, char *argv[]);

private:
    std::vector<std::unique_ptr<QProcess>> m_spinners;
};
