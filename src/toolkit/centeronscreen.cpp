#include "centeronscreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CenterOnScreen(QWidget *window)
{
    // A window not yet created does not know its frame; creating it lets the outer size count.
    if (!window->testAttribute(Qt::WA_WState_Created))
        window->winId();
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    const QSize outer = window->frameGeometry().size();
    // Left before top; a half pixel rounds down to the pixel grid.
    const int left = area.x() + (area.width() - outer.width()) / 2;
    const int top = area.y() + (area.height() - outer.height()) / 2;
    window->move(left, top);
}
