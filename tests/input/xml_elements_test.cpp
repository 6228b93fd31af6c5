/*
 * Checks how single XML elements become box, package and pallet records: the defaults used when
 * children are missing, conversion between the element's unit and the unit asked for, the package
 * layout chosen by the box version, and the refusals raised as Globals::InvalidReport. Each test
 * parses a string into an Element, whose XmlDocument stays alive while Globals::NodeToBox,
 * NodeToPack or NodeToPallet reads its first child. Refusals cover unknown units, numbers that
 * overflow double or single precision after conversion, orientation codes outside 0 to 5, and
 * packages more than ten times the box's largest measure. Table-driven tests at the end write one
 * element with a distinct value per field and read each value back, so a value that lands in the
 * wrong field shows.
 */
#include "input/colour_table.h"
#include "input/report_checks.h"
#include "input/xml_readers.h"
#include "platform/picture.h"
#include "platform/xml.h"
#include "records/box.h"
#include "records/package.h"
#include "records/pallet.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Keeps the document alive with the element it hands out.
struct Element
{
    // Parses the whole string at once; the element handed out is the document's first child, so
    // the string must hold one root element.
    explicit Element(const std::string &xml) { doc.LoadXml(xml); }
    // The node belongs to doc, so it is only usable while this Element lives; the helpers below
    // keep the Element alive for the whole read.
    XmlNode node() const { return doc.FirstChild(); }
    XmlDocument doc;
};

// Reads a box element for the requested unit, 0 unless given; an element whose own unit attribute
// differs is converted into the requested one.
Ref<Box> box(const std::string &xml, int32_t unit = 0)
{
    Element e(xml);
    return Globals::NodeToBox(e.node(), unit);
}

// Same as box() for a package element, with the same lifetime of the parsed document.
Ref<Package> pack(const std::string &xml, int32_t unit = 0)
{
    Element e(xml);
    return Globals::NodeToPack(e.node(), unit);
}

} // namespace

// A box with no children still gets nonzero defaults, so zero is not the value of every unset
// field.
TEST(BoxElement, ChildlessBoxGetsItsFixedDefaults)
{
    const Ref<Box> b = box("<box/>");
    EXPECT_EQ(b->extlength, 0);
    EXPECT_EQ(b->layer, 1);
    EXPECT_TRUE(b->visible);
    EXPECT_TRUE(b->verticalBoxHeight);
    EXPECT_EQ(b->safetyFactor, 1.0);
    EXPECT_EQ(b->weightconstraint, 15.0);
    EXPECT_TRUE(b->border.empty());
    EXPECT_TRUE(b->PP.empty());
    // Six drawing slots exist even on an empty box, while border and PP stay empty.
    EXPECT_EQ(b->disenho.size(), 6u);
}

// The same five children are read in both directions between unit 2 and unit 0, and once with no
// conversion.
TEST(BoxElement, ConversionFactorsPerUnitPair)
{
    const std::string children = "<extlength>10</extlength><box_weight>1</box_weight>"
                                 "<compression>1</compression><boardarea>1</boardarea>"
                                 "<box_volume>1</box_volume>";
    // Unit 2 read for unit 0: the record takes the requested unit, and every number is converted.
    const Ref<Box> inch = box("<box unit=\"2\">" + children + "</box>", 0);
    EXPECT_EQ(inch->unit, 0);
    // A length of 10 becomes 254, ten times 25.4.
    EXPECT_EQ(inch->extlength, 254);
    EXPECT_EQ(inch->weight, 0.4535147249698639);
    // Weight and compression use factors that differ only in their later digits, so each is
    // checked against its own exact value.
    EXPECT_EQ(inch->compression, 0.4535147392290249);
    EXPECT_EQ(inch->volume, toSingle(0.02831685));
    // Board area is scaled by the square of a length factor, then rounded to single precision.
    EXPECT_EQ(inch->board, toSingle(Pow(0.304799999536704, 2)));

    // The opposite direction: unit 0 read for unit 2, with the length factor taken in single
    // precision and the product rounded again.
    const Ref<Box> toInch = box("<box unit=\"0\">" + children + "</box>", 2);
    EXPECT_EQ(toInch->extlength, toSingle(double(0.03937008f) * 10));
    EXPECT_EQ(toInch->weight, double(2.205f));
    EXPECT_EQ(toInch->board, toSingle(Pow(3.2808399, 2)));

    // Without conversion 0.1 still passes through single precision, so it reads back as
    // 0.10000000149011612 rather than 0.1.
    const Ref<Box> same = box("<box><extlength>0.1</extlength></box>");
    EXPECT_EQ(same->extlength, 0.10000000149011612);
}

