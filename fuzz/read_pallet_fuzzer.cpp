// Feeds arbitrary bytes to the report reading as a file, in millimetres, and paints what it gives
// as the window does: a first paint and a repaint. Opening the file, its read and first paint,
// shows exactly one message when it is refused and at most one otherwise, and the repaint none:
// anything else stops the run as a finding. The time limit of the work stands half a second below
// the fuzzer's own timeout of 10 s: a timeout is a stop that came that much too late.

#include "input/colour_table.h"
#include "input/read_pallet.h"
#include "platform/gui_context.h"
#include "platform/host.h"
#include "platform/picture.h"
#include "platform/work_limits.h"
#include "records/pallet.h"
#include "render/pallet/draw_pallet.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Counts the message boxes and keeps nothing else.
class CountingHost : public Host
{
public:
    void msgBox(const std::string &) override { ++messages; }
    void beep() override { }
    void systemLog(const std::string &) override { }
    void yield() override { }
    size_t messages = 0;
};

CountingHost counting;

void expectMessages(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "%s: %zu message boxes\n", what, counting.messages);
        std::abort();
    }
}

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
    setHost(&counting);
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
    counting.messages = 0;
    Ref<Pallet> pallet;
    Picture picture(600, 400);
    {
        static WorkLimits::ScopedLimits limits({9.5, uint64_t(1) << 30});
        OneMessage opening;
        pallet = Globals::readPallet(FolderItem(inputPath()), 0);
        // Too large to draw: dropped, as the window drops it.
        if (pallet && !Drafting::drawNewPallet(picture.graphics(), pallet, pallet->boxperheight, 0))
            pallet = nullptr;
    }
    expectMessages(pallet ? counting.messages <= 1 : counting.messages == 1,
                   "read and first paint");
    if (pallet) {
        counting.messages = 0;
        Drafting::drawNewPallet(picture.graphics(), pallet, pallet->boxperheight, 0);
        expectMessages(counting.messages == 0, "repaint");
        pallet->refreshBorders();
    }
    return 0;
}
