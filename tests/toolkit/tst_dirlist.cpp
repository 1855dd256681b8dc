/*
 * Checks a tree-like folder list against real folders made in a temporary directory: the names it
 * shows, the indentation of its rows in painted pixels, and how clicks, keys and setPath change
 * the open folder. init builds the same small tree and a fresh list for each test, which then
 * chooses the folder with setPath. Tests that grab the painted list, click or send keys first show
 * it and wait until it is exposed. The helpers turn the model into names and pixels into column
 * numbers, which the tests compare with the chain of folders leading to the open one.
 */
#include "dirlist.h"
#include "filesystem.h"
#include "tempfolder.h"
#include "uidriver.h"
#include "warnings.h"

#include <QPainter>
#include <QSignalSpy>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList shownNames(const DirList &list)
{
    QStringList texts;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        texts << list.model()->index(row, 0).data().toString();
    return texts;
}

// The folders from the root down to the given one, as the list names them.
QStringList chainTo(const QByteArray &folder)
{
    QStringList names{u"/"_s};
    // Splitting "/tmp/x" gives "", "tmp" and "x"; the empty part before the first slash is
    // skipped, as "/" already stands for the root. The result has three names, so its size is also
    // the row of the first subfolder.
    for (const QByteArray &part : folder.split('/')) {
        if (!part.isEmpty())
            names << QFile::decodeName(part);
    }
    return names;
}

// QIcon has no comparison of its own; one size and one pixel format make two icons comparable as
// images.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The first column, from the left, where a row's painting differs from the empty list.
int paintedLeft(const QImage &shot, const QRect &row, QRgb background)
{
    for (int x = row.left(); x <= row.right(); ++x) {
        // The whole height of a column is searched before the next column, so the first hit is the
        // leftmost one wherever it lies in the row.
        for (int y = row.top(); y <= row.bottom(); ++y) {
            if (shot.pixel(x, y) != background)
                return x;
        }
    }
    // Nothing was painted; callers must not take this for a column.
    return -1;
}

} // namespace

class TestDirList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheTreeAroundTheOpenFolder();
    void indentsEachLevel();
    void indentsWithoutAWidget();
    void rowsFitTheSmallFolderIcon();
    void openFolderInViewAtAnyDepth_data();
    void openFolderInViewAtAnyDepth();
    void doubleClickOpensAFolder();
    void arrowKeysMoveTheHighlightOnly();
    void spaceIsLeftToTheWindow();
    void setPathRereadsAndTellsOfChangesOnly();
    void unreadableFolderKeepsThePreviousOne();
    void folderNamesAreOneLine();

private:
    std::unique_ptr<TempFolder> m_temp;
    QByteArray m_open; // temp/photos/2024, with subfolders "trip 10", "trip 9", " blank" and a hidden one
    std::unique_ptr<DirList> m_list;
};

void TestDirList::init()
{
    // Qt applies this to the running test function only, so it is set again for each one.
    failOnUnexpectedWarnings();
    m_temp = std::make_unique<TempFolder>();
    m_temp->makeFolder("photos");
    m_open = m_temp->makeFolder("photos/2024");
    // "trip 10" is made before "trip 9", and plain character order would keep it first too; the
    // expected order, 9 before 10, comes only from comparing the numbers.
    m_temp->makeFolder("photos/2024/trip 10");
    m_temp->makeFolder("photos/2024/trip 9");
    m_temp->makeFolder("photos/2024/trip 9/inside");
    // The leading space puts this folder first among the subfolders and gives the Space key
    // something to find.
    m_temp->makeFolder("photos/2024/ blank");
    m_temp->makeFolder("photos/2024/.cache");
    // A file must not be listed, and it serves as a path that exists but is no folder.
    m_temp->makeFiles({"photos/2024/img.jpg"});
    m_list = std::make_unique<DirList>();
    m_list->resize(300, 500);
}

void TestDirList::cleanup()
{
    // The list goes before the folders it shows, and before the check below, which would otherwise
    // count it as a window left open.
    m_list.reset();
    m_temp.reset();
    QCOMPARE(UiDriver::visibleTopLevels(), QStringList());
}

