#include "form1.h"

#include "centeronscreen.h"
#include "selectform.h"
#include "splashpicture.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr QSize ClientSize(296, 194);
constexpr int SplashMilliseconds = 1500;
} // namespace

Form1::Form1()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), Timer1(new QTimer(this)), m_picture(splashPicture)
{
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ClientSize);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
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
    emit mainWindowShown(main);
    m_handedOver = true;
    close();
}

void Form1::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture.forRatio(devicePixelRatioF()));
    // The fixed single-line border of a window without a title bar.
    p.setPen(QColor(0x20, 0x12, 0x04));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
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
