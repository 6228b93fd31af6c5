// The estimate of what a report asks for: counted from the report's text before anything is
// built, so a report far beyond a limit is refused at once with one message that says which
// limit it passes, while reports of the sizes stored reports and planners have are read.

#include "../test_files.h"
#include "input/colour_table.h"
#include "input/read_pallet.h"
#include "input/report_cost.h"
#include "platform/folder_item.h"
#include "platform/host.h"
#include "platform/xml.h"
#include "records/box.h"
#include "records/pallet.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <regex>
#include <string>

using Globals::BoxWork;
using Globals::ReportWork;

namespace {

const std::string invalidFile = "Invalid input data file. Please try another one.";
const std::string failedDrawing = "Error in adding package drawings.";
const std::string tooLarge = "The report is too large to draw.\n";

// The second lines of the estimate's refusals, each with its figure.
const std::regex slowRead(
    "Reading and drawing it would take about [0-9,]+ seconds where the viewer allows 30\\.");
const std::regex tooMuchMemory(
    "Drawing it would take about [0-9.,]+ GiB of memory where the viewer allows 1 GiB\\.");

// The one message shown is the size refusal with a second line that `line` matches.
bool refusedForSize(const std::vector<std::string> &shown, const std::regex &line)
{
    return shown.size() == 1 && shown[0].starts_with(tooLarge)
        && std::regex_match(shown[0].substr(tooLarge.size()), line);
}

std::string num(double v)
{
    return Str(v);
}

std::string head()
{
    return "<pallet unit=\"0\"><palletlength>1200</palletlength><palletwidth>800</palletwidth>"
           "<palletheight>144</palletheight>";
}

const std::string caseSizes =
    "<extlength>400</extlength><extwidth>300</extwidth><extheight>200</extheight>";

// A tray whose one entry asks for a design its pack has not: built, it shows its own message.
const std::string failingTray = "<box version=\"4.2\"><box_type>1</box_type><count>1</count>"
                                "<package type=\"0\"/><slimpack>0 0 0 0 9</slimpack></box>";

std::string letters(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += char('A' + i % 26);
    return s;
}

// A case (type 1 tray, 2 see-through) of `entries` packs of the given size in a grid.
std::string packCase(int type, int entries, double size, const std::string &more = "")
{
    std::string s = "<box version=\"4.2\"><box_type>" + std::to_string(type) + "</box_type>"
        + caseSizes + "<count>" + std::to_string(entries) + "</count>" + more
        + "<package type=\"0\"><length>" + num(size) + "</length><width>" + num(size)
        + "</width><height>" + num(size) + "</height></package>";
    for (int i = 0; i < entries; ++i)
        s += "<slimpack>0 " + num(i % 20 * 20) + " " + num(i / 20 % 15 * 20) + " 0 3</slimpack>";
    return s + "</box>";
}

// `count` placements of box 0 side by side, layer over layer; `step` 0 stacks them in one spot.
std::string placed(int count, double step = 400)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += "<slimBoxes x=\"" + num(i % 3 * step) + "\" y=\"" + num(i / 3 % 2 * step * 0.75)
            + "\" z=\"" + num(i / 6 * step * 0.5) + "\"/>";
    return s;
}

std::string bottles(int count, const char *unit, double length, double width)
{
    std::string s = "<box><extlength>" + num(length) + "</extlength><extwidth>" + num(width)
        + "</extwidth><extheight>200</extheight>";
    for (int i = 0; i < count; ++i)
        s += std::string("<vekpackage unit=\"") + unit + "\" type=\"3\"><length>" + num(length)
            + "</length><width>" + num(width) + "</width><height>100</height></vekpackage>";
    return s + "</box>";
}

// Trays of 24 round bottles placed `count` times on a load area of `length` x `width`, side by
// side and layer over layer.
std::string bottleTrays(int count, double length, double width)
{
    std::string s = "<palletlength>" + num(length) + "</palletlength><palletwidth>" + num(width)
        + "</palletwidth><box version=\"4.2\"><box_type>1</box_type><extlength>400</extlength>"
          "<extwidth>270</extwidth><extheight>250</extheight><count>24</count>"
          "<package type=\"2\"><diameter>66</diameter><height>240</height></package>";
    for (int i = 0; i < 24; ++i)
        s += "<slimpack>0 " + num(i % 6 * 66) + " " + num(i / 6 * 66) + " 0 3</slimpack>";
    s += "</box>";
    const int perRow = int(length / 400), perLayer = perRow * int(width / 270);
    for (int i = 0; i < count; ++i)
        s += "<slimBoxes x=\"" + num(i % perLayer % perRow * 400) + "\" y=\""
            + num(i % perLayer / perRow * 270) + "\" z=\"" + num(i / perLayer * 250) + "\"/>";
    return s;
}

