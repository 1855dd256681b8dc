// Only what the user meant, with input as the X server itself delivers it: a key held down
// repeated by the server on a machine whose every core is busy, with the accessibility bridge
// on, and double-clicks on a dialog that lies over the main window. On a display of the test's
// own, without a window manager or under openbox (TALLYO_TEST_WM=openbox).
#include "mainwindowtest.h"

#include "namelistmodel.h"

#include "centeronscreen.h"
#include "dirlist.h"
#include "extension.h"
#include "extensionlayout.h"
#include "filelist.h"
#include "tempfolder.h"
#include "uidriver.h"
#include "xserverinput.h"
#include "xsession.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

#include <map>
#include <memory>

namespace {

// X keysyms of the keys held here.
enum Keysym : uint32_t {
    Return = 0xff0d,
    Escape = 0xff1b,
    BackSpace = 0xff08,
    Down = 0xff54,
    Five = 0x35,
    Space = 0x20,
    ShiftL = 0xffe1,
};

constexpr int Tries = 5;
// Presses the program gets before the key is let go: the first and its repeats.
constexpr int HeldPresses = 12;

// What the X server delivers to the program's windows, before any rule of the program sees it.
class Arrivals : public QObject
{
public:
    Arrivals() { qApp->installEventFilter(this); }
    ~Arrivals() override { qApp->removeEventFilter(this); }
    int presses(int key) const { return count(m_presses, key); }
    int releases(int key) const { return count(m_releases, key); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!event->spontaneous() || !qobject_cast<QWindow *>(watched))
            return false;
        if (event->type() == QEvent::KeyPress)
            ++m_presses[static_cast<QKeyEvent *>(event)->key()];
        else if (event->type() == QEvent::KeyRelease)
            ++m_releases[static_cast<QKeyEvent *>(event)->key()];
        return false;
    }

private:
    static int count(const std::map<int, int> &counts, int key)
    {
        const auto found = counts.find(key);
        return found == counts.end() ? 0 : found->second;
    }
    std::map<int, int> m_presses;
    std::map<int, int> m_releases;
};

QRect globalRect(const QWidget *control)
{
    return {control->mapToGlobal(QPoint(0, 0)), control->size()};
}

} // namespace

class TestServerInput : public MainWindowTest
{
    Q_OBJECT

public:
    explicit TestServerInput(QString skipReason) : m_skipReason(std::move(skipReason)) {}

private slots:
    void initTestCase();
    void heldKeyConfirmsNothing_data();
    void heldKeyConfirmsNothing();
    void heldKeyTypes_data();
    void heldKeyTypes();
    void doubleClickOnEveryDialog();

private:
    void openFolder(const QStringList &files);
    // Holds the key down until the program has had `presses` of it, then lets it go; returns once
    // the program has handled everything up to the release.
    void holdKey(uint32_t keysym, Qt::Key key, int presses);
    // A click of the primary button at a place on the screen, handled by the server.
    void clickAt(const QPoint &global);
    // The program has handled all the server delivered so far, the run of a press included.
    void settle();

    QString m_skipReason;
    std::unique_ptr<XServerInput> m_input;
    std::unique_ptr<TempFolder> m_folder;
    std::unique_ptr<Arrivals> m_arrivals;
};

void TestServerInput::initTestCase()
{
    if (!m_skipReason.isEmpty())
        QSKIP(qPrintable(m_skipReason));
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_input = std::make_unique<XServerInput>();
    if (m_input->unavailable())
        QSKIP(m_input->unavailable());
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
}

void TestServerInput::openFolder(const QStringList &files)
{
    m_folder = std::make_unique<TempFolder>();
    m_folder->makeFiles(files);
    QVERIFY(!m_form->Dir1->setPath(m_folder->path()).failed());
}

void TestServerInput::settle()
{
    // A Shift pressed and let go after everything else comes after it on the connection: once
    // the program has its release, it has had all before it. Now and then, with openbox, a Shift
    // never came (sent, it seems, while the window manager moved the keyboard from a window that
    // came or went): one that has not come in a while is sent again, and the first to come proves
    // the same.
    const int before = m_arrivals->releases(Qt::Key_Shift);
    const auto arrived = [&] { return m_arrivals->releases(Qt::Key_Shift) > before; };
    for (int tries = 0; tries < 10 && !arrived(); ++tries) {
        m_input->pressKey(ShiftL);
        m_input->releaseKey(ShiftL);
        if (QTest::qWaitFor(arrived, 2000))
            break;
    }
    QVERIFY2(arrived(), "no Shift sent in 20 s reached the program");
    QTRY_VERIFY_WITH_TIMEOUT(runEnded(), 20000);
}

