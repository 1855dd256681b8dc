// The rename run on real files: list order, the extension rule, and the stop at the first file
// that cannot be renamed, with every file still there.
#include "fakeos.h"
#include "renamerun.h"
#include "tempfolder.h"
#include "warnings.h"

#include <QFile>

#include <QTest>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

// Runs runRenames on a real temporary folder and compares the whole folder afterwards, not just
// the returned outcome. Most cases are rows of run_data: Work::make() builds the entries, run()
// passes the held folder, the list and the four typed fields to runRenames, and Work::state()
// turns the disk back into text to compare. Files usually hold their own first name, so the
// content shows which file ended under which name. The cases outside the table need something a
// row cannot give: a missing folder, faked system calls, a stop, raw bytes or a thousand files.
class TestRunRenames : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void run_data();
    void run();
    void folderThatCannotBeOpened();
    void readOnlyFolder();
    void stopAskedBefore();
    void nameThatIsNotUtf8();
    void thousandFiles();
};

namespace {

// The run works in "work" inside the temporary folder, so that a file moved out of it shows.
class Work
{
public:
    Work() : m_folder(m_temp.makeFolder("work")) {}

    const QByteArray &folder() const { return m_folder; }

    // "name" a file holding its own name, "name/" a folder, "name->target" a symbolic link.
    void make(const QByteArrayList &entries) const
    {
        for (const QByteArray &entry : entries) {
            const QByteArray path = m_folder + '/' + entry;
            // The trailing slash is looked at first, then the arrow; anything else is a plain
            // file.
            if (entry.endsWith('/')) {
                QVERIFY(::mkdir(path.chopped(1).constData(), 0755) == 0);
            } else if (const qsizetype arrow = entry.indexOf("->"); arrow >= 0) {
                // For "L.TXT->target" the arrow is at 5, so left(5) gives the link's name and
                // mid(7) its target. The target is stored as written and need not exist, which the
                // dangling link row relies on.
                QVERIFY(::symlink(entry.mid(arrow + 2).constData(), (m_folder + '/' + entry.left(arrow)).constData()) ==
                        0);
            } else {
                // The content is the entry's own name, so a renamed file can still be told from
                // the others.
                m_temp.makeFiles({"work/" + entry}, entry);
            }
        }
    }

    // What is on disk, in make()'s notation with "=content" after each file; entries beside the
    // work folder as "../name".
    QStringList state() const
    {
        QStringList state;
        for (const QByteArray &entry : m_temp.entries()) {
            // The work folder itself is left out; anything else here lies outside it, such as a
            // file that a prefix of "../X" had moved.
            if (entry != "work")
                state << "../" + QFile::decodeName(entry);
        }
        describe(m_folder, QString(), state);
        // readdir gives entries in no fixed order, so the lines are sorted; the expected lists in
        // the rows must be written in sorted order too.
        state.sort();
        return state;
    }

private:
    // Adds one line per entry and calls itself for subfolders, with relative growing on the way: a
    // file X1.TXT inside sub would show as "sub/X1.TXT=" and its content.
    static void describe(const QByteArray &folder, const QString &relative, QStringList &state)
    {
        DIR *dir = ::opendir(folder.constData());
        QVERIFY(dir);
        while (dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            // Following these two would send the recursion round the same folder or up out of it.
            if (name == "." || name == "..")
                continue;
            const QByteArray path = folder + '/' + name;
            const QString text = relative + QFile::decodeName(name);
            struct stat st;
            // lstat looks at the link itself; stat would follow it, describe the target instead,
            // and fail on a dangling link.
            QVERIFY(::lstat(path.constData(), &st) == 0);
            if (S_ISLNK(st.st_mode)) {
                char target[256];
                const ssize_t length = ::readlink(path.constData(), target, sizeof target);
                // readlink cuts a long target without an error and adds no terminating NUL. A
                // completely full buffer may therefore be a cut one and is refused, and the length
                // is passed on explicitly below.
                QVERIFY2(length >= 0 && length < ssize_t(sizeof target), path.constData());
                state << text + "->" + QFile::decodeName(QByteArray(target, qsizetype(length)));
            } else if (S_ISDIR(st.st_mode)) {
                // The folder gets a line of its own, so an empty one still shows, as "sub/" does
                // in the rows where nothing may move into it.
                state << text + '/';
                describe(path, text + '/', state);
            } else {
                QFile file(QFile::decodeName(path));
                QVERIFY(file.open(QIODevice::ReadOnly));
                state << text + '=' + QFile::decodeName(file.readAll());
            }
        }
        ::closedir(dir);
    }