// Traced: "4.1" gives 41 and "5" gives 5, both below 42, so older; "3.99" gives 399, "10.0" gives
// 100 and "41.5" gives 415, all newer; an empty version is older.
TEST(BoxElement, VersionDigitsJoinedDecideTheLayout)
{
    // The digits before and after the first point are joined ("4.1" is 41); from 42 on, package
    // elements are templates that slim pack entries place (none here), before that they are the
    // packages themselves.
    struct Case
    {
        const char *version;
        bool newer;
    };
    // Each case pairs a version string with whether the newer layout applies to it.
    for (const Case &c :
         {Case {"4.1", false}, Case {"4.2", true}, Case {"3.99", true}, Case {"5", false},
          Case {"10.0", true}, Case {"41.5", true}, Case {"", false}}) {
        // One box_count and one package: in the older layout that package lands in PP, and in the
        // newer one it is only a template, which no slimpack places, so PP stays empty.
        const Ref<Box> b = box(
            std::string(R"(<box version=")") + c.version
            + R"("><extlength>100</extlength><box_count>1</box_count><package><length>100</length>)"
            + "</package></box>");
        // The version is printed in quotes so that the empty case is visible in a failure.
        EXPECT_EQ(b->PP.empty(), c.newer) << '"' << c.version << '"';
    }
}

// Repeated children are not all treated alike: the test expects the first enabled to stand, while
// a repeated extlength keeps its last value.
TEST(BoxElement, FlagsLayersAndSafetyFactor)
{
    const Ref<Box> b = box("<box><enabled>True</enabled><enabled>False</enabled>"
                           "<verticalboxheight>False</verticalboxheight>"
                           "<verticalBoxLength>True</verticalBoxLength><layer>-2</layer>"
                           "<safetyfactor>0.5</safetyfactor><slimpack>0 1 2 3 4</slimpack>"
                           "<slimpack>1 1 2 3 4</slimpack><extlength>5</extlength>"
                           "<extlength>7</extlength></box>");
    // True then False still reads as enabled.
    EXPECT_TRUE(b->enabled);
    EXPECT_FALSE(b->verticalBoxHeight);
    EXPECT_TRUE(b->verticalBoxLength);
    // A negative layer is kept as given.
    EXPECT_EQ(b->layer, -2);
    // In millimetres a factor of 0.5 falls back to the default 1.0.
    EXPECT_EQ(b->safetyFactor, 1.0); // below the millimetre accuracy
    // Each slimpack element is kept as its own entry, two here.
    EXPECT_EQ(b->slimPacks.size(), 2u);
    EXPECT_EQ(b->extlength, 7);
    // Six border entries here, where the childless box had none.
    EXPECT_EQ(b->border.size(), 6u);

    // The same 0.5 read as centimetres for centimetres is kept.
    const Ref<Box> cm = box("<box unit=\"1\"><safetyfactor>0.5</safetyfactor></box>", 1);
    EXPECT_EQ(cm->safetyFactor, 0.5);
    // A negative factor falls back to 1.0 even in centimetres.
    const Ref<Box> negative = box("<box unit=\"1\"><safetyfactor>-3</safetyfactor></box>", 1);
    EXPECT_EQ(negative->safetyFactor, 1.0);
}

// The read box is compared byte for byte with a Box that had its faces rebuilt twice by hand.
TEST(BoxElement, FaceTexturesAsIfMadeAtEveryColour)
{
    // Each colour element once made all three textures: the width texture stayed as the first
    // made it (the label of the code read by then), the other two show the last colour. Colours
    // are made into textures once each now, with the same bytes.
    const Ref<Box> b = box("<box><box_code>[AB]</box_code><colour>#102030</colour>"
                           "<box_code>[CD]</box_code><colour>#405060</colour>"
                           "<colour>#708090</colour></box>");
    // First the code and colour read before the second code, then the second code with the last of
    // the three colours; the middle colour never reaches the expected box.
    Box expected;
    expected.code = "[AB]";
    expected.colour = RGB(0x10, 0x20, 0x30);
    expected.updateFaces();
    expected.code = "[CD]";
    expected.colour = RGB(0x70, 0x80, 0x90);
    expected.updateFaces();
    EXPECT_EQ(b->colour, expected.colour);
    EXPECT_EQ(b->widthMB->bytes(), expected.widthMB->bytes());
    EXPECT_EQ(b->heightMB->bytes(), expected.heightMB->bytes());
    EXPECT_EQ(b->lengthMB->bytes(), expected.lengthMB->bytes());
    // Height and width textures must differ here, so the byte comparisons above cannot pass on
    // identical textures alone.
    EXPECT_NE(b->heightMB->bytes(), b->widthMB->bytes());

    // One colour element: every texture in its colour.
    const Ref<Box> one = box("<box><colour>#405060</colour></box>");
    // With one colour, a sample taken inside each of the three textures must show that colour.
    for (const Ref<MemoryBlock> &mb : {one->widthMB, one->heightMB, one->lengthMB})
        EXPECT_EQ(mb->colorAt(3 * (64 * 5 + 5)), RGB(0x40, 0x50, 0x60));
}