// Empty see-through cases of a micrometre on a pallet of a hundredth of a millimetre: the pen of
// a millimetre strokes each of their translucent faces over the whole canvas, so that each copy
// is dear to draw though cheap to read. Before them in each report below, a box whose long label
// takes a while to build, so that a read let through runs past a small measured limit.

// An XML report of the case placed `copies` times side by side, and the labelled box.
std::string microCasesXml(int copies)
{
    std::string s = "<pallet unit=\"0\"><palletlength>0.01</palletlength><palletwidth>0.01"
                    "</palletwidth><palletheight>0.001</palletheight><box version=\"4.2\">"
                    "<box_type>2</box_type><extlength>0.001</extlength><extwidth>0.001</extwidth>"
                    "<extheight>0.001</extheight></box><box><box_code>["
        + letters(20000) + "</box_code>" + caseSizes + "</box>";
    for (int i = 0; i < copies; ++i)
        s += "<slimBoxes x=\"" + num(i * 1e-5) + "\"/>";
    return s + "</pallet>";
}

// A plain-text report of the labelled box and `cases` of the case, as box blocks standing at one
// spot.
constexpr size_t plainLabel = 100000;
std::string microCasesPlain(int cases)
{
    // The pallet block (its header, 28 lines, 10 dropped), then each box block (34 lines, 4
    // dropped): a value a line, a line without one read as 0.
    std::vector<std::string> pallet(39);
    pallet[6] = std::to_string(cases + 1);
    pallet[16] = "0.001";
    pallet[17] = pallet[20] = "0.01";
    std::string text = "VEK3 Report File\n";
    auto add = [&text](const std::string &value) {
        text += value.empty() ? "\n" : "= " + value + "\n";
    };
    for (size_t i = 1; i < pallet.size(); ++i)
        add(pallet[i]);
    auto box = [&add](const std::string &code, int type) {
        std::vector<std::string> lines(38);
        lines[6] = code;
        lines[12] = lines[13] = lines[14] = "0.001";
        lines[25] = std::to_string(type);
        for (const std::string &value : lines)
            add(value);
    };
    box("[" + letters(plainLabel), 0);
    for (int i = 0; i < cases; ++i)
        box("", 2);
    return text + "end of boxes\ncomment\n";
}

// Its work, as the plain-text reader counts it.
ReportWork microCasesPlainWork(int cases)
{
    ReportWork w(0, 0.01, 0.01, 0.001);
    BoxWork box;
    box.length = box.width = box.height = 0.001;
    box.labelLetters = plainLabel;
    w.addBox(box);
    box.labelLetters = 0;
    box.type = 2;
    for (int i = 0; i < cases; ++i)
        w.addBox(box);
    return w;
}

class ReportCost : public testing::Test
{
protected:
    void SetUp() override { Globals::setStandardColours(); }

    // The pallet read from the text, or Nil; the messages in `shown`.
    Ref<Pallet> read(const std::string &text, std::vector<std::string> &shown,
                     const char *name = "report_cost.xml")
    {
        const std::string path = testfiles::path(name);
        std::ofstream(path, std::ios::binary) << text;
        host.clear();
        Ref<Pallet> p = Globals::readPallet(FolderItem(path), 0);
        std::filesystem::remove(path);
        shown = host.messages();
        return p;
    }

    // What the XML report asks for.
    static ReportWork work(const std::string &text)
    {
        XmlDocument document;
        document.LoadXml(text);
        return Globals::countXmlReport(document.FirstChild(), 0);
    }
    static double share(const std::string &text) { return work(text).share(); }

    RecordingHost host;
    ScopedHost scope {&host};
};

} // namespace

