// Times what a user of the main window waits for on a folder of N files, against the bare system
// calls that do the same work (the floors) and against perl's rename doing the same renames.
//
//   tallyo-bench [--root DIR] [--fs NAME] N...   five repetitions per N (TALLYO_BENCH_REPETITIONS=K
//                                               for K), a table, then one JSON line for the whole run
//   tallyo-bench [--root DIR] --check N          renames N files through the window and compares
//                                               the result with the bare renames by inode; prints
//                                               no timings, exits non-zero on any difference
//   tallyo-bench [--root DIR] --repeat RUNS N    the window's whole use RUNS times in one process on
//                                               fresh folders of N files: the resident memory after
//                                               the first run and after the last
//   tallyo-bench --tool TOOL DIR N               the steps of one tool (window, fixed, floor) in one
//                                               repetition on DIR/TOOL (the harness starts it): a
//                                               JSON object on stdout
//
// Each repetition makes fresh folders, one per tool (the window, its fixed cost, the floors, perl),
// then lets the tools work in turn, the order rotated from one repetition to the next. The window
// and the floors work in processes of their own, each started for its steps: the window's peak
// memory is that of one use (open, SELECT, run, re-read), and every listing floor is timed in the
// same state as the window's listing it bounds.
#include "floors.h"
#include "folders.h"
#include "report.h"
#include "selectform.h"
#include "window.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace bench;

namespace {

// The table of contents. The steps, in the order each tool's process runs them: the window's in
// window.cpp, the floors' and perl's in floors.cpp, on the folders folders.cpp makes; report.cpp
// tells the figures.
constexpr std::array Steps{
    Step{Tool::Window, "open_ms", "open (double-click in Dir1)", windowOpen},
    Step{Tool::Window, "list_ms", "re-read", windowList},
    Step{Tool::Window, "select_ms", "Shift+SELECT", windowSelect},
    Step{Tool::Window, "unselect_ms", "Shift+UNSELECT", windowUnselect},
    Step{Tool::Window, "run_ms", "run (the dialog's RENAME)", windowRun},
    Step{Tool::Window, "peak_rss_mb", "peak memory, MB", windowPeak},
    Step{Tool::Fixed, "open_fixed_ms", "open of 100 files (fixed cost)", windowOpen},
    Step{Tool::Fixed, "open_fixed_paint_ms", "  of which layout and painting", windowOpenPaint},
    Step{Tool::Fixed, "list_fixed_ms", "re-read of 100 files (fixed cost)", windowList},
    Step{Tool::Fixed, "peak_fixed_rss_mb", "peak memory with 100 files, MB", windowPeak},
    Step{Tool::Floor, "open_floor_ms", "open floor (getdents64 + sort)", floorOpen},
    Step{Tool::Floor, "list_floor_ms", "re-read floor", floorList},
    Step{Tool::Floor, "run_floor_ms", "run floor (renameat2 + fsync + list)", floorRun},
    Step{Tool::Perl, "perl_rename_ms", "perl's rename", perlRun},
};

// What the report sets one against another, per repetition. The memory a name is the peak above
// that of the same window's use of 100 files (the fixed cost's process), in bytes for each file.
constexpr std::array Ratios{
    Ratio{"open", "open / floor", "open_ms", nullptr, "open_floor_ms", true},
    Ratio{"open_per_file", "open less fixed cost / floor", "open_ms", "open_fixed_ms", "open_floor_ms", true},
    Ratio{"list", "re-read / floor", "list_ms", nullptr, "list_floor_ms", true},
    Ratio{"list_per_file", "re-read less fixed cost / floor", "list_ms", "list_fixed_ms", "list_floor_ms", true},
    Ratio{"run", "run / floor", "run_ms", nullptr, "run_floor_ms", true},
    Ratio{"perl", "perl / run", "perl_rename_ms", nullptr, "run_ms", false},
    Ratio{"bytes_per_name", "memory a name, bytes (over 100 files)", "peak_rss_mb", "peak_fixed_rss_mb", "names", false,
          1048576.0},
};

constexpr int Repetitions = 5;

// Five unless TALLYO_BENCH_REPETITIONS asks for another number: a first look at a large N on a
// slow disk, where one repetition takes many minutes.
int repetitionsWanted()
{
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("TALLYO_BENCH_REPETITIONS", &ok);
    return ok && wanted > 0 ? wanted : Repetitions;
}

// The steps of one tool in one repetition, in this process: the window opens on the folder the
// program was started in, the one above its own.
Figures runSteps(Tool tool, const std::string &repetitionFolder, long n)
{
    Context context{n, repetitionFolder + "/" + toolName(tool), nullptr, nullptr, {}};
    std::optional<SelectForm> form;
    Ranks ranks;
    if (tool == Tool::Floor) {
        ranks = naturalRanks();
        context.ranks = &ranks;
    } else {
        if (chdir(repetitionFolder.c_str()) != 0)
            fail("cannot enter " + repetitionFolder);
        form.emplace();
        form->show();
        if (!QTest::qWaitForWindowExposed(&*form))
            fail("the main window was not shown");
        settle();
        context.form = &*form;
    }
    Figures figures;
    for (const Step &step : Steps) {
        if (step.tool == tool)
            figures[step.key] = step.measure(context);
    }
    return figures;
}

Figures stepsInChild(Tool tool, const std::string &repetitionFolder, long n)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--tool"), QString::fromLatin1(toolName(tool)),
                 QString::fromStdString(repetitionFolder), QString::number(n)});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        fail(std::string("the steps of the ") + toolName(tool) + " failed");
    const QJsonObject o = QJsonDocument::fromJson(child.readAllStandardOutput().trimmed()).object();
    Figures figures;
    for (auto it = o.begin(); it != o.end(); ++it)
        figures[it.key().toStdString()] = it.value().toDouble();
    return figures;
}