void TestServerInput::holdKey(uint32_t keysym, Qt::Key key, int presses)
{
    const int before = m_arrivals->presses(key);
    m_input->pressKey(keysym);
    // Held until the program has had them, or has ended.
    const bool repeated =
        QTest::qWaitFor([&] { return !m_form || m_arrivals->presses(key) - before >= presses; }, 20000);
    m_input->releaseKey(keysym);
    m_input->sync();
    QVERIFY2(repeated, "the X server did not repeat the held key");
    if (m_form)
        settle();
}

void TestServerInput::clickAt(const QPoint &global)
{
    m_input->moveTo(global);
    m_input->pressButton();
    m_input->releaseButton();
    m_input->sync();
}

void TestServerInput::heldKeyConfirmsNothing_data()
{
    QTest::addColumn<uint32_t>("keysym");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("inDialog");
    QTest::newRow("Enter held after Shift+SELECT opens the dialog once") << uint32_t(Return) << Qt::Key_Return << false;
    QTest::newRow("Space held on RENAME opens the dialog once") << uint32_t(Space) << Qt::Key_Space << false;
    QTest::newRow("Escape held in the dialog cancels it and does not quit")
        << uint32_t(Escape) << Qt::Key_Escape << true;
}

void TestServerInput::heldKeyConfirmsNothing()
{
    QFETCH(uint32_t, keysym);
    QFETCH(Qt::Key, key);
    QFETCH(bool, inDialog);
    const CpuLoad load; // the server's repeats come apart as on a busy machine
    m_arrivals = std::make_unique<Arrivals>();
    openFolder({"A.TXT", "B.TXT"});
    const std::vector<QByteArray> before = m_folder->entries();
    for (int attempt = 1; attempt <= Tries; ++attempt) {
        const QByteArray where = "try " + QByteArray::number(attempt);
        UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
        QVERIFY2(m_form->Renomear->isEnabled(), where);
        QPointer<Extension> dialog;
        if (!inDialog) {
            (key == Qt::Key_Space ? static_cast<QWidget *>(m_form->Renomear) : m_form->FinalPreffix)->setFocus();
        } else {
            QTest::mouseClick(m_form->Renomear, Qt::LeftButton);
            dialog = m_form->extensionDialog();
            QVERIFY2(dialog && QTest::qWaitForWindowActive(dialog), where);
        }
        QTRY_VERIFY2(QApplication::activeWindow() == (dialog ? static_cast<QWidget *>(dialog) : m_form), where);
        holdKey(keysym, key, HeldPresses);
        if (QTest::currentTestFailed())
            return;

        QVERIFY2(m_form, where + ": the held key quit the program");
        QVERIFY2(m_folder->entries() == before, where + ": the held key renamed the files");
        dialog = m_form->extensionDialog();
        if (!inDialog) {
            QVERIFY2(dialog && dialog->isVisible(), where + ": the dialog did not stay up");
            dialog->close();
        } else {
            QVERIFY2(!dialog, where + ": the dialog is up again");
        }
        QTRY_VERIFY(!m_form->extensionDialog());
        QTRY_VERIFY2(QApplication::activeWindow() == m_form, where);
    }
}

void TestServerInput::heldKeyTypes_data()
{
    QTest::addColumn<uint32_t>("keysym");
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("a held digit types it again and again") << uint32_t(Five) << Qt::Key_5;
    QTest::newRow("a held BackSpace takes one character for each repeat") << uint32_t(BackSpace) << Qt::Key_Backspace;
    QTest::newRow("a held arrow walks the file list") << uint32_t(Down) << Qt::Key_Down;
}

void TestServerInput::heldKeyTypes()
{
    QFETCH(uint32_t, keysym);
    QFETCH(Qt::Key, key);
    const CpuLoad load;
    m_arrivals = std::make_unique<Arrivals>();
    QStringList files;
    for (int i = 0; i < 40; ++i)
        files << QStringLiteral("F%1.TXT").arg(i, 2, 10, QLatin1Char('0'));
    openFolder(files);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    if (key == Qt::Key_Down) {
        m_form->NameList->setFocus();
        m_form->NameList->setCurrentIndex(m_form->NameList->model()->index(0, 0));
    } else {
        QLineEdit *box = key == Qt::Key_5 ? m_form->StNumber : m_form->FinalPreffix;
        if (key == Qt::Key_Backspace)
            box->setText(letters);
        box->setFocus();
        box->end(false);
    }
    QTRY_VERIFY(QApplication::activeWindow() == m_form);
    holdKey(keysym, key, 6);
    const int presses = m_arrivals->presses(key);
    QVERIFY(presses >= 6);
    switch (key) {
    case Qt::Key_5:
        QCOMPARE(m_form->StNumber->text(), QStringLiteral("0001") + QString(presses, QLatin1Char('5')));
        break;
    case Qt::Key_Backspace:
        QVERIFY(presses < letters.size());
        QCOMPARE(m_form->FinalPreffix->text(), letters.chopped(presses));
        break;
    default:
        QVERIFY(presses < files.size());
        QCOMPARE(m_form->NameList->currentIndex().row(), presses);
        break;
    }
}