TEST_F(ReportCost, ReportsFarBeyondALimitAreRefusedBeforeAnyBoxIsBuilt)
{
    std::vector<std::string> shown;
    // The failing tray alone is read and says so: placed first in each report below, it would
    // show its message had anything been built before the report was refused.
    ASSERT_FALSE(read(head() + failingTray + "</pallet>", shown).isNil());
    ASSERT_EQ(shown, std::vector<std::string> {failedDrawing});

    struct Case
    {
        const char *name;
        std::function<std::string()> body;
        const std::regex &limit;
    };
    const Case cases[] = {
        {"a box code of 6,000,000 letters",
         [] {
             return "<box><box_code>[" + letters(6000000) + "</box_code>" + caseSizes + "</box>";
         },
         tooMuchMemory},
        {"8,000 bottles 1,000 m by 50 mm", [] { return bottles(8000, "0", 1e6, 50); }, slowRead},
        {"the same in centimetres", [] { return bottles(8000, "1", 1e5, 5); }, slowRead},
        {"a 1,000-entry case placed 5,000 times",
         [] { return packCase(2, 1000, 10) + placed(5000); }, tooMuchMemory},
        {"50 packs of 10 mm placed 90,000 times",
         [] { return packCase(2, 50, 10) + placed(90000, 100); }, tooMuchMemory},
        {"a case of 40,000 entries placed 2,000 times",
         [] {
             std::string s = "<box><box_count>1</box_count>" + caseSizes;
             for (int i = 0; i < 40000; ++i)
                 s += "<slimpack/>";
             return s + "</box>" + placed(2000);
         },
         tooMuchMemory},
        {"a description of 300,000 letters placed 20,000 times",
         [] {
             return "<box>" + caseSizes + "<box_description>" + std::string(300000, 'd')
                 + "</box_description></box>" + placed(20000);
         },
         tooMuchMemory},
        {"a label of 1,000 letters placed 14,000 times",
         [] {
             return "<box><box_code>[" + letters(1000) + "</box_code>" + caseSizes + "</box>"
                 + placed(14000, 0);
         },
         tooMuchMemory},
    };
    for (const Case &c : cases) {
        // After the box the placements copy, which is box element 0.
        const std::string text = head() + c.body() + failingTray + "</pallet>";
        EXPECT_GT(share(text), Globals::certainlyTooLarge) << c.name;
        EXPECT_TRUE(read(text, shown).isNil()) << c.name;
        EXPECT_TRUE(refusedForSize(shown, c.limit))
            << c.name << ": " << testing::PrintToString(shown);
    }
}

TEST_F(ReportCost, ReportsOfStoredSizesAreWithinTheLimit)
{
    struct Case
    {
        const char *name;
        std::function<std::string()> body;
    };
    const Case cases[] = {
        {"10,000 labelled slotted cases",
         [] {
             std::string s;
             for (int i = 0; i < 10000; ++i)
                 s += "<box><box_code>[BENCH](24 x 0.2 L)</box_code>" + caseSizes + "<x>"
                     + num(i % 3 * 400) + "</x><y>" + num(i / 3 % 2 * 300) + "</y><z>"
                     + num(i / 6 * 200) + "</z></box>";
             return s;
         }},
        {"a slotted case placed 100,000 times",
         [] { return "<box><box_code>[A](B)</box_code>" + caseSizes + "</box>" + placed(100000); }},
        {"a case of 1,414 packs placed once", [] { return packCase(2, 1414, 20) + placed(1); }},
        {"a case of 100 packs placed 1,000 times",
         [] { return packCase(2, 100, 20) + placed(1000); }},
        {"a box code of 600,000 letters",
         [] {
             return "<box><box_code>[" + letters(600000) + "</box_code>" + caseSizes + "</box>";
         }},
        {"300 bottles 1,000 m by 50 mm", [] { return bottles(300, "0", 1e6, 50); }},
        {"2,000 bottles of 300 by 150 mm", [] { return bottles(2000, "0", 300, 150); }},
        // Planners' reports.
        {"2,000 trays of 24 round bottles, stacked", [] { return bottleTrays(2000, 1200, 800); }},
        {"2,000 trays of 24 round bottles on a 13.6 m trailer floor",
         [] { return bottleTrays(2000, 13600, 2400); }},
        {"5,000 pallet-sized blocks at nearly one spot",
         [] {
             std::string s = "<box><box_type>3</box_type><extlength>1200</extlength>"
                             "<extwidth>800</extwidth><extheight>1000</extheight></box>";
             for (int i = 0; i < 5000; ++i)
                 s += "<slimBoxes x=\"" + num(i * 0.01) + "\"/>";
             return s;
         }},
        {"ten layers of six cases, each under a slip sheet",
         [] {
             std::string s = "<slipthickness>2</slipthickness><pallet_dividers>0 1 1 1 1 1 1 1 "
                             "1 1 1</pallet_dividers><box>"
                 + caseSizes + "</box>";
             for (int i = 0; i < 60; ++i)
                 s += "<slimBoxes x=\"" + num(i % 3 * 400) + "\" y=\"" + num(i / 3 % 2 * 300)
                     + "\" z=\"" + num(i / 6 * 200) + "\" l=\"" + std::to_string(i / 6 + 1)
                     + "\"/>";
             return s;
         }},
        // The largest of them, close to the memory allowed.
        {"9,999 boxes with 62-letter codes",
         [] {
             std::string s;
             for (int i = 0; i < 9999; ++i)
                 s += "<box><box_code>[" + letters(61) + "</box_code></box>";
             return s;
         }},
    };
    for (const Case &c : cases)
        EXPECT_LE(share(head() + c.body() + "</pallet>"), 1) << c.name;

    // Read as well: a moderate one, whose copies draw as they did.
    std::vector<std::string> shown;
    Ref<Pallet> p = read(head() + packCase(2, 100, 20) + placed(50) + "</pallet>", shown);
    ASSERT_FALSE(p.isNil());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(p->caixa.size(), 50u);
}