TEST(PackageElement, ConversionDefaultsAndVolume)
{
    // The standard colours are set before reading, ahead of the default colours checked below.
    Globals::setStandardColours();
    // Unit 2 read for unit 0: length and weight are converted, while body, cap_diam and shipping
    // cost keep the numbers written.
    const Ref<Package> inch =
        pack("<package unit=\"2\"><length>10</length><weight>1</weight><body>0.5</body>"
             "<cap_diam>0.3</cap_diam><pp_shippingcost>2.5</pp_shippingcost></package>");
    EXPECT_EQ(inch->length, 254);
    EXPECT_EQ(inch->weight, 0.4535147392290249);
    EXPECT_EQ(inch->body, 0.5);
    EXPECT_EQ(inch->cap_diam, 0.3);
    EXPECT_EQ(inch->shippingCost, 2.5);
    EXPECT_EQ(inch->unit, 0);

    // An empty package gets a cap_diam of 0.45, zero volume and four default colours.
    const Ref<Package> plain = pack("<package/>");
    EXPECT_EQ(plain->cap_diam, 0.45);
    EXPECT_EQ(plain->volume, 0);
    EXPECT_EQ(plain->c1, RGB(60, 144, 68));
    EXPECT_EQ(plain->c2, RGB(136, 146, 58));
    EXPECT_EQ(plain->c3, RGB(64, 58, 146));
    EXPECT_EQ(plain->c4, RGB(0, 0, 255));

    // Six hex digits without a leading '#' do not replace the default: c1 keeps its default
    // colour.
    const Ref<Package> blackHex = pack("<package><c1>000000</c1><c2>000000</c2><c3>000000</c3>"
                                       "<c4>000000</c4></package>");
    EXPECT_EQ(blackHex->c1, RGB(60, 144, 68));
    // A colour can come from a red attribute or from '#'-prefixed hex; here c3, not given, comes
    // back as an empty Color rather than its default.
    const Ref<Package> one = pack("<package><c2>#102030</c2><c1 red=\"255\"/></package>");
    EXPECT_EQ(one->c1, RGB(255, 0, 0));
    EXPECT_EQ(one->c2, RGB(16, 32, 48));
    EXPECT_EQ(one->c3, Color());

    // A rectangular package's volume is length times width times height: 2 × 3 × 4 = 24.
    const Ref<Package> rect = pack("<package><length>2</length><width>3</width>"
                                   "<height>4</height><heightallowed>False</heightallowed>"
                                   "<widthallowed>True</widthallowed></package>");
    EXPECT_EQ(rect->volume, 24);
    EXPECT_FALSE(rect->heightAllowed);
    EXPECT_TRUE(rect->widthAllowed);
    // Type 3 with a diameter does not use the rectangular product of length, width and height.
    const Ref<Package> bottle =
        pack("<package type=\"3\"><length>2</length><width>3</width><diameter>10</diameter>"
             "<height>4</height></package>");
    EXPECT_EQ(bottle->volume, 100); // from the diameter, without pi
}

