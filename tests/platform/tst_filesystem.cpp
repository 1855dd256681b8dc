/*
 * Checks the matching of names against patterns, the listing of files and subfolders, and the
 * joining and splitting of paths. The listings run on real temporary folders, with FakeOs standing
 * in only for refusals that such folders do not give by themselves. Names are compared as raw
 * bytes, because a file name need not be valid text, and their decoded text is checked separately.
 * Lists are often filled with a leftover name first, so that a call that fails to clear its output
 * is noticed.
 */
#include "fakeos.h"
#include "filesystem.h"
#include "patternmatcher.h"
#include "tempfolder.h"
#include "warnings.h"

#include <QTest>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

using namespace Qt::StringLiterals;

using platform::FileError;
using platform::Name;

namespace {

// Pairs the bytes of a name with their decoded text, the two forms that a Name holds.
Name nameOf(const QByteArray &bytes)
{
    return {bytes, QFile::decodeName(bytes)};
}

// Copies the bytes of each name out in list order, so a whole listing can be compared in one step
// and a wrong order fails too.
std::vector<QByteArray> bytesOf(const platform::Names &names)
{
    std::vector<QByteArray> bytes;
    for (qsizetype i = 0; i < names.size(); ++i)
        bytes.push_back(names.bytes(i).toByteArray());
    return bytes;
}

// A list that a failed or filtered listing must not leave behind.
platform::Names leftOver()
{
    return std::vector<Name>{nameOf("left over")};
}

// The target is stored just as given and is resolved from the link's own folder. It need not
// exist, which is how the dangling links are made.
void makeLink(const TempFolder &temp, const char *target, const QByteArray &name)
{
    QVERIFY2(::symlink(target, temp.filePath(name).constData()) == 0, name.constData());
}

} // namespace

class TestFileSystem : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void matchesPattern_data();
    void matchesPattern();

    void listFiles();
    void listSubfolders();
    void listingAFolderThatCannotBeRead_data();
    void listingAFolderThatCannotBeRead();

    void joinPath_data();
    void joinPath();
    void parentFolder_data();
    void parentFolder();
};

// A pattern is a list of pieces separated by semicolons, and one matching piece is enough. Case is
// ignored, blanks around a piece are dropped and empty pieces do not count. The piece must cover
// the whole name, so "*.txt" does not match "a.txt.bak".
void TestFileSystem::matchesPattern_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");

    QTest::newRow("*.* and a name with a dot") << "a.txt"
                                               << "*.*" << true;
    // A final ".*" also accepts a name with no dot at all, so "*.*" matches README and "IMG*.*"
    // matches IMG001.
    QTest::newRow("*.* and a name without a dot") << "README"
                                                  << "*.*" << true;
    QTest::newRow("* and a name without a dot") << "README"
                                                << "*" << true;
    QTest::newRow("*.TXT matches lower case") << "notes.txt"
                                              << "*.TXT" << true;
    QTest::newRow("second of two patterns") << "Letter.DOC"
                                            << "*.TXT;*.doc" << true;
    QTest::newRow("neither of two patterns") << "photo.jpg"
                                             << "*.TXT;*.doc" << false;
    QTest::newRow("blanks around pieces") << "x.doc"
                                          << " *.txt ; *.doc " << true;
    QTest::newRow("empty pieces ignored") << "x.doc"
                                          << ";;*.doc;" << true;
    QTest::newRow("extension must end the name") << "a.txt.bak"
                                                 << "*.txt" << false;
    QTest::newRow("? is one character") << "abc.txt"
                                        << "a?c.txt" << true;
    QTest::newRow("? is not zero characters") << "ac.txt"
                                              << "a?c.txt" << false;
    QTest::newRow("? is not two characters") << "abbc.txt"
                                             << "a?c.txt" << false;
    QTest::newRow("? is one accented letter") << u"\u00e9.txt"_s << "?.txt" << true;
    // This character takes two UTF-16 units in a QString, yet a single question mark must cover
    // it; counting units would fail here.
    QTest::newRow("? is one character outside the BMP") << u"\U0001F600.txt"_s << "?.txt" << true;
    QTest::newRow("non-ASCII letters without case") << u"\u00e9t\u00e9.txt"_s << u"\u00c9T\u00c9*"_s << true;
    QTest::newRow("Greek without case") << u"\u03a3\u039f\u03a6\u0399\u0391"_s << u"\u03c3\u03bf\u03c6*"_s << true;
    // The first x is a false start: "x?" would cover "xa" and leave "xb" over. The star has to
    // take "xa" instead, so that "x?" covers "xb".
    QTest::newRow("star backtracks") << "xaxb"
                                     << "*x?" << true;
    // The stars stand for "_00", "2_" and "al".
    QTest::newRow("several stars") << "IMG_0042_final.jpg"
                                   << "img*4*fin*.JPG" << true;
    QTest::newRow("name.* matches the dotless name") << "IMG001"
                                                     << "IMG*.*" << true;
    QTest::newRow("name.* needs the name") << "DSC001"
                                           << "IMG*.*" << false;
    // The star in the name is an ordinary character; a matcher that first compared equal
    // characters would use up the pattern's star on it and then fail at the c.
    QTest::newRow("a star facing a star of the name is a wildcard") << "b*c"
                                                                    << "b*" << true;
    QTest::newRow(".* alone lists no dotless name") << "README"
                                                    << ".*" << false;
    QTest::newRow(".* alone lists no name with a dot") << "a.txt"
                                                       << ".*" << false;
    QTest::newRow("no wildcard is an exact name") << "a.txt"
                                                  << "A.TXT" << true;
    QTest::newRow("no wildcard, other name") << "a.txt2"
                                             << "a.txt" << false;
    QTest::newRow("brackets are plain characters") << "[a].txt"
                                                   << "[a].txt" << true;
    QTest::newRow("brackets are not a set") << "a.txt"
                                            << "[a].txt" << false;
    // No piece means no match, so an empty pattern is not the same as "*".
    QTest::newRow("empty pattern matches nothing") << "a.txt"
                                                   << "" << false;
    QTest::newRow("only separators match nothing") << "a.txt"
                                                   << " ; ; " << false;
}