TEST_F(ReportCost, ReportsLessThanFourTimesOverALimitAreLeftToTheMeasure)
{
    // The estimate may be that far above what a report takes: it refuses only reports further
    // over, and leaves the others to the limits measured as the work runs. These cases are
    // estimated dear for the pixels of their first drawing, but read quickly: read whole, they
    // give their pallets.
    struct Case
    {
        int count;
        double share;
    };
    const Case cases[] = {{820, 1.5}, {1910, 3.5}};
    std::vector<std::string> shown;
    for (const Case &c : cases) {
        const std::string xml = microCasesXml(c.count);
        EXPECT_NEAR(share(xml), c.share, 0.1) << c.count;
        EXPECT_FALSE(read(xml, shown).isNil()) << c.count;
        EXPECT_TRUE(shown.empty()) << testing::PrintToString(shown);
        EXPECT_NEAR(microCasesPlainWork(c.count).share(), c.share, 0.1) << c.count;
        EXPECT_FALSE(read(microCasesPlain(c.count), shown, "report_cost.txt").isNil()) << c.count;
        EXPECT_TRUE(shown.empty()) << testing::PrintToString(shown);
    }
    // Far over, the same report is refused by the estimate.
    const std::string far = microCasesXml(3000);
    EXPECT_GT(share(far), Globals::certainlyTooLarge);
    EXPECT_TRUE(read(far, shown).isNil());
    EXPECT_TRUE(refusedForSize(shown, slowRead)) << testing::PrintToString(shown);
}

TEST_F(ReportCost, ABoxIsPlacedAtMostAHundredThousandTimesAndAReportHoldsTenThousandBoxes)
{
    std::vector<std::string> shown;
    // However cheap each: the bound stored reports rely on, counted before anything is built.
    std::string many = head() + "<box/>" + failingTray;
    for (int i = 0; i < 100001; ++i)
        many += "<slimBoxes/>";
    EXPECT_TRUE(read(many + "</pallet>", shown).isNil());
    EXPECT_EQ(shown,
              std::vector<std::string> {tooLarge
                                        + "It places boxes 100,001 times where the viewer "
                                          "places them 100,000 times."});
    many.erase(many.rfind("<slimBoxes/>"));
    EXPECT_FALSE(read(many + "</pallet>", shown).isNil());

    // Every box element is counted, not only those up to the bound; an invalid box element
    // among them is never read.
    std::string boxes = head() + failingTray + "<box unit=\"7\"/>";
    for (int i = 0; i < 11999; ++i)
        boxes += "<box/>";
    EXPECT_TRUE(read(boxes + "</pallet>", shown).isNil());
    EXPECT_EQ(shown,
              std::vector<std::string> {tooLarge
                                        + "It holds 12,001 boxes where the viewer reads 10,000."});
}

