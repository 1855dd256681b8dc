#include "selectform.h"

#include "accessibility.h"
#include "backgroundpicture.h"
#include "browsinginput.h"
#include "commandbutton.h"
#include "dirlist.h"
#include "drivechange.h"
#include "drivelist.h"
#include "extension.h"
#include "extensionrename.h"
#include "fileerrorpolicy.h"
#include "filelist.h"
#include "filesystem.h"
#include "fixedcolours.h"
#include "flatface.h"
#include "fonts.h"
#include "footerhelp.h"
#include "freshinput.h"
#include "keyboardaccess.h"
#include "levellists.h"
#include "messagebox.h"
#include "namelistmodel.h"
#include "numbercolumn.h"
#include "numbers.h"
#include "pencilicon.h"
#include "primarydoubleclick.h"
#include "selectedrows.h"
#include "selectformlayout.h"
#include "textorodape.h"
#include "transferbutton.h"
#include "uniformlistview.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {
const QColor Peach(0xFF, 0xE0, 0xC0);
const QColor LightOrange(0xFF, 0xC0, 0x80);
const QColor Yellow(0xFF, 0xFF, 0x00);
constexpr int FooterLineHeight = 13;

void setBase(QWidget *widget, const QColor &color)
{
    setFixedBackground(widget, QPalette::Base, color);
}

template <typename Control> Control *place(Control *control, const char *name, const TwipsRect &rect)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(rect.pixels());
    return control;
}

} // namespace

SelectForm::SelectForm()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_renameList(this),
      m_run(new ExtensionRename(this)), m_background(backgroundPicture)
{
    installAccessibleInterfaces();
    setObjectName(QStringLiteral("SelectForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tallyo 1.3"));
    setWindowIcon(pencilIcon());
    setFixedSize(SelectFormLayout::ClientSize);
    setFont(windowFont());
    takeOnlyFreshInput(this);

    createControls();
    setCreationValues();
    nameForScreenReaders(this);
    m_footer = new FooterHelp(this);

    // The lists open on the folder the program was started in; this is no re-read. The folder
    // list shows the way down to it even when it cannot be read, so that the user can browse
    // away, and the user is told why its files are not listed once the window is up.
    const QByteArray start = platform::startFolder();
    Drive1->selectFolder(start);
    const QMetaObject::Connection startFiles = connect(Dir1, &DirList::pathChanged, NameList, &FileList::showFiles);
    if (const platform::FileError error = Dir1->setPath(start, DirList::IfUnreadable::ShowPath))
        QMetaObject::invokeMethod(
            this, [this, error] { handleFileError(error); }, Qt::QueuedConnection);
    disconnect(startFiles);

    connectControls();
    Drive1->setFocus(Qt::OtherFocusReason);
}

SelectForm::~SelectForm() = default;