// Every case here must throw Globals::InvalidReport rather than return a record.
TEST(Elements, UnknownUnitsAndNumbersOutOfRangeAreRefused)
{
    // Unit 3 and unit -1 fall outside the known units.
    EXPECT_THROW(box("<box unit=\"3\"/>"), Globals::InvalidReport);
    EXPECT_THROW(pack("<package unit=\"-1\"/>"), Globals::InvalidReport);
    // 1e39 is a finite double but beyond the single-precision range the length is stored in.
    EXPECT_THROW(box("<box><extlength>1e39</extlength></box>"), Globals::InvalidReport);
    // 1e400 does not fit even in a double.
    EXPECT_THROW(box("<box><box_weight>1e400</box_weight></box>"), Globals::InvalidReport);
    // In centimetres the slimpack numbers are multiplied by 10 into millimetres, so 1e308
    // overflows a double.
    EXPECT_THROW(box("<box unit=\"1\"><slimpack>0 0 1e308 0 3</slimpack></box>"),
                 Globals::InvalidReport);
    // Finite as a Double, infinite in the single precision a placed package holds.
    EXPECT_THROW(box("<box><slimpack>0 1e39 0 0 3</slimpack></box>"), Globals::InvalidReport);
    // 1e38 centimetres becomes 1e39 millimetres, past the single-precision range.
    EXPECT_THROW(box("<box unit=\"1\"><slimpack>0 0 0 1e38 3</slimpack></box>"),
                 Globals::InvalidReport);
    // 3.4e37 centimetres becomes 3.4e38 millimetres, which still fits, and the slimpack text is
    // rewritten with the converted number.
    EXPECT_EQ(box("<box unit=\"1\"><slimpack>0 0 3.4e37 0 3</slimpack></box>")->slimPacks.at(0),
              "0 0 3.4e+38 0 3");
    // Without conversion the slimpack text is kept exactly as written, even at the edge of the
    // range.
    EXPECT_EQ(box("<box><slimpack>0 -3.4e38 0 0 3</slimpack></box>")->slimPacks.at(0),
              "0 -3.4e38 0 0 3");
    // 1e308 inches times 25.4 overflows a double, so the package is refused.
    EXPECT_THROW(pack("<package unit=\"2\"><x>1e308</x></package>"), Globals::InvalidReport);
    // A nested package with an unknown unit refuses the whole box.
    EXPECT_THROW(box("<box><package unit=\"7\"/></box>"), Globals::InvalidReport);
}

TEST(BoxElement, OrientationCodesOutsideZeroToFiveAreRefused)
{
    // Each code from 0 to 5 reads back unchanged.
    for (int32_t code : {0, 1, 2, 3, 4, 5})
        EXPECT_EQ(
            box("<box><orientation>" + std::to_string(code) + "</orientation></box>")->orientation,
            code);
    // Read through orientation0, out-of-range codes, the largest int32 and a number written with
    // an exponent are all refused.
    for (const char *code : {"-1", "6", "7", "2147483647", "1e10"})
        EXPECT_THROW(box(std::string("<box><orientation0>") + code + "</orientation0></box>"),
                     Globals::InvalidReport)
            << code;
    // The code the box keeps is the one checked: the last one given.
    EXPECT_EQ(
        box("<box><orientation>9</orientation><orientation0>4</orientation0></box>")->orientation,
        4);
    // Of two orientation elements, the last one, 6, is checked and refused.
    EXPECT_THROW(box("<box><orientation>4</orientation><orientation>6</orientation></box>"),
                 Globals::InvalidReport);
}

// Limit traced: 10 × 400.5 = 4005 mm, so 4005 fits and 4005.01 does not, negative values counting
// by their absolute value.
TEST(BoxElement, PackagesMoreThanTenTimesTheBoxAreRefused)
{
    // The box's largest outer measure is 400.5 mm (by absolute value, wherever the element gives
    // it): a package may reach 4,005 mm in any measure it is drawn with.
    struct Case
    {
        // Package element text placed inside each box variant below.
        const char *package;
        bool fits;
    };
    // cap_diam and body scale with the diameter or height: 40 × 100 = 4000 fits and 40.1 × 100 =
    // 4010 does not; 20 × 200 = 4000 fits and 20.1 × 200 = 4020 does not; cap 20.1 against height
    // -200 gives 4020 and is refused.
    const Case cases[] = {
        {"<package><length>4005</length></package>", true},
        {"<package><length>4005.01</length></package>", false},
        {"<package><width>-4005.01</width></package>", false},
        {"<package><height>4005.01</height></package>", false},
        {R"(<package type="1"><diameter>4005.01</diameter></package>)", false},
        {R"(<package type="2"><diameter>100</diameter><cap_diam>40</cap_diam></package>)", true},
        {R"(<package type="2"><diameter>100</diameter><cap_diam>40.1</cap_diam></package>)", false},
        {R"(<package type="2"><height>200</height><body>20</body></package>)", true},
        {R"(<package type="2"><height>200</height><body>20.1</body></package>)", false},
        {R"(<package type="3"><height>-200</height><cap>20.1</cap></package>)", false},
        {R"(<package type="3"><length>100</length><width>4005.01</width></package>)", false},
        // 400.51 cm is 4,005.1 mm; 157.7 inches 4,005.58 mm.
        {R"(<package unit="1"><length>400.5</length></package>)", true},
        {R"(<package unit="1"><length>400.51</length></package>)", false},
        {R"(<package unit="2"><length>157.6</length></package>)", true},
        {R"(<package unit="2"><length>157.7</length></package>)", false},
    };
    for (const Case &c : cases) {
        // Both size sets give 400.5 as the largest absolute measure: a length of -400.5 beside a
        // width of 0.1, or a height alone.
        for (const char *sizes : {"<extlength>-400.5</extlength><extwidth>0.1</extwidth>",
                                  "<extheight>400.5</extheight>"}) {
            // Older and newer layouts; the sizes before or after the package.
            for (const std::string &xml :
                 {std::string("<box>") + sizes + c.package + "</box>",
                  std::string("<box version=\"4.2\">") + c.package + sizes + "</box>"}) {
                // The outcome must not depend on the layout or on the order of sizes and package.
                if (c.fits)
                    EXPECT_NO_THROW(box(xml)) << xml;
                else
                    EXPECT_THROW(box(xml), Globals::InvalidReport) << xml;
            }
        }
    }
    // Read for inches, box and package alike are converted: the same packages fit.
    EXPECT_NO_THROW(box("<box><extlength>400.5</extlength><package><length>4004</length>"
                        "</package></box>",
                        2));
    // Both converted by the same factor, 4006 against 400.5 still breaks the ratio of ten, while
    // 4004 kept it.
    EXPECT_THROW(box("<box><extlength>400.5</extlength><package><length>4006</length>"
                     "</package></box>",
                     2),
                 Globals::InvalidReport);
    // A box without sizes holds packages without sizes only.
    EXPECT_NO_THROW(box("<box><package/></box>"));
    // With all box sizes at zero the limit is zero, so a length of 0.1 is already too large.
    EXPECT_THROW(box("<box><package><length>0.1</length></package></box>"), Globals::InvalidReport);
}