void TestFileSystem::matchesPattern()
{
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);

    QCOMPARE(platform::matchesPattern(name, pattern), matches);
    // The same row goes through the function and the class, so the two cannot drift apart.
    QCOMPARE(platform::PatternMatcher(pattern).matches(name), matches);
}

void TestFileSystem::listFiles()
{
    TempFolder temp;
    // The byte \xe9 alone is not valid UTF-8, so this name cannot be decoded without loss.
    temp.makeFiles({"IMG_10.jpg", "IMG_2.jpg", "img_1.JPG", ".hidden.jpg", "notes.txt", "caf\xe9.jpg"});
    temp.makeFolder("album.jpg");
    temp.makeFolder(".thumbs");
    // A link counts as what it leads to: the one to a file is listed, while the one to a folder
    // and the one leading nowhere are left out, though their names match.
    makeLink(temp, "IMG_2.jpg", "link.jpg");
    makeLink(temp, "nowhere.jpg", "dangling.jpg");
    makeLink(temp, "album.jpg", "folderlink.jpg");

    platform::Names names = leftOver();
    QVERIFY(!platform::listFiles(temp.path(), "*.jpg", names));
    // Hidden files and folders are missing. The order ignores case and compares digits as numbers,
    // so img_1 comes before IMG_2, and IMG_2 before IMG_10.
    QCOMPARE(bytesOf(names),
             (std::vector<QByteArray>{"caf\xe9.jpg", "img_1.JPG", "IMG_2.jpg", "IMG_10.jpg", "link.jpg"}));
    // The bad byte shows as the replacement character in the text only; the bytes compared above
    // are unchanged, so the file can still be reached.
    QCOMPARE(names.text(0), u"caf\ufffd.jpg"_s);
    QCOMPARE(names.text(names.size() - 1), u"link.jpg"_s);

    QVERIFY(!platform::listFiles(temp.path(), "*.*", names));
    // The five names from before and notes.txt.
    QCOMPARE(names.size(), 6);
    // A pattern that matches nothing is no error: the call succeeds, and the six names of the
    // previous call are gone.
    QVERIFY(!platform::listFiles(temp.path(), "*.pdf", names));
    QVERIFY(names.empty());
}

