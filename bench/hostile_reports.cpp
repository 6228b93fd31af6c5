// Hostile and large reports, one class a row: each report file (under 1 MB, of our own making) is
// read and painted into 600 x 400 in a fresh process, then painted again, and the table shows
// whether it gave a picture or was refused, how many messages it showed, both times and the peak
// resident memory. The promise: a picture or the invalid-file message, exactly once, within 30 s
// for the read and first paint and 1 GiB; a repaint is timed too, though no limit holds it.
//
//   hostile_reports                 every class
//   hostile_reports --only TEXT     the classes whose name holds TEXT
//   hostile_reports --edges         only the largest reports of each kind the estimate admits
//   hostile_reports --list          the class names
//   hostile_reports --write DIR     writes the report files into DIR (to look at, or to fuzz with)
//   hostile_reports --calibrate     what one more of each thing the estimate counts costs, measured
//                                   and estimated (the estimate's weights come from here)
//   hostile_reports --calibrate TEXT   only the families whose name holds TEXT

#include "bench_support.h"
#include "drawing/drafting.h"
#include "input/colour_table.h"
#include "input/read_pallet.h"
#include "input/report_cost.h"
#include "platform/folder_item.h"
#include "platform/gui_context.h"
#include "platform/host.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "platform/work_limits.h"
#include "platform/xml.h"
#include "records/pallet.h"
#include "render/pallet/draw_pallet.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace bench;

// --- report pieces ---

std::string palletHead(const std::string &sizes = "<palletlength>1200</palletlength>"
                                                  "<palletwidth>800</palletwidth>"
                                                  "<palletheight>144</palletheight>")
{
    return std::string("<pallet unit=\"0\">") + sizes;
}

std::string n(double v)
{
    return Str(v);
}

// A rectangular pack element of the newer box layout.
std::string packElement(double length, double width, double height, const char *colour = "#C85A46")
{
    return "<package type=\"0\"><length>" + n(length) + "</length><width>" + n(width)
        + "</width><height>" + n(height) + "</height><c1>" + colour + "</c1></package>";
}

// A box element of the newer layout: `type` 1 tray, 2 see-through case; its packages and slim
// pack entries as given.
std::string caseElement(int type, double L, double W, double H, const std::string &packages,
                        const std::vector<std::string> &entries, const std::string &more = "")
{
    std::string s = "<box version=\"4.2\"><box_type>" + std::to_string(type)
        + "</box_type><extlength>" + n(L) + "</extlength><extwidth>" + n(W)
        + "</extwidth><extheight>" + n(H) + "</extheight><count>" + std::to_string(entries.size())
        + "</count>" + more + packages;
    for (const std::string &e : entries)
        s += "<slimpack>" + e + "</slimpack>";
    return s + "</box>";
}

// Placements of box `id` in a grid of `step` along the pallet, layer over layer.
std::string placements(int count, int id, double stepX, double stepY, double stepZ, int perRow,
                       int perLayer, bool turned = false)
{
    std::string s;
    for (int i = 0; i < count; ++i) {
        const int layer = i / perLayer, inLayer = i % perLayer;
        s += "<slimBoxes";
        if (id)
            s += " id=\"" + std::to_string(id) + "\"";
        s += " x=\"" + n((inLayer % perRow) * stepX) + "\" y=\"" + n((inLayer / perRow) * stepY)
            + "\" z=\"" + n(layer * stepZ) + "\"";
        if (turned && i % 6)
            s += " o=\"" + std::to_string(i % 6) + "\"";
        s += "/>";
    }
    return s;
}

// --- the classes ---

// Cubes in a see-through case, in three groups along every axis alike, so in every turned view:
// half stand at the origin and block nothing placed after them; the other half stand a little
// further in each direction, each blocked by every cube of the first half and by the last two,
// which block each other (one inside the other) and so are never placed. Ordering by passes
// reads every blocker of the second half again on each pass.
std::string blockingCycles(int entries)
{
    const int first = (entries - 2) / 2, second = entries - 2 - first;
    std::vector<std::string> e;
    for (int i = 0; i < first; ++i)
        e.push_back("0 0 0 0 3");
    for (int i = 0; i < second; ++i)
        e.push_back("0 5 5 5 3");
    e.push_back("1 0 0 0 3");
    e.push_back("2 1 1 1 3");
    return caseElement(2, 400, 300, 200,
                       packElement(10, 10, 10) + packElement(20, 20, 20) + packElement(18, 18, 18),
                       e);
}

// Rectangular bottles `length` by `width` mm (thin: 50 mm wide).
std::string thinBottles(int count, double length, double width = 50)
{
    // A box large enough to hold them, so that only their drawing is in question.
    std::string s = "<box><box_type>3</box_type><extlength>" + n(length) + "</extlength><extwidth>"
        + n(width) + "</extwidth><extheight>200</extheight>";
    for (int i = 0; i < count; ++i)
        s += "<vekpackage type=\"3\"><length>" + n(length) + "</length><width>" + n(width)
            + "</width><height>100</height></vekpackage>";
    return s + "</box>";
}

// 50 packs of 10 mm in a see-through case of 100 by 50, placed many times.
std::string tenMillimetrePacks(int placed)
{
    std::vector<std::string> e;
    for (int i = 0; i < 50; ++i)
        e.push_back("0 " + n((i % 10) * 10) + " " + n((i / 10) * 10) + " 0 3");
    return palletHead() + caseElement(2, 100, 50, 20, packElement(10, 10, 10), e)
        + placements(placed, 0, 100, 50, 20, 12, 192) + "</pallet>";
}

// Cubes of 100 m in a 400 x 300 x 200 see-through case.
std::vector<std::string> cubeEntries(int entries)
{
    std::vector<std::string> e;
    for (int i = 0; i < entries; ++i)
        e.push_back("0 " + n((i % 4) * 100) + " " + n((i / 4 % 3) * 100) + " 0 3");
    return e;
}

std::string hugeCubes(int entries, int placed)
{
    return palletHead()
        + caseElement(2, 400, 300, 200, packElement(100000, 100000, 100000), cubeEntries(entries))
        + placements(placed, 0, 400, 300, 200, 3, 6, true) + "</pallet>";
}

std::string hugeCubeCases(int cases, int entries)
{
    std::string s = palletHead();
    for (int c = 0; c < cases; ++c)
        s += caseElement(2, 400, 300, 200, packElement(100000, 100000, 100000),
                         cubeEntries(entries));
    for (int c = 0; c < cases; ++c)
        s += "<slimBoxes id=\"" + std::to_string(c) + "\" x=\"" + n(c % 3 * 400) + "\" y=\""
            + n(c / 3 % 2 * 300) + "\" z=\"" + n(c / 6 * 200) + "\"/>";
    return s + "</pallet>";
}