// Missing constraints fall back to defaults of the requested unit, and the length constraint falls
// back to the pallet length.
TEST(PalletElement, MissingConstraintsTakeTheRequestedUnitsDefaults)
{
    // One pallet element, the unit it is read for, and the constraints expected.
    struct Row
    {
        const char *xml;
        int32_t unit;
        double length, height, weight;
    };
    // Defaults by unit: 134.5 and 3000 for unit 1, 53 and 1500 for unit 2, 1345 and 3000 for unit
    // 0; in the fourth row 0.5 in millimetres is dropped and the length constraint takes the
    // pallet length 1200.
    const Row rows[] = {
        {"<pallet unit=\"1\"><palletlength>120</palletlength></pallet>", 1, 120, 134.5, 3000},
        {"<pallet unit=\"2\"><palletlength>48</palletlength></pallet>", 2, 48, 53, 1500},
        // 0.5 is below the millimetre accuracy but not below the centimetre one.
        {"<pallet unit=\"1\"><lengthconstraint>0.5</lengthconstraint></pallet>", 1, 0.5, 134.5,
         3000},
        {"<pallet><lengthconstraint>0.5</lengthconstraint><palletlength>1200</palletlength>"
         "</pallet>",
         0, 1200, 1345, 3000},
        // An inch report read in millimetres: converted, with the millimetre defaults.
        {"<pallet unit=\"2\"><palletlength>10</palletlength><weightconstraint>1000"
         "</weightconstraint></pallet>",
         0, 254, 1345, 453.5147392290249},
    };
    // SCOPED_TRACE names the failing row.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.xml);
        Element e(r.xml);
        // Each row is read for its own unit, which the record takes.
        const Ref<Pallet> p = Globals::NodeToPallet(e.node(), r.unit);
        ASSERT_FALSE(p.isNil());
        EXPECT_EQ(p->unit, r.unit);
        EXPECT_EQ(p->lengthconstraint, r.length);
        EXPECT_EQ(p->heightconstraint, r.height);
        EXPECT_EQ(p->weightconstraint, r.weight);
    }
}

// Each row's dividers are read as flags, one per layer boundary, with a list shorter than
// boxperheight + 1 padded with false.
TEST(PalletElement, SlipSheetFlags)
{
    struct Row
    {
        const char *children;
        std::vector<bool> divider;
    };
    // Repeated pallet_dividers elements: the last one decides, so "0" leaves a single false.
    const Row rows[] = {
        {"<pallet_dividers>1 0 1</pallet_dividers>", {true, false, true}},
        {"<pallet_dividers>1  0</pallet_dividers><boxperheight>2</boxperheight>",
         {true, false, false}}, // two blanks end the list; padded to boxperheight + 1
        {"<pallet_dividers>1 1</pallet_dividers><pallet_dividers>0</pallet_dividers>", {false}},
        {"<boxperheight>3</boxperheight>", {false, false, false, false}},
        {"<pallet_dividers>1 1 1</pallet_dividers><boxperheight>1</boxperheight>",
         {true, true, true}}, // never shortened
    };
    // Each row is read as a millimetre pallet, and the whole divider list is compared at once.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.children);
        Element e(std::string("<pallet>") + r.children + "</pallet>");
        const Ref<Pallet> p = Globals::NodeToPallet(e.node(), 0);
        ASSERT_FALSE(p.isNil());
        EXPECT_EQ(p->divider, r.divider);
    }
}