void SelectForm::createControls()
{
    using namespace SelectFormLayout;
    Drive1 = place(new DriveList(this), "Drive1", SelectFormLayout::Drive1);
    Dir1 = place(new DirList(this), "Dir1", SelectFormLayout::Dir1);
    NameList = place(new FileList(this), "NameList", SelectFormLayout::NameList);
    for (QWidget *list :
         {static_cast<QWidget *>(Drive1), static_cast<QWidget *>(Dir1), static_cast<QWidget *>(NameList)})
        setBase(list, Peach);
    // The closed drive list shows its face, and draws its arrow, in the same colours.
    for (const QPalette::ColorRole role : {QPalette::Button, QPalette::Window})
        setFixedBackground(Drive1, role, Peach);

    FiltSt = place(new QLineEdit(QStringLiteral("*.*"), this), "FiltSt", SelectFormLayout::FiltSt);
    FinalPreffix = place(new QLineEdit(this), "FinalPreffix", SelectFormLayout::FinalPreffix);
    StNumber = place(new QLineEdit(this), "StNumber", SelectFormLayout::StNumber);
    IncrementValue = place(new QLineEdit(this), "IncrementValue", SelectFormLayout::IncrementValue);
    for (QLineEdit *box : {FiltSt, FinalPreffix, StNumber, IncrementValue}) {
        // Names and patterns of any length: the box itself sets no limit.
        box->setMaxLength(std::numeric_limits<int>::max());
        setBase(box, LightOrange);
    }

    Accept = place(new TransferButton(QStringLiteral(">> &SELECT >>"), this), "Accept", SelectFormLayout::Accept);
    Accept->setFont(arialFont(9.75, true));
    setFixedBackground(Accept, QPalette::Button, Yellow);
    Accept->setStyle(flatButtonStyle());
    Desmarcar =
        place(new TransferButton(QStringLiteral("<< &UNSELECT <<"), this), "Desmarcar", SelectFormLayout::Desmarcar);
    Desmarcar->setFont(arialFont(9.75, true));
    Renomear = place(new CommandButton(QStringLiteral("&RENAME"), this), "Renomear", SelectFormLayout::Renomear);
    Renomear->setFont(arialFont(12, true));
    Cancelar = place(new CommandButton(QStringLiteral("&QUIT"), this), "Cancelar", SelectFormLayout::Cancelar);
    Cancelar->setFont(arialFont(9.75, false));

    List1 = place(new UniformListView(this), "List1", SelectFormLayout::List1);
    List1->setModel(m_renameList.numbers());
    List1->setSelectionMode(QAbstractItemView::SingleSelection);

    RenFiles = place(new UniformListView(this), "RenFiles", SelectFormLayout::RenFiles);
    RenFiles->setModel(m_renameList.entries());
    RenFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (QListView *list : {List1, RenFiles}) {
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setFocusPolicy(Qt::ClickFocus);
        setBase(list, LightOrange);
    }
    new LevelLists(List1, SelectFormLayout::List1.pixels(), RenFiles, SelectFormLayout::RenFiles.pixels());

    Rodape = place(new QLabel(this), "Rodape", SelectFormLayout::Rodape);
    Rodape->setWordWrap(true);
    Rodape->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Rodape->setAutoFillBackground(true);
    setFixedBackground(Rodape, QPalette::Window, LightOrange);
    Rodape->setFont(scalableSansFont(8.25, true));

    const QWidget *order[] = {Drive1, Dir1,      NameList, FiltSt,   FinalPreffix, StNumber, IncrementValue,
                              Accept, Desmarcar, Renomear, Cancelar, List1,        RenFiles};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(const_cast<QWidget *>(order[i]), const_cast<QWidget *>(order[i + 1]));

    // Only the primary button's double-click transfers.
    doubleClickOnlyWithPrimary(NameList);
    doubleClickOnlyWithPrimary(RenFiles);
}

void SelectForm::connectControls()
{
    // The drive list names the volume of whatever folder is open, however it was opened; this is
    // no drive change, and no second re-read.
    connect(Dir1, &DirList::pathChanged, this, [this] { Drive1->selectFolder(Dir1->path()); });
    connect(Dir1, &DirList::pathChanged, this, &SelectForm::Dir1_Change);
    connect(Dir1, &DirList::openFailed, this, &SelectForm::handleFileError);
    auto *browsing = new BrowsingInput(FiltSt, Dir1);
    connect(browsing, &BrowsingInput::patternClicked, this, &SelectForm::ReadDirectory);
    connect(browsing, &BrowsingInput::spaceInFolders, this, &SelectForm::openHighlightedFolder);
    connect(Drive1, &DriveList::driveChanged, this, &SelectForm::Drive1_Change);
    connect(NameList, &QAbstractItemView::doubleClicked, this, [this] { AddToRenlist(false); });
    connect(Accept, &TransferButton::releasedWith, this, &SelectForm::AddToRenlist);
    connect(Desmarcar, &TransferButton::releasedWith, this, &SelectForm::EraseFromRenlist);
    connect(RenFiles, &QAbstractItemView::doubleClicked, this, [this] { EraseFromRenlist(false); });
    connect(RenFiles, &QAbstractItemView::clicked, this, [this] { alignScroll(RenFiles, List1); });
    connect(RenFiles->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { alignScroll(RenFiles, List1); });
    connect(List1, &QAbstractItemView::clicked, this, [this] { alignScroll(List1, RenFiles); });
    connect(List1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { alignScroll(List1, RenFiles); });
    connect(Renomear, &QPushButton::clicked, m_run, &ExtensionRename::openDialog);
    connect(m_run, &ExtensionRename::renameAsked, this, &SelectForm::extensionRename);
    connect(m_run, &ExtensionRename::finished, this, &SelectForm::renamed);
    connect(Cancelar, &QPushButton::clicked, this, &SelectForm::quit);
    connect(m_footer, &FooterHelp::helpAsked, this, &SelectForm::ImprimaRodape);
    auto *keys = new KeyboardAccess(this, NameList, RenFiles, List1, Renomear);
    connect(keys, &KeyboardAccess::addAsked, this, [this] { AddToRenlist(false); });
    connect(keys, &KeyboardAccess::removeAsked, this, [this] { EraseFromRenlist(false); });
    connect(keys, &KeyboardAccess::quitAsked, this, &SelectForm::quit);
}

