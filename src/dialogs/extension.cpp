#include "extension.h"

#include "extensionlayout.h"
#include "fixedcolours.h"
#include "fonts.h"
#include "freshinput.h"
#include "owneractivation.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPushButton>

#include <limits>

namespace {
// The parent owns the label and deletes it. The place is converted from twips to pixels once,
// here, and long texts wrap within that width.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, TwipsRect place, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place.pixels());
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}
} // namespace

Extension::Extension(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Extension"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The style caches the pictures of its buttons by their palette, and each dialog's palette is
    // its own: what a closed dialog left there would never be used again, and a dialog opened at
    // every run would grow the cache to its limit of many megabytes.
    connect(this, &QObject::destroyed, [] { QPixmapCache::clear(); });
    setModal(false);
    setWindowTitle(QStringLiteral("EXTENSION FILE NAME"));
    setWindowIcon(QIcon()); // no icon of its own, not the main window's pencil
    setFixedSize(ExtensionLayout::ClientSize);
    setFont(windowFont());
    takeOnlyFreshInput(this);
    activateOwnerWhenGone(this);
    setAutoFillBackground(true);
    setFixedBackground(this, QPalette::Window, QColor(0xC0, 0xC0, 0xC0));

    Label5 = makeLabel(this, "Label5", QStringLiteral("What To Do ?"), ExtensionLayout::Label5, arialFont(18, true));
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1 = makeLabel(this, "Label1",
                       QStringLiteral("Rename the files sequentially and use the following name as extension to the "
                                      "target file(s) name"),
                       ExtensionLayout::Label1, arialFont(9.75, true));

    ChangeString = new QLineEdit(QStringLiteral("*"), this);
    ChangeString->setObjectName(QStringLiteral("ChangeString"));
    ChangeString->setGeometry(ExtensionLayout::ChangeString.pixels());
    // "(up to 255 characters)" only informs: the box itself sets no limit.
    ChangeString->setMaxLength(std::numeric_limits<int>::max());
    keepSelectionReadable(ChangeString);
    ChangeString->setAccessibleName(QStringLiteral("extension of the target files"));

    ChangeLabel = makeLabel(this, "ChangeLabel", QStringLiteral("(up to 255 characters)"), ExtensionLayout::ChangeLabel,
                            arialFont(8.25, false));
    ChangeNote1 =
        makeLabel(this, "ChangeNote1",
                  QStringLiteral("FILL THIS BOX WITH AN ASTERISK IF YOU WANT TO KEEP THE EXTENSION UNTOUCHED."),
                  ExtensionLayout::ChangeNote1, arialFont(9, false));
    ChangeNote2 = makeLabel(
        this, "ChangeNote2",
        QStringLiteral("IF YOU LEAVE THIS BOX EMPTY THE PROGRAM WILL GENERATE TARGET FILES WITHOUT EXTENSION"),
        ExtensionLayout::ChangeNote2, arialFont(9, false));

    Command1 = new QPushButton(QStringLiteral("&RENAME"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(ExtensionLayout::Command1.pixels());
    Command1->setFont(arialFont(9.75, true));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&CANCEL"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(ExtensionLayout::Command2.pixels());
    Command2->setFont(arialFont(9.75, false));
    // A focused CANCEL takes Enter itself; only elsewhere does Enter reach the default RENAME.
    Command2->setAutoDefault(true);

    for (QLabel *label : {Label5, Label1, ChangeLabel, ChangeNote1, ChangeNote2}) {
        label->setFocusPolicy(Qt::NoFocus);
        label->setAccessibleName(label->text());
    }
    Command1->setAccessibleName(QStringLiteral("RENAME"));
    Command2->setAccessibleName(QStringLiteral("CANCEL"));
    ChangeString->setAccessibleDescription(Label1->text());
    setTabOrder(ChangeString, Command1);
    setTabOrder(Command1, Command2);

    connect(Command1, &QPushButton::clicked, this, &Extension::renameClicked);
    connect(Command2, &QPushButton::clicked, this, &Extension::cancelClicked);
}

void Extension::reject()
{
    // The base reject is not called, so Escape by itself leaves the dialog open; it emits
    // cancelClicked through the button, and does nothing while that button is disabled.
    Command2->click();
}

void Extension::closeEvent(QCloseEvent *event)
{
    // QDialog's own handler would call reject, and with it click CANCEL; accepting the event
    // directly avoids that.
    event->accept();
}

void Extension::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs at each show, so typing starts in the text box whichever control had the focus before.
    ChangeString->setFocus(Qt::OtherFocusReason);
}