// One element with a distinct value in every field of its table, read back field by field: a
// value read into another field, or a field left unread, shows. Values with fractions, so that
// the single-precision fields show their rounding.
namespace {

// One numeric child: its element name, the text written, how to read the field back as a double,
// and the value expected after any rounding.
template<class Record> struct NumberField
{
    const char *element;
    const char *text;
    std::function<double(const Record &)> read;
    double expected;
};

// One text child, expected back exactly as written.
template<class Record> struct TextField
{
    const char *element;
    const char *text;
    std::function<std::string(const Record &)> read;
};

// Writes every numeric child and then every text child, in table order, between the given opening
// and closing tags.
template<class Record>
std::string elementWith(const std::string &open, const std::string &close,
                        const std::vector<NumberField<Record>> &numbers,
                        const std::vector<TextField<Record>> &texts)
{
    std::string xml = open;
    for (const auto &f : numbers)
        xml += std::string("<") + f.element + ">" + f.text + "</" + f.element + ">";
    for (const auto &f : texts)
        xml += std::string("<") + f.element + ">" + f.text + "</" + f.element + ">";
    return xml + close;
}

// Each failure names its element, so a value read into a neighbouring field points at both.
template<class Record>
void expectFields(const Record &r, const std::vector<NumberField<Record>> &numbers,
                  const std::vector<TextField<Record>> &texts)
{
    for (const auto &f : numbers)
        EXPECT_EQ(f.read(r), f.expected) << f.element;
    for (const auto &f : texts)
        EXPECT_EQ(f.read(r), f.text) << f.element;
}

} // namespace

// Unit 0 and version 4.1 avoid any conversion and the newer package layout, so only storage
// precision changes the numbers.
TEST(BoxElement, EveryFieldOfTheTableLandsInItsOwnProperty)
{
    using F = NumberField<Box>;
    // Single-precision fields are expected as the text's value rounded to single; compression
    // alone stays a full double.
    const auto S = [](double v) { return toSingle(v); };
    // The safety factor 1.18 is above the millimetre fallback, and orientation 2 is inside 0 to 5,
    // so both are kept.
    const std::vector<F> numbers = {
        {"amount", "11", [](const Box &b) { return b.amount; }, 11},
        {"boardarea", "101.1", [](const Box &b) { return b.board; }, S(101.1)},
        {"boardheight", "102.2", [](const Box &b) { return b.boardHeight; }, S(102.2)},
        {"boardlength", "103.3", [](const Box &b) { return b.boardLength; }, S(103.3)},
        {"boardtype", "12", [](const Box &b) { return b.boardType; }, 12},
        {"boardweight", "104.4", [](const Box &b) { return b.boardWeight; }, S(104.4)},
        {"boardwidth", "105.5", [](const Box &b) { return b.boardWidth; }, S(105.5)},
        {"compression", "106.6", [](const Box &b) { return b.compression; }, 106.6},
        {"extheight", "307.7", [](const Box &b) { return b.extheight; }, S(307.7)},
        {"extlength", "408.8", [](const Box &b) { return b.extlength; }, S(408.8)},
        {"extwidth", "209.9", [](const Box &b) { return b.extwidth; }, S(209.9)},
        {"maxcompheight", "110.1", [](const Box &b) { return b.maxCompHeight; }, S(110.1)},
        {"maxcomplength", "111.2", [](const Box &b) { return b.maxCompLength; }, S(111.2)},
        {"maxcompwidth", "112.3", [](const Box &b) { return b.maxCompWidth; }, S(112.3)},
        {"maxSlackHeight", "113.4", [](const Box &b) { return b.maxSlackHeight; }, S(113.4)},
        {"maxSlackLength", "114.5", [](const Box &b) { return b.maxSlackLength; }, S(114.5)},
        {"maxSlackWidth", "115.6", [](const Box &b) { return b.maxSlackWidth; }, S(115.6)},
        {"order", "13", [](const Box &b) { return b.order; }, 13},
        {"box_shippingcost", "116.7", [](const Box &b) { return b.shippingCost; }, S(116.7)},
        {"safetyfactor", "1.18", [](const Box &b) { return b.safetyFactor; }, S(1.18)},
        {"trayHeight", "0.19", [](const Box &b) { return b.trayHeight; }, S(0.19)},
        {"type", "3", [](const Box &b) { return b.type; }, 3},
        {"box_volume", "120.1", [](const Box &b) { return b.volume; }, S(120.1)},
        {"count", "14", [](const Box &b) { return b.count; }, 14},
        {"group", "15", [](const Box &b) { return b.group; }, 15},
        {"isotype", "16", [](const Box &b) { return b.ISOType; }, 16},
        {"heightslack", "123.3", [](const Box &b) { return b.heightSlack; }, S(123.3)},
        {"lengthslack", "124.4", [](const Box &b) { return b.lengthSlack; }, S(124.4)},
        {"ppinheight", "17", [](const Box &b) { return b.PPinHeight; }, 17},
        {"ppinlength", "18", [](const Box &b) { return b.PPinLength; }, 18},
        {"ppinwidth", "19", [](const Box &b) { return b.PPinWidth; }, 19},
        {"box_usage", "20", [](const Box &b) { return b.usage; }, 20},
        {"box_volEfficiency", "0.121", [](const Box &b) { return b.volEfficiency; }, S(0.121)},
        {"box_weight", "122.2", [](const Box &b) { return b.weight; }, S(122.2)},
        {"widthslack", "125.5", [](const Box &b) { return b.widthSlack; }, S(125.5)},
        {"x", "126.6", [](const Box &b) { return b.x; }, S(126.6)},
        {"y", "127.7", [](const Box &b) { return b.y; }, S(127.7)},
        {"z", "128.8", [](const Box &b) { return b.z; }, S(128.8)},
        {"layer", "21", [](const Box &b) { return b.layer; }, 21},
        {"orientation", "2", [](const Box &b) { return b.orientation; }, 2},
    };
    // Text fields have no conversion and must come back unchanged.
    const std::vector<TextField<Box>> texts = {
        {"baypreference", "bay", [](const Box &b) { return b.bayPreference; }},
        {"box_code", "CODE", [](const Box &b) { return b.code; }},
        {"box_currency", "EUR", [](const Box &b) { return b.currency; }},
        {"box_description", "described", [](const Box &b) { return b.description; }},
        {"boxstring", "string", [](const Box &b) { return b.boxstring; }},
        {"isoclass", "class", [](const Box &b) { return b.ISOClass; }},
        {"divider", "sheet", [](const Box &b) { return b.divider; }},
    };
    // Box reads cannot yield an empty record here, so its fields are compared directly.
    const Ref<Box> b =
        box(elementWith<Box>(R"(<box unit="0" version="4.1">)", "</box>", numbers, texts));
    expectFields(*b, numbers, texts);
}

