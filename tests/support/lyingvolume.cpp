/*
 * Drives a lyingfs volume through three sibling folders: the backing one, the mount point and the
 * control one. mount() must come first, since the other methods build their paths from the folders
 * it makes. Control files are written beside the volume, not through it, while case files go
 * through the mount.
 */
#include "lyingvolume.h"

#include <QDir>
#include <QFile>

QString LyingVolume::mount(const char *program, OpenRemoved openRemoved)
{
    if (const QString why = fuseUnusable(program && *program); !why.isEmpty())
        return why;
    m_server.stop();
    // Made on the first mount only: a later one reuses the folders, so earlier cases and controls
    // are still there.
    if (m_backing.isEmpty()) {
        m_backing = m_work.makeFolder("lying-backing");
        m_mount = m_work.makeFolder("lying-volume");
        m_control = m_work.makeFolder("lying-control");
    }
    QStringList arguments{QFile::decodeName(m_backing), QFile::decodeName(m_mount), QFile::decodeName(m_control)};
    if (openRemoved == OpenRemoved::Gone)
        arguments << QStringLiteral("hard_remove");
    return m_server.start(QString::fromLocal8Bit(program), arguments, m_mount);
}

void LyingVolume::setControls(const QStringList &lines) const
{
    QDir control(QFile::decodeName(m_control));
    for (const QString &name : control.entryList(QDir::Files))
        control.remove(name);
    for (const QString &line : lines) {
        // "lie-link=5 a.jpg" writes "5 a.jpg" to the file lie-link; "no-links" has no '=' and
        // makes an empty file.
        QFile file(control.filePath(line.section(u'=', 0, 0)));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the control file %s", qPrintable(line));
        file.write(line.section(u'=', 1).toUtf8());
    }
}

QByteArray LyingVolume::makeCase(const std::map<QByteArray, QByteArray> &files)
{
    static int serial = 0;
    m_case = "case" + QByteArray::number(++serial);
    const QByteArray folder = m_mount + '/' + m_case;
    QDir().mkpath(QFile::decodeName(folder));
    for (const auto &[name, content] : files) {
        QFile file(QFile::decodeName(folder + '/' + name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot make %s on the volume", name.constData());
    }
    return folder;
}
