#include "folder.h"

#include "mounttable.h"
#include "names.h"
#include "oscalls.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

FileError refused(const char *why)
{
    FileError error;
    error.number = BadFileName;
    error.description = QString::fromLatin1(why);
    return error;
}

bool isSeparatorOrNul(char c)
{
    return c == '/' || c == '\0';
}

// Refuses a name that would leave the folder or that no file can have, before the OS is asked:
// a "/" typed into the prefix must never move a file into another folder. The characters are
// looked at only when the caller has not already checked the name's parts. Every file of a run
// passes here twice, so each byte is looked at once.
FileError checkName(const QByteArray &name, bool partsChecked = false)
{
    if (name.isEmpty())
        return refused("A file name cannot be empty.");
    if (!partsChecked && std::any_of(name.begin(), name.end(), isSeparatorOrNul)) {
        if (std::find(name.begin(), name.end(), '/') != name.end())
            return refused("A file name cannot hold the separator \"/\".");
        return refused("A file name cannot hold a NUL character.");
    }
    if (name.size() <= 2 && (name == "." || name == ".."))
        return refused("\".\" and \"..\" name folders, not files.");
    return {};
}

bool isFatCharacter(char c)
{
    constexpr std::string_view refusedByFat = "\\:*?\"<>|";
    return static_cast<unsigned char>(c) < 0x20 || refusedByFat.find(c) != std::string_view::npos;
}

// What FAT and exFAT cannot store. Their drivers refuse such a name only when asked to rename,
// and some FUSE drivers lose the file on that refusal, so the name never gets that far.
FileError checkFatName(const QByteArray &name, bool partsChecked = false)
{
    if (!partsChecked && std::any_of(name.begin(), name.end(), isFatCharacter))
        return refused("A file name on this volume cannot hold \\ : * ? \" < > | or a control character.");
    if (name.endsWith(' ') || name.endsWith('.'))
        return refused("A file name on this volume cannot end in a blank or a dot.");
    return {};
}

// linkat refuses these where the file system has no hard links (FAT under FUSE, for instance).
bool hardLinksRefused(int err)
{
    return err == EPERM || err == EOPNOTSUPP || err == ENOTSUP || err == EMLINK || err == EXDEV || err == ENOSYS;
}

// What linkSeen answers where the volume reported a link it did not make; no errno.
constexpr int Contradicted = -1;

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

// A volume that has gone: a pulled device, a dead network share or FUSE daemon.
bool isGone(int err)
{
    return FileError::fromErrno(err, FileError::Subject::File).number == DeviceUnavailable;
}

// The length of a name as the volume counts it: a UTF-16 unit for each character of the UTF-8,
// two for a character beyond the 16-bit range (four bytes); or its bytes.
qsizetype nameLength(const QByteArray &name, NameUnit unit)
{
    if (unit != NameUnit::Utf16)
        return name.size();
    qsizetype units = 0;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        units += (byte & 0xC0) != 0x80 ? 1 : 0;
        units += byte >= 0xF0 ? 1 : 0;
    }
    return units;
}

} // namespace

Folder::~Folder()
{
    // Whoever wanted the sync's result has closed the folder already.
    [[maybe_unused]] const FileError unheard = close();
}

FileError Folder::open(const QByteArray &path)
{
    [[maybe_unused]] const FileError unheard = close(); // the earlier run's, if it was not closed

    const int fd = OsCalls::openFolder(path);
    if (fd < 0)
        return FileError::fromErrno(-fd, FileError::Subject::Folder);
    return adopt(fd, path);
}