// One repetition: a fresh folder per tool, the tools in turn from the one given, then the
// window's and perl's renames compared with the bare ones by inode.
Figures repetition(const std::string &root, long n, int number, const std::vector<Tool> &tools, const QString &perl)
{
    const BenchFolder repetitionFolder(root + "/repetition-" + std::to_string(number), 0);
    const std::string &folder = repetitionFolder.path();
    std::map<Tool, std::unique_ptr<BenchFolder>> folders; // removed before the folder that holds them
    std::map<Tool, std::vector<Entry>> before;
    progress("repetition " + std::to_string(number + 1) + ": making the files");
    for (Tool tool : tools) {
        folders[tool];
        before[tool];
    }
    eachAtOnce(tools, [&](Tool tool) {
        folders.at(tool) =
            std::make_unique<BenchFolder>(folder + "/" + toolName(tool), tool == Tool::Fixed ? FixedFiles : n);
        before.at(tool) = inodes(folders.at(tool)->path());
    });

    Figures figures{{"names", double(n)}};
    for (Tool tool : tools) {
        progress(toolName(tool));
        if (tool == Tool::Perl) {
            Context context{n, folders[tool]->path(), nullptr, nullptr, perl};
            figures["perl_rename_ms"] = perlRun(context);
        } else {
            figures.merge(stepsInChild(tool, folder, tool == Tool::Fixed ? FixedFiles : n));
        }
    }

    const Renames floorRenames = renamesDone(before[Tool::Floor], inodes(folders[Tool::Floor]->path()));
    for (Tool tool : tools) {
        if (tool == Tool::Window || tool == Tool::Perl)
            compareWithFloor(toolName(tool), before[tool], inodes(folders[tool]->path()), floorRenames);
    }
    eachAtOnce(tools, [&](Tool tool) { folders.at(tool).reset(); });
    return figures;
}

std::vector<Tool> rotated(std::vector<Tool> tools, int by)
{
    std::rotate(tools.begin(), tools.begin() + std::ptrdiff_t(std::size_t(by) % tools.size()), tools.end());
    return tools;
}