void TestDirList::showsTheTreeAroundTheOpenFolder()
{
    // setPath returns an error that tests as false on success, hence the negation.
    QVERIFY(!m_list->setPath(m_open));
    QCOMPARE(m_list->path(), m_open);

    const QStringList chain = chainTo(m_open);
    QCOMPARE(shownNames(*m_list), (chain + QStringList{u" blank"_s, u"trip 9"_s, u"trip 10"_s}));
    // The chain comes first, from the root down, so its last row is the open folder and the
    // subfolders start at row chain.size().
    QCOMPARE(m_list->currentIndex().row(), chain.size() - 1);
    QCOMPARE(m_list->highlightedPath(), m_open);

    const QImage open = iconImage(m_list->style()->standardIcon(QStyle::SP_DirOpenIcon));
    const QImage closed = iconImage(m_list->style()->standardIcon(QStyle::SP_DirClosedIcon));
    if (open == closed)
        QSKIP("this style draws open and closed folders alike");
    // Rows of the chain carry the open icon, the subfolders after them the closed one.
    for (int row = 0; row < m_list->model()->rowCount(); ++row) {
        const QIcon icon = m_list->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
        QVERIFY2(iconImage(icon) == (row < chain.size() ? open : closed), qPrintable(QString::number(row)));
    }
}

void TestDirList::indentsEachLevel()
{
    QVERIFY(!m_list->setPath(m_open));
    m_list->clearSelection(); // a highlight would change the colours of its row
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    const QImage shot = m_list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The bottom right corner stands for the empty list's colour; this counts on no row painting
    // there.
    const QRgb background = shot.pixel(shot.width() - 1, shot.height() - 1);

    const int chain = int(chainTo(m_open).size());
    int previous = -1;
    // One row more than the chain takes in the first subfolder, a level below the open folder. As
    // previous starts at -1, a first row with nothing painted fails too.
    for (int row = 0; row < chain + 1; ++row) {
        const QRect rect = m_list->visualRect(m_list->model()->index(row, 0));
        const int left = paintedLeft(shot, rect, background);
        QVERIFY2(left > previous, qPrintable(QStringLiteral("row %1 starts at %2").arg(row).arg(left)));
        previous = left;
    }
    // Subfolders share one level.
    const int last = m_list->model()->rowCount() - 1;
    // After the loop previous holds the left edge of the first subfolder, so the last subfolder
    // must start at the same column.
    QCOMPARE(paintedLeft(shot, m_list->visualRect(m_list->model()->index(last, 0)), background), previous);
}

// A delegate may be asked to size and paint a row with no widget in the option (a proxy style, a
// printing or accessibility client): the indentation then comes from the option's own font.
void TestDirList::rowsFitTheSmallFolderIcon()
{
    // A directory list draws its folders at the small icon size: a style whose folder icon also
    // comes larger (Qt 6.8 gives one of 24 pixels) leaves the rows as tall as before.
    QVERIFY(!m_list->setPath(m_open));
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    const int small = m_list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m_list.get());
    // With small icons of 16 pixels and a font 15 high the limit is 16 + 4 = 20, which an icon of
    // 24 pixels would break.
    const int tallest = std::max(m_list->fontMetrics().height(), small) + 4; // with the row's margins
    for (int row = 0; row < m_list->model()->rowCount(); ++row)
        QVERIFY2(m_list->visualRect(m_list->model()->index(row, 0)).height() <= tallest,
                 qPrintable(QString::number(row)));
}

