// How long the window stops answering while another program changes a big
// folder that is selected (and expanded) in a watched folder tree.
//
// A folder of 100,000 subfolders is selected; another thread then deletes,
// creates or renames folders in it, as fast as it can. Meanwhile a timer
// that should fire every millisecond measures each gap in the event loop:
// the longest gap is the longest time in which the window could not answer
// a click or a key. The run of a scenario ends once the tree lists exactly
// what is on disk and has stayed quiet for a while.
//
//   build/bench/WatchBench [folders]      (default 100000)

#include "shell/ShellTreeModel.h"
#include "shell/TShellTreeView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string folderName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "Folder %06d", i);
    return name;
}

std::set<std::string> onDisk(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_directory())
            names.insert(entry.path().filename().string());
    return names;
}

std::set<std::string> inTree(const TShellTreeView& tree, const QModelIndex& index)
{
    std::set<std::string> names;
    const QAbstractItemModel* model = tree.model();
    for (int row = 0; row < model->rowCount(index); ++row)
        names.insert(model->index(row, 0, index).data().toString().toStdString());
    return names;
}

struct Figures {
    double longestStallMs = 0;  // the longest gap in the event loop, less the timer's own period
    double settledMs = 0;       // from the first change on disk until the tree shows the disk
    bool matched = false;
};

// Runs `change` on another thread while the event loop goes on, and measures.
Figures measure(TShellTreeView& tree, const QModelIndex& big, const fs::path& folder,
                const std::function<void()>& change)
{
    std::atomic<bool> done{false};
    Figures figures;
    QElapsedTimer sinceStart;
    QElapsedTimer sinceTick;
    QElapsedTimer quiet;  // since the tree last matched the disk without a gap
    std::set<std::string> expected;

    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const double gap = static_cast<double>(sinceTick.nsecsElapsed()) / 1e6 - 1.0;
        sinceTick.restart();
        figures.longestStallMs = std::max(figures.longestStallMs, gap);
    });

    QTimer check;
    check.setInterval(20);
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (!done)
            return;
        // The check itself reads the whole folder and the whole tree: its own
        // time is no stall of the window.
        figures.longestStallMs =
            std::max(figures.longestStallMs, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6 - 1.0);
        if (expected.empty())
            expected = onDisk(folder);
        const bool same =
            tree.model()->rowCount(big) == static_cast<int>(expected.size()) && inTree(tree, big) == expected;
        sinceTick.restart();
        if (same) {
            if (!figures.matched) {
                figures.matched = true;
                figures.settledMs = static_cast<double>(sinceStart.nsecsElapsed()) / 1e6;
                quiet.start();
            }
            // Stay a while: a late refresh would show in the stalls.
            if (quiet.elapsed() > 1000)
                QApplication::exit(0);
        } else {
            figures.matched = false;
        }
        if (sinceStart.elapsed() > 120000)
            QApplication::exit(1);
    });

    sinceStart.start();
    sinceTick.start();
    probe.start();
    check.start();
    std::thread changer([&] {
        change();
        done = true;
    });
    QApplication::exec();
    changer.join();
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int folders = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int changed = std::max(1, folders / 50);

    char pattern[] = "/tmp/horumina-watch-XXXXXX";
    const fs::path parent = mkdtemp(pattern);
    const fs::path big = parent / "big";
    fs::create_directory(big);
    for (int i = 0; i < folders; ++i)
        fs::create_directory(big / folderName(i));

    TShellTreeView tree;
    tree.resize(300, 400);
    tree.show();
    tree.SetAutoRefresh(true);
    tree.SetRoot(QString::fromStdString(parent.string()));
    auto* model = tree.ShellModel();
    const QPersistentModelIndex bigIndex = model->index(0, 0, model->topIndex());
    tree.expand(bigIndex);
    tree.setCurrentIndex(bigIndex);
    QApplication::processEvents();

    struct Scenario {
        const char* what;
        std::function<void()> change;
    };
    const Scenario scenarios[] = {
        {"delete 1 folder", [&] { fs::remove(big / folderName(1)); }},
        {"create 1 folder", [&] { fs::create_directory(big / "A new one"); }},
        {"delete every 50th folder",
         [&] {
             for (int i = 0; i < folders; i += 50)
                 fs::remove(big / folderName(i));
         }},
        {"create as many folders, spread",
         [&] {
             for (int i = 0; i < folders; i += 50)
                 fs::create_directory(big / (folderName(i) + " new"));
         }},
        {"rename as many folders",
         [&] {
             for (int i = 25; i < folders; i += 50)
                 fs::rename(big / folderName(i), big / (folderName(i) + " renamed"));
         }},
    };

    std::printf("%d subfolders, the big folder expanded and selected; %d folders per burst\n", folders,
                changed);
    std::printf("%-34s %18s %22s\n", "change", "longest stall (ms)", "tree shows disk after (ms)");
    int status = 0;
    for (const Scenario& s : scenarios) {
        const Figures f = measure(tree, bigIndex, big, s.change);
        if (!f.matched)
            status = 1;
        std::printf("%-34s %18.1f %22s\n", s.what, f.longestStallMs,
                    f.matched ? std::to_string(static_cast<long>(f.settledMs)).c_str() : "never");
        std::fflush(stdout);
    }
    if (tree.currentIndex() != bigIndex)
        status = 1;
    fs::remove_all(parent);
    return status;
}