Result measure(long n, const std::string &rootFolder, const std::string &fsWanted, bool check)
{
    const QString perl = check ? QString() : perlRename();
    std::vector<Tool> tools{Tool::Window, Tool::Fixed, Tool::Floor};
    if (!perl.isEmpty())
        tools.push_back(Tool::Perl);
    const BenchRoot root(rootFolder, long(tools.size()) * n + FixedFiles + 100);
    Result result;
    result.n = n;
    result.fs = fileSystemOf(root.path());
    result.medium = mediumOf(root.path());
    result.fsWanted = fsWanted;
    std::fprintf(stderr, "n = %ld in %s (%s in %s)\n", n, root.path().c_str(), result.fs.c_str(),
                 result.medium.c_str());
    if (!check && result.fs != fsWanted)
        std::fprintf(stderr, "tallyo-bench: %s wanted, but the folder is on %s: measuring there\n", fsWanted.c_str(),
                     result.fs.c_str());

    if (!check && perl.isEmpty())
        std::fprintf(stderr, "tallyo-bench: perl's rename is not installed; measuring without it\n");
    const int repetitions = check ? 1 : repetitionsWanted();
    for (int i = 0; i < repetitions; ++i)
        result.repetitions.push_back(repetition(root.path(), n, i, rotated(tools, i), perl));
    return result;
}

std::optional<long> count(const char *text)
{
    char *end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (!*text || *end || n < 1 || n > 1000000)
        return std::nullopt;
    return n;
}

int usage()
{
    std::fprintf(
        stderr,
        "usage: tallyo-bench [--root DIR] [--fs NAME] N... | [--root DIR] --check N | [--root DIR] --repeat RUNS N\n"
        "       | --tool TOOL DIR N\n"
        "       N from 1 to 1000000, TOOL window, fixed or floor\n");
    return 2;
}

int toolMain(int argc, char **argv, Tool tool, const std::string &folder, long n)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Figures figures = runSteps(tool, folder, n);
    QJsonObject o;
    for (const auto &[key, value] : figures)
        o.insert(QString::fromStdString(key), value);
    std::printf("%s\n", QJsonDocument(o).toJson(QJsonDocument::Compact).constData());
    return 0;
}

int repeatMain(int argc, char **argv, const std::string &rootFolder, int runs, long n)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const BenchRoot root(rootFolder, n + 100);
    repeatedRuns(root.path(), runs, n);
    return 0;
}

int harnessMain(int argc, char **argv, const std::vector<long> &counts, const std::string &root,
                const std::string &fsWanted, bool check)
{
    QCoreApplication app(argc, argv);
    std::vector<Result> results;
    for (long n : counts)
        results.push_back(measure(n, root, fsWanted, check));
    if (check) {
        std::printf("%ld files renamed through the window exactly as by the bare renames\n", counts.front());
        return 0;
    }
    printTable(results);
    std::string json = "{\"results\":[";
    for (size_t i = 0; i < results.size(); ++i) {
        if (i > 0)
            json += ',';
        json += results[i].json();
    }
    std::printf("%s]}\n", json.c_str());
    return 0;
}

} // namespace

std::span<const Step> bench::steps()
{
    return Steps;
}

std::span<const Ratio> bench::ratios()
{
    return Ratios;
}

int main(int argc, char **argv)
{
    std::string root, fsWanted = "tmpfs", toolFolder;
    std::optional<Tool> tool;
    bool check = false;
    int repeat = 0;
    std::vector<long> counts;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--root" && hasValue) {
            root = argv[++i];
        } else if (arg == "--fs" && hasValue) {
            fsWanted = argv[++i];
        } else if (arg == "--tool" && i + 2 < argc) {
            for (Tool t : {Tool::Window, Tool::Fixed, Tool::Floor}) {
                if (argv[i + 1] == std::string_view(toolName(t)))
                    tool = t;
            }
            if (!tool)
                return usage();
            toolFolder = argv[i + 2];
            i += 2;
        } else if (arg == "--repeat" && hasValue) {
            repeat = std::atoi(argv[++i]);
            if (repeat < 1)
                return usage();
        } else if (arg == "--check") {
            check = true;
        } else if (const std::optional<long> n = count(argv[i])) {
            counts.push_back(*n);
        } else {
            return usage();
        }
    }
    if ((check || tool || repeat) && counts.size() != 1)
        return usage();
    if (counts.empty())
        counts = {10000, 100000};
    try {
        if (tool)
            return toolMain(argc, argv, *tool, toolFolder, counts.front());
        if (repeat)
            return repeatMain(argc, argv, root, repeat, counts.front());
        return harnessMain(argc, argv, counts, root, fsWanted, check);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tallyo-bench: %s\n", error.what());
        return 1;
    }
}