// A case of `prototypes` different packs, one entry each, placed `placed` times.
std::string placedPackages(int prototypes, int placed)
{
    std::string packages;
    std::vector<std::string> e;
    for (int k = 0; k < prototypes; ++k) {
        packages += packElement(40 + k % 7, 30, 20);
        e.push_back(std::to_string(k) + " " + n(k % 10 * 40) + " " + n(k / 10 % 10 * 30) + " "
                    + n(k / 100 * 20) + " 3");
    }
    return palletHead() + caseElement(2, 400, 300, 200, packages, e)
        + placements(placed, 0, 400, 300, 200, 3, 6) + "</pallet>";
}

std::string labelCode(int letters)
{
    std::string code = "[";
    for (int i = 0; i < letters; ++i)
        code += char('A' + i % 26);
    return code;
}

// A box code of "[" and n letters: one text shape per letter on the end face.
std::string labelReport(int letters)
{
    return palletHead() + "<box><box_code>" + labelCode(letters)
        + "</box_code><box_type>0</box_type>"
        + "<extlength>400</extlength><extwidth>300</extwidth><extheight>200</extheight></box>"
        + "</pallet>";
}

std::string manyCodes(int boxes, int letters)
{
    std::string s = palletHead();
    for (int i = 0; i < boxes; ++i)
        s += "<box><box_code>" + labelCode(letters - 1) + "</box_code></box>";
    return s + "</pallet>";
}

// Box kinds that differ in one field only, placed in turns.
std::string kinds(int count, int placed, const char *field)
{
    std::string s = palletHead();
    for (int k = 0; k < count; ++k)
        s += std::string("<box><") + field + ">" + std::to_string(k * 2) + "</" + field + "></box>";
    for (int p = 0; p < placed; ++p)
        s += "<slimBoxes id=\"" + std::to_string(p % count) + "\"/>";
    return s + "</pallet>";
}

// A tray whose one entry asks for a design its pack does not have: drawing its contents fails.
const char *failingTray = "<box version=\"4.2\"><box_type>1</box_type><count>1</count><package "
                          "type=\"0\"/><slimpack>0 0 0 0 9</slimpack></box>";

std::string failingBoxes(int boxes)
{
    std::string s = palletHead();
    for (int i = 0; i < boxes; ++i)
        s += failingTray;
    return s + "</pallet>";
}

// --- the classes kept from the earlier round ---

std::string plainLabelReport(int letters)
{
    std::string s = "VEK3 Report File\n";
    for (int line = 1; line <= 38; ++line) {
        const char *value = line == 6 ? "1"
            : line == 16              ? "144"
            : line == 17              ? "1200"
            : line == 20              ? "800"
                                      : "0";
        s += std::string(line == 24 ? "unit" : "value") + " = " + value + "\n";
    }
    for (int line = 0; line < 38; ++line) {
        const std::string value = line == 6 ? labelCode(letters)
            : line == 12                    ? "200"
            : line == 13                    ? "400"
            : line == 14                    ? "300"
                                            : "0";
        s += "value = " + value + "\n";
    }
    return s + "\ncomment\n";
}

std::string placedLabel(int placed)
{
    std::string s = labelReport(1000);
    s.erase(s.size() - std::string("</pallet>").size());
    for (int i = 0; i < placed; ++i)
        s += "<slimBoxes/>";
    return s + "</pallet>";
}

std::string placedText(int characters, int placed)
{
    std::string s = palletHead() + "<box><extlength>400</extlength><extwidth>300</extwidth>"
        + "<extheight>200</extheight><box_description>" + std::string(size_t(characters), 'd')
        + "</box_description></box>";
    for (int i = 0; i < placed; ++i)
        s += "<slimBoxes/>";
    return s + "</pallet>";
}

std::string placedEntries(int entries, int placed)
{
    std::string s = palletHead() + "<box><box_count>1</box_count><extlength>400</extlength>"
        + "<extwidth>300</extwidth><extheight>200</extheight>";
    for (int i = 0; i < entries; ++i)
        s += "<slimpack/>";
    s += "</box>";
    for (int i = 0; i < placed; ++i)
        s += "<slimBoxes/>";
    return s + "</pallet>";
}

// Box elements `step` apart along x on a pallet of the given sizes.
std::string smallCases(int count, const char *palletSizes, const std::string &box, double step)
{
    std::string s = palletHead(palletSizes);
    for (int i = 0; i < count; ++i)
        s += "<box>" + box + "<x>" + Str(i * step) + "</x></box>";
    return s + "</pallet>";
}

std::string tinyPallet(int flatBoxes)
{
    return smallCases(flatBoxes,
                      "<palletlength>1e-35</palletlength><palletwidth>1e-35</palletwidth>"
                      "<palletheight>1e-35</palletheight>",
                      "<box_code>[A](B)</box_code><extlength>1e-36</extlength><extwidth>1e-36"
                      "</extwidth>",
                      1e-37);
}

std::string utf16Report()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n" + palletHead()
        + "\r\n<box><box_code>[K](1)</box_code><extlength>400</extlength>\r\n"
        + "<extwidth>300</extwidth><extheight>200</extheight></box>\r\n</pallet>\r\n";
    std::string out = "\xFF\xFE";
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

std::string twoColours(int boxes)
{
    std::string s = palletHead();
    for (int i = 0; i < boxes; ++i)
        s += std::string("<box><colour>") + (i % 2 ? "#C8A064" : "#64A0C8") + "</colour></box>";
    return s + "</pallet>";
}

std::string onePlacedOften(int placed, const std::string &code = std::string())
{
    std::string s = palletHead() + "<box><box_code>" + code + "</box_code>"
        + "<extlength>400</extlength><extwidth>300</extwidth><extheight>200</extheight></box>";
    for (int p = 0; p < placed; ++p)
        s += "<slimBoxes/>";
    return s + "</pallet>";
}

// --- slip sheets, see-through faces, colour elements, curved figures ---

// A pallet of 1200 x 800 with `layers` layers, each of layers 1 to 9,998 under a slip sheet of
// `slip` mm (the flags reach 9,999 fields, the first for layer 0).
std::string sheetHead(int layers, double slip)
{
    std::string s = palletHead() + "<boxperheight>" + std::to_string(layers)
        + "</boxperheight><slipthickness>" + n(slip) + "</slipthickness><pallet_dividers>0";
    for (int layer = 1; layer <= std::min(layers, 9998); ++layer)
        s += " 1";
    return s + "</pallet_dividers>";
}

// `count` distinct colours, each in an element of its own: the last one stands.
std::string colourElements(int count)
{
    std::string s;
    char hex[8];
    for (int i = 0; i < count; ++i) {
        std::snprintf(hex, sizeof hex, "%06X", unsigned(i * 2654435761u) & 0xFFFFFFu);
        s += std::string("<colour>#") + hex + "</colour>";
    }
    return s;
}

// A slotted case of 1200 x 800 x 1, the pallet's footprint.
std::string flatCase(const std::string &more = "")
{
    return "<box><extlength>1200</extlength><extwidth>800</extwidth><extheight>1</extheight>" + more
        + "</box>";
}

// An empty see-through case of 1200 x 800 x `height`: its faces alone, translucent.
std::string emptySeeThrough(double height, const std::string &more = "")
{
    return caseElement(2, 1200, 800, height, "", {}, more);
}

