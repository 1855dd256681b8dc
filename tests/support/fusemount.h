#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// A FUSE file system of the tests' own (slowfs, lyingfs), served by its program for as long as
// this exists, or until stop().
class FuseMount
{
public:
    FuseMount() = default;
    ~FuseMount() { stop(); }
    FuseMount(const FuseMount &) = delete;
    FuseMount &operator=(const FuseMount &) = delete;

    // Starts program (its arguments hold the mount point) and waits until mountPoint is on a
    // device of its own. Empty when mounted, else why not: a test skips with that reason.
    QString start(const QString &program, const QStringList &arguments, const QByteArray &mountPoint);
    // Ends the server, which unmounts; a server that died leaves a dead mount, taken off here.
    void stop();
    // Ends the server at once (SIGKILL), as a crash does: the mount stays, dead, until stop().
    void kill();
    bool isMounted() const { return m_mounted; }
    // False once the server has ended, also where nothing has told this of it yet: the mount
    // no longer answers.
    bool isServing() const;

private:
    QProcess m_server;
    QByteArray m_mountPoint;
    bool m_mounted = false;
};

// Why a test's own FUSE file system cannot be used here, or empty when it can: built is false
// where libfuse3-dev was missing at build time.
QString fuseUnusable(bool built);
