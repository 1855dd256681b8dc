#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// What the user asked for on the command line: tallyo [-h | --help | -v | --version] [FOLDER].
struct CommandLine
{
    enum class Action { Start, Help, Version, Misuse };

    Action action = Action::Start;
    std::optional<QByteArray> folder; // Start: the folder to start in; none for the current one
    QByteArray problem;               // Misuse: what was wrong, said before the pointer to --help
};

// Reads the arguments after the program's name as getopt_long does (abbreviated long options,
// grouped short ones, options anywhere, "--" ends them): the first of help, version or an unknown
// option decides. Touches nothing.
CommandLine parseCommandLine(const QList<QByteArray> &arguments);

QByteArray usageText();   // ends with where to report bugs and the home page
QByteArray versionText(); // "tallyo 1.3.1\n", the copyright, the licence and the warranty

// Carries out what the command line asks for before any window exists: prints the help, the
// version or the misuse and gives the exit code (0, 2), or gives 1 with a message when the help or
// version cannot be written or the folder to start in cannot be opened. Gives nothing when the program is to start; a
// given folder is then the working folder, the one the program starts in.
std::optional<int> takeCommandLine(int argc, char **argv);