// Placements of box `id` a hundredth of a millimetre apart along x.
std::string nearlyOneSpot(int count, int id)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += "<slimBoxes id=\"" + std::to_string(id) + "\" x=\"" + n(i * 0.01) + "\"/>";
    return s;
}

// Box 0 placed once in each of `layers` layers at the origin.
std::string layerPlacements(int layers)
{
    std::string s;
    for (int layer = 1; layer <= layers; ++layer)
        s += "<slimBoxes l=\"" + std::to_string(layer) + "\"/>";
    return s;
}

// A flat case in each of `layers` sheet layers, then `cases` empty see-through cases `height` tall
// drawn over them; the flat case holds `colours` colour elements.
std::string sheetsAndCovers(int layers, int cases, double height, int colours = 0)
{
    return sheetHead(layers, 0.001) + flatCase(colourElements(colours)) + emptySeeThrough(height)
        + layerPlacements(layers) + nearlyOneSpot(cases, 1) + "</pallet>";
}

// Cases of 40 x 30 x 20 standing side by side over the pallet, each in a layer of its own under a
// slip sheet.
std::string casesInSheetLayers(int count)
{
    std::string s = sheetHead(count, 0.001)
        + "<box><extlength>40</extlength><extwidth>30</extwidth><extheight>20</extheight></box>";
    for (int i = 0; i < count; ++i)
        s += "<slimBoxes x=\"" + n(i % 30 * 40) + "\" y=\"" + n(i / 30 % 26 * 30) + "\" l=\""
            + std::to_string(i + 1) + "\"/>";
    return s + "</pallet>";
}

// A tray of the pallet's footprint holding 9 cylinders of 266 mm lying along its length, placed
// `placed` times a hundredth of a millimetre apart.
std::string lyingCylinders(int placed)
{
    std::vector<std::string> e;
    for (int i = 0; i < 9; ++i)
        e.push_back("0 0 " + n(i % 3 * 266) + " " + n(i / 3 * 266) + " 5");
    return palletHead()
        + caseElement(1, 1200, 800, 800,
                      "<package type=\"1\"><diameter>266</diameter><height>1200</height></package>",
                      e)
        + nearlyOneSpot(placed, 0) + "</pallet>";
}

// Solid blocks of 1200 x 800 x 1000 a hundredth of a millimetre apart.
std::string palletBlocks(int count)
{
    return palletHead()
        + "<box><box_type>3</box_type><extlength>1200</extlength><extwidth>800</extwidth>"
          "<extheight>1000</extheight></box>"
        + nearlyOneSpot(count, 0) + "</pallet>";
}

// Ten empty see-through cases of the pallet's footprint a hundredth of a millimetre apart, placed
// in the same order `rounds` times: the group repeats in blocks of ten cases, and each block,
// translucent over the whole picture, changes it again for many blocks.
std::string repeatedSeeThrough(int rounds)
{
    std::string s = palletHead() + emptySeeThrough(1000);
    for (int round = 0; round < rounds; ++round)
        s += nearlyOneSpot(10, 0);
    return s + "</pallet>";
}

// A slotted case whose code is one label letter of `bytes` bytes (a letter and the stray bytes
// that follow it, each drawn as a replacement character of its own), placed `placed` times at one
// spot: the letter's text shape repeats in blocks, and its reach covers the picture.
std::string longLetterBlocks(int bytes, int placed)
{
    return onePlacedOften(placed, "[A" + std::string(size_t(std::max(bytes - 1, 0)), '\x80'));
}

// A box code followed by the box's colour: the colour makes the box's face textures, the width
// face labelled with the whole code in one text.
std::string codeAndColour(const std::string &code)
{
    return palletHead() + "<box><box_code>" + code
        + "</box_code><colour>#C8A064</colour><box_type>0</box_type>"
        + "<extlength>400</extlength><extwidth>300</extwidth><extheight>200</extheight></box>"
        + "</pallet>";
}

std::string labelAndColour(int letters)
{
    return codeAndColour(labelCode(letters));
}

// `count` times `unit`.
std::string repeated(const std::string &unit, int count)
{
    std::string s;
    s.reserve(unit.size() * size_t(count));
    for (int i = 0; i < count; ++i)
        s += unit;
    return s;
}

// A family joined into one emoji: a man, a woman, a girl and a boy with zero-width joiners between.
const std::string emojiFamily = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
                                "\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6";

// `entries` cubes of 10 mm in a see-through case, stacked a hundredth of a millimetre apart: each
// blocks every one above it, half a square of blockers to put in order.
std::string blockingStack(int entries)
{
    std::vector<std::string> e;
    for (int i = 0; i < entries; ++i)
        e.push_back("0 0 0 " + n(i * 0.01) + " 3");
    return palletHead() + caseElement(2, 400, 300, 200, packElement(10, 10, 10), e)
        + "<slimBoxes/></pallet>";
}

// `entries` packs in a see-through case, each a little smaller than the one before and inside it:
// every pack blocks every other, and each is a package of its own, with drawings of its own to
// record for the placed copies and to free in each turned view.
std::string nestedStack(int entries)
{
    std::string packages;
    std::vector<std::string> e;
    for (int i = 0; i < entries; ++i) {
        const double side = 150 - i * 0.02;
        packages += packElement(side, side, side);
        e.push_back(std::to_string(i) + " " + n(i * 0.01) + " " + n(i * 0.01) + " " + n(i * 0.01)
                    + " 3");
    }
    return palletHead() + caseElement(2, 400, 300, 200, packages, e) + "<slimBoxes/></pallet>";
}

// --- planners' reports ---

// Trays of 24 round bottles (66 mm across, 240 mm tall), placed `count` times on a load area of
// `length` x `width`, layer over layer.
std::string bottleTrays(int count, double length, double width)
{
    std::vector<std::string> e;
    for (int i = 0; i < 24; ++i)
        e.push_back("0 " + n(i % 6 * 66) + " " + n(i / 6 * 66) + " 0 3");
    const int perRow = int(length / 400), perLayer = perRow * int(width / 270);
    return palletHead("<palletlength>" + n(length) + "</palletlength><palletwidth>" + n(width)
                      + "</palletwidth><palletheight>144</palletheight>")
        + caseElement(1, 400, 270, 250,
                      "<package type=\"2\"><diameter>66</diameter><height>240</height></package>",
                      e)
        + placements(count, 0, 400, 270, 250, perRow, perLayer) + "</pallet>";
}

// --- this round's classes: an unknown package type, long codes, many distinct letters, long
// descriptions, see-through covers, thin tray walls, and planners' loads with slip sheets ---