void TestServerInput::doubleClickOnEveryDialog()
{
    // Two clicks are one double-click however long the window takes to come or go here.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(3000);
    m_arrivals = std::make_unique<Arrivals>();
    openFolder({"A.TXT", "B.TXT"});
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    const std::vector<QByteArray> before = m_folder->entries();
    // Both windows centred, as the program shows them.
    CenterOnScreen(m_form);
    const QRect screen = m_form->screen()->geometry();
    QTRY_VERIFY(qAbs(m_form->frameGeometry().center().x() - screen.center().x()) <= 1);
    const QRect rename = globalRect(m_form->Renomear);
    // The dialog comes up centred, framed as the main window is: its RENAME and its CANCEL each
    // lie partly over the main window's RENAME.
    const QMargins frame(m_form->geometry().left() - m_form->frameGeometry().left(),
                         m_form->geometry().top() - m_form->frameGeometry().top(),
                         m_form->frameGeometry().right() - m_form->geometry().right(),
                         m_form->frameGeometry().bottom() - m_form->geometry().bottom());
    const QSize outer = ExtensionLayout::ClientSize.grownBy(frame);
    const QPoint dialogAt((screen.width() - outer.width()) / 2 + frame.left(),
                          (screen.height() - outer.height()) / 2 + frame.top());
    const QRect renames = rename.intersected(ExtensionLayout::Command1.pixels().translated(dialogAt));
    QVERIFY(!renames.isEmpty());
    const QPoint onRenames = renames.center();

    for (int opening = 1; opening <= 3; ++opening) {
        const QByteArray where = "dialog " + QByteArray::number(opening);
        // A double-click on RENAME: the first click opens the dialog, the second lands on the
        // dialog's RENAME and presses nothing.
        clickAt(onRenames);
        QTRY_VERIFY2(m_form->extensionDialog() && m_form->extensionDialog()->isActiveWindow(), where);
        QPointer<Extension> dialog = m_form->extensionDialog();
        QTRY_VERIFY2(globalRect(dialog->Command1).contains(onRenames), where + ": RENAME is not under the pointer");
        clickAt(onRenames);
        settle();
        QVERIFY2(m_folder->entries() == before, where + ": the second click renamed the files");
        QVERIFY2(dialog && dialog->isVisible(), where + ": the dialog went");
        // The dialog gives the main window's controls no native windows of their own.
        for (const QWidget *control : m_form->findChildren<QWidget *>())
            QVERIFY2(control->isWindow() || !control->internalWinId(), qPrintable(control->objectName()));

        // A double-click on CANCEL: the first click closes the dialog, the second lands on the
        // main window's RENAME and opens nothing.
        const QPoint onCancel = globalRect(dialog->Command2).intersected(rename).center();
        QVERIFY2(rename.contains(onCancel), where + ": CANCEL does not lie over RENAME");
        clickAt(onCancel);
        QTRY_VERIFY2(dialog.isNull(), where);
        clickAt(onCancel);
        settle();
        QVERIFY2(!m_form->extensionDialog(), where + ": the second click opened the dialog again");
    }
}

int main(int argc, char *argv[])
{
    if (CpuLoad::spinIfAsked(argc, argv))
        return 0;
    // The display, the session bus and the accessibility bridge, before the application connects.
    XSession session({.windowManager = qgetenv("TALLYO_TEST_WM") == "openbox",
                      .sessionBus = true,
                      .serverArguments = {QStringLiteral("-ardelay"), QStringLiteral("300"),
                                          QStringLiteral("-arinterval"), QStringLiteral("30")}});
    const QString skipReason = session.start();
    qputenv("QT_QPA_PLATFORM", skipReason.isEmpty() ? "xcb" : "offscreen");
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication app(argc, argv);
    TestServerInput test(skipReason);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_serverinput.moc"