    // Must stay declared before m_folder: members are initialized in this order, and m_folder is
    // made inside m_temp.
    TempFolder m_temp;
    QByteArray m_folder;
};

// Keeps the order of the list, which decides the number each file gets.
platform::Names namesOf(const QByteArrayList &list)
{
    platform::Names names;
    for (const QByteArray &name : list)
        names.append(name);
    return names;
}

} // namespace

void TestRunRenames::run_data()
{
    QTest::addColumn<QByteArrayList>("entries"); // on disk before the run
    QTest::addColumn<QByteArrayList>("list");    // the rename list
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("increment");
    QTest::addColumn<QString>("extension");
    // The index in the list of the file the run stopped at, or -1 when it got through; number is
    // then 0.
    QTest::addColumn<int>("failedIndex");
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("after");

    const QByteArrayList abc{"A.TXT", "B.DOC", "C"};
    // With "*" each file keeps its own extension, and C, which has none, gets no dot either. The
    // numbers keep the four digits of the typed start.
    QTest::newRow("own extensions") << abc << abc << "UNTITLED"
                                    << "0001"
                                    << "0001"
                                    << "*" << -1 << 0
                                    << QStringList{"UNTITLED0001.TXT=A.TXT", "UNTITLED0002.DOC=B.DOC",
                                                   "UNTITLED0003=C"};
    // A typed extension replaces the file's own and is also given to C, which had none.
    QTest::newRow("typed extension") << abc << abc << "UNTITLED"
                                     << "0001"
                                     << "0001"
                                     << "TXT" << -1 << 0
                                     << QStringList{"UNTITLED0001.TXT=A.TXT", "UNTITLED0002.TXT=B.DOC",
                                                    "UNTITLED0003.TXT=C"};
    QTest::newRow("no extension") << abc << abc << "UNTITLED"
                                  << "0001"
                                  << "0001"
                                  << "" << -1 << 0
                                  << QStringList{"UNTITLED0001=A.TXT", "UNTITLED0002=B.DOC", "UNTITLED0003=C"};
    QTest::newRow("list order, not folder order")
        << abc << QByteArrayList{"C", "A.TXT", "B.DOC"} << "N"
        << "1"
        << "1"
        << "*" << -1 << 0 << QStringList{"N1=C", "N2.TXT=A.TXT", "N3.DOC=B.DOC"};
    // The lone dot at the end of "notes." counts as no extension and is not carried over: the new
    // name is UNTITLED0001, not "UNTITLED0001.".
    QTest::newRow("own extension of names without one")
        << QByteArrayList{"notes.", "README"} << QByteArrayList{"notes.", "README"} << "UNTITLED"
        << "0001"
        << "1"
        << "*" << -1 << 0 << QStringList{"UNTITLED0001=notes.", "UNTITLED0002=README"};
    // A.TXT gets 5, B.DOC 4 and C 3, each padded to the four digits of "0005". The expected list
    // looks reversed only because it is sorted by new name.
    QTest::newRow("counting down") << abc << abc << "N"
                                   << "0005"
                                   << "-1"
                                   << "" << -1 << 0 << QStringList{"N0003=C", "N0004=B.DOC", "N0005=A.TXT"};
    QTest::newRow("empty list") << abc << QByteArrayList{} << "N"
                                << "1"
                                << "1"
                                << "*" << -1 << 0 << QStringList{"A.TXT=A.TXT", "B.DOC=B.DOC", "C=C"};
    QTest::newRow("link renamed, not what it points to")
        << QByteArrayList{"target", "L.TXT->target"} << QByteArrayList{"L.TXT"} << "N"
        << "1"
        << "1"
        << "*" << -1 << 0 << QStringList{"N1.TXT->target", "target=target"};
    QTest::newRow("dangling link renamed") << QByteArrayList{"L.TXT->nowhere"} << QByteArrayList{"L.TXT"} << "N"
                                           << "1"
                                           << "1"
                                           << "*" << -1 << 0 << QStringList{"N1.TXT->nowhere"};

    const QByteArrayList txt{"A.TXT", "B.TXT", "C.TXT"};
    // A.TXT is already renamed when B.TXT meets the taken name at index 1. The run neither undoes
    // the first rename nor goes on to C.TXT.
    QTest::newRow("existing name stops the run")
        << txt + QByteArrayList{"UNTITLED0002.TXT"} << txt << "UNTITLED"
        << "0001"
        << "1"
        << "*" << 1 << 58
        << QStringList{"B.TXT=B.TXT", "C.TXT=C.TXT", "UNTITLED0001.TXT=A.TXT", "UNTITLED0002.TXT=UNTITLED0002.TXT"};
    // The two files would have to swap names. The run makes no detour over a temporary name, so
    // the first file already finds its new name taken and nothing changes.
    QTest::newRow("first new name taken")
        << QByteArrayList{"UNTITLED0001.TXT", "UNTITLED0002.TXT"}
        << QByteArrayList{"UNTITLED0002.TXT", "UNTITLED0001.TXT"} << "UNTITLED"
        << "0001"
        << "1"
        << "*" << 0 << 58 << QStringList{"UNTITLED0001.TXT=UNTITLED0001.TXT", "UNTITLED0002.TXT=UNTITLED0002.TXT"};
    const QByteArrayList five{"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"};
    // The first file gets the start as typed, "-3". The later numbers -2, -1, 0 and 1 are written
    // without a sign and padded to two characters, the width of "-3": 02, 01, 00 and 01. The fifth
    // file thus meets the name C.TXT was given and stops the run at index 4.
    QTest::newRow("name made earlier in the run")
        << five << five << "UNTITLED"
        << "-3"
        << "1"
        << "*" << 4 << 58
        << QStringList{"E.TXT=E.TXT", "UNTITLED-3.TXT=A.TXT", "UNTITLED00.TXT=D.TXT", "UNTITLED01.TXT=C.TXT",
                       "UNTITLED02.TXT=B.TXT"};
    // The second file is given 0001 again, which A.TXT has just taken.
    QTest::newRow("increment 0") << txt << txt << "UNTITLED"
                                 << "0001"
                                 << "0"
                                 << "*" << 1 << 58
                                 << QStringList{"B.TXT=B.TXT", "C.TXT=C.TXT", "UNTITLED0001.TXT=A.TXT"};
    // The no-replace rename refuses even a name onto itself: the run stops there.
    QTest::newRow("new name equal to the present one")
        << QByteArrayList{"UNTITLED0001.TXT", "B.TXT"} << QByteArrayList{"UNTITLED0001.TXT", "B.TXT"} << "UNTITLED"
        << "0001"
        << "1"
        << "*" << 0 << 58 << QStringList{"B.TXT=B.TXT", "UNTITLED0001.TXT=UNTITLED0001.TXT"};

    const QByteArrayList withSub{"A.TXT", "sub/"};
    // The folder sub exists, so a plain rename to sub/X1.TXT would succeed and move the file; the
    // name has to be refused before that.
    QTest::newRow("prefix into a subfolder") << withSub << QByteArrayList{"A.TXT"} << "sub/X"
                                             << "1"
                                             << "1"
                                             << "*" << 0 << 64 << QStringList{"A.TXT=A.TXT", "sub/"};
    // A file let through here would land beside the work folder, where state() lists it with "../"
    // in front.
    QTest::newRow("prefix out of the folder") << withSub << QByteArrayList{"A.TXT"} << "../X"
                                              << "1"
                                              << "1"
                                              << "*" << 0 << 64 << QStringList{"A.TXT=A.TXT", "sub/"};
    QTest::newRow("extension holding a separator") << withSub << QByteArrayList{"A.TXT"} << "X"
                                                   << "1"
                                                   << "1"
                                                   << "/etc" << 0 << 64 << QStringList{"A.TXT=A.TXT", "sub/"};
    // The NUL is built from a QChar because a plain string literal would end at it. A system call
    // would likewise stop reading the name there and make "X1." instead.
    QTest::newRow("extension holding a NUL")
        << withSub << QByteArrayList{"A.TXT"} << "X"
        << "1"
        << "1" << QString(QChar(0)) + "x" << 0 << 64 << QStringList{"A.TXT=A.TXT", "sub/"};
    // The typed starting number is the first file's alone: looked at for that file, not once.
    QTest::newRow("starting number holding a separator") << withSub << QByteArrayList{"A.TXT"} << "X"
                                                         << "sub/1"
                                                         << "1"
                                                         << "*" << 0 << 64 << QStringList{"A.TXT=A.TXT", "sub/"};
    // With an empty start and an empty extension the new name is the prefix alone, here the parent
    // folder's entry.
    QTest::newRow("new name is ..") << withSub << QByteArrayList{"A.TXT"} << ".."
                                    << ""
                                    << "1"
                                    << "" << 0 << 64 << QStringList{"A.TXT=A.TXT", "sub/"};
    QTest::newRow("new name is empty") << withSub << QByteArrayList{"A.TXT"} << ""
                                       << ""
                                       << "1"
                                       << "" << 0 << 64 << QStringList{"A.TXT=A.TXT", "sub/"};
    // Sized so that the limit falls between two files: 250 + "9" + ".TXT" is 255 bytes and still
    // fits, while the next number, 10, makes 256 and is refused at index 1.
    const QString longPrefix(250, u'L');
    QTest::newRow("new name past 255 bytes")
        << txt << txt << longPrefix << "9"
        << "1"
        << "*" << 1 << 64 << QStringList{"B.TXT=B.TXT", "C.TXT=C.TXT", longPrefix + "9.TXT=A.TXT"};
    // B.TXT is in the list but not on disk. The run stops there instead of skipping it, so C.TXT
    // keeps its name.
    QTest::newRow("source no longer there") << QByteArrayList{"A.TXT", "C.TXT"} << txt << "N"
                                            << "1"
                                            << "1"
                                            << "*" << 1 << 53 << QStringList{"C.TXT=C.TXT", "N1.TXT=A.TXT"};
}

