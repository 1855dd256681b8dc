#pragma once

#include "filesystem.h"

#include <QComboBox>

// A drive list bound to the file system: the mounted volumes a user works in, read again each
// time the list drops down. driveChanged() tells of a choice made by the user (mouse or keys),
// even of the entry already shown, never of one made by the program.
class DriveList : public QComboBox
{
    Q_OBJECT

public:
    explicit DriveList(QWidget *parent = nullptr);

    void setCurrentVolume(const platform::Volume &volume);
    platform::Volume currentVolume() const;
    // Chooses the volume that holds the folder.
    void selectFolder(const QByteArray &folder);

    void showPopup() override;

protected:
    // Only a focused list takes the wheel, and steps as the arrow keys do: a wheel turned over
    // the window must not change the drive (and empty the rename list) by accident.
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

signals:
    void driveChanged();

private:
    // Reads the volumes anew, keeping the current choice (even a volume gone since).
    void reload();
    int indexOf(const QByteArray &mountPoint) const;
    int addVolume(const platform::Volume &volume);

    // The open list may close on Escape and choose on Enter when the key is first offered to it,
    // before the key is delivered; the key then comes to the closed list, and must go no further
    // (to the window's QUIT or RENAME). Only that one press: where the open list takes the press
    // itself, or any other key comes, nothing is kept back.
    int m_keyOfTheOpenList = 0;
};
