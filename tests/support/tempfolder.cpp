#include "tempfolder.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TempFolder::TempFolder()
{
    QVERIFY2(m_dir.isValid(), "cannot make a temporary folder");
}

QByteArray TempFolder::path() const
{
    return QFile::encodeName(m_dir.path());
}

QString TempFolder::pathText() const
{
    return m_dir.path();
}

QByteArray TempFolder::filePath(const QByteArray &name) const
{
    return path() + '/' + name;
}

void TempFolder::makeFiles(const std::vector<QByteArray> &names, const QByteArray &content) const
{
    for (const QByteArray &name : names) {
        const int fd = ::open(filePath(name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY2(fd >= 0, name.constData());
        if (!content.isEmpty())
            QVERIFY(::write(fd, content.constData(), size_t(content.size())) == content.size());
        ::close(fd);
    }
}

void TempFolder::makeFiles(const QStringList &names) const
{
    std::vector<QByteArray> bytes;
    for (const QString &name : names)
        bytes.push_back(QFile::encodeName(name));
    makeFiles(bytes);
}

QByteArray TempFolder::makeFolder(const QByteArray &relative) const
{
    const QByteArray full = filePath(relative);
    if (::mkdir(full.constData(), 0755) != 0)
        qWarning("cannot make folder %s", full.constData());
    return full;
}

std::vector<QByteArray> TempFolder::entries() const
{
    std::vector<QByteArray> names;
    DIR *dir = ::opendir(path().constData());
    if (!dir)
        return names;
    while (dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

QStringList TempFolder::entryTexts() const
{
    QStringList texts;
    for (const QByteArray &name : entries())
        texts << QFile::decodeName(name);
    return texts;
}

QByteArray TempFolder::read(const QByteArray &name) const
{
    QFile file(QFile::decodeName(filePath(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
