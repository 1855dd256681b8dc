#pragma once

#include "fusemount.h"
#include "tempfolder.h"

#include <QByteArray>
#include <QStringList>

#include <map>

// lyingfs mounted for a test: what it does is set by its control files, and each case works in
// a fresh folder of its own on it, whose real content is read from the backing folder.
class LyingVolume
{
public:
    // How the volume treats an open file that is removed or renamed over: kept under a hidden
    // name until closed (.fuse_hidden..., as the FAT and exFAT drivers do), or gone at once.
    enum class OpenRemoved { Hidden, Gone };

    // Mounts the volume in a temporary folder of its own; empty when mounted, else why not (a
    // test skips with it). program is empty where lyingfs is not built. Mounted again after a
    // death, it serves the same backing folder.
    QString mount(const char *program, OpenRemoved openRemoved = OpenRemoved::Hidden);
    void unmount() { m_server.stop(); }
    // Ends the volume's daemon at once, as a crash or a kill does.
    void kill() { m_server.kill(); }
    bool isServing() const { return m_server.isServing(); }

    // "name=content" lines, each written as one control file; setControls({}) removes them all.
    void setControls(const QStringList &lines) const;
    // A fresh folder on the volume with these files in it (made through the volume); its path.
    QByteArray makeCase(const std::map<QByteArray, QByteArray> &files);
    // The last case's folder in the backing folder: what the volume really holds.
    QByteArray caseBacking() const { return m_backing + '/' + m_case; }

private:
    TempFolder m_work;
    FuseMount m_server;
    QByteArray m_backing, m_mount, m_control, m_case;
};