void SelectForm::setCreationValues()
{
    Renomear->setEnabled(false);
    FinalPreffix->setText(QStringLiteral("UNTITLED"));
    StNumber->setText(QStringLiteral("0001"));
    IncrementValue->setText(QStringLiteral("0001"));
}

void SelectForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_background.forRatio(devicePixelRatioF()));
}

void SelectForm::quit()
{
    close();
}

void SelectForm::closeEvent(QCloseEvent *event)
{
    if (m_run->inHand()) {
        // The run works on this window's lists: the close is QUIT once the run has ended.
        m_run->quitWhenDone();
        event->ignore();
        return;
    }
    // Closing the main window in any way is QUIT: the extension dialog goes with it.
    m_run->closeDialog();
    event->accept();
}

// Source browsing -----------------------------------------------------------------------------

void SelectForm::ReadDirectory()
{
    // The rename list goes first, so that its names and the file list's old ones are let go
    // before the folder is read.
    clearRenameList();
    NameList->setPattern(FiltSt->text());
    if (const platform::FileError error = NameList->read(Dir1->path()))
        handleFileError(error);
}

void SelectForm::Dir1_Change(const platform::Names &filesRead, const platform::HeldFolder &folderRead)
{
    // A re-read, with the files that opening the folder has read already.
    clearRenameList();
    NameList->setPattern(FiltSt->text());
    NameList->showFiles(filesRead, folderRead);
}

void SelectForm::Drive1_Change()
{
    changeDrive(Drive1, Dir1, this);
    clearRenameList();
}

void SelectForm::openHighlightedFolder()
{
    const QByteArray highlighted = Dir1->highlightedPath();
    const QByteArray open = Dir1->path();
    if (!highlighted.isEmpty() && highlighted != open) {
        if (const platform::FileError error = Dir1->setPath(highlighted))
            handleFileError(error);
    }
    // Opening another folder has read its files already (Dir1_Change).
    if (Dir1->path() == open)
        ReadDirectory();
}

bool SelectForm::handleFileError(const platform::FileError &error)
{
    return reportFileError(error, this);
}

// The rename list ------------------------------------------------------------------------------

void SelectForm::clearRenameList()
{
    m_renameList.clear();
}

void SelectForm::AddToRenlist(bool ShiftDown)
{
    bool fits = true;
    if (ShiftDown && m_renameList.count() == 0) {
        // Every file into an empty list: nothing is listed yet, and the file list's names are
        // taken whole, no row counted out.
        if (NameList->model()->count() > 0) {
            m_renameList.append(NameList->model()->names());
            fits = RedrawNumbers();
        }
    } else {
        std::vector<int> rows;
        if (ShiftDown) {
            rows.resize(size_t(NameList->model()->rowCount()));
            std::iota(rows.begin(), rows.end(), 0);
        } else {
            rows = NameList->selectedRows();
        }
        if (!rows.empty())
            fits = AddIt(rows);
    }
    const qint64 last = fits ? Confere(&fits) : 0;
    if (!fits)
        reportOutOfRange();
    else if (last < 0)
        IncrementError();
    if (m_renameList.count() > 0)
        Renomear->setEnabled(true);
}

