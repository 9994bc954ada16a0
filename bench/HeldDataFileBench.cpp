// The flight window's map redraw (UpdateMap, as each position of the GPS brings it) while
// another program holds data.tvd (BEGIN EXCLUSIVE from a second connection: not even reading
// works), with the program's usual 2 s lock wait. The map draws the waypoints it read last and
// tells the fault on the map; it must not wait for the lock: the redraw's one read tries for
// Connection::ShortWait's 20 ms. Target for both: median below the redraw alone + 20 ms, and
// the slowest redraw ("slowest_ms") well below the 2 s lock wait.
//   ...Held:             the file held the whole time.
//   ...ReplacedAndHeld:  before each redraw (outside the measured time) another copy of the
//                        file is moved into place (a backup put back: a new inode) and held;
//                        the redraw's read has to reopen the file and must keep the short try.
//   ...Free:             the same redraw with the file free, for comparison.
//
//   build/bench/bench_helddatafile                    (measure in a Release build)
//
// The program folder is made in a temporary folder with a 3,000 x 2,000 pixel chart and 200
// waypoints; the window is laid out with a 1,600 x 1,000 map, centred on the aircraft.
#include "core/GeoMath.h"
#include "core/Variablen.h"
#include "core/forms/Forms.h"
#include "core/forms/MsgBox.h"
#include "flight/frmGPSmain.h"
#include "map/DrawSurface.h"
#include "map/PictureBox.h"
#include "platform/Connection.h"
#include "platform/ProgramFolder.h"
#include "schema/Layout.h"
#include "tools/DemoChart.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// 48°00'-49°00' N, 9°00'-11°00' E.
const tv::demo::DemoChart kChart{"held.png", 48.00, 49.00, 9.00, 11.00, 3000, 2000};

// Another program's exclusive hold on a data file, for as long as this lives.
class Hold
{
public:
    explicit Hold(const fs::path& file)
    {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            throw std::runtime_error("cannot hold " + file.string());
        }
    }
    ~Hold()
    {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    sqlite3* db_ = nullptr;
};

class World
{
public:
    World() : folder_(fs::temp_directory_path() / ("tramvik-held-" + std::to_string(::getpid())))
    {
        tv::schema::layoutProgramFolder(folder_);
        if (!tv::demo::drawDemoChart(kChart).save(
                QString::fromStdString((folder_ / "Karten" / kChart.name).string())))
            throw std::runtime_error("cannot write the benchmark chart");
        {
            tv::Connection main;
            main.Open(dataFile().string());
            tv::Connection::Transaction tx(main);
            main.Execute(
                "INSERT INTO Maps (Name, Unten, Oben, Links, Rechts, Breite, \"Höhe\", Active) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, 1)",
                {kChart.name, kChart.untenDDMM, kChart.obenDDMM, kChart.linksDDMM,
                 kChart.rechtsDDMM, kChart.widthPx, kChart.heightPx});
            std::mt19937 random(7);
            std::uniform_real_distribution<double> lat(48.02, 48.98);
            std::uniform_real_distribution<double> lon(9.02, 10.98);
            for (int i = 0; i < 200; ++i)
                main.Execute("INSERT INTO Waypoints (Name, Lat, Long, Kategorie) "
                             "VALUES (?, ?, ?, '')",
                             {"Punkt " + std::to_string(i), tv::DegreesToDDMM(lat(random)),
                              tv::DegreesToDDMM(lon(random))});
            tx.commit();
        }
        tv::setProgramFolderForTesting(folder_);
        tv::MainConnection = std::make_shared<tv::Connection>();
        tv::MainConnection->Open(dataFile().string());
        tv::QNH = 1013;
        tv::QNHDate = tv::today();
        tv::setMsgBoxHook([](const tv::MsgRecord&) { return tv::MsgResult::Ok; });

        window = &tv::forms().get<tv::frmGPSmain>();
        window->resize(1600 + 280, 1000 + 53);
        window->Form_Activate();
        window->layers.ShowWayInfo = true;
        window->cmdKartezentrieren_Click();
    }
    ~World()
    {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    fs::path dataFile() const { return folder_ / "data.tvd"; }
    // A copy of data.tvd moved into its place: the same rows in a new file (a new inode).
    void replaceDataFile() const
    {
        const fs::path copy = folder_ / "data.tvd.new";
        fs::copy_file(dataFile(), copy, fs::copy_options::overwrite_existing);
        fs::rename(copy, dataFile());
    }

    tv::frmGPSmain* window = nullptr;

private:
    fs::path folder_;
};

World& world()
{
    static World w;
    return w;
}

// One redraw after the aircraft moved on along a line across the chart.
void redraw(tv::frmGPSmain& w, int step)
{
    const double t = (step % 400) / 400.0;
    w.navigation().fixEvents().placeWithoutFix(48.5 + 0.1 * std::sin(t * 6.283), 9.1 + 1.8 * t);
    w.UpdateMap();
}

// Runs the redraws; `between` runs before each, outside the measured time.
template <class Between> void measure(benchmark::State& state, Between between)
{
    tv::frmGPSmain& w = *world().window;
    if (!w.chartValid()) {
        state.SkipWithError("the chart did not load");
        return;
    }
    double slowestMs = 0.0;
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        between();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        redraw(w, step++);
        slowestMs = std::max(slowestMs, std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - start)
                                            .count());
    }
    state.counters["slowest_ms"] = slowestMs;
}

void BM_FlightMapRedrawFree(benchmark::State& state)
{
    measure(state, [] {});
}

void BM_FlightMapRedrawDataFileHeld(benchmark::State& state)
{
    const Hold hold(world().dataFile());
    measure(state, [] {});
}

void BM_FlightMapRedrawDataFileReplacedAndHeld(benchmark::State& state)
{
    std::unique_ptr<Hold> hold;
    measure(state, [&] {
        hold.reset();
        world().replaceDataFile();
        hold = std::make_unique<Hold>(world().dataFile());
    });
}

BENCHMARK(BM_FlightMapRedrawFree)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FlightMapRedrawDataFileHeld)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FlightMapRedrawDataFileReplacedAndHeld)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int status = 0;
    try {
        world();
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_helddatafile: %s\n", e.what());
        status = 1;
    }
    benchmark::Shutdown();
    tv::forms().unloadAll(QString());
    return status;
}
