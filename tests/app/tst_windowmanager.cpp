// The windows under a window manager (openbox on its own Xvfb display, started here): what each
// window asks of the manager, centring by the outer size once the manager has framed it, and
// the manager's ping answered while a run goes on.
#include "centeronscreen.h"
#include "dirlist.h"
#include "extension.h"
#include "fakeos.h"
#include "filelist.h"
#include "form1.h"
#include "selectform.h"
#include "tempfolder.h"
#include "uidriver.h"
#include "warnings.h"
#include "xsession.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <xcb/xcb.h>

namespace {

// The screen in the windows' own units; the display has as many device pixels per unit as the
// scale (TALLYO_TEST_SCALE, 1 unless given). Frames are drawn, and measured here, in device pixels.
constexpr QSize ScreenSize(1024, 768);

qreal scale()
{
    static const qreal value = qEnvironmentVariable("TALLYO_TEST_SCALE", QStringLiteral("1")).toDouble();
    return value;
}

QSize devicePixels(const QSize &size)
{
    return (QSizeF(size) * scale()).toSize();
}

// A place worked out in the windows' units lands within this many device pixels of the exact one.
int tolerance()
{
    return scale() == 1 ? 0 : int(std::ceil(scale()));
}

bool near(const QPoint &a, const QPoint &b)
{
    return std::abs(a.x() - b.x()) <= tolerance() && std::abs(a.y() - b.y()) <= tolerance();
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString xProperty(const QWidget *window, const char *name)
{
    return run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()), QLatin1String(name)})
        .trimmed();
}

QList<qint64> numbersOf(const QString &text)
{
    QList<qint64> numbers;
    const QString values = text.section(QLatin1Char('='), 1);
    static const QRegularExpression number(QStringLiteral("0x[0-9a-fA-F]+|-?\\d+"));
    for (auto match = number.globalMatch(values); match.hasNext();)
        numbers << match.next().captured().toLongLong(nullptr, 0);
    return numbers;
}

// The outer box as the window manager placed it: the client's place on the screen, grown by the
// frame the manager says it drew.
QRect outerBox(const QWidget *window, QMargins *frame = nullptr)
{
    const QList<qint64> extents = numbersOf(xProperty(window, "_NET_FRAME_EXTENTS"));
    if (extents.size() != 4)
        return {};
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window->winId())});
    static const QRegularExpression field(
        QStringLiteral("Absolute upper-left (X|Y):\\s+(-?\\d+)|(Width|Height): (\\d+)"));
    QRect client;
    for (auto match = field.globalMatch(info); match.hasNext();) {
        const auto m = match.next();
        if (m.captured(1) == QLatin1String("X"))
            client.moveLeft(m.captured(2).toInt());
        else if (m.captured(1) == QLatin1String("Y"))
            client.moveTop(m.captured(2).toInt());
        else if (m.captured(3) == QLatin1String("Width"))
            client.setWidth(m.captured(4).toInt());
        else
            client.setHeight(m.captured(4).toInt());
    }
    // The manager gives left, right, top, bottom.
    const QMargins margins{int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3])};
    if (frame)
        *frame = margins;
    return client.marginsAdded(margins);
}

QPoint centredTopLeft(const QRect &outer)
{
    const QSize screen = devicePixels(ScreenSize);
    return {(screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2};
}

QString describe(const QRect &outer)
{
    return QStringLiteral("outer box at (%1, %2), %3 x %4, centred at (%5, %6)")
        .arg(outer.x())
        .arg(outer.y())
        .arg(outer.width())
        .arg(outer.height())
        .arg(centredTopLeft(outer).x())
        .arg(centredTopLeft(outer).y());
}

} // namespace

class TestWindowManager : public QObject
{
    Q_OBJECT

public:
    explicit TestWindowManager(QString skipReason) : m_skipReason(std::move(skipReason)) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void splashIsASplashWindow();
    void mainWindowAndDialogFramedAndCentred();
    void splashGoesOnceTheMainWindowIsMapped();
    void placedBeforeItAppears();
    void answersThePingDuringARun();

private:
    // Framed by the manager (a title bar: the frame is taller than wide) and centred by the outer
    // box.
    static void verifyFramedAndCentred(const QWidget *window, QRect *client = nullptr);
    // No minimise, maximise or close box asked for; the manager grants neither maximising nor
    // resizing a window of fixed size.
    static void verifyAsksForNoBoxes(const QWidget *window);

    QString m_skipReason;
    TempFolder m_folder;
};

void TestWindowManager::initTestCase()
{
    if (!m_skipReason.isEmpty())
        QSKIP(qPrintable(m_skipReason));
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), ScreenSize);
    m_folder.makeFiles({"IMG_1.JPG", "IMG_2.JPG"});
    QVERIFY(QDir::setCurrent(m_folder.pathText()));
}

void TestWindowManager::init()
{
    failOnUnexpectedWarnings();
}

void TestWindowManager::cleanup()
{
    // The splash refuses to close before its hand-over.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<Form1 *>(widget))
            delete widget;
        else
            widget->close();
    }
    QTRY_COMPARE(UiDriver::visibleTopLevels(), QStringList());
}

