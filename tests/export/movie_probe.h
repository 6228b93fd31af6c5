#pragma once

// Reads written movies back with the ffprobe and ffmpeg programs.

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

struct MovieProbe
{
    bool valid = false;
    std::string codec;
    int width = 0;
    int height = 0;
    std::string frameRate; // "32/1"
    int frames = 0;
};

MovieProbe probeMovie(const std::string &path);
// Every frame decoded to RGB at the stored size.
std::vector<QImage> decodeFrames(const std::string &path, int width, int height);
// A fresh empty folder under the system's temporary folder.
std::string makeTempFolder();
