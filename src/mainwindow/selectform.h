#pragma once

#include "fileerror.h"
#include "picture.h"
#include "renamelist.h"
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

    // Set when a rename run starts, cleared when a failure stops it.
    bool RenameOK = false;

    // Source browsing.
    void ReadDirectory();
    void Dir1_Change(const platform::Names &filesRead);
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

    // The rename run: RenameIt begins the renames, and the run's handling goes on when they end.
    void RenameIt();
    bool runInHand() const;

    // The footer help.
    void ImprimaRodape(int Index);

    const RenameList &renameList() const { return m_renameList; }
    Extension *extensionDialog() const;
    const QPixmap &backgroundPixmap() const { return m_background.current(); }

    // What the run's handling goes on with.
    void reportOutOfRange();
    bool handleFileError(const platform::FileError &error);
    void quit();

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

    RenameList m_renameList;
    FooterHelp *m_footer = nullptr;
    ExtensionRename *m_run;
    CachedPicture m_background;
};
