#pragma once

#include "commandbutton.h"

// SELECT and UNSELECT: they act on the release of any mouse button over them, with the Shift
// state of that release, and on nothing else; the keyboard (access key, Space, Enter) only moves
// the focus to them.
class TransferButton : public CommandButton
{
    Q_OBJECT

public:
    using CommandButton::CommandButton;

    // What a release means; also the way in for anything else that presses the button.
    void reportRelease(bool ShiftDown);

signals:
    void releasedWith(bool ShiftDown);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void accessKeyPressed() override {}
};
