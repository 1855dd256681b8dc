#include "fixedcolours.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr double ReadableContrast = 4.5;

QPalette::ColorRole textRoleOn(QPalette::ColorRole background)
{
    switch (background) {
    case QPalette::Base:
        return QPalette::Text;
    case QPalette::Button:
        return QPalette::ButtonText;
    default:
        return QPalette::WindowText;
    }
}

double luminance(const QColor &colour)
{
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The selection keeps the desktop's colour; where the desktop pairs it with a text that is hard
// to read, the text becomes black or white, whichever reads better on it.
void fitSelectionText(QWidget *control)
{
    QPalette look = control->palette();
    const QPalette desktop = QApplication::palette(control);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor highlight = look.color(group, QPalette::Highlight);
        QColor text = desktop.color(group, QPalette::HighlightedText);
        if (contrastRatio(highlight, text) < ReadableContrast)
            text = contrastRatio(highlight, Qt::black) >= contrastRatio(highlight, Qt::white) ? Qt::black : Qt::white;
        look.setColor(group, QPalette::HighlightedText, text);
    }
    // Setting an equal palette again would only come back here.
    if (look != control->palette())
        control->setPalette(look);
}

// Fits the selection text again when the desktop's colours change while the program runs.
class DesktopColoursFollower : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange)
            fitSelectionText(static_cast<QWidget *>(watched));
        return QObject::eventFilter(watched, event);
    }
};

QObject *desktopColoursFollower()
{
    static QPointer<QObject> follower;
    if (!follower)
        follower = new DesktopColoursFollower(qApp);
    return follower;
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void setFixedBackground(QWidget *control, QPalette::ColorRole background, const QColor &colour)
{
    QPalette look = control->palette();
    look.setColor(background, colour);
    look.setColor(textRoleOn(background), Qt::black);
    control->setPalette(look);
    if (background == QPalette::Base)
        keepSelectionReadable(control);
}

void keepSelectionReadable(QWidget *control)
{
    fitSelectionText(control);
    control->installEventFilter(desktopColoursFollower());
}
