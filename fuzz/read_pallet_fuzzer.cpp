// Feeds arbitrary bytes to the report reading as a file, in millimetres, and paints what it gives
// as the window does: a first paint and a repaint.

#include "input/colour_table.h"
#include "input/read_pallet.h"
#include "platform/gui_context.h"
#include "platform/host.h"
#include "platform/picture.h"
#include "records/pallet.h"
#include "render/pallet/draw_pallet.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Keeps nothing: the reading's messages are not the point here.
class QuietHost : public Host
{
public:
    void msgBox(const std::string &) override { }
    void beep() override { }
    void systemLog(const std::string &) override { }
    void yield() override { }
};

const std::string &inputPath()
{
    static const std::string path = [] {
        const char *dir = std::getenv("TMPDIR");
        return std::string(dir ? dir : "/tmp") + "/pallet_fuzz_" + std::to_string(getpid());
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static QuietHost host;
    setHost(&host);
    Globals::setStandardColours();
    ensureGuiContext();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        std::ofstream out(inputPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }
    Ref<Pallet> pallet = Globals::readPallet(FolderItem(inputPath()), 0);
    if (pallet) {
        Picture picture(600, 400);
        for (int paint = 0; paint < 2; ++paint)
            Drafting::drawNewPallet(picture.graphics(), pallet, pallet->boxperheight, 0);
        pallet->refreshBorders();
    }
    return 0;
}