FileError Folder::open(const HeldFolder &folder)
{
    [[maybe_unused]] const FileError unheard = close(); // the earlier run's, if it was not closed
    if (FileError error = folder.stillAtItsPath())
        return error;
    const int fd = ::fcntl(folder.descriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return FileError::fromErrno(errno, FileError::Subject::Folder);
    return adopt(fd, folder.path());
}

FileError Folder::adopt(int fd, const QByteArray &path)
{
    m_fd = fd;
    m_path = path;
    const QByteArray type = fileSystemTypeOf(m_fd, path);
    m_fatNames = isFatFamily(type);
    m_linksUnseen = !showsLinks(type);
    m_nameUnit = nameUnitOf(type);
    m_countsSubfolders = countsSubfolders(type);
    // Where the unit is not known, the volume's own answer to a name too long decides.
    m_nameMax = m_nameUnit == NameUnit::Unknown ? 0 : OsCalls::nameMax(m_fd);
    m_method = Method::Unknown;
    return {};
}

FileError Folder::close()
{
    if (m_fd < 0)
        return {};
    int err = m_changed ? OsCalls::fsync(m_fd) : 0;
    if (err == EINVAL)
        err = 0; // a folder that cannot be synced has nothing held back to sync
    ::close(m_fd);
    m_fd = -1;
    m_changed = false;
    return err ? FileError::fromErrno(err, FileError::Subject::Folder) : FileError{};
}

FileError Folder::rename(const QByteArray &oldName, const QByteArray &newName)
{
    return rename(oldName, newName, NewNameParts::Unchecked);
}

bool Folder::isCleanPart(QByteArrayView part) const
{
    if (std::any_of(part.begin(), part.end(), isSeparatorOrNul))
        return false;
    return !m_fatNames || std::none_of(part.begin(), part.end(), isFatCharacter);
}

FileError Folder::rename(const QByteArray &oldName, const QByteArray &newName, NewNameParts parts)
{
    const bool partsChecked = parts == NewNameParts::Clean;
    FileError error = checkName(oldName);
    if (!error)
        error = checkName(newName, partsChecked);
    if (!error && m_fatNames)
        error = checkFatName(newName, partsChecked);
    // A share passes a name too long for it on to its server, which may answer with anything (sshfs
    // with EBADMSG); a FAT driver may lose the file. A name has no more UTF-16 units than bytes,
    // so only a name longer in bytes is counted.
    if (!error && m_nameMax > 0 && newName.size() > m_nameMax && nameLength(newName, m_nameUnit) > m_nameMax)
        error = refused("A file name on this volume cannot be longer than its longest name.");
    if (error) {
        error.name = oldName;
        return error;
    }
    if (m_fd < 0) {
        error = FileError::fromErrno(EBADF, FileError::Subject::File);
        error.name = oldName;
        return error;
    }

    const char *from = oldName.constData();
    const char *to = newName.constData();
    // The lists showed a file under this name; a folder that stands there now is not moved. Where
    // the folder's link count says it holds no folder at all, no name needs looking up for it.
    struct stat entry;
    const bool mayHoldFolders = !m_countsSubfolders || ::fstat(m_fd, &entry) != 0 || entry.st_nlink != 2;
    if (mayHoldFolders && ::fstatat(m_fd, from, &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(entry.st_mode)) {
        FileError folderThere = FileError::fromErrno(ENOENT, FileError::Subject::File);
        folderThere.description = QStringLiteral("A folder stands under this name now, not the file the list showed.");
        folderThere.name = oldName;
        return folderThere;
    }
    m_changed = true;
    m_unproven = false;
    m_gone = 0;
    int err = 0;
    switch (m_method) {
    case Method::Unknown:
        err = firstRename(from, to);
        break;
    case Method::NoReplace:
        err = renameNoReplace(from, to);
        break;
    case Method::LinkUnlink:
        err = linkThenUnlink(from, to);
        break;
    case Method::Placeholder:
        err = renameOntoPlaceholder(from, to);
        break;
    }
    if (err == 0)
        return {};
    FileError::Subject subject = FileError::Subject::File;
    if (err == ENOENT && !m_unproven && !m_gone) {
        // A rename carried out and then reported as "not found" leaves the file under its new name:
        // not found only where that name holds nothing. Else the folder itself may have gone.
        struct stat st;
        if (asked(OsCalls::fstatAt(m_fd, to, st)) == 0)
            m_unproven = true;
        else if (asked(OsCalls::fstat(m_fd, st)) != 0 || st.st_nlink == 0)
            subject = FileError::Subject::Folder;
    }
    if (m_gone)
        return unproven(m_gone, oldName, newName);
    if (m_unproven)
        return unproven(err, oldName, newName);
    error = FileError::fromErrno(err, subject);
    error.name = oldName;
    return error;
}

int Folder::asked(int err)
{
    if (err != 0 && m_gone == 0 && isGone(err))
        m_gone = err;
    return err;
}

// Nothing is ever removed here; but a rename that reported a failure after it moved the file (a
// share that retried it and then found the new name taken) must not be taken for one that did
// nothing. The first rename's EINVAL goes on to the links, which look at the old name first.
int Folder::renameNoReplace(const char *oldName, const char *newName)
{
    const int err = asked(OsCalls::renameNoReplace(m_fd, oldName, newName));
    const bool findsMethod = m_method == Method::Unknown && (err == EINVAL || err == ENOSYS);
    struct stat st;
    if (err != 0 && err != ENOENT && !findsMethod && asked(OsCalls::fstatAt(m_fd, oldName, st)) == ENOENT)
        m_unproven = true;
    return err;
}

int Folder::firstRename(const char *oldName, const char *newName)
{
    int err = renameNoReplace(oldName, newName);
    // FUSE, NFS and SMB refuse the flag with EINVAL even when the name is free.
    if (err != EINVAL && err != ENOSYS) {
        m_method = Method::NoReplace;
        return err;
    }
    err = linkThenUnlink(oldName, newName);
    if (!hardLinksRefused(err) || m_unproven || m_gone) {
        // EINVAL here as well means the name itself is refused, which says nothing of the method.
        if (err != EINVAL)
            m_method = Method::LinkUnlink;
        return err;
    }
    m_method = Method::Placeholder;
    return renameOntoPlaceholder(oldName, newName);
}

// The link is made first and the old name removed after, so that the file always has a name.
// Where the volume reports a failure, either call may still have been carried out (a call that a
// network share retried, a daemon that timed out after acting): a name is then removed only when
// the volume's own answers prove it is the second link made here.
int Folder::linkThenUnlink(const char *oldName, const char *newName)
{
    struct stat file;
    if (const int err = asked(OsCalls::fstatAt(m_fd, oldName, file)))
        return err;
    // Where a link made cannot be seen, whether the new name is free before it.
    struct stat st;
    const bool freeBefore = m_linksUnseen && asked(OsCalls::fstatAt(m_fd, newName, st)) == ENOENT;
    if (m_gone)
        return m_gone;
    // linkat never replaces: an existing newName fails with EEXIST.
    if (const int err = asked(OsCalls::link(m_fd, oldName, newName))) {
        takeBackLink(oldName, newName, file, false);
        return err;
    }
    // The old name goes only once the link is seen: a volume that reported a link it did not make
    // would otherwise leave the file without a name.
    if (const int err = linkSeen(oldName, newName, file, freeBefore)) {
        // Answers that contradict each other are a failing disk's; the file has its old name alone.
        if (err == Contradicted)
            return EIO;
        takeBackLink(oldName, newName, file, true);
        return err;
    }
    if (const int err = asked(OsCalls::unlink(m_fd, oldName))) {
        takeBackLink(oldName, newName, file, true);
        return err;
    }
    return 0;
}

// 0 once the link reported made is seen: the new name holds the file, or the file has a link more.
// On a volume that shows neither (sshfs), the new name, free before, must hold a file now.
// Contradicted where the volume reported a link it did not make; else the errno of a look that
// failed, or ENOENT where the old name no longer holds the file.
int Folder::linkSeen(const char *oldName, const char *newName, const struct stat &file, bool freeBefore)
{
    struct stat st;
    if (const int err = asked(OsCalls::fstatAt(m_fd, newName, st)))
        return err == ENOENT ? Contradicted : err;
    if (m_linksUnseen)
        return freeBefore ? 0 : Contradicted;
    if (sameFile(st, file))
        return 0;
    if (const int err = asked(OsCalls::fstatAt(m_fd, oldName, st)))
        return err;
    if (!sameFile(st, file))
        return ENOENT;
    return st.st_nlink > file.st_nlink ? 0 : Contradicted;
}

// After link (linked false) or unlink (linked true) reported a failure: leaves the file under its
// old name only, or, where that cannot be proved, removes nothing and marks the failure unproven.
// file is what oldName held before the link; the link count says whether a link was made and
// whether the old name has gone.
void Folder::takeBackLink(const char *oldName, const char *newName, const struct stat &file, bool linked)
{
    struct stat atOld;
    if (asked(OsCalls::fstatAt(m_fd, oldName, atOld)) != 0 || !sameFile(atOld, file)) {
        m_unproven = true; // the old name is gone: the file may have only its new name now
        return;
    }
    if (!linked && atOld.st_nlink == file.st_nlink)
        return; // no link was made: another file or none under the new name
    // Both names hold the file, with the one link more that this link made.
    struct stat atNew;
    const bool ownLink = atOld.st_nlink == file.st_nlink + 1 && asked(OsCalls::fstatAt(m_fd, newName, atNew)) == 0 &&
                         sameFile(atNew, file);
    if (!ownLink || asked(OsCalls::unlink(m_fd, newName)) != 0)
        m_unproven = true;
}

// For volumes with neither the no-replace flag nor hard links (exFAT, FAT): the new name is
// reserved by creating it exclusively, which fails if any file holds it, in whatever case the
// volume ignores; the file is then renamed onto that empty placeholder, which is all the plain
// rename below may replace.
int Folder::renameOntoPlaceholder(const char *oldName, const char *newName)
{
    // Whether the name was free, so that a create reported as failed that made the file all the
    // same is told from a name taken before.
    struct stat before;
    const int beforeCreate = asked(OsCalls::fstatAt(m_fd, newName, before));
    if (m_gone)
        return beforeCreate;
    const int placeholder = OsCalls::createExclusive(m_fd, newName);
    if (placeholder < 0) {
        // What the create may have made is not known to be this program's: it stays, and the
        // failure says so.
        struct stat st;
        if (beforeCreate == ENOENT && asked(OsCalls::fstatAt(m_fd, newName, st)) == 0 &&
            (placeholder != -EEXIST || (S_ISREG(st.st_mode) && st.st_size == 0)))
            m_unproven = true;
        return asked(-placeholder);
    }
    struct stat file;
    struct stat made;
    int err = asked(OsCalls::fstatAt(m_fd, oldName, file));
    const int check = placeholderCheck(placeholder, newName, made);
    if (err == 0)
        err = check;
    if (err == 0) {
        // The one window left, from the check just above to this rename: a program that puts its
        // own file under this name in between has it replaced. Without the no-replace flag or
        // links the volume offers nothing to close it; it lasts from one call to the next, and
        // the other program must first have removed or renamed away the placeholder it did not
        // make. Nothing else is done between the two calls.
        err = asked(OsCalls::rename(m_fd, oldName, newName));
        if (err != 0)
            takeBackPlaceholder(placeholder, oldName, newName, file, made);
    } else if (check == 0) {
        // The old name cannot be renamed; the placeholder was proved this program's just now.
        if (asked(OsCalls::unlink(m_fd, newName)) != 0)
            m_unproven = true;
    } else if (check != EEXIST) {
        m_unproven = true; // the placeholder may still stand, but the volume would not say
    }
    OsCalls::close(placeholder);
    return err;
}

// After the rename onto the placeholder reported a failure: the rename did nothing only if the
// old name still holds the file. The placeholder is then removed if it still holds the new name
// and is empty; if another program wrote into it, it is theirs now and stays. Where the rename may
// have been carried out, nothing is removed: what stands under the new name may be the file.
void Folder::takeBackPlaceholder(int placeholder, const char *oldName, const char *newName, const struct stat &file,
                                 const struct stat &made)
{
    struct stat held;
    struct stat atOld;
    const bool fileStayed = asked(OsCalls::fstatAt(placeholder, "", held)) == 0 && sameFile(held, made) &&
                            asked(OsCalls::fstatAt(m_fd, oldName, atOld)) == 0 && sameFile(atOld, file) &&
                            !sameFile(file, made);
    if (!fileStayed) {
        m_unproven = true;
        return;
    }
    if (held.st_nlink == 0) {
        // The placeholder has lost its name. FUSE drivers that keep an open file removed under a
        // hidden name (.fuse_hidden...) move the placeholder there before the rename, and count
        // it without its link; they remove it once it is closed. The rename did nothing if the
        // new name does not hold the file either.
        struct stat atNew;
        const int err = asked(OsCalls::fstatAt(m_fd, newName, atNew));
        if (err != ENOENT && (err != 0 || sameFile(atNew, file)))
            m_unproven = true;
        return;
    }
    if (placeholderCheck(placeholder, newName, held) == 0 && asked(OsCalls::unlink(m_fd, newName)) != 0)
        m_unproven = true;
}

// 0 while the name still holds the empty placeholder made for it, whose identity goes to made;
// EEXIST when another program wrote into it or put its own file under the name (that file is
// then left alone).
int Folder::placeholderCheck(int placeholder, const char *name, struct stat &made)
{
    // A look that fails says nothing of whose the name is, whatever its errno.
    const auto failed = [](int err) { return err == EEXIST ? EIO : err; };
    struct stat named;
    if (const int err = asked(OsCalls::fstatAt(placeholder, "", made)))
        return failed(err);
    if (const int err = asked(OsCalls::fstatAt(m_fd, name, named)))
        return err == ENOENT ? EEXIST : failed(err);
    return sameFile(made, named) && S_ISREG(named.st_mode) && made.st_size == 0 && named.st_size == 0 &&
                   made.st_nlink >= 1
               ? 0
               : EEXIST;
}

// A failure after which the volume could not prove what its call did: the file may have its new
// name, or both names, or an empty file may stand under the new name. The user is told where to
// look, and the box names the file. A volume that has gone meanwhile is unavailable, whatever the
// call answered: the file is to be looked for once it is back.
FileError Folder::unproven(int err, const QByteArray &oldName, const QByteArray &newName) const
{
    FileError error = FileError::fromErrno(err, FileError::Subject::File);
    const QString name = decodedName(newName);
    if (error.number == DeviceUnavailable) {
        error.description = QStringLiteral("The volume went away (\"%1\") in the middle of the rename: once it is "
                                           "back, look for the file under %2 too (if %2 is empty, it only held that "
                                           "name for the file).")
                                .arg(error.description, name);
    } else {
        error.number = PathFileAccessError;
        error.description = QStringLiteral("The volume reported \"%1\" but may have carried the rename out all the "
                                           "same, so nothing was removed: look for the file under %2 too (if %2 is "
                                           "empty, it only held that name for the file).")
                                .arg(error.description, name);
    }
    error.name = oldName;
    error.unproven = true;
    return error;
}

} // namespace platform