TEST_F(ReportCost, PlainTextReportsAreCountedBeforeAnyBoxIsBuilt)
{
    // The fixture of two boxes with the first box's code replaced.
    std::ifstream in(std::string(PALLET_FIXTURES) + "/reports/plain_two_boxes.txt",
                     std::ios::binary);
    const std::string fixture {std::istreambuf_iterator<char>(in), {}};
    auto plain = [&fixture](const std::string &code) {
        std::string text = fixture;
        const std::string line = "code = B1 [X]\n";
        text.replace(text.find(line), line.size(), "code = " + code + "\n");
        return text;
    };
    std::vector<std::string> shown;
    EXPECT_TRUE(read(plain("[" + letters(6000000)), shown, "report_cost.txt").isNil());
    EXPECT_TRUE(refusedForSize(shown, tooMuchMemory)) << testing::PrintToString(shown);

    // More than 10,000 boxes are refused however small, once the file holds more box blocks
    // than that; the count the report gives is the one named. A file that ends before is cut
    // short, so invalid.
    auto boxBlocks = [](const char *count, int blocks) {
        std::string text = "VEK3 Report File\n";
        for (int line = 1; line <= 38; ++line)
            text += line == 6 ? std::string("boxperpallet = ") + count + "\n" : "value = 0\n";
        for (int box = 0; box < blocks; ++box)
            for (int line = 0; line < 38; ++line)
                text += "value = 0\n";
        return text + "\ncomment\n";
    };
    struct Case
    {
        const char *count;
        int blocks;
        std::string message;
    };
    for (const Case &c :
         {Case {"10001", 10001, tooLarge + "It holds 10,001 boxes where the viewer reads 10,000."},
          Case {"12000", 10001, tooLarge + "It holds 12,000 boxes where the viewer reads 10,000."},
          Case {"12000", 10000, invalidFile}, Case {"12000", 3, invalidFile}}) {
        EXPECT_TRUE(read(boxBlocks(c.count, c.blocks), shown, "report_cost.txt").isNil());
        EXPECT_EQ(shown, std::vector<std::string> {c.message}) << c.count << ", " << c.blocks;
    }
    Ref<Pallet> p = read(plain("[" + letters(50000)), shown, "report_cost.txt");
    ASSERT_FALSE(p.isNil());
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(p->caixa.size(), 2u);
    EXPECT_EQ(p->caixa[0]->code.size(), 50001u);
}

