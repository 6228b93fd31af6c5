/*
 * Tests the movie writer by creating a movie in a fresh temporary folder, adding one video track
 * and choosing an encoder through a FixedChoice installed as the compression dialog. They then
 * append pictures from framePicture, finish or release the movie, and read the file back with
 * probeMovie and decodeFrames to compare pixels exactly or by mean error. Other tests force write
 * failures with a file size limit or /dev/full, expect them as PlatformException and check that
 * open descriptors return to their earlier count. WorkLimits meters, step counts and stops check
 * that finishing drains packets step by step, and that a movie let go after a stop or failure is
 * closed without draining.
 */
#include "../app/work_hooks.h"
#include "movie_probe.h"
#include "platform/movie.h"
#include "platform/ref.h"
#include "platform/work_limits.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string_view>
#include <sys/resource.h>

namespace {

// Answers the compression choice without a user: it records what the track passed in, then forces
// its own encoder and quality 90. Constructing it with confirm false makes the choice a
// cancellation.
class FixedChoice : public CompressionDialog
{
public:
    explicit FixedChoice(std::string encoder, bool confirm = true)
        : encoder_(std::move(encoder))
        , confirm_(confirm)
    { }
    bool choose(const std::vector<MovieEncoder> &offered, CompressionSettings &settings) override
    {
        // Kept so a test can check the encoder list the track offered and the encoder it proposed
        // before this override replaced it.
        this->offered = offered;
        proposed = settings.encoder;
        settings.encoder = encoder_;
        settings.quality = 90;
        return confirm_;
    }
    std::vector<MovieEncoder> offered;
    std::string proposed;

private:
    std::string encoder_;
    bool confirm_;
};

// A white frame picture with a few coloured blocks, as a frame of the export looks.
QImage framePicture(int w, int h, int step)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    // Step n draws n + 1 blocks, block k at (3 + 5k, 2 + 3k), each in its own hue, so consecutive
    // frames differ. For example, step 3 ends with a block at (18, 11), which still lies inside a
    // 40 x 30 frame.
    for (int k = 0; k <= step; ++k)
        p.fillRect(3 + 5 * k, 2 + 3 * k, 7, 5, QColor::fromHsv((k * 67) % 360, 200, 200));
    p.fillRect(w - 1, h - 1, 1, 1, Qt::black); // the corner pixel survives padding
    return image;
}

bool samePixels(const QImage &decoded, const QImage &expected)
{
    if (decoded.size() != expected.size())
        return false;
    // Only the low 24 bits are compared, so alpha is ignored and a decoded RGB frame can match the
    // ARGB original.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if ((decoded.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

// Mean absolute difference per channel over the frame's own area.
double meanError(const QImage &decoded, const QImage &expected)
{
    double sum = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = decoded.pixel(x, y), b = expected.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                + std::abs(qBlue(a) - qBlue(b));
        }
    // The divisor comes from the expected picture, so the decoded one must be at least as large.
    // At 601 x 401 the sum covers 723,003 samples, and a result of 3.0 means an average error of 3
    // levels per channel.
    return sum / (3.0 * expected.width() * expected.height());
}

// The files this process holds open.
size_t openFiles()
{
    // Each entry of this Linux folder is one descriptor. Without it the count is 0 both before and
    // after, so the comparisons pass trivially.
    const std::filesystem::path fds("/proc/self/fd");
    if (!std::filesystem::exists(fds))
        return 0;
    // The iterator's own descriptor is present at both counts, so it cancels out when two counts
    // are compared.
    return size_t(std::distance(std::filesystem::directory_iterator(fds), {}));
}