void TestRunRenames::run()
{
    QFETCH(QByteArrayList, entries);
    QFETCH(QByteArrayList, list);
    QFETCH(QString, prefix);
    QFETCH(QString, start);
    QFETCH(QString, increment);
    QFETCH(QString, extension);
    QFETCH(int, failedIndex);
    QFETCH(int, number);
    QFETCH(QStringList, after);

    Work work;
    work.make(entries);
    const RenameOutcome outcome =
        runRenames({{prefix, start, increment, extension}, heldFolder(work.folder()), namesOf(list), {}});

    // Compared before the outcome, so that a failure first shows what really is on disk.
    QCOMPARE(work.state(), after);
    QCOMPARE(outcome.failedIndex, qsizetype(failedIndex));
    QCOMPARE(outcome.error.number, number);
    // The run stops at the first failure, so the files before it are exactly those renamed: a stop
    // at index 1 means one renamed file, and -1 means the whole list.
    QCOMPARE(outcome.renamed, failedIndex < 0 ? list.size() : qsizetype(failedIndex));
    if (number != 0)
        QVERIFY(!outcome.error.description.isEmpty());
}

void TestRunRenames::folderThatCannotBeOpened()
{
    Work work;
    const RenameOutcome outcome =
        runRenames({{"N", "1", "1", "*"}, heldFolder(work.folder() + "/missing"), namesOf({"A.TXT"}), {}});
    // The folder's failure is reported at the first file, although no rename was tried; the
    // missing folder surfaces in the outcome of the run.
    QCOMPARE(outcome.failedIndex, 0);
    QCOMPARE(outcome.error.number, 76);
    QCOMPARE(outcome.renamed, 0);
}