void TestDirList::indentsWithoutAWidget()
{
    QVERIFY(!m_list->setPath(m_open));
    QStyleOptionViewItem option;
    option.initFrom(m_list.get());
    option.widget = nullptr;
    // Replaces the list's own rectangle, which initFrom has put in; it starts at 0, 0 to match the
    // image painted below.
    option.rect = QRect(0, 0, 300, 40);
    // If an average character is 7 wide, a step is 14; with five names in the chain, the subfolder
    // is expected 5 * 14 = 70 pixels further right than without indentation.
    const int step = option.fontMetrics.averageCharWidth() * 2;
    const int levels = int(chainTo(m_open).size()); // of a subfolder: one below the open folder
    const QModelIndex subfolder = m_list->model()->index(m_list->model()->rowCount() - 1, 0);

    QAbstractItemDelegate *delegate = m_list->itemDelegate();
    // A plain delegate given the same option and index is the measure: what differs between the
    // two must be the indentation alone.
    const QStyledItemDelegate plain;
    QCOMPARE(delegate->sizeHint(option, subfolder).width(), plain.sizeHint(option, subfolder).width() + levels * step);

    const auto paintedBy = [&](const QAbstractItemDelegate &painting) {
        QImage image(option.rect.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painting.paint(&painter, option, subfolder);
        painter.end();
        // qRgb gives full opacity, as pixel() does for this format, so the two compare equal where
        // nothing was painted.
        return paintedLeft(image, image.rect(), qRgb(255, 255, 255));
    };
    const int plainLeft = paintedBy(plain);
    // A result of -1 is no column and must not enter the sum below.
    QVERIFY(plainLeft >= 0);
    QCOMPARE(paintedBy(*delegate), plainLeft + levels * step);
}

void TestDirList::openFolderInViewAtAnyDepth_data()
{
    QTest::addColumn<int>("depth");
    QTest::newRow("8 levels below the temporary folder") << 8;
    // With steps of 14 pixels, 25 levels alone would take 350 pixels, far more than the 185 of the
    // list; the 8 levels above take 112.
    QTest::newRow("25 levels below the temporary folder") << 25;
}

void TestDirList::openFolderInViewAtAnyDepth()
{
    QFETCH(int, depth);
    QByteArray relative = "level01";
    for (int level = 2; level <= depth; ++level)
        relative += "/level" + QByteArray::number(level).rightJustified(2, '0');
    QByteArray made;
    // Makes one level per pass, from the top: the first slash, at 7, gives "level01", the next, at
    // 15, "level01/level02". When no slash is left, from becomes -1, the full path is made and the
    // loop ends with made holding the deepest folder.
    for (qsizetype from = 0; from >= 0;) {
        from = relative.indexOf('/', from + 1);
        made = m_temp->makeFolder(from < 0 ? relative : relative.left(from));
    }
    // The only subfolder, so it fills the last row and the open folder the one before it.
    m_temp->makeFolder(relative + "/next");
    // At the size the main window gives the list.
    m_list->resize(185, 137);
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    // The list is already shown at its small size, so the rows have to be brought into view within
    // the real viewport.
    QVERIFY(!m_list->setPath(made));
    m_list->clearSelection();                      // a highlight would change the colours of its row
    m_list->selectionModel()->clearCurrentIndex(); // and the focus frame its edges
    const QImage shot = m_list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = shot.pixel(shot.width() - 1, shot.height() - 1);

    // The open folder's row and the subfolder's below it show their whole names.
    const int openRow = m_list->model()->rowCount() - 2;
    for (const int row : {openRow, openRow + 1}) {
        const QModelIndex index = m_list->model()->index(row, 0);
        // Cutting the row to the viewport keeps the pixel reads inside the image and leaves an
        // empty rectangle for a row scrolled out of view.
        const QRect rect = m_list->visualRect(index) & m_list->viewport()->rect();
        QVERIFY2(!rect.isEmpty(), qPrintable(QString::number(row)));
        const int left = paintedLeft(shot, rect, background);
        int right = -1;
        // The counterpart of paintedLeft: it runs leftwards and stops after the first painted
        // column.
        for (int x = rect.right(); x >= rect.left() && right < 0; --x) {
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                if (shot.pixel(x, y) != background)
                    right = x;
            }
        }
        const int nameWidth = m_list->fontMetrics().horizontalAdvance(index.data().toString());
        // The painted span must be at least as wide as the name, and it has to end before the last
        // two columns, since paint that reaches the edge may be a name cut off there.
        QVERIFY2(left >= 0 && right - left >= nameWidth && right < shot.width() - 2,
                 qPrintable(QStringLiteral("row %1 painted from %2 to %3 of %4, its name %5 wide")
                                .arg(row)
                                .arg(left)
                                .arg(right)
                                .arg(shot.width())
                                .arg(nameWidth)));
    }
}

void TestDirList::doubleClickOpensAFolder()
{
    QVERIFY(!m_list->setPath(m_open));
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    // Made after setPath, so opening the first folder is not counted.
    QSignalSpy changed(m_list.get(), &DirList::pathChanged);

    // The row depends on how deep the temporary folder lies, so it is looked up by name.
    const int trip9 = int(shownNames(*m_list).indexOf(u"trip 9"_s));
    UiDriver::doubleClickRow(m_list.get(), trip9);

    QCOMPARE(changed.size(), 1);
    const QByteArray opened = m_open + "/trip 9";
    QCOMPARE(m_list->path(), opened);
    // The siblings of "trip 9" are gone: only the chain and the subfolders of the open folder are
    // listed.
    QCOMPARE(shownNames(*m_list), chainTo(opened) + QStringList{u"inside"_s});
    QCOMPARE(m_list->highlightedPath(), opened);

    // Up the tree: a double-click on the root opens it.
    UiDriver::doubleClickRow(m_list.get(), 0);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(m_list->path(), QByteArray("/"));
    // The names below the root differ between machines, so only the first row is checked.
    QCOMPARE(shownNames(*m_list).first(), u"/"_s);
}

