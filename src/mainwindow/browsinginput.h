#pragma once

#include <QObject>

class QLineEdit;
class QWidget;

// The two inputs of the source browsing that no control acts on by itself: a click of the left
// button into the pattern box (the pattern takes effect then, not as it is typed), and Space in
// the folder list (which opens the highlighted folder instead of searching the rows).
class BrowsingInput : public QObject
{
    Q_OBJECT

public:
    BrowsingInput(QLineEdit *pattern, QWidget *folders);

signals:
    void patternClicked();
    void spaceInFolders();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_pattern;
    QWidget *m_folders;
};
