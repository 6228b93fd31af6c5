/*
 * A movie facility that writes no file: each call on it, its movie and its track is appended as a
 * string to calls, and its fields choose a failure, a cancel or a hook. CreateMovie gives a
 * RecordingMovie, whose NewVideoTrack gives a RecordingTrack that keeps a copy of each appended
 * frame in frames. Movie and track hold the facility by reference, so it must outlive them.
 */
#include "platform/recording_movie.h"

#include "platform/picture.h"

namespace {

class RecordingTrack : public QTVideoTrack
{
public:
    explicit RecordingTrack(RecordingMovieFacility &facility)
        : facility_(facility)
    { }

    bool SelectCompressionSettings(const Picture *) override
    {
        facility_.calls.push_back("SelectCompressionSettings");
        // Setting cancel makes the selection report a cancel.
        return !facility_.cancel;
    }
    // Both append paths record the same call name.
    void AppendPicture(const Picture &picture) override { AppendImage(picture.image()); }
    void AppendImage(const QImage &image) override
    {
        facility_.calls.push_back("AppendPicture");
        // The hook runs before the failure check, even on the append that throws.
        if (facility_.beforeAppend)
            facility_.beforeAppend();
        // failAppendAt 2 lets two frames through and throws on the third, keeping two frames.
        if (facility_.failAppendAt == int(facility_.frames.size()))
            throw PlatformException("Recorded write failure");
        // A deep copy, so later drawing into the source leaves the frame as it was appended.
        facility_.frames.push_back(image.copy());
    }

private:
    RecordingMovieFacility &facility_;
};

class RecordingMovie : public EditableMovie
{
public:
    explicit RecordingMovie(RecordingMovieFacility &facility)
        : facility_(facility)
    { }
    ~RecordingMovie() override { facility_.calls.push_back("ReleaseMovie"); }

    Ref<QTVideoTrack> NewVideoTrack(int32_t width, int32_t height, double frameRate) override
    {
        facility_.calls.push_back("NewVideoTrack " + std::to_string(width) + " "
                                  + std::to_string(height) + " " + std::to_string(frameRate));
        if (facility_.failTrack)
            return nullptr;
        return makeRef<RecordingTrack>(facility_);
    }
    void Finish() override
    {
        facility_.calls.push_back("Finish");
        if (facility_.failFinish)
            throw PlatformException("Recorded finish failure");
    }
    // The count is the facility's frames, shared by every track of the movie.
    int32_t FrameCount() const override { return int32_t(facility_.frames.size()); }

private:
    RecordingMovieFacility &facility_;
};

} // namespace

Ref<EditableMovie> RecordingMovieFacility::CreateMovie(const FolderItem &file)
{
    calls.push_back("CreateMovie " + file.path());
    if (failCreate)
        return nullptr;
    return makeRef<RecordingMovie>(*this);
}