void TestWindowManager::verifyFramedAndCentred(const QWidget *window, QRect *client)
{
    QMargins frame;
    QRect outer;
    QTRY_VERIFY2((outer = outerBox(window, &frame)).isValid() && frame.top() > frame.left() &&
                     near(outer.topLeft(), centredTopLeft(outer)),
                 qPrintable(describe(outer)));
    if (client)
        *client = outer.marginsRemoved(frame);
}

void TestWindowManager::verifyAsksForNoBoxes(const QWidget *window)
{
    enum : qint64 { Functions = 1, Decorations = 2 };
    enum : qint64 { FunctionAll = 1, Minimise = 8, Maximise = 16, Close = 32 };
    enum : qint64 { DecorationAll = 1, Menu = 16, MinimiseBox = 32, MaximiseBox = 64 };
    const QString hints = xProperty(window, "_MOTIF_WM_HINTS");
    const QList<qint64> motif = numbersOf(hints);
    QVERIFY2(motif.size() >= 3 && (motif[0] & Functions), qPrintable(hints));
    QVERIFY2(!(motif[1] & (FunctionAll | Minimise | Maximise | Close)), qPrintable(hints));
    if (motif[0] & Decorations)
        QVERIFY2(!(motif[2] & (DecorationAll | Menu | MinimiseBox | MaximiseBox)), qPrintable(hints));

    const QString allowed = xProperty(window, "_NET_WM_ALLOWED_ACTIONS");
    QVERIFY2(allowed.contains(QLatin1String("_NET_WM_ACTION_MOVE")), qPrintable(allowed));
    QVERIFY2(!allowed.contains(QLatin1String("MAXIMIZE")) && !allowed.contains(QLatin1String("RESIZE")),
             qPrintable(allowed));
}

void TestWindowManager::splashIsASplashWindow()
{
    QPointer<Form1> splash = new Form1;
    splash->Form_Load();
    splash->Timer1->stop(); // no hand-over while the splash is looked at
    // A splash window: no task bar entry, no Alt+Tab, no frame from the manager (the border is
    // the window's own), and the whole window centred.
    QTRY_VERIFY(xProperty(splash, "_NET_WM_ALLOWED_ACTIONS").contains(QLatin1String("=")));
    const QString type = xProperty(splash, "_NET_WM_WINDOW_TYPE");
    QVERIFY2(type.section(QLatin1Char('='), 1).trimmed().startsWith(QLatin1String("_NET_WM_WINDOW_TYPE_SPLASH")),
             qPrintable(type));
    QMargins frame;
    const QRect outer = outerBox(splash, &frame);
    QCOMPARE(frame, QMargins());
    QCOMPARE(outer.size(), devicePixels(QSize(298, 196)));
    QVERIFY2(near(outer.topLeft(), centredTopLeft(outer)), qPrintable(describe(outer)));
    delete splash;
}

void TestWindowManager::mainWindowAndDialogFramedAndCentred()
{
    QPointer<Form1> splash = new Form1;
    splash->Form_Load();
    QPointer<QWidget> shown;
    connect(splash, &Form1::mainWindowShown, this, [&](QWidget *window) { shown = window; });
    splash->Timer1->start(0);
    QTRY_VERIFY(shown);
    auto *main = qobject_cast<SelectForm *>(shown.data());
    QVERIFY(main);
    verifyFramedAndCentred(main);
    verifyAsksForNoBoxes(main);
    if (QTest::currentTestFailed())
        return;
    // At 16 x 16 on a screen of 1x; in device pixels, a size of its own, on another.
    const QString iconSize = scale() == 1 ? QStringLiteral("16 x 16") : QStringLiteral("\\d+ x \\d+");
    QVERIFY(
        xProperty(main, "_NET_WM_ICON").contains(QRegularExpression(QStringLiteral("Icon \\(%1\\)").arg(iconSize))));

    // The dialog at its first opening and at a later one.
    UiDriver::doubleClickRow(main->NameList, 0);
    QTRY_VERIFY(main->Renomear->isEnabled());
    for (int opening = 1; opening <= 2; ++opening) {
        QTest::mouseClick(main->Renomear, Qt::LeftButton);
        QTRY_VERIFY(main->extensionDialog() && main->extensionDialog()->isVisible());
        QPointer<Extension> dialog = main->extensionDialog();
        verifyFramedAndCentred(dialog);
        verifyAsksForNoBoxes(dialog);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(dialog->windowIcon().isNull());
        // No icon of its own, not even the main window's (openbox still draws its owner's).
        QVERIFY(xProperty(dialog, "_NET_WM_ICON").endsWith(QLatin1String("not found.")));
        QTest::mouseClick(dialog->Command2, Qt::LeftButton);
        QTRY_VERIFY(dialog.isNull() || !dialog->isVisible());
    }
}

