// Measures the main window's operations on a folder of N files against the bare system calls
// that do the same work, and against perl's rename doing the same renames.
//
//   tallyo-bench N...        one fresh process per N (so peak memory is that N's), a table, then
//                            one JSON line for the whole run
//   tallyo-bench --one N     one N in this process: progress on stderr, a JSON object on stdout
//   tallyo-bench --check N   renames N files through the window and compares the result with the
//                            bare renames; prints no timings, exits non-zero on any difference
#include "dirlist.h"
#include "extension.h"
#include "filelist.h"
#include "selectform.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <stdio.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

[[noreturn]] void fail(const std::string &what)
{
    throw std::runtime_error(what);
}

struct Entry
{
    std::string name;
    ino_t inode;
};

// The bare listing the window's re-read is held against: readdir, then a case-insensitive sort.
// Hidden names and anything but files are left out, as the file list does.
std::vector<Entry> readFolder(const std::string &path)
{
    DIR *dir = opendir(path.c_str());
    if (!dir)
        fail("cannot list " + path + ": " + std::strerror(errno));
    std::vector<Entry> entries;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.' || (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN))
            continue;
        entries.push_back({entry->d_name, entry->d_ino});
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return strcasecmp(a.name.c_str(), b.name.c_str()) < 0; });
    return entries;
}

// Names whose digits all have the same width, so that the window's natural order and the floor's
// case-insensitive order are the same order.
std::string sourceName(long i, long n)
{
    const std::string digits = std::to_string(i);
    const size_t width = std::max<size_t>(6, std::to_string(n).size());
    return "IMG_" + std::string(width - digits.size(), '0') + digits + ".JPG";
}

// What the window makes of the i-th file (from 1) with its creation values: prefix UNTITLED,
// start 0001, increment 0001, "*" keeping the extension.
std::string targetName(long i)
{
    char text[64];
    std::snprintf(text, sizeof text, "UNTITLED%04ld.JPG", i);
    return text;
}

// A folder of N empty files, removed with everything in it when it goes.
class BenchFolder
{
public:
    BenchFolder(const std::string &parent, const char *name, long n) : m_path(parent + "/" + name)
    {
        if (mkdir(m_path.c_str(), 0700) != 0)
            fail("cannot make " + m_path + ": " + std::strerror(errno));
        for (long i = 1; i <= n; ++i) {
            const std::string file = m_path + "/" + sourceName(i, n);
            const int fd = open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
            if (fd < 0)
                fail("cannot make " + file + ": " + std::strerror(errno));
            close(fd);
        }
    }
    ~BenchFolder()
    {
        if (DIR *dir = opendir(m_path.c_str())) {
            while (const dirent *entry = readdir(dir)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    unlink((m_path + "/" + entry->d_name).c_str());
            }
            closedir(dir);
        }
        rmdir(m_path.c_str());
    }
    BenchFolder(const BenchFolder &) = delete;
    BenchFolder &operator=(const BenchFolder &) = delete;

    const std::string &path() const { return m_path; }

private:
    std::string m_path;
};

// The folder that holds the bench folders: on a tmpfs where one is writable, so that the disk
// does not decide the figures, else in the temporary folder.
class BenchRoot
{
public:
    BenchRoot()
    {
        const std::string tmp = QStandardPaths::writableLocation(QStandardPaths::TempLocation).toStdString();
        for (const std::string &base : {std::string("/dev/shm"), tmp}) {
            std::string pattern = base + "/tallyo-bench-XXXXXX";
            if (access(base.c_str(), W_OK) == 0 && mkdtemp(pattern.data())) {
                m_path = pattern;
                break;
            }
        }
        if (m_path.empty())
            fail("no writable folder for the bench");
    }
    ~BenchRoot() { rmdir(m_path.c_str()); }
    BenchRoot(const BenchRoot &) = delete;
    BenchRoot &operator=(const BenchRoot &) = delete;