// Gives each test its own folder and removes it, with everything written inside, after the test.
struct MovieFolder : ::testing::Test
{
    void SetUp() override { folder = makeTempFolder(); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string path(const char *name) const { return folder + "/" + name; }
    std::string folder;
};

// A movie of 64 x 48 frames, not finished.
struct OpenMovie
{
    Ref<EditableMovie> movie;
    Ref<QTVideoTrack> track;
};

// The FixedChoice and its scope live only inside this function, so the encoder must be chosen
// here, while they are installed. Later appends and Finish do not need the dialog.
OpenMovie movieWithFrames(const std::string &file, const std::string &encoder, int frames)
{
    OpenMovie m;
    m.movie = CreateMovie(FolderItem(file));
    m.track = m.movie->NewVideoTrack(64, 48, 32.0);
    FixedChoice choice(encoder);
    ScopedCompressionDialog scope(&choice);
    // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(m.track->SelectCompressionSettings(nullptr));
    for (int k = 0; k < frames; ++k)
        m.track->AppendImage(framePicture(64, 48, k));
    return m;
}

// Files of this process may grow to `bytes` while it lives; past that, writes fail.
class SmallFiles
{
public:
    explicit SmallFiles(rlim_t bytes)
    {
        // The previous limit is saved so the destructor can put it back.
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit small = previous_;
        small.rlim_cur = bytes;
        // By default, exceeding RLIMIT_FSIZE raises SIGXFSZ, which ends the process. Ignored, the
        // write fails with EFBIG instead, which the writer must report.
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        // Tests ASSERT on this flag, because a limit that could not be set would make every later
        // expectation meaningless.
        set_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~SmallFiles()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    // Copying is deleted so the old limit and signal handler are restored exactly once.
    SmallFiles(const SmallFiles &) = delete;
    SmallFiles &operator=(const SmallFiles &) = delete;
    bool set() const { return set_; }

private:
    rlimit previous_ {};
    void (*oldSignal_)(int) = nullptr;
    bool set_ = false;
};

} // namespace

TEST_F(MovieFolder, AnimationMovieHasEveryFrameLosslessAtThirtyTwoFramesPerSecond)
{
    const std::string file = path("frames.mov");
    std::vector<QImage> written;
    {
        Ref<EditableMovie> movie = CreateMovie(FolderItem(file));
        ASSERT_TRUE(movie);
        Ref<QTVideoTrack> track = movie->NewVideoTrack(40, 30, 32.0);
        ASSERT_TRUE(track);
        FixedChoice choice("qtrle");
        ScopedCompressionDialog scope(&choice);
        ASSERT_TRUE(track->SelectCompressionSettings(nullptr));
        // The first choice must reach the dialog already set to qtrle, before this override
        // replaces it.
        EXPECT_EQ(choice.proposed, "qtrle"); // the lossless default is proposed
        ASSERT_FALSE(choice.offered.empty());
        EXPECT_EQ(choice.offered.front().label, "Animation (lossless)");
        for (int k = 0; k < 4; ++k) {
            written.push_back(framePicture(40, 30, k));
            track->AppendImage(written.back());
        }
        // FrameCount counts appended frames before Finish. The block ends after Finish so every
        // reference is released before the file is probed.
        EXPECT_EQ(movie->FrameCount(), 4);
        movie->Finish();
    }
    const MovieProbe probe = probeMovie(file);
    EXPECT_TRUE(probe.valid);
    EXPECT_EQ(probe.codec, "qtrle");
    EXPECT_EQ(probe.width, 40);
    EXPECT_EQ(probe.height, 30);
    // The 32.0 frames per second given to NewVideoTrack must come back as the exact rational 32/1.
    EXPECT_EQ(probe.frameRate, "32/1");
    EXPECT_EQ(probe.frames, 4);
    const auto decoded = decodeFrames(file, 40, 30);
    ASSERT_EQ(decoded.size(), 4u);
    for (size_t k = 0; k < decoded.size(); ++k)
        EXPECT_TRUE(samePixels(decoded[k], written[k])) << "frame " << k;
}

TEST_F(MovieFolder, OddFrameSizeWorksWithEveryEncoderOffered)
{
    const auto offered = availableMovieEncoders();
    ASSERT_FALSE(offered.empty());
    for (const MovieEncoder &encoder : offered) {
        SCOPED_TRACE(encoder.name);
        // Every encoder writes to its own file, so one failing encoder leaves the others' files
        // untouched.
        const std::string file = path((encoder.name + ".mov").c_str());
        const QImage last = framePicture(601, 401, 6);
        {
            Ref<EditableMovie> movie = CreateMovie(FolderItem(file));
            ASSERT_TRUE(movie);
            Ref<QTVideoTrack> track = movie->NewVideoTrack(601, 401, 32.0);
            ASSERT_TRUE(track);
            FixedChoice choice(encoder.name);
            ScopedCompressionDialog scope(&choice);
            ASSERT_TRUE(track->SelectCompressionSettings(nullptr));
            track->AppendImage(framePicture(601, 401, 0));
            track->AppendImage(last);
            movie->Finish();
        }
        const MovieProbe probe = probeMovie(file);
        EXPECT_TRUE(probe.valid);
        EXPECT_EQ(probe.frames, 2);
        EXPECT_EQ(probe.frameRate, "32/1");
        // Encoders with halved chroma get one white row and column more.
        EXPECT_TRUE((probe.width == 601 && probe.height == 401)
                    || (probe.width == 602 && probe.height == 402))
            << probe.width << "x" << probe.height;
        const auto decoded = decodeFrames(file, probe.width, probe.height);
        ASSERT_EQ(decoded.size(), 2u);
        // Cropping to 601 x 401 drops any padding row and column, so the frame is compared only
        // over its own area.
        const QImage own = decoded[1].copy(0, 0, 601, 401);
        if (encoder.hasQuality) {
            // Encoders with a quality setting are lossy, so they are held to a mean error below 3
            // instead of exact pixels.
            EXPECT_LT(meanError(own, last), 3.0);
            if (probe.width == 602) {
                // Pixel (601, 200) lies in the padding column. Its channel sum must exceed 705,
                // e.g. 236 each gives 708, so the padding decodes as near white.
                const QRgb pad = decoded[1].pixel(601, 200);
                EXPECT_GT(qRed(pad) + qGreen(pad) + qBlue(pad), 3 * 235);
            }
        } else {
            EXPECT_TRUE(samePixels(own, last));
        }
    }
}

TEST_F(MovieFolder, ReleasingTheMovieFinishesTheFile)
{
    const std::string file = path("released.mov");
    {
        Ref<EditableMovie> movie = CreateMovie(FolderItem(file));
        ASSERT_TRUE(movie);
        Ref<QTVideoTrack> track = movie->NewVideoTrack(16, 16, 32.0);
        ASSERT_TRUE(track->SelectCompressionSettings(nullptr));
        // After this reset only the track holds the movie, yet appends still land, and releasing
        // the track at the block's end must finish the file with both frames.
        movie.reset(); // the track keeps the file open
        track->AppendImage(framePicture(16, 16, 1));
        track->AppendImage(framePicture(16, 16, 2));
    }
    const MovieProbe probe = probeMovie(file);
    EXPECT_TRUE(probe.valid);
    EXPECT_EQ(probe.frames, 2);
}

TEST_F(MovieFolder, RefusedRequestsGiveNilOrFalseAndNeverAFrame)
{
    // A missing parent folder and an empty name both give a nil movie instead of an exception.
    EXPECT_FALSE(CreateMovie(FolderItem(path("missing/sub/folder.mov"))));
    EXPECT_FALSE(CreateMovie(FolderItem("")));

    Ref<EditableMovie> movie = CreateMovie(FolderItem(path("refused.mov")));
    ASSERT_TRUE(movie);
    // Zero width, negative height and zero frame rate are each refused with nil, and none of them
    // uses up the movie's one track.
    EXPECT_FALSE(movie->NewVideoTrack(0, 10, 32.0));
    EXPECT_FALSE(movie->NewVideoTrack(10, -1, 32.0));
    EXPECT_FALSE(movie->NewVideoTrack(10, 10, 0.0));
    Ref<QTVideoTrack> track = movie->NewVideoTrack(10, 10, 32.0);
    ASSERT_TRUE(track);
    EXPECT_FALSE(movie->NewVideoTrack(10, 10, 32.0)); // one track per movie

    FixedChoice cancel("qtrle", false);
    ScopedCompressionDialog scope(&cancel);
    // A cancelled choice returns false and leaves the track without settings, so the next
    // AppendImage must throw.
    EXPECT_FALSE(track->SelectCompressionSettings(nullptr));
    EXPECT_THROW(track->AppendImage(framePicture(10, 10, 0)), PlatformException);
    // Finish on a movie without frames must still succeed, leaving a count of 0.
    EXPECT_NO_THROW(movie->Finish());
    EXPECT_EQ(movie->FrameCount(), 0);
}

TEST_F(MovieFolder, PictureOfAnotherSizeIsAPlatformFailure)
{
    Ref<EditableMovie> movie = CreateMovie(FolderItem(path("size.mov")));
    Ref<QTVideoTrack> track = movie->NewVideoTrack(20, 20, 32.0);
    ASSERT_TRUE(track->SelectCompressionSettings(nullptr));
    // A wrong-sized picture throws without spoiling the track: the correct frame after it is
    // written, and the probe finds exactly 1 frame.
    EXPECT_THROW(track->AppendImage(framePicture(21, 20, 0)), PlatformException);
    track->AppendImage(framePicture(20, 20, 0));
    movie->Finish();
    EXPECT_EQ(probeMovie(path("size.mov")).frames, 1);
}

TEST_F(MovieFolder, RelativeNameWithAColonIsAFileAndSettingsAreChosenOnce)
{
    const auto previous = std::filesystem::current_path();
    // The working folder is changed only around CreateMovie and restored before any ASSERT can
    // return early, so later tests never run inside the removed folder.
    std::filesystem::current_path(folder);
    Ref<EditableMovie> movie = CreateMovie(FolderItem("take:2.mov"));
    std::filesystem::current_path(previous);
    ASSERT_TRUE(movie);
    Ref<QTVideoTrack> track = movie->NewVideoTrack(8, 8, 32.0);
    ASSERT_TRUE(track->SelectCompressionSettings(nullptr));
    // Settings can be chosen once per track. A second call is a platform failure, and the track
    // keeps its first settings for the append below.
    EXPECT_THROW(track->SelectCompressionSettings(nullptr), PlatformException);
    track->AppendImage(framePicture(8, 8, 0));
    movie->Finish();
    EXPECT_EQ(probeMovie(path("take:2.mov")).frames, 1);
}

TEST(MovieWriter, FullDiskIsAPlatformFailureAndTheMovieCanStillBeLetGo)
{
    // Every write to /dev/full fails for lack of space, so the failure can come as early as the
    // header.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const size_t filesBefore = openFiles();
    Ref<EditableMovie> movie = CreateMovie(FolderItem("/dev/full"));
    ASSERT_TRUE(movie);
    Ref<QTVideoTrack> track = movie->NewVideoTrack(64, 48, 32.0);
    // All three calls sit in one lambda, so the test passes whichever of them first meets the
    // failing write. The result of SelectCompressionSettings is ignored because it may fail there.
    const auto writeAll = [&] {
        track->SelectCompressionSettings(nullptr);
        for (int k = 0; k < 200; ++k)
            track->AppendImage(framePicture(64, 48, k % 9));
        movie->Finish();
    };
    EXPECT_THROW(writeAll(), PlatformException);
    // Releasing a track and movie whose writing failed must not throw, and must close every
    // descriptor counted before.
    EXPECT_NO_THROW({
        track.reset();
        movie.reset();
    });
    EXPECT_EQ(openFiles(), filesBefore);
}

TEST_F(MovieFolder, FailureAfterTheHeaderIsAPlatformFailureAndEverythingIsLetGo)
{
    // The header fits, the frames do not.
    std::optional<SmallFiles> small(std::in_place, 16 * 1024);
    ASSERT_TRUE(small->set());

    // The descriptors are counted after the limit is set, so only what the movie opens is
    // compared.
    const size_t filesBefore = openFiles();
    bool headerWritten = false;
    std::string reason;
    try {
        // The references live inside the try, so both are destroyed during unwinding, before the
        // catch runs.
        Ref<EditableMovie> movie = CreateMovie(FolderItem(path("big.mov")));
        Ref<QTVideoTrack> track = movie->NewVideoTrack(320, 240, 32.0);
        FixedChoice png("png");
        ScopedCompressionDialog scope(&png);
        headerWritten = track->SelectCompressionSettings(nullptr);
        for (int k = 0; k < 100; ++k)
            track->AppendImage(framePicture(320, 240, k % 40));
        movie->Finish();
    } catch (const PlatformException &e) {
        reason = e.what();
    }
    // The limit is lifted before the expectations so gtest's own output and later tests can write
    // freely.
    small.reset();

    EXPECT_TRUE(headerWritten);
    // The exception text must carry the system's message for the exceeded file size, not a generic
    // failure.
    EXPECT_NE(reason.find("File too large"), std::string::npos) << reason;
    EXPECT_EQ(openFiles(), filesBefore);
}

TEST_F(MovieFolder, FinishIsAStepOfTheWorkAtEveryPacketOfTheDrain)
{
    // Looking 5 frames ahead, the encoder holds all 5 till the end.
    constexpr int frames = 5;
    int steps = 0;
    {
        // The first pass counts every step of a complete Finish, which gives the range of stop
        // points for the second pass.
        OpenMovie m = movieWithFrames(path("whole.mov"), "libx264", frames);
        WorkLimits::Meter meter;
        StepCount count;
        m.movie->Finish();
        steps = count.steps();
    }
    // At least one step per frame held back by the encoder, and all 5 frames reach the file.
    EXPECT_GE(steps, frames);
    EXPECT_EQ(probeMovie(path("whole.mov")).frames, frames);

    // A stop at any of them ends the finish there.
    for (int k = 1; k <= steps; ++k) {
        SCOPED_TRACE("stopped at step " + std::to_string(k));
        OpenMovie m = movieWithFrames(path("stopped.mov"), "libx264", frames);
        WorkLimits::Meter meter;
        StopAtStep stop(k, WorkLimits::Limit::Cancel);
        EXPECT_THROW(m.movie->Finish(), WorkLimits::Stop);
        EXPECT_TRUE(stop.stopped());
    }
}

TEST_F(MovieFolder, AFrameIsAStepBetweenItsConversionAndItsEncoding)
{
    // Looking ahead, H.264 writes no packet for the first frames: the step of each is the one
    // between its conversion and its encoding.
    OpenMovie m = movieWithFrames(path("steps.mov"), "libx264", 0);
    {
        WorkLimits::Meter meter;
        int steps = 0, inAppend = 0;
        // The trace counts only Step marks, and separately those raised inside a function whose
        // name contains "append".
        WorkLimits::ScopedStepTrace trace([&](WorkLimits::Mark mark,
                                              const std::source_location &where) {
            if (mark != WorkLimits::Mark::Step)
                return;
            ++steps;
            inAppend += std::string_view(where.function_name()).find("append") != std::string::npos;
        });
        m.track->AppendImage(framePicture(64, 48, 0));
        // With no packet written for the first frame, its one step must be the one inside the
        // append path.
        EXPECT_EQ(inAppend, 1);
        EXPECT_EQ(steps, 1);
    }
    // A stop there leaves the writer failed, as a stop while encoding does: let go, the movie is
    // closed, not drained, and no movie.
    {
        WorkLimits::Meter meter;
        StopAtStep stop(1, WorkLimits::Limit::Cancel);
        // A stop at the first step of the second append must throw Stop and mark the stop as
        // taken.
        EXPECT_THROW(m.track->AppendImage(framePicture(64, 48, 1)), WorkLimits::Stop);
        EXPECT_TRUE(stop.stopped());
    }
    WorkLimits::Meter meter;
    StepCount count;
    // Releasing both references here must take no step at all, so nothing is drained, and the file
    // is left without a valid movie.
    m = {};
    EXPECT_EQ(count.steps(), 0);
    EXPECT_FALSE(probeMovie(path("steps.mov")).valid);
}

TEST_F(MovieFolder, MovieLetGoWhileStoppingOrWhileAFailurePassesIsClosedNotDrained)
{
    enum class LetGo { Plainly, WhileStopping, WhileAFailurePasses };
    for (const LetGo how : {LetGo::Plainly, LetGo::WhileStopping, LetGo::WhileAFailurePasses}) {
        SCOPED_TRACE(int(how));
        const std::string file = path(("let-go-" + std::to_string(int(how)) + ".mov").c_str());
        OpenMovie m = movieWithFrames(file, "libx264", 8);
        int steps = 0;
        {
            WorkLimits::Meter meter;
            StepCount count;
            switch (how) {
            case LetGo::Plainly:
                // A plain release finishes the movie: steps are taken and all 8 frames are in the
                // file.
                m = {};
                break;
            case LetGo::WhileStopping:
                // The memory limit passed, raised between two steps.
                EXPECT_FALSE(WorkLimits::roomFor(UINT64_MAX));
                m = {};
                break;
            case LetGo::WhileAFailurePasses:
                try {
                    // Moving m into held means the movie is destroyed during the unwinding of the
                    // runtime_error below.
                    const OpenMovie held = std::move(m);
                    throw std::runtime_error("the drawing failed");
                } catch (const std::runtime_error &) { }
                break;
            }
            // The steps are read while the meter and count still live, before the file is probed
            // outside the block.
            steps = count.steps();
        }
        const MovieProbe probe = probeMovie(file);
        if (how == LetGo::Plainly) {
            EXPECT_GT(steps, 0);
            EXPECT_EQ(probe.frames, 8);
        } else {
            // Not one packet drained, and the file is no movie.
            EXPECT_EQ(steps, 0);
            EXPECT_FALSE(probe.valid);
        }
    }
}

TEST_F(MovieFolder, MovieWhoseWritingFailedIsNotFinishedWhenLetGo)
{
    std::optional<SmallFiles> small(std::in_place, 16 * 1024);
    ASSERT_TRUE(small->set());
    Ref<EditableMovie> movie = CreateMovie(FolderItem(path("failed.mov")));
    Ref<QTVideoTrack> track = movie->NewVideoTrack(320, 240, 32.0);
    FixedChoice png("png");
    ScopedCompressionDialog scope(&png);
    ASSERT_TRUE(track->SelectCompressionSettings(nullptr));
    // The file's buffer takes some frames before a write reaches the file and fails.
    bool failed = false;
    // At most 1000 frames are appended, stopping at the first one that throws. The file size limit
    // stays in force until the test ends.
    for (int k = 0; k < 1000 && !failed; ++k) {
        try {
            track->AppendImage(framePicture(320, 240, k % 40));
        } catch (const PlatformException &) {
            failed = true;
        }
    }
    ASSERT_TRUE(failed);

    WorkLimits::Meter meter;
    StepCount count;
    // Releasing after a failed write must not drain, so the count stays at 0 steps.
    track.reset();
    movie.reset();
    EXPECT_EQ(count.steps(), 0);
}
