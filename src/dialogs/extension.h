#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The dialog that asks for the extension of the new names. It is never modal; its RENAME and
// CANCEL only signal, and the main window carries out what they mean.
class Extension : public QDialog
{
    Q_OBJECT

public:
    explicit Extension(QWidget *owner = nullptr);

    QLabel *Label5;
    QLabel *Label1;
    QLineEdit *ChangeString;
    QLabel *ChangeLabel;
    QLabel *ChangeNote1;
    QLabel *ChangeNote2;
    QPushButton *Command1;
    QPushButton *Command2;

signals:
    void renameClicked();
    void cancelClicked();

public slots:
    // Escape: the CANCEL button's action.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    // Closing is the main window's decision: it must not run CANCEL as a dialog's close does.
    void closeEvent(QCloseEvent *event) override;
};