TEST(ReportLimits, TheSecondLineNamesTheLimitInAUsersWords)
{
    // An estimate's figure is rounded up to two digits, so that it always reads above the limit
    // it passes.
    using Globals::Limit;
    struct Case
    {
        Limit limit;
        double countOrShare;
        const char *line;
    };
    const Case cases[] = {
        {Limit::Boxes, 12000, "It holds 12,000 boxes where the viewer reads 10,000."},
        {Limit::Boxes, 1e15,
         "It holds more than 1,000,000,000,000 boxes where the viewer reads "
         "10,000."},
        {Limit::Placements, 150000,
         "It places boxes 150,000 times where the viewer places them 100,000 times."},
        {Limit::Memory, 1.6,
         "Drawing it would take about 1.6 GiB of memory where the viewer "
         "allows 1 GiB."},
        {Limit::Memory, 1.0001,
         "Drawing it would take about 1.1 GiB of memory where the viewer "
         "allows 1 GiB."},
        {Limit::Memory, std::numeric_limits<double>::infinity(),
         "Drawing it would take more than 1,000,000 GiB of memory where the viewer allows 1 GiB."},
        {Limit::Seconds, 1.0001,
         "Reading and drawing it would take about 31 seconds where the viewer allows 30."},
        {Limit::Seconds, 1.63,
         "Reading and drawing it would take about 49 seconds where the viewer allows 30."},
        {Limit::Seconds, 4.11,
         "Reading and drawing it would take about 130 seconds where the viewer allows 30."},
        {Limit::Seconds, 123.4,
         "Reading and drawing it would take about 3,800 seconds where the viewer allows 30."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Globals::limitPassed(c.limit, c.countOrShare), c.line) << c.countOrShare;
}

TEST_F(ReportCost, SheetsLayersAndEveryChildOfABoxAreReadFromTheReport)
{
    // Cases side by side, each in a layer of its own, given by placements or by box elements.
    auto layers = [](bool placed, const std::string &pallet) {
        std::string s = head() + pallet;
        if (placed)
            s += "<box>" + caseSizes + "</box>";
        for (int i = 1; i <= 100; ++i) {
            const std::string x = num(i % 3 * 400);
            s += placed ? "<slimBoxes x=\"" + x + "\" l=\"" + std::to_string(i) + "\"/>"
                        : "<box>" + caseSizes + "<x>" + x + "</x><layer>" + std::to_string(i)
                    + "</layer></box>";
        }
        return s + "</pallet>";
    };
    std::string flags = "<pallet_dividers>0";
    for (int i = 1; i <= 100; ++i)
        flags += " 1";
    flags += "</pallet_dividers>";
    const std::string thick = "<slipthickness>1</slipthickness>";
    for (bool placed : {true, false}) {
        const double bare = work(layers(placed, thick)).seconds();
        const double sheets = work(layers(placed, thick + flags)).seconds();
        const double one =
            work(layers(placed, thick + "<pallet_dividers>0 1</pallet_dividers>")).seconds();
        // A sheet on each of the hundred layers, each over the load's footprint of 1,200 x 300:
        // about a hundred times one (the lift of a hundred sheets shrinks the drawing a little).
        EXPECT_GT(one, bare) << placed;
        EXPECT_GT(sheets - bare, 80 * (one - bare)) << placed;
        // The last flag list counts: one for layer 0 alone lays no sheet here.
        EXPECT_EQ(
            work(layers(placed, thick + flags + "<pallet_dividers>1</pallet_dividers>")).seconds(),
            work(layers(placed, thick + "<pallet_dividers>1 0</pallet_dividers>")).seconds())
            << placed;
    }

    // Each child element of a box is read in turn, whatever it is.
    std::string colours = "<box>" + caseSizes;
    for (int i = 0; i < 20000; ++i)
        colours += "<colour>#102030</colour>";
    EXPECT_GT(work(head() + colours + "</box></pallet>").seconds()
                  - work(head() + "<box>" + caseSizes + "</box></pallet>").seconds(),
              20000 * 2e-6);
}

// --- the estimate itself ---

namespace {

BoxWork slottedCase(size_t labelLetters = 0)
{
    BoxWork b;
    b.length = 400;
    b.width = 300;
    b.height = 200;
    b.labelLetters = labelLetters;
    return b;
}

// The box placed `count` times `step` apart along x, each in orientation code `o`.
ReportWork placedWork(const BoxWork &box, int count, double step, int32_t o = 0)
{
    ReportWork w(0, 1200, 800, 144);
    w.addBox(box);
    for (int i = 0; i < count; ++i)
        w.addPlacement(0, i * step, 0, 0, o);
    return w;
}

// The seconds the copies after the first add to the same placed once: what reading the box and
// building its views take is left out.
double copySeconds(const BoxWork &box, int count, double step, int32_t o = 0)
{
    return placedWork(box, count, step, o).seconds() - placedWork(box, 1, step, o).seconds();
}

} // namespace

TEST(ReportWork, LabelsCountInTheViewsThatShowThem)
{
    // Views 0 and 1 show the labels, the others not: a label placed lying costs no letters.
    const BoxWork labelled = slottedCase(1000);
    const double upright = placedWork(labelled, 100, 400, 0).bytes();
    const double turned = placedWork(labelled, 100, 400, 1).bytes();
    const double lying = placedWork(labelled, 100, 400, 2).bytes();
    const double bare = placedWork(slottedCase(), 100, 400, 2).bytes();
    EXPECT_EQ(upright, turned);
    EXPECT_GT(upright - lying, 100 * 1000 * 350.0);
    // Lying, only the box's own views count its label, once.
    EXPECT_LT(lying - bare, 6 * 1000 * 1024.0);
}

TEST(ReportWork, ABoxDrawnAgainInTheSameSpotPaintsNothingNew)
{
    const BoxWork box = slottedCase();
    // Past its first repeats, a copy at the same spot costs its copy and half its figures; a
    // hundredth of a millimetre off, its pixels as well: over four times as much.
    EXPECT_LT(4 * copySeconds(box, 1000, 0), copySeconds(box, 1000, 0.01));
    // Each is still held.
    EXPECT_EQ(placedWork(box, 1000, 0).bytes(), placedWork(box, 1000, 0.01).bytes());
}

TEST(ReportWork, PixelsCountAtTheScaleOfTheDrawing)
{
    // The same row of boxes a millionth of the size is drawn as large, but each outline is drawn
    // with a pen of a millimetre, which then covers the whole canvas.
    const double k = 1e-6;
    BoxWork small = slottedCase();
    small.length *= k, small.width *= k, small.height *= k;
    ReportWork tiny(0, 1200 * k, 800 * k, 144 * k);
    tiny.addBox(small);
    for (int i = 0; i < 100; ++i)
        tiny.addPlacement(0, i * 400 * k, 0, 0, 0);
    const ReportWork normal = placedWork(slottedCase(), 100, 400);
    // Both read, copy and draw the same figures: what they differ by is pixels. A pen wider than
    // the canvas strokes each side of a face over all of it (0.6 ms), twelve sides a box.
    EXPECT_GT(tiny.seconds() - normal.seconds(), 100 * 5e-3);
    // In inches the pen is as wide, so the same drawing costs the same, to the rounding.
    ReportWork inches(2, 1200 / 25.4, 800 / 25.4, 144 / 25.4);
    BoxWork b = slottedCase();
    b.length /= 25.4, b.width /= 25.4, b.height /= 25.4;
    inches.addBox(b);
    for (int i = 0; i < 100; ++i)
        inches.addPlacement(0, i * 400 / 25.4, 0, 0, 0);
    EXPECT_NEAR(inches.seconds(), normal.seconds(), 1e-9);
}

TEST(ReportWork, PackagesCountByWhatDrawingThemTakes)
{
    // A rectangular bottle's probe costs by its width.
    BoxWork narrow, wide;
    narrow.addPackage(3, 3000, 3000, 100, 0, 256);
    wide.addPackage(3, 3000, 3000, 100, 0, 4096);
    EXPECT_GT(wide.drawingSeconds, 8 * narrow.drawingSeconds);
    // A package's largest view and area.
    BoxWork mixed;
    mixed.addPackage(0, 100.5, 60, 40, 0, 0);
    EXPECT_EQ(mixed.shapesPerPackage, 3u);
    EXPECT_FALSE(mixed.roundPackages);
    mixed.addPackage(2, 0, 0, 240, 100, 0);
    EXPECT_EQ(mixed.shapesPerPackage, 17u);
    EXPECT_TRUE(mixed.roundPackages);
    mixed.addPackage(7, 1e9, 1e9, 1e9, 0, 0); // draws nothing, covers much
    EXPECT_EQ(mixed.shapesPerPackage, 17u);
    EXPECT_EQ(mixed.packages, 3u);
    EXPECT_GT(mixed.packageArea, 1e18);
}

TEST(ReportWork, OrderingAPackageCaseGrowsWithTheSquareOfItsEntries)
{
    auto once = [](size_t entries) {
        BoxWork b = slottedCase();
        b.type = 2;
        b.slimPacks = entries;
        b.addPackage(0, 20, 20, 20, 0, 0);
        return placedWork(b, 1, 0).seconds();
    };
    const double base = once(0);
    const double a = once(1000) - base, b = once(2000) - base;
    EXPECT_GT(b, 3 * a);
}

TEST(ReportWork, AnEstimateThatIsNotANumberAsksForMoreThanAnyLimit)
{
    for (double seconds :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        BoxWork b = slottedCase();
        b.drawingSeconds = seconds;
        EXPECT_GT(placedWork(b, 2, 400).share(), 1) << seconds;
    }
}

namespace {

// A flat case of the pallet's footprint (its sides `side` times the pallet's) placed once in each
// of `layers` layers at one spot, the layers from 1 on under slip sheets `thickness` thick when
// `sheets`.
ReportWork sheetLayers(int layers, bool sheets, double thickness, double side = 1)
{
    ReportWork w(0, 1200, 800, 144);
    BoxWork flat;
    flat.length = 1200 * side;
    flat.width = 800 * side;
    flat.height = 1;
    w.addBox(flat);
    for (int layer = 1; layer <= layers; ++layer)
        w.addPlacement(0, 0, 0, 0, 0, layer);
    w.setSlipSheets(thickness, std::vector<bool>(size_t(layers) + 1, sheets));
    return w;
}

// An empty see-through case (type 2) or a solid block (type 3) of `height` over the pallet.
BoxWork palletBlock(int32_t type, double height)
{
    BoxWork b;
    b.type = type;
    b.length = 1200;
    b.width = 800;
    b.height = height;
    return b;
}

} // namespace

TEST(ReportWork, SlipSheetsAreDrawnOverTheLoadAndLiftTheBoxesAboveThem)
{
    // Each sheet covers the load's footprint in every paint; a box drawn again just where the one
    // before it stands is a repeat, until a sheet with a thickness lifts it.
    const ReportWork bare = sheetLayers(1000, false, 1);
    const ReportWork flat = sheetLayers(1000, true, 0);
    const ReportWork lifted = sheetLayers(1000, true, 0.001);
    // The pixels of the flat case: its seconds less those of a case too small to cover one,
    // which is read, copied and drawn with as many figures. A sheet paints about as many, and so
    // does a case lifted off the one below, where it was a repeat.
    const double pixels =
        sheetLayers(1, false, 0).seconds() - sheetLayers(1, false, 0, 1e-6).seconds();
    EXPECT_GT(flat.seconds() - bare.seconds(), 1000 * 0.9 * pixels);
    EXPECT_GT(lifted.seconds() - flat.seconds(), 1000 * 0.9 * pixels);
    EXPECT_GT(lifted.bytes(), bare.bytes() + 1000 * 1024.0);
    // Twice the sheets, twice their cost.
    const double sheet = (lifted.seconds() - bare.seconds()) / 1000;
    const double twice = (sheetLayers(2000, true, 0.001).seconds() - bare.seconds());
    EXPECT_GT(twice, 1900 * sheet);

    // A flag lays a sheet only on a layer that holds a box, and only once however many it holds.
    ReportWork flags(0, 1200, 800, 144);
    flags.addBox(slottedCase());
    flags.addPlacement(0, 0, 0, 0, 0, 1);
    flags.addPlacement(0, 400, 0, 0, 0, 1);
    const double unflagged = flags.seconds();
    flags.setSlipSheets(0.001, {true, false, true, true});
    EXPECT_EQ(flags.seconds(), unflagged);
    flags.setSlipSheets(0.001, {false, true});
    const double one = flags.seconds() - unflagged;
    EXPECT_GT(one, 0);
    flags.addPlacement(0, 0, 0, 0, 0, 2);
    flags.setSlipSheets(0.001, {});
    const double threeBoxes = flags.seconds();
    flags.setSlipSheets(0.001, {false, true, true});
    EXPECT_NEAR(flags.seconds() - threeBoxes, 2 * one, 0.01 * one);
}

TEST(ReportWork, TranslucentFacesCostMoreThanOpaqueOnes)
{
    // A see-through case blends its faces with what lies below; an empty one in its own view
    // shows them twice (its colour's too). Neither settles at once when drawn again at one spot.
    const double clear = copySeconds(palletBlock(2, 1000), 500, 0.01);
    const double solid = copySeconds(palletBlock(3, 1000), 500, 0.01);
    EXPECT_GT(clear, 5 * solid);
    EXPECT_GT(clear, 1.8 * copySeconds(palletBlock(2, 1000), 500, 0.01, 1));
    // At one spot, the see-through case is painted again until its blending settles; a solid
    // block's copies past the first few cost their copy and half their figures.
    EXPECT_GT(copySeconds(palletBlock(2, 1000), 500, 0), 0.4 * clear);
    EXPECT_LT(copySeconds(palletBlock(3, 1000), 500, 0), 0.2 * solid);
}

TEST(ReportWork, OnlyBlocksOfAtMostSixtyFourItemsAreSkippedWhenRepeated)
{
    // A tray of 21 packs of three figures is 71 items: each copy at one spot is painted in full.
    BoxWork packs = slottedCase();
    packs.type = 1;
    packs.slimPacks = 21;
    packs.addPackage(0, 20, 20, 20, 0, 0);
    BoxWork fewer = packs;
    fewer.slimPacks = 18;
    const double many = copySeconds(packs, 100, 0);
    const double few = copySeconds(fewer, 100, 0);
    // A skipped copy still costs half its figures.
    EXPECT_GT(many, 3 * few);
    EXPECT_GT(many, 0.9 * copySeconds(packs, 100, 0.01));
}

TEST(ReportWork, EveryChildElementOfABoxIsRead)
{
    BoxWork many = slottedCase();
    many.children = 40000;
    EXPECT_GT(placedWork(many, 1, 0).seconds() - placedWork(slottedCase(), 1, 0).seconds(),
              40000 * 2e-6);
}