// Every pallet number is expected exactly as written, with no single-precision rounding.
TEST(PalletElement, EveryFieldOfTheTableLandsInItsOwnProperty)
{
    using F = NumberField<Pallet>;
    const std::vector<F> numbers = {
        {"pallet_amount", "11", [](const Pallet &p) { return p.amount; }, 11},
        {"areaefficiency", "0.101", [](const Pallet &p) { return p.areaefficiency; }, 0.101},
        {"boxorder", "12", [](const Pallet &p) { return p.boxorder; }, 12},
        {"boxperheight", "13", [](const Pallet &p) { return p.boxperheight; }, 13},
        {"boxperlayer", "14", [](const Pallet &p) { return p.boxperlayer; }, 14},
        {"boxperlength", "15", [](const Pallet &p) { return p.boxperlength; }, 15},
        {"boxperpallet", "16", [](const Pallet &p) { return p.boxperpallet; }, 16},
        {"boxperwidth", "17", [](const Pallet &p) { return p.boxperwidth; }, 17},
        {"cubevolume", "102.2", [](const Pallet &p) { return p.cubevolume; }, 102.2},
        {"dwgType", "1", [](const Pallet &p) { return p.dwgType; }, 1},
        {"heightconstraint", "1103.3", [](const Pallet &p) { return p.heightconstraint; }, 1103.3},
        {"lengthconstraint", "1204.4", [](const Pallet &p) { return p.lengthconstraint; }, 1204.4},
        {"loadheight", "905.5", [](const Pallet &p) { return p.loadheight; }, 905.5},
        {"loadlength", "1106.6", [](const Pallet &p) { return p.loadlength; }, 1106.6},
        {"loadweight", "507.7", [](const Pallet &p) { return p.loadweight; }, 507.7},
        {"loadvolume", "8.8", [](const Pallet &p) { return p.loadvolume; }, 8.8},
        {"loadwidth", "709.9", [](const Pallet &p) { return p.loadwidth; }, 709.9},
        {"minloadheight", "110.1", [](const Pallet &p) { return p.minloadheight; }, 110.1},
        {"minloadlength", "111.2", [](const Pallet &p) { return p.minloadlength; }, 111.2},
        {"minloadwidth", "112.3", [](const Pallet &p) { return p.minloadwidth; }, 112.3},
        {"orientation", "1", [](const Pallet &p) { return p.orientation; }, 1},
        {"palletheight", "144.4", [](const Pallet &p) { return p.palletheight; }, 144.4},
        {"palletlength", "1200.5", [](const Pallet &p) { return p.palletlength; }, 1200.5},
        {"palletvolume", "0.116", [](const Pallet &p) { return p.palletvolume; }, 0.116},
        {"palletweight", "25.7", [](const Pallet &p) { return p.palletweight; }, 25.7},
        {"palletwidth", "800.8", [](const Pallet &p) { return p.palletwidth; }, 800.8},
        {"ppperpallet", "18", [](const Pallet &p) { return p.PPperpallet; }, 18},
        {"pallet_shippingcost", "119.9", [](const Pallet &p) { return p.shippingCost; }, 119.9},
        {"slipthickness", "2.1", [](const Pallet &p) { return p.slipthickness; }, 2.1},
        {"volumeefficiency", "0.122", [](const Pallet &p) { return p.volumeefficiency; }, 0.122},
        {"waytype", "19", [](const Pallet &p) { return p.waytype; }, 19},
        {"weightconstraint", "1523.3", [](const Pallet &p) { return p.weightconstraint; }, 1523.3},
        {"weightefficiency", "0.124", [](const Pallet &p) { return p.weightefficiency; }, 0.124},
        {"widthconstraint", "825.5", [](const Pallet &p) { return p.widthconstraint; }, 825.5},
        {"pallet_x", "12.6", [](const Pallet &p) { return p.x; }, 12.6},
        {"pallet_y", "13.7", [](const Pallet &p) { return p.y; }, 13.7},
        {"pallet_z", "14.8", [](const Pallet &p) { return p.z; }, 14.8},
    };
    const std::vector<TextField<Pallet>> texts = {
        {"pallet_code", "PAL", [](const Pallet &p) { return p.code; }},
        {"comment", "remark", [](const Pallet &p) { return p.comment; }},
        {"pallet_currency", "USD", [](const Pallet &p) { return p.currency; }},
        {"pallet_description", "described", [](const Pallet &p) { return p.description; }},
        {"loadtype", "mixed", [](const Pallet &p) { return p.type; }},
        {"name", "named", [](const Pallet &p) { return p.name; }},
    };
    // Read as unit 0 for unit 0, so no value is converted.
    Element e(elementWith<Pallet>(R"(<pallet unit="0">)", "</pallet>", numbers, texts));
    const Ref<Pallet> p = Globals::NodeToPallet(e.node(), 0);
    ASSERT_FALSE(p.isNil());
    expectFields(*p, numbers, texts);
}