void TestFileSystem::listSubfolders()
{
    TempFolder temp;
    temp.makeFolder("Sub10");
    temp.makeFolder("sub9");
    temp.makeFolder(".git");
    temp.makeFolder("\xff\xfe");
    temp.makeFiles({"file.txt"});
    makeLink(temp, "Sub10", "alias");
    makeLink(temp, "file.txt", "filelink");
    makeLink(temp, "gone", "dangling");

    platform::Names names;
    QVERIFY(!platform::listSubfolders(temp.path(), names));
    // The link to a folder is listed; the hidden folder, the file, the link to a file and the
    // dangling link are not. Numbers count as numbers here too, so sub9 precedes Sub10.
    QCOMPARE(bytesOf(names), (std::vector<QByteArray>{"alias", "sub9", "Sub10", "\xff\xfe"}));
    QCOMPARE(names.text(names.size() - 1), u"\ufffd\ufffd"_s);
}

void TestFileSystem::listingAFolderThatCannotBeRead_data()
{
    QTest::addColumn<QByteArray>("relative");
    QTest::addColumn<int>("refusal"); // errno the OS gives when opening it, 0 for none
    QTest::addColumn<int>("number");
    QTest::newRow("missing folder") << QByteArray("missing") << 0 << int(platform::PathNotFound);
    QTest::newRow("a file, not a folder") << QByteArray("file.txt") << 0 << int(platform::PathNotFound);
    QTest::newRow("inside a missing folder") << QByteArray("missing/deeper") << 0 << int(platform::PathNotFound);
    // The folder exists and its permissions are left alone: the refusal comes from FakeOs, so the
    // result does not depend on the rights of the user running the test.
    QTest::newRow("may not be read") << QByteArray("locked") << EACCES << int(platform::PermissionDenied);
    QTest::newRow("medium gone") << QByteArray("locked") << ENOMEDIUM << int(platform::DiskNotReady);
}

void TestFileSystem::listingAFolderThatCannotBeRead()
{
    QFETCH(QByteArray, relative);
    QFETCH(int, refusal);
    QFETCH(int, number);
    TempFolder temp;
    temp.makeFiles({"file.txt"});
    temp.makeFolder("locked");
    // With a file inside, a listing that ignored the refusal would return a name and fail the
    // check for an empty list.
    TempFolder::makeFilesIn(temp.filePath("locked"), {"inner.txt"});
    FakeOsScope os;
    // Rows with 0 set no refusal, and the real system reports the missing folder or the plain
    // file.
    if (refusal)
        os->fail(FakeOs::Call::OpenFolder, refusal, -1, temp.filePath(relative));

    platform::Names names = leftOver();
    const FileError error = platform::listFiles(temp.filePath(relative), "*.*", names);
    QCOMPARE(error.number, number);
    QVERIFY(!error.description.isEmpty());
    QVERIFY(names.empty());

    // Filled again because listFiles has just emptied it; otherwise listSubfolders could leave the
    // list untouched and still pass.
    names = leftOver();
    QCOMPARE(platform::listSubfolders(temp.filePath(relative), names).number, number);
    QVERIFY(names.empty());
}

// A folder that already ends in a separator, as the root does, must not get a second one: "/" and
// "a" give "/a", not "//a".
void TestFileSystem::joinPath_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("root") << QByteArray("/") << QByteArray("a") << QByteArray("/a");
    QTest::newRow("folder") << QByteArray("/home/ana") << QByteArray("a.txt") << QByteArray("/home/ana/a.txt");
    QTest::newRow("folder ending in a separator") << QByteArray("/mnt/") << QByteArray("b") << QByteArray("/mnt/b");
}

void TestFileSystem::joinPath()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, path);
    QCOMPARE(platform::joinPath(folder, name), path);
}

// The root is its own parent, so climbing stops there. A trailing separator does not count as a
// level: "/home/ana/" gives "/home", not "/home/ana".
void TestFileSystem::parentFolder_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("parent");
    QTest::newRow("root") << QByteArray("/") << QByteArray("/");
    QTest::newRow("top folder") << QByteArray("/home") << QByteArray("/");
    QTest::newRow("nested") << QByteArray("/home/ana/photos") << QByteArray("/home/ana");
    QTest::newRow("trailing separator") << QByteArray("/home/ana/") << QByteArray("/home");
}

void TestFileSystem::parentFolder()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, parent);
    QCOMPARE(platform::parentFolder(folder), parent);
}

// Needs no display: this main creates a QCoreApplication, which is enough as no widgets are used.
QTEST_GUILESS_MAIN(TestFileSystem)
#include "tst_filesystem.moc"
