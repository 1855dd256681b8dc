#include "window.h"

#include "folders.h"

#include "dirlist.h"
#include "extension.h"
#include "filelist.h"
#include "selectform.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <algorithm>

#include <cstdio>
#include <fstream>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace bench {

namespace {

// Counts the events the application delivers, to tell when the window has nothing left to do.
class EventCounter : public QObject
{
public:
    long delivered = 0;

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        ++delivered;
        return false;
    }
};

} // namespace

// Returns when the window answers again: the event loop is passed over until a pass delivers
// nothing, so the lists' delayed layouts, the repaints they ask for and the closed dialog's
// deletion are all done.
void settle()
{
    static EventCounter *counter = [] {
        auto *c = new EventCounter;
        qApp->installEventFilter(c);
        return c;
    }();
    long before = 0;
    do {
        before = counter->delivered;
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (counter->delivered != before);
}

namespace {

int rowsShown(QAbstractItemView *view)
{
    return view->model()->rowCount();
}

std::string rowText(QAbstractItemView *view, int r)
{
    return view->model()->index(r, 0).data().toString().toStdString();
}

int rowWithText(QAbstractItemView *view, const std::string &text)
{
    for (int r = 0; r < rowsShown(view); ++r) {
        if (rowText(view, r) == text)
            return r;
    }
    fail("no row \"" + text + "\"");
}

// A press and a release, the way a user clicks: with Shift held, SELECT and UNSELECT take every file.
void clickControl(QWidget *control, Qt::KeyboardModifiers modifiers = {})
{
    const QPoint at = control->rect().center();
    QTest::mousePress(control, Qt::LeftButton, modifiers, at);
    QTest::mouseRelease(control, Qt::LeftButton, modifiers, at);
}

void checkFileList(SelectForm &form, long n, long renamed, const char *when)
{
    const auto fileList = [&](long i) { return i <= renamed ? targetName(i) : sourceName(i, n); };
    if (rowsShown(form.NameList) != n || rowText(form.NameList, 0) != fileList(1) ||
        rowText(form.NameList, int(n) - 1) != fileList(n))
        fail(std::string(when) + " the file list shows " + std::to_string(rowsShown(form.NameList)) + " files, from " +
             (rowsShown(form.NameList) ? rowText(form.NameList, 0) : "") + ", not " + std::to_string(n));
}

void checkRenameList(SelectForm &form, long n, const char *when)
{
    if (rowsShown(form.RenFiles) != n || rowsShown(form.List1) != n)
        fail(std::string(when) + " the rename list holds " + std::to_string(rowsShown(form.RenFiles)) + " files, not " +
             std::to_string(n));
}
// A figure of this process's memory in kB: VmHWM, the peak resident; VmRSS, the resident now.
long memoryKb(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

} // namespace

// The window. It starts in the folder above its own, whose row the open double-clicks.
double windowOpen(Context &c)
{
    const int r = rowWithText(c.form->Dir1, c.folder.substr(c.folder.rfind('/') + 1));
    const QModelIndex index = c.form->Dir1->model()->index(r, 0);
    c.form->Dir1->scrollTo(index);
    const QPoint at = c.form->Dir1->visualRect(index).center();
    QWidget *viewport = c.form->Dir1->viewport();
    Clock::time_point handled;
    const double ms = timed([&] {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        handled = Clock::now();
        settle();
    });
    c.openPaintMs = std::chrono::duration<double, std::milli>(Clock::now() - handled).count();
    if (c.form->Dir1->path().toStdString() != c.folder)
        fail("the double-click opened " + c.form->Dir1->path().toStdString());
    checkFileList(*c.form, c.n, 0, "after the open");
    return ms;
}

double windowOpenPaint(Context &c)
{
    return c.openPaintMs;
}

double windowList(Context &c)
{
    const double ms = timed([&] {
        c.form->ReadDirectory();
        settle();
    });
    checkFileList(*c.form, c.n, 0, "after the re-read");
    return ms;
}

double windowSelect(Context &c)
{
    const double ms = timed([&] {
        clickControl(c.form->Accept, Qt::ShiftModifier);
        settle();
    });
    checkRenameList(*c.form, c.n, "after SELECT");
    return ms;
}

double windowUnselect(Context &c)
{
    const double ms = timed([&] {
        clickControl(c.form->Desmarcar, Qt::ShiftModifier);
        settle();
    });
    checkRenameList(*c.form, 0, "after UNSELECT");
    return ms;
}

// From the dialog's RENAME until the window answers again: the renames, the folder's sync, the
// re-read and the lists laid out.
double windowRun(Context &c)
{
    clickControl(c.form->Accept, Qt::ShiftModifier);
    settle();
    checkRenameList(*c.form, c.n, "after the second SELECT");
    clickControl(c.form->Renomear);
    Extension *dialog = c.form->extensionDialog();
    if (!dialog || !QTest::qWaitForWindowExposed(dialog))
        fail("RENAME opened no extension dialog");
    if (dialog->ChangeString->text() != QStringLiteral("*"))
        fail("the extension dialog offers \"" + dialog->ChangeString->text().toStdString() + "\"");
    settle();
    const double ms = timed([&] {
        clickControl(dialog->Command1);
        // The press returns once the renames have begun; the window answers again when their
        // handling has ended.
        while (c.form->runInHand())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        settle();
    });
    checkFileList(*c.form, c.n, c.n, "after the run");
    checkRenameList(*c.form, 0, "after the run");
    return ms;
}

double windowPeak(Context &)
{
    return double(memoryKb("VmHWM")) / 1024.0;
}

// The window's whole use again and again in one process, each run on a fresh folder of n files
// (open, SELECT, the run and its re-read), the folder removed after: the resident memory after
// each run, the first against the last.
void repeatedRuns(const std::string &root, int runs, long n)
{
    if (chdir(root.c_str()) != 0)
        fail("cannot enter " + root);
    SelectForm form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        fail("the main window was not shown");
    settle();
    Context c{n, {}, &form, nullptr, {}};
    std::vector<double> residentMb;
    // Between runs the window shows the folder that holds the runs' folders.
    const auto showRoot = [&] {
        if (form.Dir1->setPath(QByteArray::fromStdString(root)))
            fail("the folder of the runs could not be opened");
        settle();
    };
    for (int run = 0; run < runs; ++run) {
        const BenchFolder folder(root + "/run-" + std::to_string(run), n);
        c.folder = folder.path();
        showRoot();
        windowOpen(c);
        windowRun(c);
        showRoot();
        residentMb.push_back(double(memoryKb("VmRSS")) / 1024.0);
        if (run == 0 || (run + 1) % 10 == 0) {
            const struct mallinfo2 heap = mallinfo2();
            std::fprintf(stderr, "  run %d: %.2f MB resident, the heap %.2f MB in use, %.2f MB free, %.2f MB mapped\n",
                         run + 1, residentMb.back(), double(heap.uordblks) / 1048576.0,
                         double(heap.fordblks) / 1048576.0, double(heap.hblkhd) / 1048576.0);
        }
    }
    const double first = residentMb.front(), last = residentMb.back();
    const double most = *std::max_element(residentMb.begin(), residentMb.end());
    std::printf("%d runs of %ld files in one process: resident %.1f MB after the first, %.1f MB after the last "
                "(growth %.1f MB), at most %.1f MB\n",
                runs, n, first, last, last - first, most);
    std::printf("{\"runs\":%d,\"n\":%ld,\"resident_first_mb\":%.2f,\"resident_last_mb\":%.2f,"
                "\"growth_mb\":%.2f,\"resident_most_mb\":%.2f}\n",
                runs, n, first, last, last - first, most);
}

} // namespace bench
