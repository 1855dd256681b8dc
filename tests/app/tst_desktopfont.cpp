// The windows at any desktop font size: laid out in fixed pixels, they draw the same whatever
// font the desktop gives, and their text boxes show whole letters.
#include "extension.h"
#include "form1.h"
#include "selectform.h"
#include "tempfolder.h"
#include "warnings.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {
// The grab paints the widget off screen, so the windows need no show() first. RGB32 leaves out
// transparency, so later comparisons see colour alone.
QImage shown(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle of the pixels in which two pictures of one size differ.
QRect differing(const QImage &a, const QImage &b)
{
    // Starts null and grows by one pixel at a time: differences at (3,5) and (7,6) give x 3, y 5,
    // size 5x2. Equal pictures leave it null, which isEmpty() reports as true.
    QRect ink;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// The letters of text in font as they are when nothing cuts them off.
QRect unclipped(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    // Room for ink outside the advance width: 20 pixels on either side, and a baseline halfway
    // down. With a metrics height of 20, the picture is 80 high and the baseline at 40.
    QImage blank(metrics.horizontalAdvance(text) + 40, 4 * metrics.height(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    // The copy shares its pixels until the painter first writes, which detaches it and leaves
    // blank white for the comparison.
    QImage drawn = blank;
    QPainter painter(&drawn);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(20, 2 * metrics.height(), text);
    painter.end();
    return differing(blank, drawn);
}
} // namespace

class TestDesktopFont : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowsDrawTheSame_data();
    void windowsDrawTheSame();
    void textBoxesShowWholeLetters_data();
    void textBoxesShowWholeLetters();

private:
    static QList<QImage> drawnWindows();
    TempFolder m_folder;
    // Taken before any test changes the application's font, which is shared by the whole process.
    QFont m_desktopFont;
};

void TestDesktopFont::initTestCase()
{
    m_folder.makeFiles({"IMG_1.JPG", "IMG_2.JPG"});
    m_folder.makeFolder("photos");
    QVERIFY(QDir::setCurrent(m_folder.pathText()));
    m_desktopFont = QApplication::font();
}

void TestDesktopFont::init()
{
    failOnUnexpectedWarnings();
}

void TestDesktopFont::cleanup()
{
    // Runs after every data row, failed ones too, so the next row starts from the original font.
    QApplication::setFont(m_desktopFont);
}

// The three windows as the user first sees them.
QList<QImage> TestDesktopFont::drawnWindows()
{
    // New windows on each call, so they are built under the font then in force. The extension is
    // destroyed before the form it points to.
    Form1 splash;
    SelectForm form;
    Extension extension(&form);
    return {shown(&splash), shown(&form), shown(&extension)};
}

void TestDesktopFont::windowsDrawTheSame_data()
{
    QTest::addColumn<QFont>("desktopFont");
    QTest::newRow("8 pt") << QFont(QStringLiteral("DejaVu Sans"), 8);
    QTest::newRow("16 pt") << QFont(QStringLiteral("DejaVu Sans"), 16);
    // A widget font that sets just family and size still inherits weight, slant, spacing and
    // capitals from the application, so this row varies those as well.
    QFont odd(QStringLiteral("DejaVu Serif"), 16, QFont::Bold, true);
    odd.setLetterSpacing(QFont::PercentageSpacing, 150);
    odd.setCapitalization(QFont::SmallCaps);
    QTest::newRow("16 pt serif, bold, italic, spaced, small capitals") << odd;
}

void TestDesktopFont::windowsDrawTheSame()
{
    QFETCH(QFont, desktopFont);
    const QList<QImage> before = drawnWindows();
    QApplication::setFont(desktopFont);
    const QList<QImage> after = drawnWindows();
    // In the order of the list that drawnWindows() returns, since the index pairs them.
    const char *names[] = {"Form1", "SelectForm", "Extension"};
    for (qsizetype i = 0; i < before.size(); ++i) {
        const QRect changed = differing(before.at(i), after.at(i));
        QVERIFY2(changed.isEmpty(), qPrintable(QStringLiteral("%1 changed at %2,%3 %4x%5")
                                                   .arg(QLatin1String(names[i]))
                                                   .arg(changed.x())
                                                   .arg(changed.y())
                                                   .arg(changed.width())
                                                   .arg(changed.height())));
    }
}

void TestDesktopFont::textBoxesShowWholeLetters_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("box");
    for (const int points : {8, 16}) {
        for (const char *box : {"FiltSt", "FinalPreffix", "StNumber", "IncrementValue", "ChangeString"})
            QTest::addRow("%s at a %d pt desktop font", box, points) << points << QString::fromLatin1(box);
    }
}

void TestDesktopFont::textBoxesShowWholeLetters()
{
    QFETCH(int, points);
    QFETCH(QString, box);
    // Set before the windows exist, so that their constructors already meet this font.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), points));
    SelectForm form;
    Extension extension(&form);
    auto *edit = form.findChild<QLineEdit *>(box);
    if (!edit)
        edit = extension.findChild<QLineEdit *>(box);
    QVERIFY(edit);
    // An accent above a capital, descenders below: the letters that a box too low cuts off.
    const QString text = QStringLiteral("Ágypjq_");
    edit->setText(QString());
    // Frame and background are the same in both pictures and cancel out, leaving the letters.
    const QImage empty = shown(edit);
    edit->setText(text);
    // setText() leaves the cursor at the end, which would scroll a long text and hide its first
    // letters.
    edit->setCursorPosition(0);
    const QRect inBox = differing(empty, shown(edit));
    // Uses the box's own font, so a smaller extent inside the box means clipping, not another
    // letter size: 50x15 against 50x17 fails.
    const QRect whole = unclipped(text, edit->font());
    QVERIFY2(inBox.height() >= whole.height() && inBox.width() >= whole.width(),
             qPrintable(QStringLiteral("letters %1x%2 in the box, %3x%4 whole")
                            .arg(inBox.width())
                            .arg(inBox.height())
                            .arg(whole.width())
                            .arg(whole.height())));
}

QTEST_MAIN(TestDesktopFont)
#include "tst_desktopfont.moc"