void TestDirList::arrowKeysMoveTheHighlightOnly()
{
    QVERIFY(!m_list->setPath(m_open));
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    QSignalSpy changed(m_list.get(), &DirList::pathChanged);

    QTest::keyClick(m_list.get(), Qt::Key_Down);
    QCOMPARE(m_list->highlightedPath(), m_open + "/ blank");
    QTest::keyClick(m_list.get(), Qt::Key_Down);
    QCOMPARE(m_list->highlightedPath(), m_open + "/trip 9");
    // From "trip 9" the three steps lead over " blank" and the open folder to its parent; the
    // highlight crosses from subfolders to chain like between any other rows.
    QTest::keyClick(m_list.get(), Qt::Key_Up);
    QTest::keyClick(m_list.get(), Qt::Key_Up);
    QTest::keyClick(m_list.get(), Qt::Key_Up);
    QCOMPARE(m_list->highlightedPath(), m_temp->path() + "/photos");
    QCOMPARE(m_list->path(), m_open);
    QCOMPARE(changed.size(), 0);

    // Opening the highlighted folder is a separate step, and only this one sends the signal.
    QVERIFY(!m_list->setPath(m_list->highlightedPath()));
    QCOMPARE(m_list->path(), m_temp->path() + "/photos");
    QCOMPARE(changed.size(), 1);
}

void TestDirList::spaceIsLeftToTheWindow()
{
    QVERIFY(!m_list->setPath(m_open));
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    QSignalSpy changed(m_list.get(), &DirList::pathChanged);

    // A view would search for " blank" on Space; the list must leave the highlight where it is.
    QTest::keyClick(m_list.get(), Qt::Key_Space);
    // " blank" is the very next row, so a search would have moved the highlight by one.
    QCOMPARE(m_list->highlightedPath(), m_open);
    QCOMPARE(m_list->path(), m_open);
    QCOMPARE(changed.size(), 0);
}

void TestDirList::setPathRereadsAndTellsOfChangesOnly()
{
    // Made before the first setPath, as opening a folder in a fresh list counts as a change.
    QSignalSpy changed(m_list.get(), &DirList::pathChanged);
    QVERIFY(!m_list->setPath(m_open));
    QCOMPARE(changed.size(), 1);

    m_temp->makeFolder("photos/2024/trip 11");
    // The trailing slash is another spelling of the same folder; path() still gives it without
    // one.
    QVERIFY(!m_list->setPath(m_open + "/"));
    QCOMPARE(changed.size(), 1); // the same folder: read again, but no change
    QCOMPARE(m_list->path(), m_open);
    QVERIFY(shownNames(*m_list).contains(u"trip 11"_s));

    QVERIFY(!m_list->setPath("/"));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(m_list->model()->index(0, 0).data().toString(), u"/"_s);
    QCOMPARE(m_list->currentIndex().row(), 0);
}

void TestDirList::unreadableFolderKeepsThePreviousOne()
{
    QVERIFY(!m_list->setPath(m_open));
    const QStringList before = shownNames(*m_list);
    QSignalSpy changed(m_list.get(), &DirList::pathChanged);

    // A missing folder and a file in place of a folder give the same error, and neither touches
    // path, rows or highlight enough to send a signal.
    QCOMPARE(m_list->setPath(m_open + "/missing").number, int(platform::PathNotFound));
    QCOMPARE(m_list->setPath(m_open + "/img.jpg").number, int(platform::PathNotFound));
    QCOMPARE(m_list->path(), m_open);
    QCOMPARE(shownNames(*m_list), before);
    QCOMPARE(changed.size(), 0);
}

void TestDirList::folderNamesAreOneLine()
{
    QVERIFY(!m_list->setPath(m_open));
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    // Measured on ordinary names first, as the height that names with line breaks must keep.
    const int rowHeight = m_list->visualRect(m_list->model()->index(0, 0)).height();
    const QByteArray open = m_temp->makeFolder("photos/2024/new\nline");
    m_temp->makeFolder("photos/2024/new\nline/tab\there");
    QVERIFY(!m_list->setPath(open));
    // Only the shown text has its control characters replaced, while path() keeps the real bytes.
    // chainTo(open) would hold the raw line break, so the chain of the parent is cut off and the
    // last two rows are compared by hand.
    QCOMPARE(shownNames(*m_list).mid(chainTo(m_open).size()), (QStringList{u"new\ufffdline"_s, u"tab\ufffdhere"_s}));
    QCOMPARE(m_list->path(), open);
    for (int row = 0; row < m_list->model()->rowCount(); ++row)
        QCOMPARE(m_list->visualRect(m_list->model()->index(row, 0)).height(), rowHeight);
}

QTEST_MAIN(TestDirList)
#include "tst_dirlist.moc"