    const std::string &path() const { return m_path; }

    std::string fileSystem() const
    {
        struct statfs info;
        if (statfs(m_path.c_str(), &info) != 0)
            return "tmp";
        switch (info.f_type) {
        case TMPFS_MAGIC:
            return "tmpfs";
        case EXT4_SUPER_MAGIC:
            return "ext4";
        case XFS_SUPER_MAGIC:
            return "xfs";
        case BTRFS_SUPER_MAGIC:
            return "btrfs";
        case OVERLAYFS_SUPER_MAGIC:
            return "overlay";
        default:
            return "tmp";
        }
    }

private:
    std::string m_path;
};

// Which old name became which new one, told by the inodes: (old, new) pairs sorted by old.
std::vector<std::pair<std::string, std::string>> renamesDone(const std::vector<Entry> &before,
                                                             const std::vector<Entry> &after)
{
    std::unordered_map<ino_t, std::string> newNames;
    for (const Entry &entry : after)
        newNames.emplace(entry.inode, entry.name);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const Entry &entry : before) {
        const auto it = newNames.find(entry.inode);
        pairs.emplace_back(entry.name, it == newNames.end() ? std::string() : it->second);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

void compareWithFloor(const char *who, const std::vector<Entry> &before, const std::vector<Entry> &after,
                      const std::vector<std::pair<std::string, std::string>> &floorRenames)
{
    if (after.size() != before.size())
        fail(std::string(who) + ": " + std::to_string(before.size()) + " files before, " +
             std::to_string(after.size()) + " after");
    const auto renames = renamesDone(before, after);
    for (size_t i = 0; i < renames.size(); ++i) {
        if (renames[i] != floorRenames[i])
            fail(std::string(who) + ": " + renames[i].first + " became \"" + renames[i].second + "\", expected " +
                 floorRenames[i].second);
    }
}

long peakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// perl's rename from the "rename" package, if it is installed.
QString perlRename()
{
    QString path = QStandardPaths::findExecutable(QStringLiteral("file-rename"));
    if (path.isEmpty()) {
        // Some systems install it as "rename" only; util-linux's rename is another program.
        const QString rename = QStandardPaths::findExecutable(QStringLiteral("rename"));
        QProcess probe;
        probe.start(rename, {QStringLiteral("--version")});
        if (!rename.isEmpty() && probe.waitForFinished() && probe.readAll().contains("File::Rename"))
            path = rename;
    }
    return path;
}

struct Result
{
    long n = 0;
    std::string fs;
    double listMs = 0, listFloorMs = 0, selectMs = 0, unselectMs = 0, runMs = 0, runFloorMs = 0, peakRssMb = 0;
    std::optional<double> perlRenameMs;

    std::string json() const
    {
        char perl[32] = "null";
        if (perlRenameMs)
            std::snprintf(perl, sizeof perl, "%.2f", *perlRenameMs);
        char text[512];
        std::snprintf(text, sizeof text,
                      "{\"n\":%ld,\"fs\":\"%s\",\"list_ms\":%.2f,\"list_floor_ms\":%.2f,\"select_ms\":%.2f,"
                      "\"unselect_ms\":%.2f,\"run_ms\":%.2f,\"run_floor_ms\":%.2f,\"peak_rss_mb\":%.1f,"
                      "\"perl_rename_ms\":%s}",
                      n, fs.c_str(), listMs, listFloorMs, selectMs, unselectMs, runMs, runFloorMs, peakRssMb, perl);
        return text;
    }
};

void progress(const char *what)
{
    std::fprintf(stderr, "  %s\n", what);
}

// A click on a button whose action runs on the release, with Shift held: every file.
void shiftClick(QPushButton *button)
{
    const QPoint at = button->rect().center();
    QTest::mousePress(button, Qt::LeftButton, Qt::ShiftModifier, at);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::ShiftModifier, at);
}

