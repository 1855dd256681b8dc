/*
 * Paints buttons in one flat colour. flatButtonStyle() hands out a proxy over a fresh copy of the
 * application's style; the proxy catches the command button panel and passes it to
 * paintFlatFace(), which picks outline and shade from the option's state flags.
 */
#include "flatface.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

class FlatButtonStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_PanelButtonCommand && qstyleoption_cast<const QStyleOptionButton *>(option))
            paintFlatFace(*painter, *option, option->palette.color(QPalette::Button));
        else
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

void paintFlatFace(QPainter &p, const QStyleOption &option, const QColor &face)
{
    const bool down = option.state & (QStyle::State_Sunken | QStyle::State_On);
    // Focus alone keeps the plain outline; the highlight needs the keyboard focus flag too.
    const bool focused = (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
    QColor outline = focused ? option.palette.color(QPalette::Highlight).darker(125)
                             : option.palette.color(QPalette::Window).darker(140);
    if (!(option.state & QStyle::State_Enabled))
        outline = outline.lighter(115);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(outline);
    p.setBrush(down ? face.darker(110) : face);
    // Half a pixel inwards centres the pen on whole pixels: a 20 wide rect is stroked from 0.5 to
    // 19.5.
    p.drawRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    p.restore();
}

QStyle *flatButtonStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        // The proxy takes ownership of its base, so it must not get the application's own style
        // object.
        style = new FlatButtonStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}
