#pragma once

#include "extension.h"
#include "fileerror.h"
#include "picture.h"
#include "renamelist.h"
#include "transferbutton.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class DirList;
class DriveList;
class FileList;
class FooterHelp;
class QLabel;
class QLineEdit;
class QListView;

// The main window: source browsing on the left, target parameters and commands in the middle,
// the rename list with its number column on the right, the footer help along the bottom.
class SelectForm : public QWidget
{
    Q_OBJECT

public:
    SelectForm();
    ~SelectForm() override;

    // The controls.
    DriveList *Drive1;
    DirList *Dir1;
    FileList *NameList;
    QLineEdit *FiltSt;
    QLineEdit *FinalPreffix;
    QLineEdit *StNumber;
    QLineEdit *IncrementValue;
    TransferButton *Accept;
    TransferButton *Desmarcar;
    CommandButton *Renomear;
    CommandButton *Cancelar;
    QListView *List1;
    QListView *RenFiles;
    QLabel *Rodape;

    // Set when a rename run starts, cleared when a failure stops it.
    bool RenameOK = false;

    // Source browsing.
    void ReadDirectory();
    void Dir1_Change();
    void Drive1_Change();

    // The rename list.
    void AddToRenlist(bool ShiftDown);
    // Appends the rows not yet in the list; false when the column could not be rebuilt.
    bool AddIt(const std::vector<int> &rows);
    bool ExistentOnList2(int a) const;
    void EraseFromRenlist(bool ShiftDown);

    // The number column and its check.
    // False when the numbers are too large to work with (the user has been told).
    bool RedrawNumbers();
    qint64 Confere(bool *fits = nullptr) const;
    void IncrementError();

    // The rename run.
    void RenameIt();

    // The footer help.
    void ImprimaRodape(int Index);

    const RenameList &renameList() const { return m_renameList; }
    Extension *extensionDialog() const { return m_extension; }
    const QPixmap &backgroundPixmap() const { return m_background.current(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void setCreationValues();
    void nameForScreenReaders();
    void connectControls();
    void quit();
    void openExtensionDialog();
    void extensionRename();
    void closeExtensionDialog();
    void endRun();
    void reportOutOfRange();
    void clearRenameList();
    void alignScroll(QListView *from, QListView *to);
    void openHighlightedFolder();
    platform::FileError readFileList();
    bool handleFileError(const platform::FileError &error);

    RenameList m_renameList;
    FooterHelp *m_footer = nullptr;
    QPointer<Extension> m_extension;
    // From the dialog's RENAME until its handling ends: neither window may close meanwhile.
    bool m_runInHand = false;
    bool m_quitAfterRun = false; // the main window was asked to close during the run
    CachedPicture m_background;
};
