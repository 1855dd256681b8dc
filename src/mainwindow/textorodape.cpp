/*
 * Looks up one fixed English help text by its index. The shared phrases are built first and joined
 * into a table on the first call; later calls only check the index and return a copy of the entry,
 * so nothing is assembled again.
 */
#include "textorodape.h"

#include <array>

QString TextoRodape(int Index)
{
    static const QString choose = QStringLiteral("Choose the ");
    static const QString clickHere = QStringLiteral("Click here to ");
    // Starts in lower case so that it can follow a prefix: entry 9 reads "Click here to select the
    // file(s)...", and entry 10 puts "un" before it to give "Click here to unselect the
    // file(s)...".
    static const QString selectFiles = QStringLiteral("select the file(s) to rename...  Use SHIFT click to ");
    static const QString updateList = QStringLiteral("  After changing this number click on the TARGET FILES or "
                                                     "TARGET NUMBER window to update the TARGET NUMBER LIST.");
    static const QString scrolling = QStringLiteral("  When scrolling this window, click on an item to update the ");
    // An entry's position is its index, so inserting one in the middle shifts every text after it.
    // Entry 0 is blank, the same result as an index out of range.
    static const std::array<QString, 15> texts = {
        QString(),
        choose + QStringLiteral("disk drive... Use arrow keys or mouse"),
        choose + QStringLiteral("directory... Double click on directory or use arrows to move and space to select."),
        QStringLiteral("Click or double-click on file(s) to select (multiple selections allowed using SHIFT or "
                       "CONTROL).  Use arrows with SHIFT for multiple selections using the keyboard."),
        clickHere + QStringLiteral("quit."),
        QStringLiteral("use filter parameters to see only matching file(s)...   Click on the box to type a pattern "
                       "and click again to process"),
        QStringLiteral("Fill with a name to be used as a prefix on the target file(s)..."),
        QStringLiteral("What is the starting number for the target file(s)...") + updateList,
        QStringLiteral("Numbers will grow or decay?  Fill here with the increment factor (positive or "
                       "negative)...") +
            updateList,
        clickHere + selectFiles + QStringLiteral("select all."),
        clickHere + QStringLiteral("un") + selectFiles + QStringLiteral("unselect all."),
        QStringLiteral("Here you see the number assigned to the target file(s).") + scrolling +
            QStringLiteral("TARGET FILES WINDOW"),
        QStringLiteral("In this column you see the file(s) to rename.") + scrolling +
            QStringLiteral("TARGET NUMBER WINDOW"),
        clickHere + QStringLiteral("start renaming"),
        QStringLiteral("Here you see a quick help about everything in this program; just place the mouse above the "
                       "item"),
    };
    // The negative test must come before the cast below, where -1 would become a huge subscript.
    // 14 is the last index accepted; 15 gives an empty string.
    if (Index < 0 || Index >= int(texts.size()))
        return {};
    return texts[size_t(Index)];
}
