#pragma once

#include "picture.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

// The splash window: shows the title picture, then hands over to the main window once.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    Form1();

    // Centres and shows the window and starts the one tick that opens the main window.
    void Form_Load();

    QTimer *Timer1;

    // Where the title picture shows, inside the window's border.
    static QRect pictureArea();

signals:
    // The main window is on screen, just before this window closes.
    void mainWindowShown(QWidget *mainWindow);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Clicks and keys do nothing on the splash.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Timer1_Timer();
    void handOver();

    CachedPicture m_picture;
    bool m_handedOver = false;
    QPointer<QWidget> m_mainWindow;
};
