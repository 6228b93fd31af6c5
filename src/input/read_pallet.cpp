#include "input/read_pallet.h"

#include "input/plain_text.h"
#include "input/report_checks.h"
#include "input/xml_readers.h"
#include "platform/host.h"
#include "platform/work_limits.h"
#include "platform/xml.h"
#include "records/box.h"
#include "records/pallet.h"

#include <filesystem>
#include <string>

namespace Globals {

namespace {

const char *const invalidFile = "Invalid input data file. Please try another one.";

// The text handed to the XML parser: the lines before the first line containing "DOCTYPE"
// joined without line breaks, that line dropped, and the rest of the file as it stands.
std::string documentText(const std::string &bytes)
{
    TextInputStream stream(bytes);
    std::string text;
    while (!stream.EndOfFile()) {
        WorkLimits::check();
        const std::string line = stream.ReadLine();
        if (InStr(line, "DOCTYPE") != 0) {
            text += stream.ReadAll();
            break;
        }
        text += line;
    }
    return text;
}

std::string absolutePath(const std::string &path)
{
    std::error_code error;
    const std::filesystem::path p = std::filesystem::absolute(path, error);
    return error ? path : p.string();
}

Ref<Pallet> read(const FolderItem &file, int32_t unit, bool &shown)
{
    const std::string bytes = file.OpenAsTextFile()->ReadAll();

    bool isXml = true;
    XmlDocument document;
    try {
        // The text is copied twice on its way to the parser, which copies it once more.
        WorkLimits::checkRoom(2 * uint64_t(bytes.size()));
        const std::string text = documentText(bytes);
        WorkLimits::check();
        WorkLimits::checkRoom(text.size());
        document.LoadXml(text);
        WorkLimits::check();
    } catch (const XmlException &) {
        isXml = false;
    }
    Ref<Pallet> pallet;
    const XmlNode first = isXml ? document.FirstChild() : XmlNode();
    if (!first.isNil() && textEquals(first.Name(), "pallet"))
        pallet = NodeToPallet(first, unit);
    else
        pallet = readPlainTextReport(bytes, absolutePath(file.path()), unit, shown);

    // Every box the pallet holds, placed or read from a box element or block, is drawn in the view
    // its orientation code names.
    if (pallet)
        for (const Ref<Box> &box : pallet->caixa)
            if (box)
                knownBoxOrientation(box->orientation);
    return pallet;
}

} // namespace

Ref<Pallet> readPallet(const FolderItem &file, int32_t unit)
{
    // Every box is built as it is read, and each can fail with a message: one is shown at most.
    OneMessage once;
    bool shown = false;
    Ref<Pallet> pallet;
    try {
        // The read is measured; what it took counts into the limit of the first paint.
        WorkLimits::Meter meter;
        pallet = read(file, unit, shown);
        if (pallet)
            pallet->readWork = meter.spent();
    } catch (const WorkLimits::Stop &stop) {
        // Whatever the read made is released by now. A cancelled read says nothing.
        pallet = nullptr;
        if (!stop.cancelled())
            OutcomeBox(stop.message());
        shown = true;
    } catch (const ReportTooLarge &tooLarge) {
        // Valid, but more than the viewer reads or draws: the user is told which limit it passes.
        pallet = nullptr;
        OutcomeBox(tooLarge.what());
        shown = true;
    } catch (...) {
        pallet = nullptr;
    }
    // Every refused file is explained exactly once: by this message unless another one was
    // shown while reading (then this one goes to the system log).
    if (!pallet && !shown)
        MsgBox(invalidFile);
    return pallet;
}

} // namespace Globals
