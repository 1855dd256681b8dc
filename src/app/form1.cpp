#include "form1.h"

#include "centeronscreen.h"
#include "selectform.h"
#include "splashpicture.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {
constexpr QSize PictureArea(296, 194);
// Window managers draw no border around a splash window: the fixed single-line border is ours,
// around the picture and not over it.
constexpr int BorderWidth = 1;
const QColor BorderColor(0x20, 0x12, 0x04);
constexpr int SplashMilliseconds = 1500;
constexpr int HandOverMilliseconds = 5000;
} // namespace

Form1::Form1()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), Timer1(new QTimer(this)), m_picture(splashPicture)
{
    setObjectName(QStringLiteral("Form1"));
    setAccessibleName(QStringLiteral("TALLYO 1.31"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(pictureArea().size() + 2 * QSize(BorderWidth, BorderWidth));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    // A coarse timer may tick up to 5 % early; the splash stays its full time.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
}

void Form1::Form_Load()
{
    CenterOnScreen(this);
    show();
    Timer1->start(SplashMilliseconds);
}

void Form1::Timer1_Timer()
{
    Timer1->stop();
    auto *main = new SelectForm;
    CenterOnScreen(main);
    main->show();
    main->activateWindow();
    // The splash goes once the main window is on the screen, which under a window manager is
    // some time after it was shown; a desktop that never tells is not waited for long.
    m_mainWindow = main;
    if (main->windowHandle()->isExposed()) {
        handOver();
        return;
    }
    main->windowHandle()->installEventFilter(this);
    QTimer::singleShot(HandOverMilliseconds, this, &Form1::handOver);
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (m_mainWindow && watched == m_mainWindow->windowHandle() && event->type() == QEvent::Expose &&
        m_mainWindow->windowHandle()->isExposed())
        QMetaObject::invokeMethod(this, &Form1::handOver, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void Form1::handOver()
{
    if (m_handedOver)
        return;
    m_handedOver = true;
    if (m_mainWindow) {
        m_mainWindow->windowHandle()->removeEventFilter(this);
        emit mainWindowShown(m_mainWindow);
    }
    close();
}

QRect Form1::pictureArea()
{
    return {QPoint(BorderWidth, BorderWidth), PictureArea};
}

void Form1::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(BorderColor);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The picture is larger than the area it shows in: its last columns and rows fall outside.
    const QRect area = pictureArea();
    p.setClipRect(area);
    p.drawPixmap(area.topLeft(), m_picture.forRatio(devicePixelRatioF()));
}

void Form1::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void Form1::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Only the hand-over closes the splash: Alt+F4 from a window manager must not end the program.
    if (m_handedOver)
        event->accept();
    else
        event->ignore();
}