void TestRunRenames::readOnlyFolder()
{
    // A folder that refuses every change to its entries, whichever way the rename is tried.
    Work work;
    work.make({"A.TXT"});
    FakeOsScope os;
    // All four calls have to fail: if only the no-replace rename did, the run could still get
    // through by a link or by a placeholder and a plain rename.
    for (const FakeOs::Call call :
         {FakeOs::Call::RenameNoReplace, FakeOs::Call::Link, FakeOs::Call::CreateExclusive, FakeOs::Call::Rename})
        os->fail(call, EACCES);
    const RenameOutcome outcome = runRenames({{"N", "1", "1", "*"}, heldFolder(work.folder()), namesOf({"A.TXT"}), {}});
    QCOMPARE(outcome.failedIndex, 0);
    QCOMPARE(outcome.error.number, 70);
    // The file is still under its old name and no placeholder is left beside it.
    QCOMPARE(work.state(), QStringList{"A.TXT=A.TXT"});
}

void TestRunRenames::stopAskedBefore()
{
    // The stop is the request's own: a run asked to stop renames nothing, one with a stop of its
    // own that nobody asked goes on.
    Work work;
    work.make({"A.TXT", "B.TXT"});
    RunStop stop;
    RunStop copy = stop;
    // Asked through the copy while the run is given the first object: copies share one request, so
    // a holder of either can stop the run.
    copy.request();
    RenameOutcome outcome = runRenames({{"N", "1", "1", "*"}, heldFolder(work.folder()), namesOf({"A.TXT"}), stop});
    QVERIFY(outcome.stopped);
    QCOMPARE(outcome.renamed, 0);
    QCOMPARE(work.state(), (QStringList{"A.TXT=A.TXT", "B.TXT=B.TXT"}));
    // A newly made RunStop shares nothing with the one asked above, so this run goes through in
    // the same folder.
    outcome = runRenames({{"N", "1", "1", "*"}, heldFolder(work.folder()), namesOf({"B.TXT"}), RunStop()});
    QVERIFY(outcome.complete());
    QCOMPARE(work.state(), (QStringList{"A.TXT=A.TXT", "N1.TXT=B.TXT"}));
}