// Package numbers are also expected exactly as written.
TEST(PackageElement, EveryFieldOfTheTableLandsInItsOwnProperty)
{
    using F = NumberField<Package>;
    const std::vector<F> numbers = {
        {"amount", "11", [](const Package &p) { return p.amount; }, 11},
        {"body", "0.12", [](const Package &p) { return p.body; }, 0.12},
        {"cap", "0.13", [](const Package &p) { return p.cap; }, 0.13},
        {"cap_diam", "0.14", [](const Package &p) { return p.cap_diam; }, 0.14},
        {"diameter", "15.5", [](const Package &p) { return p.diameter; }, 15.5},
        {"height", "16.6", [](const Package &p) { return p.height; }, 16.6},
        {"length", "17.7", [](const Package &p) { return p.length; }, 17.7},
        {"orientation", "4", [](const Package &p) { return p.orientation; }, 4},
        {"pp_shippingcost", "18.8", [](const Package &p) { return p.shippingCost; }, 18.8},
        {"weight", "1.9", [](const Package &p) { return p.weight; }, 1.9},
        {"width", "20.1", [](const Package &p) { return p.width; }, 20.1},
        {"x", "21.2", [](const Package &p) { return p.x; }, 21.2},
        {"y", "22.3", [](const Package &p) { return p.y; }, 22.3},
        {"z", "23.4", [](const Package &p) { return p.z; }, 23.4},
    };
    const std::vector<TextField<Package>> texts = {
        {"code", "PK", [](const Package &p) { return p.code; }},
        {"pp_currency", "GBP", [](const Package &p) { return p.currency; }},
        {"description", "described", [](const Package &p) { return p.description; }},
    };
    // Type 0 with unit 0, so no value is converted.
    const Ref<Package> p =
        pack(elementWith<Package>(R"(<package unit="0" type="0">)", "</package>", numbers, texts));
    expectFields(*p, numbers, texts);
    // The volume is compared exactly, so the product must be taken in this order, (length × width)
    // × height, for the rounding to match.
    EXPECT_EQ(p->volume, (17.7 * 20.1) * 16.6);
}
