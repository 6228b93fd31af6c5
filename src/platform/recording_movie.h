#pragma once

// A movie facility that writes no file: it keeps every call and a copy of every frame, so the
// frame-by-frame logic of a movie can be checked without an encoder.

#include "platform/movie.h"

#include <QImage>
#include <functional>
#include <string>
#include <vector>

class RecordingMovieFacility : public MovieFacility
{
public:
    // What the stand-in does.
    bool available = true;
    bool failCreate = false; // CreateMovie gives Nil
    bool failTrack = false; // NewVideoTrack gives Nil
    bool cancel = false; // the compression settings are cancelled
    int failAppendAt = -1; // AppendPicture of this frame (from 0) throws a PlatformException
    bool failFinish = false; // Finish throws a PlatformException
    std::function<void()> beforeAppend; // runs in AppendPicture before it fails or keeps the frame

    // What happened, in order: "CreateMovie <path>", "NewVideoTrack <w> <h> <rate>",
    // "SelectCompressionSettings", "AppendPicture", "Finish", "ReleaseMovie".
    std::vector<std::string> calls;
    std::vector<QImage> frames;

    bool Available() override { return available; }
    Ref<EditableMovie> CreateMovie(const FolderItem &file) override;
};
