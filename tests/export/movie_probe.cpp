/*
 * Helpers that inspect a movie file by running ffprobe and ffmpeg through the shell and reading
 * their standard output. probeMovie turns ffprobe's key=value lines into a MovieProbe.
 * decodeFrames cuts ffmpeg's raw rgb24 stream into QImages of the given size. makeTempFolder
 * creates a unique folder with mkdtemp. A failed command gives empty output, so its results read
 * as invalid, zero or empty.
 */
#include "movie_probe.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

// Wraps s in single quotes for the shell, writing each embedded quote as '\'' so that a'b becomes
// 'a'\''b'.
std::string quoted(const std::string &s)
{
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// Gathers all of the command's output in 64 KiB reads; if popen fails, the result is empty.
std::string run(const std::string &command)
{
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        char buffer[65536];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

} // namespace

MovieProbe probeMovie(const std::string &path)
{
    // Standard error is discarded, and nw=1 prints plain key=value lines without section headers.
    const std::string text = run("ffprobe -v error -select_streams v:0 -count_frames -show_entries "
                                 "stream=codec_name,width,height,r_frame_rate,nb_read_frames "
                                 "-show_entries format=format_name -of default=nw=1 "
                                 + quoted(path) + " 2>/dev/null");
    std::map<std::string, std::string> fields;
    std::istringstream lines(text);
    std::string line;
    // Lines without '=' are skipped, and a repeated key keeps its last value.
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            fields[line.substr(0, eq)] = line.substr(eq + 1);
    }
    MovieProbe probe;
    // A missing field reads as an empty string through operator[], so atoi gives 0 and valid is
    // false.
    probe.valid = fields["format_name"].find("mov") != std::string::npos;
    probe.codec = fields["codec_name"];
    probe.width = std::atoi(fields["width"].c_str());
    probe.height = std::atoi(fields["height"].c_str());
    probe.frameRate = fields["r_frame_rate"];
    probe.frames = std::atoi(fields["nb_read_frames"].c_str());
    return probe;
}

std::vector<QImage> decodeFrames(const std::string &path, int width, int height)
{
    const std::string raw =
        run("ffmpeg -v error -i " + quoted(path) + " -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
    // Each frame takes width × height × 3 bytes, for example 64 × 48 × 3 = 9216. A size of zero
    // stops the loop at once, and a trailing partial frame is dropped.
    const size_t frameBytes = size_t(width) * height * 3;
    std::vector<QImage> frames;
    for (size_t at = 0; frameBytes && at + frameBytes <= raw.size(); at += frameBytes) {
        QImage image(width, height, QImage::Format_RGB888);
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), raw.data() + at + size_t(y) * width * 3,
                        size_t(width) * 3);
        frames.push_back(image);
    }
    return frames;
}

std::string makeTempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pallet-movie-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the string in place; on failure an empty path is returned.
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}