int rows(QAbstractItemView *view)
{
    return view->model()->rowCount();
}

QString row(QAbstractItemView *view, int r)
{
    return view->model()->index(r, 0).data().toString();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The floor of a run: renameat2 over the same old and new names on a fresh folder, then a bare
// listing of the result. Gives the renames it made, for the others to be held against.
double bareRun(const BenchRoot &root, long n, std::vector<std::pair<std::string, std::string>> &renames)
{
    progress("bare renames");
    const BenchFolder folder(root.path(), "floor", n);
    const std::vector<Entry> before = readFolder(folder.path());
    std::vector<std::string> newNames;
    for (long i = 1; i <= n; ++i)
        newNames.push_back(targetName(i));
    const auto start = Clock::now();
    const int dirfd = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (size_t i = 0; i < before.size(); ++i) {
        if (renameat2(dirfd, before[i].name.c_str(), dirfd, newNames[i].c_str(), RENAME_NOREPLACE) != 0)
            fail("bare rename of " + before[i].name + ": " + std::strerror(errno));
    }
    close(dirfd);
    const std::vector<Entry> after = readFolder(folder.path());
    const double ms = msSince(start);
    renames = renamesDone(before, after);
    if (long(before.size()) != n || after.size() != before.size() || renames.size() != before.size())
        fail("the bare renames lost files");
    for (const auto &[oldName, newName] : renames) {
        if (newName.empty() || newName == oldName)
            fail("the bare renames left " + oldName);
    }
    return ms;
}

// RENAME, then the dialog's RENAME with "*", on the folder the window shows with every file in
// the rename list; the click returns when the folder has been read again.
double windowRun(SelectForm &form, const std::string &folder, long n,
                 const std::vector<std::pair<std::string, std::string>> &floorRenames)
{
    progress("renaming through the window");
    const std::vector<Entry> before = readFolder(folder);
    QTest::mouseClick(form.Renomear, Qt::LeftButton);
    Extension *dialog = form.extensionDialog();
    if (!dialog || !QTest::qWaitForWindowExposed(dialog))
        fail("RENAME opened no extension dialog");
    if (dialog->ChangeString->text() != QStringLiteral("*"))
        fail("the extension dialog offers \"" + dialog->ChangeString->text().toStdString() + "\"");
    const auto start = Clock::now();
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    const double ms = msSince(start);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (rows(form.NameList) != n || row(form.NameList, 0).toStdString() != targetName(1) ||
        row(form.NameList, int(n) - 1).toStdString() != targetName(n))
        fail("after the run the file list does not show the new names");
    if (rows(form.RenFiles) != 0 || rows(form.List1) != 0)
        fail("after the run the rename list is not empty");
    compareWithFloor("the window", before, readFolder(folder), floorRenames);
    return ms;
}

// perl's rename over the same files, fed the names on standard input in list order; its counter
// numbers them in that order and each keeps its own extension, as the window does with "*".
double perlRun(const QString &perl, const BenchRoot &root, long n,
               const std::vector<std::pair<std::string, std::string>> &floorRenames)
{
    progress("perl's rename");
    const BenchFolder folder(root.path(), "perl", n);
    const std::vector<Entry> before = readFolder(folder.path());
    QByteArray list;
    for (const Entry &entry : before)
        list += QByteArray::fromStdString(entry.name) + '\n';
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(folder.path()));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = Clock::now();
    process.start(perl, {QStringLiteral("s/.*(\\.[^.]*)\\z/sprintf(\"UNTITLED%04d%s\", ++$::n, $1)/e")});
    process.write(list);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const double ms = msSince(start);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        fail("perl's rename failed");
    compareWithFloor("perl's rename", before, readFolder(folder.path()), floorRenames);
    return ms;
}

// Re-reads are timed several times and the best kept: nothing changes between them, and the
// best is the figure least disturbed by the rest of the machine.
constexpr int ListRepeats = 3;
constexpr int RunRepeats = 3;