void TestWindowManager::splashGoesOnceTheMainWindowIsMapped()
{
    // The manager maps the main window in its own time, after the program asked; whenever the
    // splash goes, the main window is on the screen already.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY(x11);
    const auto mapState = [x11](const QWidget *window) {
        xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
            x11->connection(), xcb_get_window_attributes(x11->connection(), xcb_window_t(window->winId())), nullptr);
        const int state = reply ? reply->map_state : -1;
        free(reply);
        return state;
    };
    for (int start = 0; start < 5; ++start) {
        QPointer<Form1> splash = new Form1;
        splash->Form_Load();
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        QPointer<QWidget> main;
        int mainWhenTheSplashWent = -1;
        struct HideWatch : QObject
        {
            std::function<void()> onHide;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Hide)
                    onHide();
                return false;
            }
        } watch;
        watch.onHide = [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == u"SelectForm")
                    main = widget;
            }
            if (main)
                mainWhenTheSplashWent = mapState(main);
        };
        splash->installEventFilter(&watch);
        splash->Timer1->start(0);
        QTRY_VERIFY(splash.isNull());
        QVERIFY(main);
        QCOMPARE(mainWhenTheSplashWent, int(XCB_MAP_STATE_VIEWABLE));
        delete main;
    }
}

void TestWindowManager::placedBeforeItAppears()
{
    // openbox tells the frame it will draw before the window is mapped: the window appears where
    // it stays, and does not jump once framed.
    QPointer<SelectForm> form = new SelectForm;
    CenterOnScreen(form);
    const QRect placed = form->geometry();
    form->show();
    QRect shown;
    verifyFramedAndCentred(form, &shown);
    QVERIFY2(near(shown.topLeft(), (QPointF(placed.topLeft()) * scale()).toPoint()),
             qPrintable(QStringLiteral("shown at (%1, %2), placed at (%3, %4) in the window's units")
                            .arg(shown.x())
                            .arg(shown.y())
                            .arg(placed.x())
                            .arg(placed.y())));
    delete form;
}

namespace {

xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

} // namespace

void TestWindowManager::answersThePingDuringARun()
{
    // The window manager asks "are you there?" (_NET_WM_PING) while the renames wait; a program
    // that does not answer is shown as not responding and offered to be killed.
    TempFolder folder;
    folder.makeFiles({"A.TXT", "B.TXT"});
    QPointer<SelectForm> form = new SelectForm;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(!form->Dir1->setPath(folder.path()).failed());
    UiDriver::pressAndRelease(form->Accept, Qt::ShiftModifier);
    QTest::mouseClick(form->Renomear, Qt::LeftButton);
    QPointer<Extension> dialog = form->extensionDialog();
    QVERIFY(dialog && QTest::qWaitForWindowExposed(dialog));

    // A client of its own, as the manager is, that sees the answers sent to the root window.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(connection));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The answer goes to the root window for those that watch its structure.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t protocols = atomNamed(connection, "WM_PROTOCOLS");
    const xcb_atom_t ping = atomNamed(connection, "_NET_WM_PING");
    constexpr uint32_t Stamp = 4242;

    FakeOsScope os;
    QSemaphore carryOn;
    os->before(FakeOs::Call::RenameNoReplace, [&] { carryOn.tryAcquire(1, 10000); });
    bool sent = false;
    bool answered = false;
    QTimer poll;
    const QDeadlineTimer deadline(10000);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!form || form->cursor().shape() != Qt::WaitCursor)
            return; // the run has not begun
        if (!sent) {
            xcb_client_message_event_t message = {};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = xcb_window_t(form->winId());
            message.type = protocols;
            message.data.data32[0] = ping;
            message.data.data32[1] = Stamp;
            message.data.data32[2] = xcb_window_t(form->winId());
            xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char *>(&message));
            xcb_flush(connection);
            sent = true;
        }
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const auto *reply = reinterpret_cast<const xcb_client_message_event_t *>(event);
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && reply->type == protocols &&
                reply->data.data32[0] == ping && reply->data.data32[1] == Stamp)
                answered = true;
            free(event);
        }
        if (answered || deadline.hasExpired()) {
            poll.stop();
            carryOn.release();
        }
    });
    poll.start(1);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!form || !form->runInHand(), 20000);
    xcb_disconnect(connection);

    QVERIFY(sent);
    QVERIFY2(answered, "the window manager's ping was not answered while the renames went on");
    QCOMPARE(folder.entries(), (std::vector<QByteArray>{"UNTITLED0001.TXT", "UNTITLED0002.TXT"}));
    QTRY_VERIFY(dialog.isNull());
    delete form;
}

int main(int argc, char *argv[])
{
    // The display must run before the application connects to it: Xvfb and openbox for this test
    // alone.
    XSession::Options options;
    options.screen = devicePixels(ScreenSize);
    options.windowManager = true;
    XSession display(options);
    const QString skipReason = display.start();
    qputenv("QT_QPA_PLATFORM", skipReason.isEmpty() ? "xcb" : "offscreen");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale()));
    QApplication app(argc, argv);
    TestWindowManager test(skipReason);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowmanager.moc"
