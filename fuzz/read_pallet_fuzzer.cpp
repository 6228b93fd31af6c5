// Feeds arbitrary bytes to the report reading as a file, in millimetres, and paints what it gives
// as the window does: a first paint and a repaint. Opening the file, its read and first paint,
// shows exactly one message when it is refused and at most one otherwise, and the repaint none:
// anything else stops the run as a finding.
//
// The viewer holds the read and first paint to 30 s (the lesser of wall clock and CPU time) and
// the process to 1 GiB. Here the work stops half a second before 30 s, the fuzzer's own timeout
// (run.sh): a timeout is a stop that came that much too late. That timeout is wall clock only, so
// on a busy machine, where the process gets less than a core, it can fire before the work stops:
// fuzz on a quiet one. Under the sanitizers it leaves ten seconds more: they slow what the work
// does between its last step and the end of its stop.
//
// The input is a file that lives in memory only (memfd): the reading opens it by a path as it opens
// any file, and no run leaves one behind, however it ends: a finding, a timeout, Ctrl-C or SIGKILL.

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
#include <string>
#include <sys/mman.h>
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

void fail(const char *what)
{
    std::perror(what);
    std::abort();
}

int inputFile()
{
    static const int file = [] {
        const int file = memfd_create("pallet_fuzz_input", MFD_CLOEXEC);
        if (file < 0)
            fail("memfd_create");
        return file;
    }();
    return file;
}

const std::string &inputPath()
{
    static const std::string path = "/proc/self/fd/" + std::to_string(inputFile());
    return path;
}

void writeInput(const uint8_t *data, size_t size)
{
    if (ftruncate(inputFile(), 0) != 0)
        fail("ftruncate");
    for (size_t done = 0; done < size;) {
        const ssize_t wrote = pwrite(inputFile(), data + done, size - done, off_t(done));
        if (wrote <= 0)
            fail("pwrite");
        done += size_t(wrote);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setHost(&counting);
    Globals::setStandardColours();
    ensureGuiContext();
    inputPath();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    writeInput(data, size);
    counting.messages = 0;
    Ref<Pallet> pallet;
    Picture picture(600, 400);
    {
        static WorkLimits::ScopedLimits limits({29.5, uint64_t(1) << 30});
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
