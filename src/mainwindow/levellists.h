#pragma once

#include <QObject>
#include <QRect>

class QListView;

// Keeps the number column and the rename list side by side row for row: neither list scrolls
// sideways, a text wider than its list is elided in the middle with the whole text as tooltip,
// and the number column widens (into the rename list) to show its numbers whole. Both lists then
// show as many rows as each other, so the same first row means the same rows side by side.
class LevelLists : public QObject
{
    Q_OBJECT

public:
    // The lists must have their models; numbersPlace and filesPlace are their places as laid out.
    LevelLists(QListView *numbers, const QRect &numbersPlace, QListView *files, const QRect &filesPlace);

private:
    void fitNumbers();

    QListView *m_numbers;
    QListView *m_files;
    QRect m_numbersPlace;
    QRect m_filesPlace;
};