Result measure(long n, bool timings)
{
    Result result;
    result.n = n;
    BenchRoot root;
    result.fs = root.fileSystem();
    std::fprintf(stderr, "n = %ld in %s (%s)\n", n, root.path().c_str(), result.fs.c_str());

    progress("making the files");
    BenchFolder folder(root.path(), "window", n);
    // The window opens on the folder the program was started in.
    if (chdir(folder.path().c_str()) != 0)
        fail("cannot enter " + folder.path());

    const auto form = std::make_unique<SelectForm>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        fail("the main window was not shown");
    if (rows(form->NameList) != n)
        fail("the file list shows " + std::to_string(rows(form->NameList)) + " files");

    progress("re-reading the folder");
    result.listMs = 1e300;
    for (int i = 0; i < ListRepeats; ++i) {
        const auto start = Clock::now();
        form->ReadDirectory();
        result.listMs = std::min(result.listMs, msSince(start));
        QApplication::processEvents();
    }
    if (rows(form->NameList) != n)
        fail("the re-read shows " + std::to_string(rows(form->NameList)) + " files");
    result.listFloorMs = 1e300;
    for (int i = 0; i < ListRepeats; ++i) {
        const auto start = Clock::now();
        const std::vector<Entry> listed = readFolder(folder.path());
        result.listFloorMs = std::min(result.listFloorMs, msSince(start));
        if (long(listed.size()) != n)
            fail("the bare listing found " + std::to_string(listed.size()) + " files");
    }

    progress("selecting and unselecting every file");
    auto start = Clock::now();
    shiftClick(form->Accept);
    result.selectMs = msSince(start);
    QApplication::processEvents();
    if (rows(form->RenFiles) != n || rows(form->List1) != n)
        fail("SELECT moved " + std::to_string(rows(form->RenFiles)) + " files");
    start = Clock::now();
    shiftClick(form->Desmarcar);
    result.unselectMs = msSince(start);
    QApplication::processEvents();
    if (rows(form->RenFiles) != 0 || rows(form->List1) != 0)
        fail("UNSELECT left " + std::to_string(rows(form->RenFiles)) + " files");
    shiftClick(form->Accept);
    QApplication::processEvents();
    if (rows(form->RenFiles) != n || !form->Renomear->isEnabled())
        fail("the second SELECT moved " + std::to_string(rows(form->RenFiles)) + " files");
    result.peakRssMb = double(peakResidentKb()) / 1024.0;

    // The runs alternate with the bare renames and perl's, each on a fresh folder, and the median
    // of each is kept: one rename of a big folder alone swings with the rest of the machine.
    const QString perl = timings ? perlRename() : QString();
    const int repeats = timings ? RunRepeats : 1;
    std::vector<double> runs, floors, perls;
    std::unique_ptr<BenchFolder> current;
    for (int i = 0; i < repeats; ++i) {
        std::vector<std::pair<std::string, std::string>> floorRenames;
        floors.push_back(bareRun(root, n, floorRenames));
        if (i > 0) {
            auto next = std::make_unique<BenchFolder>(root.path(), ("window-" + std::to_string(i)).c_str(), n);
            if (form->Dir1->setPath(QByteArray::fromStdString(next->path())).failed())
                fail("the window cannot open " + next->path());
            shiftClick(form->Accept);
            if (rows(form->RenFiles) != n)
                fail("SELECT moved " + std::to_string(rows(form->RenFiles)) + " files");
            current = std::move(next);
        }
        runs.push_back(windowRun(*form, current ? current->path() : folder.path(), n, floorRenames));
        if (!perl.isEmpty())
            perls.push_back(perlRun(perl, root, n, floorRenames));
    }
    result.runMs = median(runs);
    result.runFloorMs = median(floors);
    if (!perls.empty())
        result.perlRenameMs = median(perls);

    if (chdir(root.path().c_str()) != 0)
        fail("cannot leave " + folder.path());
    return result;
}