// A package of type 4, a type without drawings of its own: lying along y (pose 6) it is drawn as
// the cylinder of that pose. `entries` of them, 50 mm across and 100 mm long, 8 along x and 6 up
// in each row along y, in a see-through case placed `placed` times; every length times `scale`.
// At a scale of 0.0002 the load is a quarter of a millimetre long, and every outline's millimetre
// pen is thousands of pixels wide.
std::string unknownLying(int entries, int placed, double scale = 1)
{
    const int rows = (entries + 47) / 48;
    const double d = 50 * scale, h = 100 * scale;
    std::vector<std::string> e;
    for (int i = 0; i < entries; ++i)
        e.push_back("0 " + n(i % 8 * d) + " " + n(i / 48 * h) + " " + n(i / 8 % 6 * d) + " 6");
    const double L = 400 * scale, W = std::max(rows * h, 300 * scale), H = 300 * scale;
    return palletHead("<palletlength>" + n(1200 * scale) + "</palletlength><palletwidth>"
                      + n(800 * scale) + "</palletwidth><palletheight>" + n(144 * scale)
                      + "</palletheight>")
        + caseElement(2, L, W, H,
                      "<package type=\"4\"><diameter>" + n(d) + "</diameter><height>" + n(h)
                          + "</height></package>",
                      e)
        + placements(placed, 0, L, W, H, 3, 3 * std::max(1, int(800 * scale / W + 0.5)))
        + "</pallet>";
}

// One empty tray (its covers drawn) with a code of `letters` letters, placed `placed` times.
std::string codedEmptyTrays(int letters, int placed)
{
    return palletHead()
        + caseElement(1, 400, 300, 200, "", {},
                      "<box_code>" + labelCode(letters - 1) + "</box_code>")
        + placements(placed, 0, 400, 300, 200, 3, 6) + "</pallet>";
}

