// Packages of growing size in a placed 400 x 300 x 200 see-through case: every package face is
// painted at its own size, so packages far larger than their box fill the canvas with each face.
// Reports larger than ten times the box are refused when read; this prints, for each report, its
// outcome, the messages shown, read + first paint into 600 x 400, a repaint and the peak memory,
// each in a fresh process.

#include "bench_support.h"
#include "input/colour_table.h"
#include "platform/gui_context.h"
#include "platform/host.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct Shape
{
    const char *name;
    int entries, placements, cases;
};

// The same case placed many times, one case placed few times, many cases placed once each.
const Shape shapes[] = {
    {"53 entries x 5,000", 53, 5000, 1},
    {"1,414 entries x 200", 1414, 200, 1},
    {"500 cases of 46", 46, 500, 500},
};
// A cube of 100 m, one ten times the case, one as large as the case, and a pack of 40 mm.
const char *const packageSizes[] = {"100000", "4000", "400", "40"};

std::string report(const Shape &shape, const std::string &size)
{
    std::string s = "<pallet unit=\"0\"><palletlength>1200</palletlength><palletwidth>800"
                    "</palletwidth><palletheight>144</palletheight>";
    for (int c = 0; c < shape.cases; ++c) {
        s += "<box><box_type>2</box_type><extlength>400</extlength><extwidth>300</extwidth>"
             "<extheight>200</extheight><box_count>"
            + std::to_string(shape.entries) + "</box_count><vekpackage type=\"0\"><length>" + size
            + "</length><width>" + size + "</width><height>" + size + "</height></vekpackage>";
        for (int e = 0; e < shape.entries; ++e)
            s += "<slimpack>0 " + std::to_string(e * 7 % 400) + " " + std::to_string(e * 5 % 300)
                + " " + std::to_string(e * 3 % 200) + " " + std::to_string(1 + e % 6)
                + "</slimpack>";
        s += "</box>";
    }
    for (int p = 0; p < shape.placements; ++p)
        s += "<slimBoxes id=\"" + std::to_string(p % shape.cases) + "\" x=\""
            + std::to_string(p % 3 * 400) + "\" o=\"" + std::to_string(p % 6) + "\"/>";
    return s + "</pallet>";
}

// In a fresh process: the outcome, the messages shown, both times and the peak memory.
void measure(const std::string &path)
{
    RecordingHost host;
    setHost(&host);
    const bench::Opened opened = bench::openAndRepaint(path);
    std::printf("%s %zu %.3f %.3f %ld\n", opened.pallet ? "pallet" : "refused",
                host.messages().size(), opened.first, opened.repaint, bench::peakKiB());
}

} // namespace

int main(int argc, char **argv)
{
    ensureGuiContext();
    Globals::setStandardColours();
    if (argc == 3 && std::string(argv[1]) == "--measure") {
        measure(argv[2]);
        return 0;
    }
    const auto dir =
        std::filesystem::temp_directory_path() / ("package_sizes_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::printf("== packages in a placed 400 x 300 x 200 see-through case: read + first paint "
                "into 600x400, a repaint, peak memory ==\n");
    for (const Shape &shape : shapes) {
        for (const char *size : packageSizes) {
            const auto path = dir / "report.xml";
            const std::string text = report(shape, size);
            std::ofstream(path, std::ios::binary) << text;
            const std::string out =
                bench::childOutput("/proc/self/exe", {"--measure", path.string()});
            char outcome[16] = {};
            size_t messages = 0;
            double first = 0, repaint = 0;
            long kib = 0;
            if (std::sscanf(out.c_str(), "%15s %zu %lf %lf %ld", outcome, &messages, &first,
                            &repaint, &kib)
                != 5) {
                std::printf("%-22s %6s mm cubes: no result\n", shape.name, size);
                continue;
            }
            std::printf("%-22s %6s mm cubes %7.1f KB: %-7s %zu message(s), read + paint %7.3f s, "
                        "repaint %7.3f s, peak %7.1f MiB\n",
                        shape.name, size, text.size() / 1000.0, outcome, messages, first, repaint,
                        kib / 1024.0);
        }
    }
    std::filesystem::remove_all(dir);
    return 0;
}
