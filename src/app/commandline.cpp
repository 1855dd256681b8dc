#include "commandline.h"

#include "oscalls.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

QByteArray programName()
{
    return QByteArrayLiteral("tallyo");
}

// Writes all of text; false when the stream refused it (a closed or full standard output).
bool print(std::FILE *stream, const QByteArray &text)
{
    return std::fwrite(text.constData(), 1, size_t(text.size()), stream) == size_t(text.size()) &&
           std::fflush(stream) == 0;
}

// Opens the folder as the working folder. Empty on success, else the system's reason.
QByteArray enterFolder(const QByteArray &folder)
{
    // Opened for reading first, so that a folder that cannot be listed is refused too.
    const int fd = platform::OsCalls::openFolder(folder);
    if (fd < 0)
        return std::strerror(-fd);
    const int changed = ::fchdir(fd);
    const int error = errno;
    ::close(fd);
    return changed == 0 ? QByteArray() : QByteArray(std::strerror(error));
}

} // namespace

CommandLine parseCommandLine(const QList<QByteArray> &arguments)
{
    CommandLine line;
    QList<QByteArray> folders;
    bool options = true;
    for (const QByteArray &argument : arguments) {
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "-h" || argument == "--help")) {
            line.action = CommandLine::Action::Help;
            return line;
        } else if (options && (argument == "-v" || argument == "--version")) {
            line.action = CommandLine::Action::Version;
            return line;
        } else if (options && argument.size() > 1 && argument.startsWith('-')) {
            line.action = CommandLine::Action::Misuse;
            line.problem = "unknown option '" + argument + "'";
            return line;
        } else {
            folders.append(argument);
        }
    }
    if (folders.size() > 1) {
        line.action = CommandLine::Action::Misuse;
        line.problem = QByteArray::number(folders.size()) + " folders given, one at most";
    } else if (!folders.isEmpty()) {
        line.folder = folders.constFirst();
    }
    return line;
}

QByteArray usageText()
{
    return "Usage: " + programName() +
           " [OPTION] [FOLDER]\n"
           "Renames a block of files into sequential names, starting in FOLDER\n"
           "(the current folder when none is given).\n"
           "\n"
           "  -h, --help     print this help and exit\n"
           "  -v, --version  print the version and exit\n";
}

QByteArray versionText()
{
    return programName() + ' ' + TALLYO_VERSION + '\n';
}

std::optional<int> takeCommandLine(int argc, char **argv)
{
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    const CommandLine line = parseCommandLine(arguments);
    switch (line.action) {
    case CommandLine::Action::Help:
        return print(stdout, usageText()) ? 0 : 1;
    case CommandLine::Action::Version:
        return print(stdout, versionText()) ? 0 : 1;
    case CommandLine::Action::Misuse:
        print(stderr, programName() + ": " + line.problem + '\n' + usageText());
        return 2;
    case CommandLine::Action::Start:
        break;
    }
    if (line.folder) {
        const QByteArray reason = enterFolder(*line.folder);
        if (!reason.isEmpty()) {
            print(stderr, programName() + ": cannot open the folder '" + *line.folder + "': " + reason + '\n');
            return 1;
        }
    }
    return std::nullopt;
}