void TestRunRenames::nameThatIsNotUtf8()
{
    // The old name is given as the folder holds it, and "*" keeps the bytes of its extension.
    TempFolder temp;
    // The bytes e9, ff and fe do not form valid UTF-8 here, so a trip through UTF-8 text would
    // replace them and the file would no longer be found by its name.
    const QByteArray name("caf\xe9.\xff\xfe");
    temp.makeFiles({name}, "content");
    const RenameOutcome outcome = runRenames({{"N", "1", "1", "*"}, heldFolder(temp.path()), namesOf({name}), {}});
    QCOMPARE(outcome.failedIndex, -1);
    // Compared as bytes: the typed parts give "N1." and the two bytes of the extension follow
    // unchanged.
    QCOMPARE(temp.entries(), std::vector<QByteArray>{QByteArray("N1.\xff\xfe")});
    QCOMPARE(temp.read("N1.\xff\xfe"), QByteArray("content"));
}

void TestRunRenames::thousandFiles()
{
    TempFolder temp;
    QByteArrayList names;
    for (int i = 0; i < 1000; ++i) {
        names.push_back(QByteArray::number(i) + ".dat");
        // Each file holds its old name, so that the check below can tell whether it got the number
        // of its place in the list.
        temp.makeFiles({names.back()}, names.back());
    }
    const RenameOutcome outcome = runRenames({{"F", "0001", "1", "*"}, heldFolder(temp.path()), namesOf(names), {}});
    QCOMPARE(outcome.failedIndex, -1);
    QCOMPARE(outcome.renamed, 1000);

    const std::vector<QByteArray> entries = temp.entries();
    // The exact count rules out entries left over besides the thousand new names.
    QCOMPARE(entries.size(), std::size_t(1000));
    for (int i = 0; i < 1000; ++i) {
        // Place 0 gives F0001.dat and place 999 gives F1000.dat, the largest number here, which
        // just fills the four digits of the start.
        const QByteArray newName = "F" + QByteArray::number(i + 1).rightJustified(4, '0') + ".dat";
        QCOMPARE(temp.read(newName), names[std::size_t(i)]);
    }
}

QTEST_GUILESS_MAIN(TestRunRenames)
#include "tst_runrenames.moc"
