/*
 * Checks how a pallet reports itself and how it reads the older XML form. valor turns a report key
 * into text, giving efficiencies as percentages and formatting lengths, weights and costs with the
 * three masks it is handed; reportLine joins a fixed run of thirteen fields with the given
 * separator at full precision. initFromXML reads a pallet element, either the document's first
 * child or a given node, converts its values into the requested unit and keeps fields whose
 * elements are absent.
 */
#include "platform/xml.h"
#include "records/pallet.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <tuple>

namespace {

// Every reported value different, with fractions that masks of different widths tell apart.
Ref<Pallet> reportPallet()
{
    Ref<Pallet> p = makeRef<Pallet>();
    p->amount = 1;
    p->areaefficiency = 0.5;
    p->boxorder = 2;
    p->boxperheight = 3;
    p->boxperlayer = 4;
    p->boxperlength = 5;
    p->boxperpallet = 6;
    p->boxperwidth = 7;
    p->code = "C-1";
    p->comment = "a comment";
    p->currency = "EUR";
    p->description = "desc";
    // The .25, .125 and .375 fractions are exact in binary, so the one-decimal length mask rounds
    // them visibly: 1345.25 gives 1345.3, 1200.125 gives 1200.1.
    p->heightconstraint = 1345.25;
    p->lengthconstraint = 1200.125;
    p->loadheight = 1000.375;
    p->loadlength = 1150.625;
    p->loadweight = 500.0625;
    p->loadwidth = 780.875;
    p->name = "Euro";
    p->orientation = 1;
    p->palletcolor = RGB(1, 2, 3);
    p->palletheight = 144.5;
    p->palletlength = 1200.5;
    p->cubevolume = 1.25;
    p->loadvolume = 0.875;
    p->palletvolume = 0.0625;
    p->palletweight = 25.125;
    p->palletwidth = 800.75;
    // A negative count shows that whole numbers are reported with their sign, as -8.
    p->PPperpallet = -8;
    p->shippingCost = 12.3456;
    p->slipthickness = 2.5;
    p->type = "10";
    p->loadtype = "other";
    p->volumeefficiency = 0.123456;
    p->waytype = 9;
    p->weightconstraint = 3000.5;
    p->weightefficiency = 1.5;
    p->widthconstraint = 800.25;
    p->x = 10.5;
    p->y = -20.25;
    p->z = 0;
    return p;
}

std::string fixture(const std::string &name)
{
    // Fixtures are read from the PALLET_FIXTURES directory as raw bytes and returned whole as one
    // string.
    std::ifstream in(std::string(PALLET_FIXTURES) + "/reports/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(PalletReport, ValuesByKey)
{
    const Ref<Pallet> p = reportPallet();
    // Length mask one decimal, weight mask two, cost mask three.
    const std::pair<const char *, const char *> expected[] = {
        {"pallet_amount", "1"},
        {"areaefficiency", "50.00%"},
        {"boxorder", "2"},
        {"boxperheight", "3"},
        {"boxperlayer", "4"},
        {"boxperlength", "5"},
        {"boxperpallet", "6"},
        {"boxperwidth", "7"},
        {"pallet_code", "C-1"},
        {"comment", "a comment"},
        {"pallet_currency", "EUR"},
        {"pallet_description", "desc"},
        {"heightconstraint", "1345.3"},
        {"lengthconstraint", "1200.1"},
        {"loadheight", "1000.4"},
        {"loadlength", "1150.6"},
        {"loadweight", "500.06"},
        {"loadwidth", "780.9"},
        {"name", "Euro"},
        {"pallet_orientation", "1"},
        {"palletcolor", "#010203"},
        {"palletheight", "144.5"},
        {"palletlength", "1200.5"},
        {"cubevolume", "1.3"},
        {"loadvolume", "0.9"},
        {"palletvolume", "0.1"},
        {"palletweight", "25.13"},
        {"palletwidth", "800.8"},
        {"ppperpallet", "-8"},
        {"pallet_shippingcost", "12.346"},
        {"slipthickness", "2.5"},
        {"loadtype", "10"},
        {"volumeefficiency", "12.35%"},
        {"waytype", "9"},
        {"weightconstraint", "3000.50"},
        {"weightefficiency", "150.00%"},
        {"widthconstraint", "800.3"},
        {"pallet_x", "10.5"},
        {"pallet_y", "-20.3"},
        {"pallet_z", "0.0"},
        {"", ""},
        {"pallet_dividers", ""},
        {"pallet_name", ""},
        {"unknown", ""},
    };
    // The masks go in the order length, weight, cost; volumes such as cubevolume also take the
    // length mask, so 1.25 becomes 1.3, and efficiencies come out times 100 with two decimals, so
    // 0.123456 gives 12.35%. The key loadtype reports the type field, 10, not loadtype; empty,
    // unknown and the other listed keys give an empty text.
    for (const auto &[key, text] : expected)
        EXPECT_EQ(p->valor(key, "0.0", "0.00", "0.000"), text) << key;
}

TEST(PalletReport, ColourTextsReadBack)
{
    Ref<Pallet> p = reportPallet();
    p->palletcolor = Color();
    // A default colour reports as six zero hex digits, both through valor and as the ninth field
    // of the report line.
    EXPECT_EQ(p->valor("palletcolor", "", "", ""), "#000000");
    EXPECT_EQ(NthField(p->reportLine(";"), ";", 9), "#000000");
    p->palletcolor = RGB(171, 16, 15);
    // Hex digits are upper case, two per channel: 171, 16 and 15 give AB, 10 and 0F.
    EXPECT_EQ(p->valor("palletcolor", "", "", ""), "#AB100F");
}

TEST(PalletReport, ReportLine)
{
    Ref<Pallet> p = reportPallet();
    // Fields in order: code, description, shipping cost, load length, width, height and weight,
    // cube volume, colour, x, y, z and orientation, each number through CStr rather than a mask.
    EXPECT_EQ(p->reportLine("|"),
              "C-1|desc|" + CStr(12.3456) + "|" + CStr(1150.625) + "|" + CStr(780.875) + "|"
                  + CStr(1000.375) + "|" + CStr(500.0625) + "|" + CStr(1.25) + "|#010203|"
                  + CStr(10.5) + "|" + CStr(-20.25) + "|0|1");
    EXPECT_EQ(p->reportLine("|"),
              "C-1|desc|12.3456|1150.625|780.875|1000.375|500.0625|1.25|#010203|10.5|-20.25|0|1");

    p->code.clear();
    p->description.clear();
    EXPECT_EQ(p->reportLine(", ").substr(0, 5), ", , 1");
    // An empty separator runs the fields together; with empty code and description the line starts
    // with two separators.
    EXPECT_EQ(p->reportLine(""), "12.34561150.625780.8751000.375500.06251.25#01020310.5-20.2501");
}

TEST(PalletOlderReader, MillimetresReadForCentimetres)
{
    XmlDocument doc;
    doc.LoadXml(fixture("old_pallet.xml"));
    Pallet p;
    p.palletheight = 14.5;
    p.type = "kept";
    p.name = "kept";
    p.x = 3;
    // Unit 1 scales lengths by 0.1, so 800.5 is stored as 800.5 times 0.1, while weights, volumes,
    // efficiencies and the cost stay as stored.
    p.initFromXML(doc, 1, XmlNode());

    EXPECT_EQ(p.unit, 1);
    EXPECT_EQ(p.palletlength, 100);
    EXPECT_EQ(p.palletwidth, 800.5 * 0.1);
    // Weights and volumes keep their values between millimetres and centimetres.
    EXPECT_EQ(p.palletweight, 25.5);
    EXPECT_EQ(p.palletvolume, 0.3);
    EXPECT_EQ(p.cubevolume, 1.5);
    EXPECT_EQ(p.areaefficiency, 0.5);
    EXPECT_EQ(p.volumeefficiency, 0.25);
    EXPECT_EQ(p.weightefficiency, 0.125);
    EXPECT_EQ(p.shippingCost, 12.5);
    // The first element of a name counts; texts stay encoded.
    EXPECT_EQ(p.comment, "first &amp; best");
    // The loadtype element fills loadtype; type keeps what it had.
    EXPECT_EQ(p.loadtype, "12");
    EXPECT_EQ(p.type, "kept");
    EXPECT_EQ(p.boxorder, 7);
    // Only "true" sets a flag; nothing clears one.
    EXPECT_FALSE(p.dontStack);
    EXPECT_TRUE(p.lengthlength);
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(p.palletcolor, RGB(10, 11, 12));
    // Elements it does not read, and properties without an element, keep their values.
    EXPECT_EQ(p.name, "kept");
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.palletheight, 14.5);
    EXPECT_TRUE(p.caixa.empty());
}

TEST(PalletOlderReader, FactorsToInchesAndAGivenElement)
{
    XmlDocument doc;
    doc.LoadXml(fixture("old_pallet_inches.xml"));
    // Factors for unit 2: millimetres to inches, kilograms to pounds, cubic metres to cubic feet.
    const double fL = 0.03937007874015748, fW = 2.205, fV = 35.3146667;

    Pallet outer;
    // Without a node the document's first child is read and its values are scaled into inches;
    // efficiency and cost are not scaled.
    outer.initFromXML(doc, 2, XmlNode());
    EXPECT_EQ(outer.unit, 2);
    EXPECT_EQ(outer.palletlength, 1000 * fL);
    EXPECT_EQ(outer.loadweight, 500 * fW);
    EXPECT_EQ(outer.loadvolume, 2 * fV);
    EXPECT_EQ(outer.cubevolume, 2 * fV);
    EXPECT_EQ(outer.areaefficiency, 0.5);
    EXPECT_EQ(outer.shippingCost, 3.5);
    EXPECT_EQ(outer.name, "outer");

    // A given element is read instead of the first child, in its own unit.
    Pallet inner;
    // This element's lengths are read as inches and its weights as pounds, so unit 0 multiplies by
    // 25.4 and by 0.4535..., which is 1 / 2.205.
    inner.initFromXML(doc, 0, doc.Child(0).Xql("pallet").Item(0));
    EXPECT_EQ(inner.unit, 0);
    EXPECT_EQ(inner.palletlength, 48 * 25.4);
    EXPECT_EQ(inner.loadweight, 100 * 0.4535147392290249);
    EXPECT_EQ(inner.name, "inner");

    // An element without any of the vocabulary changes only the unit.
    Pallet bare;
    bare.palletlength = 5;
    bare.initFromXML(doc, 1, doc.Child(0).Xql("other").Item(0));
    EXPECT_EQ(bare.unit, 1);
    EXPECT_EQ(bare.palletlength, 5);
}

TEST(PalletOlderReader, EveryElementByItsReading)
{
    XmlDocument doc;
    doc.LoadXml(fixture("old_pallet_all.xml"));
    Pallet p;
    p.lengthlength = false;
    p.widthlength = false;
    // Both flags start false, so the test sees the reader set them.
    p.initFromXML(doc, 2, XmlNode());

    const double fL = 0.03937007874015748, fW = 2.205, fV = 35.3146667;
    // Each entry pairs a member with its stored value and the unit 2 factor applied to it;
    // efficiencies and cost take 1.
    const std::tuple<double Pallet::*, double, double> numbers[] = {
        {&Pallet::areaefficiency, 0.11, 1},       {&Pallet::heightconstraint, 1345.5, fL},
        {&Pallet::lengthconstraint, 1200.25, fL}, {&Pallet::loadheight, 1000.5, fL},
        {&Pallet::loadlength, 1150.5, fL},        {&Pallet::loadweight, 500.5, fW},
        {&Pallet::loadwidth, 780.5, fL},          {&Pallet::minloadheight, 10.5, fL},
        {&Pallet::minloadlength, 20.5, fL},       {&Pallet::minloadwidth, 30.5, fL},
        {&Pallet::palletheight, 144.5, fL},       {&Pallet::palletlength, 1200.5, fL},
        {&Pallet::cubevolume, 1.5, fV},           {&Pallet::loadvolume, 0.75, fV},
        {&Pallet::palletvolume, 0.25, fV},        {&Pallet::palletweight, 25.5, fW},
        {&Pallet::palletwidth, 800.5, fL},        {&Pallet::shippingCost, 12.5, 1},
        {&Pallet::slipthickness, 2.5, fL},        {&Pallet::volumeefficiency, 0.22, 1},
        {&Pallet::weightconstraint, 3000.5, fW},  {&Pallet::weightefficiency, 0.33, 1},
        {&Pallet::widthconstraint, 800.25, fL},
    };
    for (const auto &[member, value, factor] : numbers)
        EXPECT_EQ(p.*member, value * factor) << value;

    // Whole numbers are read without any unit factor.
    const std::pair<int32_t Pallet::*, int32_t> wholeNumbers[] = {
        {&Pallet::boxorder, 2},     {&Pallet::boxperheight, 3}, {&Pallet::boxperlayer, 4},
        {&Pallet::boxperlength, 5}, {&Pallet::boxperpallet, 6}, {&Pallet::boxperwidth, 7},
        {&Pallet::amount, 8},       {&Pallet::dwgType, 1},      {&Pallet::PPperpallet, 9},
        {&Pallet::waytype, 10},
    };
    for (const auto &[member, value] : wholeNumbers)
        EXPECT_EQ(p.*member, value);

    const std::pair<std::string Pallet::*, const char *> texts[] = {
        {&Pallet::code, "C&amp;1"},     {&Pallet::comment, "note"}, {&Pallet::currency, "EUR"},
        {&Pallet::description, "desc"}, {&Pallet::name, "Euro"},    {&Pallet::loadtype, "12"},
    };
    for (const auto &[member, value] : texts)
        EXPECT_EQ(p.*member, value);

    // Every flag reads true in this fixture, so each must end set.
    for (bool Pallet::*flag :
         {&Pallet::dontStack, &Pallet::lengthlength, &Pallet::widthlength, &Pallet::visible})
        EXPECT_TRUE(p.*flag);
    EXPECT_EQ(p.palletcolor, RGB(10, 11, 12));
    EXPECT_EQ(p.unit, 2);
}
