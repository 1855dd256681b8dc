// Every text of the main window and the extension dialog reads on a light, a dark and a
// high-contrast desktop: measured on what is really drawn.
#include "mainwindowtest.h"

#include "dirlist.h"
#include "drivelist.h"
#include "extension.h"
#include "filelist.h"
#include "fixedcolours.h"
#include "namelistmodel.h"
#include "tempfolder.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(QPalette)

namespace {

QPalette desktopPalette(const QColor &window, const QColor &text, const QColor &base, const QColor &highlight,
                        const QColor &highlightedText)
{
    QPalette palette(window);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, highlightedText);
    return palette;
}

// The contrast of a piece of a picture: the colour most of it has against the colour farthest
// from that. Where no text is drawn this is 1, so an empty place fails as an unreadable one does.
double drawnContrast(const QImage &picture, const QRect &place)
{
    QHash<QRgb, int> counts;
    for (int y = place.top(); y <= place.bottom(); ++y) {
        for (int x = place.left(); x <= place.right(); ++x)
            ++counts[picture.pixel(x, y)];
    }
    if (counts.isEmpty())
        return 0;
    QRgb background = counts.constBegin().key();
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        if (it.value() > counts.value(background))
            background = it.key();
    }
    double best = 1;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        best = std::max(best, contrastRatio(QColor(background), QColor(it.key())));
    return best;
}

} // namespace

class TestContrast : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyTextReads_data();
    void everyTextReads();

private:
    TempFolder m_folder;
    QPalette m_desktop;
};

void TestContrast::initTestCase()
{
    m_folder.makeFiles({"A.TXT", "B.TXT", "C.TXT"});
    m_folder.makeFolder("sub");
    QVERIFY(QDir::setCurrent(m_folder.pathText()));
    m_desktop = QApplication::palette();
}

void TestContrast::cleanupTestCase()
{
    QApplication::setPalette(m_desktop);
}

void TestContrast::everyTextReads_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QPalette>("before"); // the desktop's colours when the window was made
    const QPalette light = QApplication::palette();
    const QPalette dark = desktopPalette(QColor(0x31, 0x36, 0x3B), QColor(0xEF, 0xF0, 0xF1), QColor(0x23, 0x26, 0x29),
                                         QColor(0x3D, 0xAE, 0xE9), QColor(0xEF, 0xF0, 0xF1));
    const QPalette highContrast = desktopPalette(Qt::black, Qt::white, Qt::black, Qt::yellow, Qt::black);
    const QPalette navy = desktopPalette(Qt::white, Qt::black, Qt::white, QColor(0x00, 0x00, 0x80), Qt::white);
    QTest::newRow("light") << light << light;
    QTest::newRow("dark") << dark << dark;
    QTest::newRow("high contrast") << highContrast << highContrast;
    // The desktop changes its colours while the program runs.
    QTest::newRow("dark, then navy selection") << navy << dark;
    QTest::newRow("navy selection, then dark") << dark << navy;
}

void TestContrast::everyTextReads()
{
    QFETCH(QPalette, palette);
    QFETCH(QPalette, before);
    // The window as it is made on the desktop, which may change its colours afterwards.
    m_form->close();
    QTRY_VERIFY(m_form.isNull());
    QApplication::setPalette(before);
    m_form = new SelectForm;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    if (palette != before) {
        QApplication::setPalette(palette);
        QCoreApplication::processEvents(); // the new colours reach the widgets through posted events
        // The lists keep their own background and text, and take the desktop's new selection.
        QCOMPARE(m_form->NameList->palette().color(QPalette::Highlight), palette.color(QPalette::Highlight));
    }

    // Something to read everywhere: entries in both lists, one of each selected, a footer text,
    // RENAME enabled.
    m_form->NameList->selectAll();
    m_form->AddToRenlist(false);
    m_form->NameList->setCurrentIndex(m_form->NameList->model()->index(0, 0));
    m_form->RenFiles->setCurrentIndex(m_form->RenFiles->model()->index(0, 0));
    m_form->ImprimaRodape(4);
    QVERIFY(m_form->Renomear->isEnabled());

    struct Place
    {
        const char *what;
        QWidget *control;
        QRect rect; // in the control
    };
    const auto row = [](QListView *list, int r) {
        const QRect item = list->visualRect(list->model()->index(r, 0)).adjusted(2, 1, -2, -1);
        return QRect(list->viewport()->mapTo(list, item.topLeft()), item.size());
    };
    const auto inside = [](QWidget *control, int by) { return control->rect().adjusted(by, by, -by, -by); };
    const Place places[] = {
        {"drive list", m_form->Drive1, inside(m_form->Drive1, 3).adjusted(0, 0, -20, 0)},
        {"drive list's arrow", m_form->Drive1,
         inside(m_form->Drive1, 3).adjusted(m_form->Drive1->width() - 26, 0, 0, 0)},
        {"folder list, open folder", m_form->Dir1, row(m_form->Dir1, m_form->Dir1->currentIndex().row())},
        {"folder list, a folder", m_form->Dir1, row(m_form->Dir1, 0)},
        {"file list, selected", m_form->NameList, row(m_form->NameList, 0)},
        {"pattern", m_form->FiltSt, inside(m_form->FiltSt, 3)},
        {"prefix", m_form->FinalPreffix, inside(m_form->FinalPreffix, 3)},
        {"starting number", m_form->StNumber, inside(m_form->StNumber, 3)},
        {"increment", m_form->IncrementValue, inside(m_form->IncrementValue, 3)},
        {"SELECT", m_form->Accept, inside(m_form->Accept, 4)},
        {"UNSELECT", m_form->Desmarcar, inside(m_form->Desmarcar, 4)},
        {"RENAME", m_form->Renomear, inside(m_form->Renomear, 4)},
        {"QUIT", m_form->Cancelar, inside(m_form->Cancelar, 4)},
        {"number column", m_form->List1, row(m_form->List1, 0)},
        {"rename list, selected", m_form->RenFiles, row(m_form->RenFiles, 0)},
        {"rename list, not selected", m_form->RenFiles, row(m_form->RenFiles, 1)},
        {"footer", m_form->Rodape, m_form->Rodape->rect()},
    };
    for (const Place &place : places) {
        const double contrast = drawnContrast(place.control->grab().toImage(), place.rect);
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(QLatin1String(place.what)).arg(contrast)));
    }
    // A file that is not selected: the selection moves on to the second one.
    m_form->NameList->clearSelection();
    QVERIFY2(drawnContrast(m_form->NameList->grab().toImage(), row(m_form->NameList, 0)) >= 4.5, "file list");

    QTest::mouseClick(m_form->Renomear, Qt::LeftButton);
    Extension *dialog = m_form->extensionDialog();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    for (QWidget *control : {static_cast<QWidget *>(dialog->Label5), static_cast<QWidget *>(dialog->Label1),
                             static_cast<QWidget *>(dialog->ChangeLabel), static_cast<QWidget *>(dialog->ChangeNote1),
                             static_cast<QWidget *>(dialog->ChangeNote2), static_cast<QWidget *>(dialog->Command1),
                             static_cast<QWidget *>(dialog->Command2)}) {
        const double contrast = drawnContrast(control->grab().toImage(), inside(control, 3));
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(control->objectName()).arg(contrast)));
    }
    dialog->ChangeString->selectAll();
    const double box = drawnContrast(dialog->ChangeString->grab().toImage(), inside(dialog->ChangeString, 3));
    QVERIFY2(box >= 4.5, qPrintable(QStringLiteral("ChangeString: %1:1").arg(box)));
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
