#pragma once

#include "fileerror.h"

#include <QByteArray>

namespace platform {

// A folder opened once for a run of renames inside it.
class Folder
{
public:
    Folder() = default;
    ~Folder();
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    FileError open(const QByteArray &path);
    bool isOpen() const { return m_fd >= 0; }

    // Gives the file oldName the name newName in this folder. Never replaces a file: an existing
    // newName fails with 58. A name holding a separator or a NUL, or "." or "..", fails with 64
    // before the OS is asked.
    FileError rename(const QByteArray &oldName, const QByteArray &newName);

    // How a rename is carried out; tests force the fallbacks used where a file system refuses
    // the no-replace flag.
    enum class Method { NoReplace, LinkUnlink, CheckThenRename };
    void forceMethod(Method method) { m_method = method; }

private:
    int linkThenUnlink(const char *oldName, const char *newName) const;
    int checkThenRename(const char *oldName, const char *newName) const;
    FileError failure(int err) const;

    int m_fd = -1;
    Method m_method = Method::NoReplace;
};

} // namespace platform