void printTable(const std::vector<Result> &results)
{
    std::printf("%8s %-6s %10s %10s %6s %10s %10s %10s %10s %6s %9s %10s\n", "n", "fs", "list ms", "floor ms", "x",
                "select ms", "unsel ms", "run ms", "floor ms", "x", "peak MB", "perl ms");
    for (const Result &r : results) {
        const std::string perl = r.perlRenameMs ? std::to_string(long(*r.perlRenameMs + 0.5)) : "-";
        std::printf("%8ld %-6s %10.1f %10.1f %6.2f %10.1f %10.1f %10.1f %10.1f %6.2f %9.1f %10s\n", r.n, r.fs.c_str(),
                    r.listMs, r.listFloorMs, r.listMs / r.listFloorMs, r.selectMs, r.unselectMs, r.runMs, r.runFloorMs,
                    r.runMs / r.runFloorMs, r.peakRssMb, perl.c_str());
    }
}

std::optional<long> count(const char *text)
{
    char *end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (!*text || *end || n < 1 || n > 9999999)
        return std::nullopt;
    return n;
}

int usage()
{
    std::fprintf(stderr, "usage: tallyo-bench N... | --one N | --check N\n");
    return 2;
}

// One N in this process.
int runOne(int argc, char **argv, long n, bool timings)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        const Result result = measure(n, timings);
        if (timings)
            std::printf("%s\n", result.json().c_str());
        else
            std::printf("%ld files renamed through the window exactly as by the bare renames\n", n);
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tallyo-bench: %s\n", error.what());
        return 1;
    }
}

// Each N in a process of its own, so that one N's peak memory does not carry into the next.
int runEach(int argc, char **argv, const std::vector<long> &counts)
{
    QCoreApplication app(argc, argv);
    std::vector<Result> results;
    std::vector<std::string> lines;
    for (long n : counts) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one"), QString::number(n)});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::fprintf(stderr, "tallyo-bench: the run with n = %ld failed\n", n);
            return 1;
        }
        const QByteArray line = child.readAllStandardOutput().trimmed();
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.isEmpty()) {
            std::fprintf(stderr, "tallyo-bench: no result for n = %ld\n", n);
            return 1;
        }
        Result r;
        r.n = o.value("n").toInteger();
        r.fs = o.value("fs").toString().toStdString();
        r.listMs = o.value("list_ms").toDouble();
        r.listFloorMs = o.value("list_floor_ms").toDouble();
        r.selectMs = o.value("select_ms").toDouble();
        r.unselectMs = o.value("unselect_ms").toDouble();
        r.runMs = o.value("run_ms").toDouble();
        r.runFloorMs = o.value("run_floor_ms").toDouble();
        r.peakRssMb = o.value("peak_rss_mb").toDouble();
        if (o.value("perl_rename_ms").isDouble())
            r.perlRenameMs = o.value("perl_rename_ms").toDouble();
        results.push_back(r);
        lines.push_back(line.toStdString());
    }
    printTable(results);
    std::string json = "{\"results\":[";
    for (size_t i = 0; i < lines.size(); ++i)
        json += (i ? "," : "") + lines[i];
    std::printf("%s]}\n", json.c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && (std::strcmp(argv[1], "--one") == 0 || std::strcmp(argv[1], "--check") == 0)) {
        const std::optional<long> n = count(argv[2]);
        return n ? runOne(argc, argv, *n, std::strcmp(argv[1], "--one") == 0) : usage();
    }
    std::vector<long> counts;
    for (int i = 1; i < argc; ++i) {
        const std::optional<long> n = count(argv[i]);
        if (!n)
            return usage();
        counts.push_back(*n);
    }
    if (counts.empty())
        counts = {10000, 100000};
    return runEach(argc, argv, counts);
}