// The letter of code point `c` in UTF-8 (below 0x10000).
std::string utf8(unsigned c)
{
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | c >> 6);
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | c >> 12);
        s += char(0x80 | (c >> 6 & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

// A slotted case whose code holds `letters` distinct ideographs, more than the text layout once
// kept, placed `placed` times.
std::string distinctLetters(int letters, int placed)
{
    std::string code = "[";
    for (int i = 0; i < letters; ++i)
        code += utf8(0x4E00 + unsigned(i));
    return palletHead() + "<box><box_code>" + code + "</box_code><box_type>0</box_type>"
        + "<extlength>400</extlength><extwidth>300</extwidth><extheight>200</extheight></box>"
        + placements(placed, 0, 400, 300, 200, 3, 6) + "</pallet>";
}

// A see-through case of one pack whose description holds `letters` letters, placed `placed`
// times: every placed copy is compared with the lenders, description and all.
std::string longDescriptions(int letters, int placed)
{
    const std::string package = "<package type=\"0\"><length>100</length><width>60</width><height>"
                                "40</height><description>"
        + std::string(size_t(letters), 'd') + "</description></package>";
    std::string s = palletHead() + caseElement(2, 400, 300, 200, package, {"0 0 0 0 3"});
    for (int i = 0; i < placed; ++i)
        s += "<slimBoxes/>";
    return s + "</pallet>";
}

// An empty tray of 1200 x 800 x 1000 whose walls are `wall` of its height, placed `placed` times
// a hundredth of a millimetre apart.
std::string thinWalledTrays(double wall, int placed)
{
    return palletHead()
        + caseElement(1, 1200, 800, 1000, "", {}, "<trayHeight>" + n(wall) + "</trayHeight>")
        + nearlyOneSpot(placed, 0) + "</pallet>";
}

// --- planners' loads ---

// A load area of `length` x `width` under layers of one tray `trayLength` x `trayWidth` x
// `trayHeight`, as many as stand side by side in each of `layers` layers, with a slip sheet of
// `slip` mm on each layer when slip is above 0. The tray holds `packages` and `entries`.
std::string trayLayers(double length, double width, int layers, double slip, double trayLength,
                       double trayWidth, double trayHeight, const std::string &packages,
                       const std::vector<std::string> &entries)
{
    const int perRow = int(length / trayLength), rows = int(width / trayWidth);
    std::string s = palletHead("<palletlength>" + n(length) + "</palletlength><palletwidth>"
                               + n(width) + "</palletwidth><palletheight>50</palletheight>");
    if (slip > 0) {
        s += "<boxperheight>" + std::to_string(layers) + "</boxperheight><slipthickness>" + n(slip)
            + "</slipthickness><pallet_dividers>0";
        for (int layer = 1; layer <= layers; ++layer)
            s += " 1";
        s += "</pallet_dividers>";
    }
    s += caseElement(1, trayLength, trayWidth, trayHeight, packages, entries);
    for (int layer = 0; layer < layers; ++layer)
        for (int row = 0; row < rows; ++row)
            for (int k = 0; k < perRow; ++k)
                s += "<slimBoxes x=\"" + n(k * trayLength) + "\" y=\"" + n(row * trayWidth)
                    + "\" z=\"" + n(layer * trayHeight) + "\" l=\"" + std::to_string(layer + 1)
                    + "\"/>";
    return s + "</pallet>";
}

// Round packages `diameter` across standing in a grid of `across` by `deep`.
std::vector<std::string> standingGrid(int across, int deep, double diameter)
{
    std::vector<std::string> e;
    for (int i = 0; i < across * deep; ++i)
        e.push_back("0 " + n(i % across * diameter) + " " + n(i / across * diameter) + " 0 3");
    return e;
}

const char *bottle = "<package type=\"2\"><diameter>66</diameter><height>240</height></package>";
const char *can = "<package type=\"1\"><diameter>66</diameter><height>115</height></package>";

// A 13.6 m trailer floor of 2,448 trays of 24 bottles (34 x 9 trays of 400 x 270 a layer) in 8
// layers with slip sheets.
std::string trailerOfBottles24()
{
    return trayLayers(13600, 2450, 8, 2, 400, 270, 250, bottle, standingGrid(6, 4, 66));
}

// The same floor with trays of 30 bottles (400 x 335): 34 x 7 a layer, 1,904 trays.
std::string trailerOfBottles30()
{
    return trayLayers(13600, 2450, 8, 2, 400, 335, 250, bottle, standingGrid(6, 5, 66));
}

// 20 layers of trays of 24 cans (400 x 270 x 120) on the trailer floor: 6,120 trays.
std::string canLayers()
{
    return trayLayers(13600, 2450, 20, 0, 400, 270, 120, can, standingGrid(6, 4, 66));
}

// 66 pallets on a truck, 33 spots of 1200 x 800 (11 along, 3 across) double-stacked: each pallet
// a solid block of 1200 x 800 x 144 under 4 layers of 8 trays of 24 bottles (270 x 400, turned
// across), 2,112 trays.
std::string palletsOnTruck()
{
    std::string s = palletHead("<palletlength>13600</palletlength><palletwidth>2450</palletwidth>"
                               "<palletheight>50</palletheight>")
        + "<box><box_type>3</box_type><extlength>1200</extlength><extwidth>800</extwidth>"
          "<extheight>144</extheight></box>"
        + caseElement(1, 270, 400, 250, bottle, standingGrid(4, 6, 66));
    const double stack = 144 + 4 * 250;
    for (int tier = 0; tier < 2; ++tier)
        for (int spot = 0; spot < 33; ++spot) {
            const double x = spot % 11 * 1200, y = spot / 11 * 800, z = tier * stack;
            s += "<slimBoxes id=\"0\" x=\"" + n(x) + "\" y=\"" + n(y) + "\" z=\"" + n(z) + "\"/>";
            for (int t = 0; t < 32; ++t)
                s += "<slimBoxes id=\"1\" x=\"" + n(x + t % 4 * 270) + "\" y=\""
                    + n(y + t / 4 % 2 * 400) + "\" z=\"" + n(z + 144 + t / 8 * 250) + "\"/>";
        }
    return s + "</pallet>";
}

struct Class
{
    const char *name;
    std::string (*make)();
};

const Class classes[] = {
    // Ordering packages that block each other in cycles.
    {"blocking cycles, 1,414 entries placed once",
     [] { return palletHead() + blockingCycles(1414) + "<slimBoxes/></pallet>"; }},
    {"the same plus 1,000 thin bottles",
     [] {
         return palletHead() + blockingCycles(1414) + thinBottles(1000, 1e6)
             + "<slimBoxes/></pallet>";
     }},
    // Volume: many small items, every one drawn.
    {"10 mm packs, 50 entries x 6,000", [] { return tenMillimetrePacks(6000); }},
    // Packages far larger than their box.
    {"100 m cubes, 53 entries x 5,000 turned", [] { return hugeCubes(53, 5000); }},
    {"100 m cubes, 1,414 entries x 200", [] { return hugeCubes(1414, 200); }},
    {"100 m cubes, 500 cases of 46", [] { return hugeCubeCases(500, 46); }},
    // Placed packages.
    {"250,000 placed packages (10 x 25,000)", [] { return placedPackages(10, 25000); }},
    {"1,000-entry case x 100", [] { return placedPackages(1000, 100); }},
    {"1,000-entry case x 250", [] { return placedPackages(1000, 250); }},
    // Labels.
    {"box code of 600,000 letters", [] { return labelReport(600000); }},
    {"box code of 900,000 letters", [] { return labelReport(900000); }},
    {"9,999 boxes with 62-letter codes", [] { return manyCodes(9999, 62); }},
    // The probe of rectangular bottles.
    {"1,464 bottles 1,000 m by 50 mm",
     [] { return palletHead() + thinBottles(1464, 1e6) + "</pallet>"; }},
    // The lender search.
    {"2,000 kinds by order x 7,500", [] { return kinds(2000, 7500, "order"); }},
    {"4,000 kinds by order x 15,000", [] { return kinds(4000, 15000, "order"); }},
    {"8,000 kinds by weight x 30,000", [] { return kinds(8000, 30000, "box_weight"); }},
    {"8,000 kinds by order x 30,000", [] { return kinds(8000, 30000, "order"); }},
    // Messages.
    {"7,000 failing boxes", [] { return failingBoxes(7000); }},
    {"failing box, then an invalid report",
     [] { return palletHead() + failingTray + "<slimBoxes id=\"3\"/></pallet>"; }},
    {"box orientation code 7",
     [] {
         return palletHead()
             + "<box><extlength>400</extlength><extwidth>300</extwidth><extheight>200</extheight>"
               "<orientation>7</orientation></box></pallet>";
     }},
    {"placement orientation code 7",
     [] {
         return palletHead()
             + "<box><extlength>400</extlength><extwidth>300</extwidth><extheight>200</extheight>"
               "</box><slimBoxes o=\"7\"/></pallet>";
     }},
    // Kept from the earlier rounds.
    {"label of 5,000 letters", [] { return labelReport(5000); }},
    {"label of 10,000 letters", [] { return labelReport(10000); }},
    {"label of 20,000 letters", [] { return labelReport(20000); }},
    {"label of 40,000 letters", [] { return labelReport(40000); }},
    {"plain-text label of 50,000 letters", [] { return plainLabelReport(50000); }},
    {"label of 1,000 letters x 2,000", [] { return placedLabel(2000); }},
    {"100,000-char description x 20,000", [] { return placedText(100000, 20000); }},
    {"40,000 slim pack entries x 2,000", [] { return placedEntries(40000, 2000); }},
    {"40,000 slim pack entries x 20,000", [] { return placedEntries(40000, 20000); }},
    {"tiny pallet", [] { return tinyPallet(0); }},
    {"tiny pallet, 100 flat boxes", [] { return tinyPallet(100); }},
    {"slim pack x of 1e39",
     [] { return palletHead() + "<box><slimpack>0 1e39 0 0 3</slimpack></box></pallet>"; }},
    {"UTF-16 with its mark", utf16Report},
    {"10,000 boxes, two colours", [] { return twoColours(10000); }},
    {"one box placed 80,000 times", [] { return onePlacedOften(80000); }},
    {"one labelled box placed 70,000 times", [] { return onePlacedOften(70000, "[ABCD](EF)"); }},
    // Slip sheets and the boxes they lift, see-through faces, colour elements, curved figures.
    {"9,999 sheet layers, 1,756 see-through cases",
     [] { return sheetsAndCovers(9999, 1756, 500); }},
    {"the same with 28,674 colour elements",
     [] { return sheetsAndCovers(9999, 1756, 500, 28674); }},
    {"2,046 see-through cases, 36,214 colour elements",
     [] {
         return palletHead() + emptySeeThrough(1000, colourElements(36214)) + nearlyOneSpot(2046, 0)
             + "</pallet>";
     }},
    {"1,471 see-through cases, 9,999 sheet layers",
     [] { return sheetsAndCovers(9999, 1471, 500); }},
    {"2,046 see-through cases 0.01 mm apart",
     [] { return palletHead() + emptySeeThrough(1000) + nearlyOneSpot(2046, 0) + "</pallet>"; }},
    {"one flat case in 9,999 sheet layers",
     [] { return sheetHead(9999, 0.001) + flatCase() + layerPlacements(9999) + "</pallet>"; }},
    {"9,999 small cases, each in a sheet layer", [] { return casesInSheetLayers(9999); }},
    {"case of 9 lying cylinders x 530", [] { return lyingCylinders(530); }},
    {"40,000 colour elements in one box",
     [] { return palletHead() + flatCase(colourElements(40000)) + "</pallet>"; }},
    // This round: an unknown package type drawn as lying cylinders, long codes on covers, more
    // distinct letters than the text layout keeps, long descriptions compared at every copy,
    // see-through covers and thin tray walls at canvas size.
    {"unknown type 4 lying, 24 entries x 500, micrometres",
     [] { return unknownLying(24, 500, 0.0002); }},
    {"unknown type 4 lying, 1,000 entries x 600", [] { return unknownLying(1000, 600); }},
    {"2,000 empty trays with 2,000-letter codes", [] { return codedEmptyTrays(2000, 2000); }},
    {"label of 5,000 distinct letters x 300", [] { return distinctLetters(5000, 300); }},
    {"300,000-letter package description x 20,000", [] { return longDescriptions(300000, 20000); }},
    {"1,149 empty see-through cases at canvas size",
     [] { return palletHead() + emptySeeThrough(1000) + nearlyOneSpot(1149, 0) + "</pallet>"; }},
    {"empty tray of wall 0.5 x 1,000, 0.01 mm apart", [] { return thinWalledTrays(0.5, 1000); }},
    // Planners' reports: each must be drawn.
    {"2,000 trays of 24 round bottles, stacked", [] { return bottleTrays(2000, 1200, 800); }},
    {"2,000 trays of 24 round bottles, 13.6 m floor",
     [] { return bottleTrays(2000, 13600, 2400); }},
    {"5,000 pallet-sized blocks at nearly one spot", [] { return palletBlocks(5000); }},
    {"2,448 trays of 24 bottles, trailer, 8 layers, sheets", trailerOfBottles24},
    {"1,904 trays of 30 bottles, trailer, 8 layers, sheets", trailerOfBottles30},
    {"6,120 trays of 24 cans, trailer, 20 layers", canLayers},
    {"66 pallets of trays double-stacked on a truck", palletsOnTruck},
    // Repeated blocks that change the picture at every repetition, over all of it.
    {"10 see-through cases 0.01 mm apart, in turn x 60", [] { return repeatedSeeThrough(60); }},
    {"10 see-through cases 0.01 mm apart, in turn x 150", [] { return repeatedSeeThrough(150); }},
    {"label letter of 90,000 bytes, placed x 200", [] { return longLetterBlocks(90000, 200); }},
    // Long texts measured, laid out and drawn as one: a label letter, and the width face's label.
    {"label letter of 900,000 stray bytes", [] { return longLetterBlocks(900000, 1); }},
    {"box code of 900,000 letters and its colour", [] { return labelAndColour(900000); }},
    {"plain-text box code of 900,000 letters and its colour",
     [] { return plainLabelReport(900000); }},
    // The width face's label (box code and colour) of a letter and what takes its script, or of
    // what costs most to shape.
    {"width face: a letter and 50,000 marks",
     [] { return codeAndColour("[A" + repeated("\xCC\x81", 50000)); }},
    {"width face: a letter and 40,000 soft hyphens",
     [] { return codeAndColour("[A" + repeated("\xC2\xAD", 40000)); }},
    {"width face: 10,000 joined emoji families",
     [] { return codeAndColour("[" + repeated(emojiFamily, 10000)); }},
    {"width face: a letter and 899,000 digits",
     [] { return codeAndColour("[A" + repeated("0", 899000)); }},
    // Ordering packages that block each other in a stack.
    {"stack of 7,500 packs that block each other", [] { return blockingStack(7500); }},
    {"stack of 7,000 nested packs of their own", [] { return nestedStack(7000); }},
};

std::filesystem::path reportPath(const std::filesystem::path &dir, size_t index)
{
    auto path = dir / ("hostile_" + std::to_string(index) + ".xml");
    if (!std::filesystem::exists(path))
        std::ofstream(path, std::ios::binary) << classes[index].make();
    return path;
}

// The estimate of an XML report as the reader counts it: its share, seconds and MiB, and "-" for a
// report the estimate does not read (not XML, or refused while counted).
std::string estimate(const std::filesystem::path &report)
{
    std::ifstream in(report, std::ios::binary);
    const std::string text {std::istreambuf_iterator<char>(in), {}};
    try {
        XmlDocument document;
        document.LoadXml(text);
        const XmlNode pallet = document.FirstChild();
        if (pallet.isNil() || !textEquals(pallet.Name(), "pallet"))
            return "- - -";
        const Globals::ReportWork work = Globals::countXmlReport(pallet, 0);
        char out[96];
        std::snprintf(out, sizeof out, "%.3f %.3f %.1f", work.share(), work.seconds(),
                      work.bytes() / 1048576.0);
        return out;
    } catch (...) {
        return "- - -";
    }
}

// Limits other than the viewer's, for seeing how soon the work stops past one:
// HOSTILE_LIMITS="seconds MiB".
void applyTestLimits(std::optional<WorkLimits::ScopedLimits> &limits)
{
    const char *given = std::getenv("HOSTILE_LIMITS");
    double seconds = 0, mib = 0;
    if (given && std::sscanf(given, "%lf %lf", &seconds, &mib) == 2)
        limits.emplace(WorkLimits::Limits {.seconds = seconds, .bytes = uint64_t(mib * 1048576)});
}

// In a fresh process: read and first paint as the window does them, then a repaint. Prints the
// outcome, the messages shown, both times on the wall clock and in CPU time, the peak resident
// memory, the estimate, then the second line of the first message.
void measure(const std::filesystem::path &report)
{
    const std::string estimated = estimate(report);
    std::optional<WorkLimits::ScopedLimits> limits;
    applyTestLimits(limits);
    RecordingHost host;
    setHost(&host);
    const Opened o = openAndRepaint(report);
    const std::vector<std::string> messages = host.messages();
    std::string said = messages.empty() ? "" : messages.front();
    said = said.substr(said.find('\n') == std::string::npos ? said.size() : said.find('\n') + 1);
    std::replace(said.begin(), said.end(), '\n', ' ');
    std::printf("%s %zu %.3f %.3f %.3f %.3f %ld %s %s\n", o.pallet ? "picture" : "refused",
                messages.size(), o.first, o.firstCpu, o.repaint, o.repaintCpu, peakKiB(),
                estimated.c_str(), said.c_str());
}

struct Measured
{
    char outcome[16] = {};
    size_t messages = 0;
    double first = 0, firstCpu = 0, repaint = 0, repaintCpu = 0;
    long kib = 0;
    double share = 0, seconds = 0, mib = 0;
    std::string said;
};

// What --measure printed; false when it printed nothing whole (crashed or timed out).
bool parseMeasured(const std::string &out, Measured &m)
{
    char share[16] = {}, seconds[16] = {}, mib[16] = {};
    int used = 0;
    if (std::sscanf(out.c_str(), "%15s %zu %lf %lf %lf %lf %ld %15s %15s %15s %n", m.outcome,
                    &m.messages, &m.first, &m.firstCpu, &m.repaint, &m.repaintCpu, &m.kib, share,
                    seconds, mib, &used)
        < 10)
        return false;
    m.share = std::atof(share);
    m.seconds = std::atof(seconds);
    m.mib = std::atof(mib);
    m.said = out.substr(size_t(used));
    while (!m.said.empty() && (m.said.back() == '\n' || m.said.back() == ' '))
        m.said.pop_back();
    return true;
}

// One row: the report measured in a fresh process. Seconds as wall clock / CPU time.
void row(const std::string &name, const std::filesystem::path &path)
{
    const double kb = std::filesystem::file_size(path) / 1000.0;
    const std::string out = childOutput("/proc/self/exe", {"--measure", path.string()});
    Measured m;
    if (!parseMeasured(out, m)) {
        std::printf("%-48s %7.1f KB  no result (crashed or timed out)\n", name.c_str(), kb);
    } else {
        std::printf("%-48s %7.1f KB  %-8s %4zu %6.2f/%6.2f s %5.2f/%5.2f s %5.0f MiB %7.2f  %s\n",
                    name.c_str(), kb, m.outcome, m.messages, m.first, m.firstCpu, m.repaint,
                    m.repaintCpu, m.kib / 1024.0, m.share, m.said.c_str());
    }
    std::fflush(stdout);
}

void table(const std::filesystem::path &dir, const std::string &only)
{
    std::printf("%-48s %10s  %-8s %4s %17s %15s %9s %7s  %s\n", "class", "size", "outcome", "msgs",
                "read+paint", "repaint", "peak", "share", "limit passed");
    for (size_t i = 0; i < std::size(classes); ++i)
        if (only.empty() || std::string(classes[i].name).find(only) != std::string::npos)
            row(classes[i].name, reportPath(dir, i));
}

// --- calibration: the weights of the estimate ---

// Slotted cases standing side by side, layer over layer, as box elements or placements.
std::string slottedCases(int count, bool placed, const std::string &code = "")
{
    std::string s = palletHead();
    const std::string sizes =
        "<extlength>400</extlength><extwidth>300</extwidth><extheight>200</extheight>";
    if (placed)
        return s + "<box><box_code>" + code + "</box_code>" + sizes + "</box>"
            + placements(count, 0, 400, 300, 200, 3, 6) + "</pallet>";
    for (int i = 0; i < count; ++i)
        s += "<box><box_code>" + code + "</box_code>" + sizes + "<x>" + n(i % 3 * 400) + "</x><y>"
            + n(i / 3 % 2 * 300) + "</y><z>" + n(i / 6 * 200) + "</z></box>";
    return s + "</pallet>";
}

// 20 packages of one type in a see-through case (type 2) or a tray (type 1), in a row.
std::string twentyPackages(int type, int packageType, int count, bool placed)
{
    std::vector<std::string> e;
    for (int i = 0; i < 20; ++i)
        e.push_back("0 " + n(i % 4 * 100) + " " + n(i / 4 * 60) + " 0 3");
    const std::string package = "<package type=\"" + std::to_string(packageType)
        + "\"><length>100</length><width>60</width><height>40</height><diameter>60</diameter>"
          "</package>";
    std::string s = palletHead();
    if (placed)
        return s + caseElement(type, 400, 300, 200, package, e)
            + placements(count, 0, 400, 300, 200, 3, 6) + "</pallet>";
    for (int i = 0; i < count; ++i)
        s += caseElement(type, 400, 300, 200, package, e,
                         "<x>" + n(i % 3 * 400) + "</x><y>" + n(i / 3 % 2 * 300) + "</y><z>"
                             + n(i / 6 * 200) + "</z>");
    return s + "</pallet>";
}

// `count` package elements of one type in one box.
std::string packageElements(int packageType, int count)
{
    std::string s = palletHead()
        + "<box><extlength>400</extlength><extwidth>300</extwidth>"
          "<extheight>200</extheight>";
    for (int i = 0; i < count; ++i)
        s += "<package type=\"" + std::to_string(packageType)
            + "\"><length>100</length><width>60</width><height>40</height><diameter>60</diameter>"
              "</package>";
    return s + "</box></pallet>";
}

// A see-through case of `entries` packs standing in a grid (no cycles), placed once.
std::string gridCase(int entries)
{
    std::vector<std::string> e;
    for (int i = 0; i < entries; ++i)
        e.push_back("0 " + n(i % 20 * 20) + " " + n(i / 20 % 20 * 15) + " " + n(i / 400 * 40)
                    + " 3");
    return palletHead() + caseElement(2, 400, 300, 200, packElement(20, 15, 40), e)
        + "<slimBoxes/></pallet>";
}

// Slotted cases placed a hundredth of a millimetre apart: each covers most of the drawing.
std::string overlappingCases(int count)
{
    std::string s = palletHead()
        + "<box><extlength>400</extlength><extwidth>300</extwidth>"
          "<extheight>200</extheight></box>";
    for (int i = 0; i < count; ++i)
        s += "<slimBoxes x=\"" + n(i * 0.01) + "\"/>";
    return s + "</pallet>";
}

// Micrometre slotted cases on a pallet of ten: every outline's millimetre pen covers the canvas.
std::string microCases(int count)
{
    return smallCases(count,
                      "<palletlength>0.01</palletlength><palletwidth>0.01</palletwidth>"
                      "<palletheight>0.001</palletheight>",
                      "<extlength>0.001</extlength><extwidth>0.001</extwidth><extheight>0.001"
                      "</extheight>",
                      1e-5);
}

struct Family
{
    const char *name;
    int small, large;
    std::string (*make)(int);
};

const Family families[] = {
    {"slotted case element", 3000, 9000, [](int k) { return slottedCases(k, false); }},
    {"label letter of one slotted case", 100000, 300000, [](int k) { return labelReport(k); }},
    {"slotted case element with a 62-letter code", 2000, 6000,
     [](int k) { return manyCodes(k, 62); }},
    {"see-through element of 20 packs", 500, 1500,
     [](int k) { return twentyPackages(2, 0, k, false); }},
    {"tray element of 20 round bottles", 100, 300,
     [](int k) { return twentyPackages(1, 2, k, false); }},
    {"pack element", 2000, 6000, [](int k) { return packageElements(0, k); }},
    {"cylinder element", 2000, 6000, [](int k) { return packageElements(1, k); }},
    {"round bottle element", 2000, 6000, [](int k) { return packageElements(2, k); }},
    {"bottle 3 m square", 100, 300,
     [](int k) { return palletHead() + thinBottles(k, 3000, 3000) + "</pallet>"; }},
    {"bottle 1,000 m by 50 mm", 100, 300,
     [](int k) { return palletHead() + thinBottles(k, 1e6) + "</pallet>"; }},
    {"entry of a case placed once (n squared)", 707, 1414, gridCase},
    {"placed slotted case", 20000, 60000, [](int k) { return slottedCases(k, true); }},
    {"placed slotted case of 10 letters", 10000, 30000,
     [](int k) { return slottedCases(k, true, "[ABCDEFGHIJ"); }},
    {"placed see-through case of 20 packs", 2000, 6000,
     [](int k) { return twentyPackages(2, 0, k, true); }},
    {"placed tray of 20 cylinders", 1000, 3000,
     [](int k) { return twentyPackages(1, 1, k, true); }},
    {"placed tray of 20 round bottles", 300, 900,
     [](int k) { return twentyPackages(1, 2, k, true); }},
    {"overlapping placed cases", 3000, 9000, overlappingCases},
    {"micrometre case drawn with a millimetre pen", 50, 150, microCases},
    {"slip sheet layer of a flat case", 500, 1500,
     [](int k) { return sheetHead(k, 0.001) + flatCase() + layerPlacements(k) + "</pallet>"; }},
    {"small case in a sheet layer", 1000, 3000, casesInSheetLayers},
    {"empty see-through case 0.01 mm apart", 300, 900,
     [](int k) {
         return palletHead() + emptySeeThrough(1000) + nearlyOneSpot(k, 0) + "</pallet>";
     }},
    {"pallet-sized block 0.01 mm apart", 2000, 6000, palletBlocks},
    {"colour element", 10000, 30000,
     [](int k) { return palletHead() + flatCase(colourElements(k)) + "</pallet>"; }},
    {"placed case of 9 lying cylinders", 150, 450, lyingCylinders},
    {"placed tray of 24 round bottles", 300, 900, [](int k) { return bottleTrays(k, 1200, 800); }},
};

// --- the largest reports the estimate admits ---

struct Edge
{
    const char *name;
    int most; // the most a file under 1 MB holds
    std::string (*make)(int);
};

const Edge edges[] = {
    {"placed see-through cases of 20 packs", 20000,
     [](int k) { return twentyPackages(2, 0, k, true); }},
    {"placed trays of 20 cylinders", 20000, [](int k) { return twentyPackages(1, 1, k, true); }},
    {"placed trays of 20 round bottles", 20000,
     [](int k) { return twentyPackages(1, 2, k, true); }},
    {"placed slotted cases of 10 letters", 20000,
     [](int k) { return slottedCases(k, true, "[ABCDEFGHIJ"); }},
    {"one slotted case placed in one spot", 80000, [](int k) { return onePlacedOften(k); }},
    {"letters of one box code", 990000, labelReport},
    {"boxes with 62-letter codes", 9999, [](int k) { return manyCodes(k, 62); }},
    {"bottles 1,000 m by 50 mm", 7000,
     [](int k) { return palletHead() + thinBottles(k, 1e6) + "</pallet>"; }},
    {"entries of a case in blocking cycles", 25000,
     [](int k) { return palletHead() + blockingCycles(k) + "<slimBoxes/></pallet>"; }},
    {"slotted cases drawn over each other", 45000, overlappingCases},
    {"micrometre cases drawn with a millimetre pen", 9000, microCases},
};

double estimatedShare(const std::string &text)
{
    try {
        XmlDocument document;
        document.LoadXml(text);
        return Globals::countXmlReport(document.FirstChild(), 0).share();
    } catch (...) {
        return 1e300;
    }
}

// The largest size the estimate admits, found by halving.
int largestAdmitted(const Edge &e)
{
    if (estimatedShare(e.make(e.most)) <= Globals::certainlyTooLarge)
        return e.most;
    int lo = 0, hi = e.most;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (estimatedShare(e.make(mid)) <= Globals::certainlyTooLarge ? lo : hi) = mid;
    }
    return lo;
}

// The largest report of each kind that the estimate admits, under 1 MB: each must keep the promise.
void edgeTable(const std::filesystem::path &dir, const std::string &only)
{
    std::printf("\n== the largest reports the estimate admits ==\n");
    for (const Edge &e : edges) {
        if (!only.empty() && std::string(e.name).find(only) == std::string::npos)
            continue;
        const int k = largestAdmitted(e);
        const auto path = dir / "edge.xml";
        std::ofstream(path, std::ios::binary) << e.make(k);
        row(std::to_string(k) + " " + e.name, path);
    }
}

// One fresh process a size: the outcome, the times, the peak and the estimate.
struct Run
{
    double first = 0, repaint = 0, kib = 0, share = 0, seconds = 0, mib = 0;
    bool ok = false;
};

Run runFamily(const std::filesystem::path &dir, const Family &f, int size)
{
    const auto path = dir / ("calibrate_" + std::to_string(size) + ".xml");
    std::ofstream(path, std::ios::binary) << f.make(size);
    // Times of one report vary from run to run on a shared machine: the median of three runs.
    std::vector<Run> runs;
    for (int k = 0; k < 3; ++k) {
        const std::string out = childOutput("/proc/self/exe", {"--measure", path.string()});
        Run r;
        Measured m;
        r.ok = parseMeasured(out, m) && std::string(m.outcome) == "picture";
        r.first = m.first;
        r.repaint = m.repaint;
        r.kib = double(m.kib);
        r.share = m.share;
        r.seconds = m.seconds;
        r.mib = m.mib;
        if (!r.ok)
            break;
        runs.push_back(r);
    }
    std::filesystem::remove(path);
    if (runs.size() < 3)
        return Run {};
    auto median = [&runs](double Run::*field) {
        std::vector<double> v;
        for (const Run &r : runs)
            v.push_back(r.*field);
        std::sort(v.begin(), v.end());
        return v[1];
    };
    Run m = runs[0];
    m.first = median(&Run::first);
    m.repaint = median(&Run::repaint);
    m.kib = median(&Run::kib);
    return m;
}

// Each family at two sizes: what one more of its unit costs, measured and estimated, and the
// estimate over the measure. The estimate should stay a little above the measure in each column.
// A repaint is measured only: the estimate has no price for it, no limit holding it.
void calibrate(const std::filesystem::path &dir, const std::string &only)
{
    std::printf("%-42s %30s %30s %12s\n", "one more", "read + paint (us)", "memory (KiB)",
                "repaint (us)");
    std::printf("%-42s %30s %30s %12s\n", "", "measured  estimated  ratio",
                "measured  estimated  ratio", "measured");
    for (const Family &f : families) {
        if (!only.empty() && std::string(f.name).find(only) == std::string::npos)
            continue;
        const Run a = runFamily(dir, f, f.small), b = runFamily(dir, f, f.large);
        if (!a.ok || !b.ok) {
            std::printf("%-42s refused or no result\n", f.name);
            continue;
        }
        const double d = f.large - f.small;
        std::printf("%-42s", f.name);
        auto column = [](double measured, double estimated) {
            std::printf(" %10.2f %10.2f", measured, estimated);
            if (measured > 0)
                std::printf(" %6.2f", estimated / measured);
            else
                std::printf(" %6s", "-");
        };
        column((b.first - a.first) / d * 1e6, (b.seconds - a.seconds) / d * 1e6);
        column((b.kib - a.kib) / d, (b.mib - a.mib) * 1024 / d);
        std::printf(" %12.2f", (b.repaint - a.repaint) / d * 1e6);
        std::printf("\n");
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    ensureGuiContext();
    Globals::setStandardColours();
    RecordingHost quiet;
    setHost(&quiet);

    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc == 3 && mode == "--measure") {
        // A class that runs away is cut off, and shows as no result; Qt's notes stay out of the
        // table.
        alarm(300);
        std::freopen("/dev/null", "w", stderr);
        measure(argv[2]);
        return 0;
    }
    if (mode == "--list") {
        for (const Class &c : classes)
            std::printf("%s\n", c.name);
        return 0;
    }
    if (argc == 3 && mode == "--write") {
        std::filesystem::create_directories(argv[2]);
        for (size_t i = 0; i < std::size(classes); ++i)
            reportPath(argv[2], i);
        return 0;
    }

    const auto dir =
        std::filesystem::temp_directory_path() / ("hostile_reports_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string only =
        argc == 3 && (mode == "--only" || mode == "--calibrate") ? argv[2] : "";
    if (mode == "--calibrate") {
        calibrate(dir, only);
    } else if (mode == "--edges") {
        edgeTable(dir, only);
    } else {
        table(dir, only);
        edgeTable(dir, only);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