bool SelectForm::AddIt(const std::vector<int> &rows)
{
    // The rows of one transfer are appended at once, each unless listed already, and the column
    // rebuilt once: what the user sees is the same as adding the files one by one, and a folder
    // of 100,000 files moves at once. Into an empty list nothing is listed yet.
    if (m_renameList.count() == 0) {
        m_renameList.appendRows(*NameList->model(), rows);
    } else {
        std::vector<int> unlisted;
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(unlisted),
                     [this](int a) { return !ExistentOnList2(a); });
        m_renameList.appendUnlisted(*NameList->model(), unlisted);
    }
    return RedrawNumbers();
}

bool SelectForm::ExistentOnList2(int a) const
{
    return m_renameList.contains(NameList->model()->bytes(a));
}

void SelectForm::EraseFromRenlist(bool ShiftDown)
{
    if (ShiftDown && m_renameList.count() > 0) {
        clearRenameList();
    } else if (!ShiftDown) {
        const std::vector<int> rows = selectedRows(RenFiles->selectionModel());
        if (!rows.empty()) {
            m_renameList.remove(rows);
            RedrawNumbers();
        }
    }
    if (m_renameList.count() == 0)
        Renomear->setEnabled(false);
}

// The number column ------------------------------------------------------------------------------

bool SelectForm::RedrawNumbers()
{
    // Only a transfer in tells the user: no check follows a removal.
    if (!m_renameList.redrawNumbers(StNumber->text(), IncrementValue->text()))
        return false;
    List1->scrollToTop();
    return true;
}

qint64 SelectForm::Confere(bool *fits) const
{
    const std::optional<std::int64_t> last = m_renameList.lastNumber(StNumber->text(), IncrementValue->text());
    if (fits)
        *fits = last.has_value();
    return last.value_or(0);
}

void SelectForm::IncrementError()
{
    MessageBox::show(this, incrementErrorText(), incrementErrorTitle(), MessageBox::OkOnly, MessageBox::Exclamation);
}

void SelectForm::reportOutOfRange()
{
    MessageBox::show(this, numberOutOfRangeText(), numberOutOfRangeTitle(), MessageBox::OkOnly,
                     MessageBox::Exclamation);
}

void SelectForm::alignScroll(QListView *from, QListView *to)
{
    to->verticalScrollBar()->setValue(from->verticalScrollBar()->value());
}

// The rename run ---------------------------------------------------------------------------------

// The dialog's RENAME: a negative increment whose last number would be negative renames nothing
// and the folder is read again; otherwise the run.
void SelectForm::extensionRename()
{
    if (TextToNumber(IncrementValue->text()) < 0) {
        bool fits = true;
        const qint64 last = Confere(&fits);
        if (!fits) {
            reportOutOfRange();
            return;
        }
        if (last < 0) {
            IncrementError();
            ReadDirectory();
            return;
        }
    }
    setCursor(Qt::WaitCursor);
    RenameIt();
}

void SelectForm::RenameIt()
{
    const Extension *dialog = m_run->dialog();
    const RenameParameters parameters{FinalPreffix->text(), StNumber->text(), IncrementValue->text(),
                                      dialog ? dialog->ChangeString->text() : QStringLiteral("*")};
    // The folder whose read filled the lists, not whatever its path leads to now.
    m_run->startRun(RenameRequest{parameters, NameList->folder(), m_renameList.names(), m_runStop});
}

void SelectForm::renamed(const RenameOutcome &outcome)
{
    unsetCursor();
    // Stopped by a failure, a failed sync or the program's end: the lists stay as they were.
    const bool RenameOK = outcome.complete();
    if (outcome.numbersOutOfRange)
        reportOutOfRange();
    else if (outcome.error)
        handleFileError(outcome.error);
    if (RenameOK)
        ReadDirectory();
}

bool SelectForm::runInHand() const
{
    return m_run->inHand();
}

Extension *SelectForm::extensionDialog() const
{
    return m_run->dialog();
}

// The footer help -------------------------------------------------------------------------------

void SelectForm::ImprimaRodape(int Index)
{
    Rodape->setText(TextoRodape(Index));
    // A screen reader reads the help shown as the footer's description.
    Rodape->setAccessibleDescription(Rodape->text());
    // The footer keeps its width and grows downward to show every line.
    const int width = SelectFormLayout::Rodape.pixels().width();
    Rodape->resize(width, std::max(FooterLineHeight, Rodape->heightForWidth(width)));
}
