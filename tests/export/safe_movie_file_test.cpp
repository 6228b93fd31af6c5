/*
 * Tests writeMovieFile, which passes a writer callback a temporary file beside the target. The
 * target should change only when that callback returns true. The fixture makes a temporary folder
 * holding movie.mov with "old" and installs a RecordingHost through ScopedHost to collect any
 * messages shown. Each test then checks the target's contents, the folder's entry count and the
 * messages. A false return, an exception or a work-limit stop must each leave the target as it
 * was, with no temporary file left behind.
 */
#include "export/safe_movie_file.h"
#include "movie_probe.h"
#include "platform/host.h"
#include "platform/work_limits.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string contents(const std::string &path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t entries(const std::string &folder)
{
    // Counts only the folder's direct entries, so a count of one shows that no temporary file is
    // left beside the target.
    return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

struct SafeMovieFile : ::testing::Test
{
    void SetUp() override
    {
        folder = makeTempFolder();
        target = folder + "/movie.mov";
        // Gives the target known contents, so each test can tell whether it was replaced.
        std::ofstream(target) << "old";
    }
    void TearDown() override { fs::remove_all(folder); }

    RecordingHost host;
    ScopedHost scope {&host};
    std::string folder;
    std::string target;
};

} // namespace

TEST_F(SafeMovieFile, ReplacesTheTargetOnlyWhenTheMovieWasWritten)
{
    std::string written;
    EXPECT_TRUE(writeMovieFile(FolderItem(target), [&](const FolderItem &file) {
        written = file.path();
        std::ofstream(file.path()) << "new";
        return true;
    }));
    EXPECT_EQ(fs::path(written).parent_path(), fs::path(folder)); // beside the target
    EXPECT_NE(written, target);
    EXPECT_EQ(contents(target), "new");
    // One entry means the temporary took the target's place rather than staying beside it.
    EXPECT_EQ(entries(folder), 1u);

    EXPECT_FALSE(writeMovieFile(FolderItem(target), [&](const FolderItem &file) {
        std::ofstream(file.path()) << "half";
        return false;
    }));
    EXPECT_EQ(contents(target), "new");
    EXPECT_EQ(entries(folder), 1u);

    // The writer's exception propagates out of writeMovieFile, and the half-written temporary must
    // still be removed.
    EXPECT_THROW(writeMovieFile(FolderItem(target),
                                [&](const FolderItem &file) -> bool {
                                    std::ofstream(file.path()) << "half";
                                    throw std::out_of_range("entry 3");
                                }),
                 std::out_of_range);
    EXPECT_EQ(contents(target), "new");
    EXPECT_EQ(entries(folder), 1u);
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(SafeMovieFile, TargetThatCannotBeReplacedIsToldAndNothingIsLeft)
{
    const std::string busy = folder + "/busy";
    fs::create_directories(busy + "/inside");
    // busy is a folder that is not empty, so a file cannot take its place. The call returns false
    // and shows one message: the fixed first line followed by some detail.
    EXPECT_FALSE(writeMovieFile(FolderItem(busy), [&](const FolderItem &file) {
        std::ofstream(file.path()) << "new";
        return true;
    }));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].rfind("Could not write the movie file.\n", 0), 0u);
    EXPECT_GT(host.messages()[0].size(), std::string("Could not write the movie file.\n").size());
    // The two entries are movie.mov and busy.
    EXPECT_EQ(entries(folder), 2u); // the old file and the folder, no temporary file
}

TEST_F(SafeMovieFile, LongestFileNameStillGetsATemporaryBesideIt)
{
    // 255 bytes, the longest name a folder takes, with a two-byte character across the cut.
    std::string name(199, 'm');
    name += "\xC3\xA9"; // é
    // 199 bytes, then 2 for é, then 255 - 201 - 4 = 50 'n's, then ".mov" gives 255 bytes. The é
    // takes bytes 200 and 201, so a shortened name must not keep only its lead byte.
    name += std::string(255 - name.size() - 4, 'n') + ".mov";
    ASSERT_EQ(name.size(), 255u);
    const std::string longTarget = folder + "/" + name;
    std::string temporary;
    EXPECT_TRUE(writeMovieFile(FolderItem(longTarget), [&](const FolderItem &file) {
        temporary = fs::path(file.path()).filename().string();
        return bool(std::ofstream(file.path()) << "new");
    }));
    EXPECT_LE(temporary.size(), 255u);
    EXPECT_EQ(temporary.find("\xC3."), std::string::npos); // cut at a whole character
    EXPECT_EQ(contents(longTarget), "new");
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(SafeMovieFile, StopRaisedAfterTheWritersLastStepKeepsTheTarget)
{
    for (const WorkLimits::Limit limit : {WorkLimits::Limit::Memory, WorkLimits::Limit::Cancel}) {
        SCOPED_TRACE(int(limit));
        std::atomic<bool> cancelled {false};
        std::optional<WorkLimits::Limit> stopped;
        try {
            // The meter is untimed and watches the cancelled flag, and it lasts only for this try
            // block.
            WorkLimits::Meter meter({}, {.timed = false, .cancelled = &cancelled});
            writeMovieFile(FolderItem(target), [&](const FolderItem &file) {
                std::ofstream(file.path()) << "new";
                // Raised between two steps, as the watcher raises it.
                if (limit == WorkLimits::Limit::Memory) {
                    // Asks for more room than any limit can give, so the memory stop is raised.
                    WorkLimits::roomFor(UINT64_MAX);
                } else {
                    cancelled = true;
                    // Waits up to ten seconds for the stop to be seen, so a stuck watcher fails
                    // the test instead of hanging it.
                    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                    while (!WorkLimits::stopping() && std::chrono::steady_clock::now() < end)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                EXPECT_TRUE(WorkLimits::stopping()) << "the cancel was never seen";
                return true;
            });
        } catch (const WorkLimits::Stop &stop) {
            // The stop escapes even though the writer returned true, and the target must still
            // hold "old".
            stopped = stop.limit();
        }
        EXPECT_EQ(stopped, limit);
        EXPECT_EQ(contents(target), "old");
        EXPECT_EQ(entries(folder), 1u);
    }
    EXPECT_TRUE(host.messages().empty());
}
