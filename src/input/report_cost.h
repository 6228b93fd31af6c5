#pragma once

// What reading a report and painting it ask of the machine, estimated from the report's text before
// anything is built: the time of the read and the first paint, and the memory they hold at their
// peak. The limits themselves are kept by measuring the work as it runs; the estimate only spares
// the user the wait for a report certainly too large, far above a limit, which it refuses before
// anything is built.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class XmlNode;

namespace Globals {

// What the estimate needs of one box, as its box element or plain-text block gives it. Lengths
// in the requested unit.
struct BoxWork
{
    int32_t type = 0;
    double length = 0;
    double width = 0;
    double height = 0;
    // Where the box stands when it is drawn itself (a report without placements).
    double x = 0;
    double y = 0;
    double z = 0;
    int32_t orientation = 0;
    // Its layer, for the slip sheets.
    int32_t layer = 1;
    // The characters of its bracket and parenthesis labels.
    size_t labelLetters = 0;
    size_t slimPacks = 0;
    // The bytes of text a placed copy carries (its texts and slim pack entries).
    size_t copiedBytes = 0;
    // The child elements of its box element, each read in turn.
    size_t children = 0;
    // Packages held without drawings (a plain-text report draws none).
    size_t undrawnPackages = 0;

    // A package element of the box, as read (probeWidth: the width of a rectangular bottle's
    // probe picture, 0 for other packages).
    void addPackage(int32_t packageType, double length, double width, double height,
                    double diameter, double probeWidth);

    // Filled by addPackage.
    size_t packages = 0;
    // The most shapes one drawn package of the box takes, and the largest area one covers and
    // outline one draws; whether any is round (their figures are curved, dearer to hold and to
    // paint).
    size_t shapesPerPackage = 0;
    bool roundPackages = false;
    double packageArea = 0;
    double packageOutline = 0;
    double designBytes = 0;
    double drawingSeconds = 0;
};

// A report whose estimate is this many times a limit is refused at once; below it, the work is
// measured. The estimate's weights stand up to two or three times above what a quiet machine
// takes, so no report that the measured path draws comes near.
inline constexpr double certainlyTooLarge = 4;

// The whole report: its boxes, then its placements.
class ReportWork
{
public:
    // The requested unit and the pallet's own sizes in it.
    ReportWork(int32_t unit, double palletLength, double palletWidth, double palletHeight);

    // A box of the report; the number to place it by.
    size_t addBox(const BoxWork &box);
    // A placement of box `box` (as addBox numbered it) in layer `layer`: with placements, the
    // boxes are the templates the placed copies are made of, and only the copies are drawn.
    void addPlacement(size_t box, double x, double y, double z, int32_t orientation,
                      int32_t layer = 0);
    // The slip sheets: one of `thickness` on top of each layer whose flag is set and which holds
    // a box; it lifts every box drawn after it.
    void setSlipSheets(double thickness, std::vector<bool> flags);
    size_t placements() const { return placements_.size(); }

    // The estimates.
    double seconds() const;
    double bytes() const;
    // The larger of the two as a share of what its limit allows; a report above
    // certainlyTooLarge is refused.
    double share() const;
    // Which limit the larger share passes, in a user's words: the second line of the refusal.
    std::string limitPassed() const;

private:
    struct Placement
    {
        size_t box;
        double x, y, z;
        int32_t orientation;
        int32_t layer;
    };
    struct Totals
    {
        double seconds = 0;
        double bytes = 0;
    };
    Totals totals() const;

    int32_t unit_;
    double palletLength_, palletWidth_, palletHeight_;
    double slipThickness_ = 0;
    std::vector<bool> sheetFlags_;
    std::vector<BoxWork> boxes_;
    std::vector<Placement> placements_;
};

// The work of an XML report's "pallet" element, read from its text. A report of more than 10,000
// box elements or 100,000 placements is ReportTooLarge at once; one that places a box it does not
// have is an InvalidReport.
ReportWork countXmlReport(const XmlNode &pallet, int32_t unit);

// The limits a report can pass, and the second line of its refusal, in a user's words, for a
// report `count` or `share` times over: that it holds more boxes than the viewer reads (box
// elements or plain-text box blocks), places boxes more often than it places them, or that its
// read and first paint (30 s) or its memory (1 GiB) would pass what the viewer allows (share: the
// estimate over what the limit allows).
enum class Limit { Boxes, Placements, Seconds, Memory };
std::string limitPassed(Limit limit, double countOrShare);

} // namespace Globals
