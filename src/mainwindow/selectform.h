#pragma once

#include "extension.h"
#include "fileerror.h"

#include "picture.h"
#include <QByteArray>
#include <QHash>

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <vector>

class DirList;
class DriveList;

class FileList;
class NameListModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStringListModel;

// The main window: source browsing on the left, target parameters and commands in the middle,
// the rename list with its number column on the right, the footer help along the bottom.
class SelectForm : public QWidget
{
    Q_OBJECT

public:
    SelectForm();
    ~SelectForm() override;

    // The controls, by the names the program gives them.
    DriveList *Drive1;
    DirList *Dir1;
    FileList *NameList;
    QLineEdit *FiltSt;
    QLineEdit *FinalPreffix;
    QLineEdit *StNumber;
    QLineEdit *IncrementValue;
    QPushButton *Accept;
    QPushButton *Desmarcar;
    QPushButton *Renomear;
    QPushButton *Cancelar;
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
    QString ExtractExtension(const QString &Value) const;
    void RenameIt();

    // The footer help.
    void ImprimaRodape(int Index);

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
    void bindFooter();
    void nameForScreenReaders();
    void quit();
    void openExtensionDialog();
    void extensionRename();
    void closeExtensionDialog();
    void reportUnhandled(const platform::FileError &error);
    void reportOutOfRange();
    void clearRenameList();
    void alignScroll(QListView *from, QListView *to);
    bool handleFileError(const platform::FileError &error);

    NameListModel *m_renModel;
    QStringListModel *m_numberModel;
    QSet<QByteArray> m_renNames;       // the rename list's entries, for the duplicate test
    QHash<QObject *, int> m_focusText; // footer text shown when the control takes the focus
    QHash<QObject *, int> m_mouseText; // footer text shown when the mouse moves over it
    QPointer<Extension> m_extension;
    CachedPicture m_background;
};
