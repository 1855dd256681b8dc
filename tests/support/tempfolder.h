#pragma once

#include "heldfolder.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>
#include <map>
#include <sys/types.h>
#include <vector>

// A sealed temporary folder, on /dev/shm where there is one, that makes named files and reads
// back what it holds.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder(); // removes the tree by bytes, so names that are not valid UTF-8 go too
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    QByteArray path() const; // as bytes, without a trailing separator
    QString pathText() const;

    // Makes empty files (or with content); names are bytes, so invalid UTF-8 is allowed.
    void makeFiles(const std::vector<QByteArray> &names, const QByteArray &content = {}) const;
    void makeFiles(const QStringList &names) const;
    // A braced list of literals ({"a.txt", "b.txt"}), which would otherwise fit both of the above.
    void makeFiles(std::initializer_list<const char *> names, const QByteArray &content = {}) const;
    QByteArray makeFolder(const QByteArray &relative) const; // returns its full path
    static void makeFilesIn(const QByteArray &folder, const std::vector<QByteArray> &names);
    QByteArray filePath(const QByteArray &name) const;

    // The names of every entry in the folder (files, folders, links, hidden ones too), sorted by
    // bytes: what really is on disk.
    std::vector<QByteArray> entries() const;
    QStringList entryTexts() const; // the same, decoded
    QByteArray read(const QByteArray &name) const;
    // Every file of a folder (hidden ones too) with its content, by name: what a run left.
    static std::map<QByteArray, QByteArray> filesIn(const QByteArray &folder);
    // The same by inode: each file's inode with its name, taken before a run; and after it, every
    // file as "name=content (NAME)", NAME being what that inode was called before, or "new".
    using Inodes = std::map<ino_t, QByteArray>;
    static Inodes inodesIn(const QByteArray &folder);
    static QStringList census(const QByteArray &folder, const Inodes &before);

private:
    QTemporaryDir m_dir;
};

// The folder at path held as a read of the lists holds it; nothing held where it cannot be opened.
platform::HeldFolder heldFolder(const QByteArray &path);
