#include "commandline.h"

#include "filesystem.h"
#include "names.h"
#include "oscalls.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <getopt.h>
#include <unistd.h>
#include <vector>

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

// Prints the help or the version; a standard output that refuses it is reported, with exit code 1.
int answer(const QByteArray &text)
{
    errno = 0;
    if (print(stdout, text))
        return 0;
    const int error = errno;
    print(stderr,
          programName() + ": write error" + (error ? QByteArray(": ") + std::strerror(error) : QByteArray()) + '\n');
    return 1;
}

const option longOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
};

// What getopt_long refused, in its own words.
QByteArray refusal(const QByteArray &argument, int shortOption)
{
    if (!argument.startsWith("--"))
        return "invalid option -- '" + QByteArray(1, char(shortOption)) + "'";
    const QByteArray name = argument.mid(2).split('=').constFirst();
    if (argument.contains('=') && !name.isEmpty()) {
        for (const option &known : longOptions) {
            if (known.name && QByteArray(known.name).startsWith(name))
                return "option '--" + QByteArray(known.name) + "' doesn't allow an argument";
        }
    }
    return "unrecognized option '" + argument + "'";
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
    // getopt_long's conventions, by getopt_long itself: abbreviations of the long options,
    // grouped short ones, options after the folder, "--" to end them.
    QList<QByteArray> held = arguments;
    held.prepend(programName());
    std::vector<char *> argv;
    for (QByteArray &argument : held)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int argc = int(held.size());

    CommandLine line;
    opterr = 0; // what is wrong is said by the caller, as the program says it
    optind = 0; // a fresh scan, whatever scanned before
    int found;
    while ((found = getopt_long(argc, argv.data(), "hv", longOptions, nullptr)) != -1) {
        switch (found) {
        case 'h':
            line.action = CommandLine::Action::Help;
            return line;
        case 'v':
            line.action = CommandLine::Action::Version;
            return line;
        default:
            line.action = CommandLine::Action::Misuse;
            // A long option is behind the scan when it is refused; a short one may sit in a group.
            const QByteArray last = optind > 1 ? QByteArray(argv[size_t(optind - 1)]) : QByteArray();
            const bool longOne = optopt == 0 || (last.startsWith("--") && last.contains('='));
            line.problem = refusal(longOne ? last : QByteArray("-"), optopt);
            return line;
        }
    }
    const QList<QByteArray> folders = held.mid(optind);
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
           "  -v, --version  print the version and exit\n"
           "\n"
           "Report bugs to: <" TALLYO_BUG_REPORTS ">\n"
           "Tallyo home page: <" TALLYO_HOMEPAGE ">\n";
}

QByteArray versionText()
{
    return programName() + ' ' + TALLYO_VERSION +
           "\n"
           "Copyright (C) " TALLYO_COPYRIGHT "\n"
           "License MIT: <https://spdx.org/licenses/MIT.html>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::optional<int> takeCommandLine(int argc, char **argv)
{
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    const CommandLine line = parseCommandLine(arguments);
    switch (line.action) {
    case CommandLine::Action::Help:
        return answer(usageText());
    case CommandLine::Action::Version:
        return answer(versionText());
    case CommandLine::Action::Misuse:
        print(stderr,
              programName() + ": " + line.problem + "\nTry '" + programName() + " --help' for more information.\n");
        return 2;
    case CommandLine::Action::Start:
        break;
    }
    // Without a folder the program starts in the current one, which may have been removed since
    // the shell entered it: then it has no path, and no other folder stands in for it.
    const QByteArray folder = line.folder.value_or(QByteArrayLiteral("."));
    QByteArray reason = line.folder ? enterFolder(folder) : QByteArray();
    if (const platform::FileError error = platform::startFolderError(); reason.isEmpty() && error)
        reason = error.description.toLocal8Bit();
    if (!reason.isEmpty()) {
        // The name as every list shows it: a control character in it reaches no terminal.
        print(stderr, programName() + ": cannot open the folder '" + platform::shownName(folder).toUtf8() +
                          "': " + reason + '\n');
        return 1;
    }
    return std::nullopt;
}
