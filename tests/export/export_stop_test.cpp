// A palletizing movie export with real movies, stopped at every one of its steps (the frames, the
// encoder's drain, the end of the file and the rename): the user's existing movie keeps its bytes
// and nothing else is left beside it.

#include "../app/work_hooks.h"
#include "drawing/graphic_design.h"
#include "export/safe_movie_file.h"
#include "input/read_pallet.h"
#include "movie_probe.h"
#include "platform/host.h"
#include "platform/movie.h"
#include "platform/progress_bar.h"
#include "platform/recording_movie.h"
#include "platform/work_limits.h"
#include "records/pallet.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace fs = std::filesystem;

namespace {

const std::string report = std::string(PALLET_FIXTURES) + "/movie/six_boxes.xml";
const std::string usersMovie = "the movie the user had, to be kept byte for byte";

class Choose : public CompressionDialog
{
public:
    explicit Choose(std::string encoder)
        : encoder_(std::move(encoder))
    { }
    bool choose(const std::vector<MovieEncoder> &, CompressionSettings &settings) override
    {
        settings.encoder = encoder_;
        return true;
    }

private:
    std::string encoder_;
};

std::string contents(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> filesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    return names;
}

// The limit a stop carried, or none when the work was not stopped.
template<class F> std::optional<WorkLimits::Limit> stopOf(F &&work)
{
    try {
        work();
    } catch (const WorkLimits::Stop &stop) {
        return stop.limit();
    }
    return std::nullopt;
}

// The export of the six-box pallet into 64 x 48 frames with the encoder of the parameter.
struct StoppedExport : ::testing::TestWithParam<const char *>
{
    void SetUp() override
    {
        folder = makeTempFolder();
        ASSERT_FALSE(folder.empty());
        target = folder + "/movie.mov";
        pallet = Globals::readPallet(FolderItem(report), 0);
        ASSERT_TRUE(pallet);
        pallet->fullPallet(0, false);
        const Ref<GraphicDesign> design = pallet->disenho.at(0);
        entries = int(design->elements.size());
        for (const std::string &entry : design->elements)
            frames += GraphicDesign::readEntry(entry).marked;
        ASSERT_GT(frames, 1);
    }
    void TearDown() override { fs::remove_all(folder); }

    // One export over the user's movie, as the window's worker runs it: true when written.
    bool exportMovie()
    {
        std::ofstream(target, std::ios::binary) << usersMovie;
        bar->setValue(0);
        WorkLimits::Meter meter({}, {.timed = false});
        return writeMovieFile(FolderItem(target), [&](const FolderItem &file) {
            return pallet->createMovie(file, 64, 48, 0, bar);
        });
    }

    RecordingHost host;
    ScopedHost hostScope {&host};
    Choose choice {GetParam()};
    ScopedCompressionDialog dialogScope {&choice};
    std::string folder;
    std::string target;
    Ref<Pallet> pallet;
    Ref<ProgressBar> bar = makeRef<ProgressBar>();
    int entries = 0;
    int frames = 0;
};

} // namespace

TEST_P(StoppedExport, StopAtAnyStepKeepsTheUsersMovieAndLeavesNothingElse)
{
    // The steps of a whole export, and those from the last entry's on: the drain, the end of the
    // file and the rename.
    int steps = 0, fromLastEntry = 0;
    {
        WorkLimits::ScopedStepHook hook([&]() -> std::optional<WorkLimits::Limit> {
            ++steps;
            fromLastEntry += bar->Value() == entries;
            return std::nullopt;
        });
        ASSERT_TRUE(exportMovie());
    }
    if (std::string(GetParam()) == "libx264") {
        // It holds most frames of so short a movie till the end: each comes out a step of its own.
        EXPECT_GT(fromLastEntry, frames);
    }

    for (int k = 1; k <= steps; ++k) {
        SCOPED_TRACE("stopped at step " + std::to_string(k) + " of " + std::to_string(steps));
        const WorkLimits::Limit limit =
            k % 2 ? WorkLimits::Limit::Cancel : WorkLimits::Limit::Memory;
        StopAtStep stop(k, limit);
        EXPECT_EQ(stopOf([&] { EXPECT_FALSE(exportMovie()); }), limit);
        EXPECT_EQ(contents(target), usersMovie);
        EXPECT_EQ(filesIn(folder), std::vector<std::string> {"movie.mov"});
    }
    EXPECT_TRUE(host.messages().empty());

    // Past the last step the movie is written.
    StopAtStep late(steps + 1, WorkLimits::Limit::Cancel);
    EXPECT_TRUE(exportMovie());
    EXPECT_FALSE(late.stopped());
    EXPECT_EQ(filesIn(folder), std::vector<std::string> {"movie.mov"});
    const MovieProbe probe = probeMovie(target);
    EXPECT_TRUE(probe.valid);
    EXPECT_EQ(probe.codec, GetParam() == std::string("libx264") ? "h264" : "qtrle");
    EXPECT_EQ(probe.frames, frames);
}

INSTANTIATE_TEST_SUITE_P(Encoders, StoppedExport, ::testing::Values("libx264", "qtrle"));

TEST(StoppingExport, FailureOfTheMovieWhileTheExportStopsIsItsStopAndNoMessage)
{
    RecordingHost host;
    ScopedHost hostScope(&host);
    RecordingMovieFacility movies;
    ScopedMovieFacility movieScope(&movies);
    // The encoder runs out of memory as the process passes the limit.
    movies.beforeAppend = [] { WorkLimits::roomFor(UINT64_MAX); };
    movies.failAppendAt = 0;
    Ref<Pallet> pallet = Globals::readPallet(FolderItem(report), 0);
    ASSERT_TRUE(pallet);
    pallet->fullPallet(0, false);

    const auto stopped = stopOf([&] {
        WorkLimits::Meter meter({}, {.timed = false});
        pallet->createMovie(FolderItem("/tmp/unwritten.mov"), 64, 48, 0, makeRef<ProgressBar>());
    });
    EXPECT_EQ(stopped, WorkLimits::Limit::Memory);
    EXPECT_TRUE(host.messages().empty());
}
