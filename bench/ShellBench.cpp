// How long the folder tree takes to expand a folder of 10,000 subfolders,
// against a plain std::filesystem scan of the same folder in the same run.
// The expansion counts what a user waits for: reading the folder, sorting
// it, making the nodes, laying out the rows and drawing the first screenful,
// expand buttons included.

#include "shell/ShellNamespace.h"
#include "shell/ShellTreeModel.h"
#include "shell/TShellTreeView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 10000;
std::string g_parent;  // holds only the big folder
std::string g_big;     // 10,000 subfolders; every tenth has one of its own, every seventh a file

void makeBigFolder()
{
    char pattern[] = "/tmp/horumina-bench-XXXXXX";
    g_parent = mkdtemp(pattern);
    g_big = g_parent + "/big";
    for (int i = 0; i < kFolders; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/Folder %05d", i);
        const std::string folder = g_big + name;
        fs::create_directories(folder);
        if (i % 10 == 0)
            fs::create_directory(folder + "/sub");
        if (i % 7 == 0)
            std::ofstream(folder + "/file.txt") << "x";
    }
}

// The baseline: what any program does to list the subfolders of a folder.
void BM_FilesystemScan(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(g_big))
            if (entry.is_directory())
                names.push_back(entry.path().filename().string());
        benchmark::DoNotOptimize(names.data());
        if (names.size() != kFolders)
            state.SkipWithError("the big folder is not as made");
    }
}

void BM_TreeExpand(benchmark::State& state)
{
    TShellTreeView tree;
    tree.resize(300, 400);
    tree.show();
    tree.SetRoot(QString::fromStdString(g_parent));
    QApplication::processEvents();
    auto* model = tree.ShellModel();
    const QModelIndex big = model->index(0, 0, model->topIndex());

    for (auto _ : state) {
        state.PauseTiming();
        tree.collapse(big);
        model->unlist(big);  // the next expansion reads the folder afresh
        QApplication::processEvents();
        state.ResumeTiming();

        tree.expand(big);
        tree.viewport()->repaint();  // lays out and draws, deciding the shown rows' buttons
    }
    if (model->rowCount(big) != kFolders)
        state.SkipWithError("the tree did not list the big folder");
}

// What it would cost to answer "has subfolders" for every child up front,
// one directory read each: the reason the tree asks only for the rows it draws.
void BM_HasSubfoldersForEveryChild(benchmark::State& state)
{
    const horumina::shell::ShellFolder big{horumina::shell::FolderKind::Folder, g_big, "big"};
    const std::vector<horumina::shell::ShellFolder> children = horumina::shell::ListChildren(big, false);
    for (auto _ : state) {
        int with = 0;
        for (const horumina::shell::ShellFolder& child : children)
            with += horumina::shell::HasChildren(child, false);
        benchmark::DoNotOptimize(with);
    }
}

BENCHMARK(BM_FilesystemScan)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_TreeExpand)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_HasSubfoldersForEveryChild)->Unit(benchmark::kMillisecond)->UseRealTime();

// Remembers each benchmark's time per iteration, for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    makeBigFolder();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    fs::remove_all(g_parent);

    const auto scan = reporter.seconds.find("BM_FilesystemScan");
    const auto expand = reporter.seconds.find("BM_TreeExpand");
    if (scan != reporter.seconds.end() && expand != reporter.seconds.end() && scan->second > 0) {
        const double ratio = expand->second / scan->second;
        std::printf(
            "\nExpanding %d subfolders in the tree: %.2f ms; std::filesystem scan: %.2f ms; "
            "ratio %.2fx (goal: at most 3x)\n",
            kFolders, expand->second * 1e3, scan->second * 1e3, ratio);
    }
    return 0;
}
