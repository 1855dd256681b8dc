#pragma once

#include "fileerror.h"
#include "picture.h"
#include "renamelist.h"
#include "renamerun.h"
#include "transferbutton.h"

#include <QWidget>

#include <vector>

class DirList;
class Extension;
class DriveList;
class ExtensionRename;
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

    // Source browsing.
    void ReadDirectory();
    void Dir1_Change(const platform::Names &filesRead, const platform::HeldFolder &folderRead);
    void Drive1_Change();

    // The rename list.
    void AddToRenlist(bool ShiftDown);
    // Appends the rows not yet in the list; false when the column could not be rebuilt.
    bool AddIt(const std::vector<int> &rows);
    bool ExistentOnList2(int a) const;
    void EraseFromRenlist(bool ShiftDown);

    // The number column and its check.
    // False, with the column empty, when the numbers are too large to work with.
    bool RedrawNumbers();
    qint64 Confere(bool *fits = nullptr) const;
    void IncrementError();

    // The rename run: RenameIt hands the run what it renames, and the run's handling goes on when
    // the renames end.
    void RenameIt();
    bool runInHand() const;
    // The stop that every run of this window heeds from now on.
    void setRunStop(const RunStop &stop) { m_runStop = stop; }

    // The footer help.
    void ImprimaRodape(int Index);

    const RenameList &renameList() const { return m_renameList; }
    Extension *extensionDialog() const;
    const QPixmap &backgroundPixmap() const { return m_background.current(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void setCreationValues();
    void connectControls();
    void clearRenameList();
    void alignScroll(QListView *from, QListView *to);
    void openHighlightedFolder();
    // The dialog's RENAME: the increment's check, then RenameIt.
    void extensionRename();
    // The run's one outcome: told to the user, and the folder read again if nothing stopped it.
    void renamed(const RenameOutcome &outcome);
    void reportOutOfRange();
    bool handleFileError(const platform::FileError &error);
    void quit();

    RenameList m_renameList;
    FooterHelp *m_footer = nullptr;
    ExtensionRename *m_run;
    RunStop m_runStop;
    CachedPicture m_background;
};
