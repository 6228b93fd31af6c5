#pragma once

// Movie writing as the framework offers it: a movie made on a file, one video track of a frame
// size and rate, the compression settings the user picks, and pictures appended as frames. The
// movies are QuickTime-format files written with FFmpeg; tests install a recording stand-in.

#include "platform/folder_item.h"
#include "platform/ref.h"

#include <cstdint>
#include <string>
#include <vector>

class Picture;
class QImage;

// One encoder that the compression settings offer.
struct MovieEncoder
{
    std::string name; // the FFmpeg encoder ("qtrle")
    std::string label; // what the user sees ("Animation (lossless)")
    bool hasQuality = false;
};

// What the user picked in the compression settings.
struct CompressionSettings
{
    std::string encoder = "qtrle";
    int32_t quality = 80; // 1 to 100, for encoders with a quality setting
};

// The encoders of the linked FFmpeg that the settings offer, the lossless default first. Empty when
// none of them is there.
std::vector<MovieEncoder> availableMovieEncoders();

// The compression settings dialog. The application installs one that asks the user; without it the
// settings given (the default encoder) are taken as confirmed.
class CompressionDialog
{
public:
    virtual ~CompressionDialog() = default;
    // `settings` holds the proposal on entry and the choice on return; false when cancelled.
    virtual bool choose(const std::vector<MovieEncoder> &offered,
                        CompressionSettings &settings) = 0;
};

// Installs a dialog (not owned; nullptr restores the default).
void setCompressionDialog(CompressionDialog *dialog);
// The calling thread's dialog, or else the one installed.
CompressionDialog &compressionDialog();

class ScopedCompressionDialog
{
public:
    explicit ScopedCompressionDialog(CompressionDialog *dialog);
    ~ScopedCompressionDialog();
    ScopedCompressionDialog(const ScopedCompressionDialog &) = delete;
    ScopedCompressionDialog &operator=(const ScopedCompressionDialog &) = delete;

private:
    CompressionDialog *previous_;
};

// Installs a dialog for the calling thread alone while it lives (not owned): a thread that writes
// a movie for the window asks the user on the window's thread through one.
class ScopedThreadCompressionDialog
{
public:
    explicit ScopedThreadCompressionDialog(CompressionDialog *dialog);
    ~ScopedThreadCompressionDialog();
    ScopedThreadCompressionDialog(const ScopedThreadCompressionDialog &) = delete;
    ScopedThreadCompressionDialog &operator=(const ScopedThreadCompressionDialog &) = delete;

private:
    CompressionDialog *previous_;
};

class QTVideoTrack
{
public:
    virtual ~QTVideoTrack() = default;
    // Shows the compression settings dialog (the test picture is not used); false when the user
    // cancels. A confirmed choice that the library cannot open is a PlatformException.
    virtual bool SelectCompressionSettings(const Picture *testImage) = 0;
    // The picture, as it is now, becomes the next frame. PlatformException with the library's
    // reason when it cannot be written. Every packet written is a step of the work
    // (WorkLimits::check).
    virtual void AppendPicture(const Picture &picture) = 0;
    virtual void AppendImage(const QImage &image) = 0;
};

class EditableMovie
{
public:
    // Finishes the file when Finish was not called, unless the movie is abandoned: let go while
    // the work is stopping, while an exception passes, or after its writing failed; its file is
    // then only closed, unfinished. Never throws.
    virtual ~EditableMovie() = default;
    // Nil when no track can be made (a size below 1, a rate not above 0, a second track).
    virtual Ref<QTVideoTrack> NewVideoTrack(int32_t width, int32_t height, double frameRate) = 0;
    // Writes out what the encoder holds and the end of the file, a step of the work at every
    // packet and before the file is closed: a stop passes on, the file left unfinished.
    // PlatformException with the library's reason when that fails. Later calls do nothing.
    virtual void Finish() = 0;
    // The frames appended so far.
    virtual int32_t FrameCount() const = 0;
};

// Where movies come from.
class MovieFacility
{
public:
    virtual ~MovieFacility() = default;
    // At least one encoder can write movies.
    virtual bool Available() = 0;
    // A new movie written to the file, or Nil when the file cannot be created.
    virtual Ref<EditableMovie> CreateMovie(const FolderItem &file) = 0;
};

// The FFmpeg facility.
MovieFacility &ffmpegMovieFacility();
// Installs a facility (not owned; nullptr restores FFmpeg).
void setMovieFacility(MovieFacility *facility);
MovieFacility &movieFacility();

class ScopedMovieFacility
{
public:
    explicit ScopedMovieFacility(MovieFacility *facility);
    ~ScopedMovieFacility();
    ScopedMovieFacility(const ScopedMovieFacility &) = delete;
    ScopedMovieFacility &operator=(const ScopedMovieFacility &) = delete;

private:
    MovieFacility *previous_;
};

// The framework's calls: FolderItem.CreateMovie and the movie facility's availability test.
Ref<EditableMovie> CreateMovie(const FolderItem &file);
bool MovieFacilityAvailable();
