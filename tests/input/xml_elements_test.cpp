#include "input/colour_table.h"
#include "input/report_checks.h"
#include "input/xml_readers.h"
#include "platform/xml.h"
#include "records/box.h"
#include "records/package.h"
#include "records/pallet.h"

#include <gtest/gtest.h>

namespace {

// Keeps the document alive with the element it hands out.
struct Element
{
    explicit Element(const std::string &xml) { doc.LoadXml(xml); }
    XmlNode node() const { return doc.FirstChild(); }
    XmlDocument doc;
};

Ref<Box> box(const std::string &xml, int32_t unit = 0)
{
    Element e(xml);
    return Globals::NodeToBox(e.node(), unit);
}

Ref<Package> pack(const std::string &xml, int32_t unit = 0)
{
    Element e(xml);
    return Globals::NodeToPack(e.node(), unit);
}

} // namespace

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
    EXPECT_EQ(b->disenho.size(), 6u);
}

TEST(BoxElement, ConversionFactorsPerUnitPair)
{
    const std::string children = "<extlength>10</extlength><box_weight>1</box_weight>"
                                 "<compression>1</compression><boardarea>1</boardarea>"
                                 "<box_volume>1</box_volume>";
    const Ref<Box> inch = box("<box unit=\"2\">" + children + "</box>", 0);
    EXPECT_EQ(inch->unit, 0);
    EXPECT_EQ(inch->extlength, 254);
    EXPECT_EQ(inch->weight, 0.4535147249698639);
    EXPECT_EQ(inch->compression, 0.4535147392290249);
    EXPECT_EQ(inch->volume, toSingle(0.02831685));
    EXPECT_EQ(inch->board, toSingle(Pow(0.304799999536704, 2)));

    const Ref<Box> toInch = box("<box unit=\"0\">" + children + "</box>", 2);
    EXPECT_EQ(toInch->extlength, toSingle(double(0.03937008f) * 10));
    EXPECT_EQ(toInch->weight, double(2.205f));
    EXPECT_EQ(toInch->board, toSingle(Pow(3.2808399, 2)));

    const Ref<Box> same = box("<box><extlength>0.1</extlength></box>");
    EXPECT_EQ(same->extlength, 0.10000000149011612);
}

TEST(BoxElement, FlagsLayersAndSafetyFactor)
{
    const Ref<Box> b = box("<box><enabled>True</enabled><enabled>False</enabled>"
                           "<verticalboxheight>False</verticalboxheight>"
                           "<verticalBoxLength>True</verticalBoxLength><layer>-2</layer>"
                           "<safetyfactor>0.5</safetyfactor><slimpack>0 1 2 3 4</slimpack>"
                           "<slimpack>1 1 2 3 4</slimpack><extlength>5</extlength>"
                           "<extlength>7</extlength></box>");
    EXPECT_TRUE(b->enabled);
    EXPECT_FALSE(b->verticalBoxHeight);
    EXPECT_TRUE(b->verticalBoxLength);
    EXPECT_EQ(b->layer, -2);
    EXPECT_EQ(b->safetyFactor, 1.0); // below the millimetre accuracy
    EXPECT_EQ(b->slimPacks.size(), 2u);
    EXPECT_EQ(b->extlength, 7);
    EXPECT_EQ(b->border.size(), 6u);

    const Ref<Box> cm = box("<box unit=\"1\"><safetyfactor>0.5</safetyfactor></box>", 1);
    EXPECT_EQ(cm->safetyFactor, 0.5);
    const Ref<Box> negative = box("<box unit=\"1\"><safetyfactor>-3</safetyfactor></box>", 1);
    EXPECT_EQ(negative->safetyFactor, 1.0);
}

TEST(PackageElement, ConversionDefaultsAndVolume)
{
    Globals::setStandardColours();
    const Ref<Package> inch =
        pack("<package unit=\"2\"><length>10</length><weight>1</weight><body>0.5</body>"
             "<cap_diam>0.3</cap_diam><pp_shippingcost>2.5</pp_shippingcost></package>");
    EXPECT_EQ(inch->length, 254);
    EXPECT_EQ(inch->weight, 0.4535147392290249);
    EXPECT_EQ(inch->body, 0.5);
    EXPECT_EQ(inch->cap_diam, 0.3);
    EXPECT_EQ(inch->shippingCost, 2.5);
    EXPECT_EQ(inch->unit, 0);

    const Ref<Package> plain = pack("<package/>");
    EXPECT_EQ(plain->cap_diam, 0.45);
    EXPECT_EQ(plain->volume, 0);
    EXPECT_EQ(plain->c1, RGB(60, 144, 68));
    EXPECT_EQ(plain->c2, RGB(136, 146, 58));
    EXPECT_EQ(plain->c3, RGB(64, 58, 146));
    EXPECT_EQ(plain->c4, RGB(0, 0, 255));

    const Ref<Package> blackHex = pack("<package><c1>000000</c1><c2>000000</c2><c3>000000</c3>"
                                       "<c4>000000</c4></package>");
    EXPECT_EQ(blackHex->c1, RGB(60, 144, 68));
    const Ref<Package> one = pack("<package><c2>#102030</c2><c1 red=\"255\"/></package>");
    EXPECT_EQ(one->c1, RGB(255, 0, 0));
    EXPECT_EQ(one->c2, RGB(16, 32, 48));
    EXPECT_EQ(one->c3, Color());

    const Ref<Package> rect = pack("<package><length>2</length><width>3</width>"
                                   "<height>4</height><heightallowed>False</heightallowed>"
                                   "<widthallowed>True</widthallowed></package>");
    EXPECT_EQ(rect->volume, 24);
    EXPECT_FALSE(rect->heightAllowed);
    EXPECT_TRUE(rect->widthAllowed);
    const Ref<Package> bottle =
        pack("<package type=\"3\"><length>2</length><width>3</width><diameter>10</diameter>"
             "<height>4</height></package>");
    EXPECT_EQ(bottle->volume, 100); // from the diameter, without pi
}

TEST(Elements, UnknownUnitsAndNumbersOutOfRangeAreRefused)
{
    EXPECT_THROW(box("<box unit=\"3\"/>"), Globals::InvalidReport);
    EXPECT_THROW(pack("<package unit=\"-1\"/>"), Globals::InvalidReport);
    EXPECT_THROW(box("<box><extlength>1e39</extlength></box>"), Globals::InvalidReport);
    EXPECT_THROW(box("<box><box_weight>1e400</box_weight></box>"), Globals::InvalidReport);
    EXPECT_THROW(box("<box unit=\"1\"><slimpack>0 0 1e308 0 3</slimpack></box>"),
                 Globals::InvalidReport);
    // Finite as a Double, infinite in the single precision a placed package holds.
    EXPECT_THROW(box("<box><slimpack>0 1e39 0 0 3</slimpack></box>"), Globals::InvalidReport);
    EXPECT_THROW(box("<box unit=\"1\"><slimpack>0 0 0 1e38 3</slimpack></box>"),
                 Globals::InvalidReport);
    EXPECT_EQ(box("<box unit=\"1\"><slimpack>0 0 3.4e37 0 3</slimpack></box>")->slimPacks.at(0),
              "0 0 3.4e+38 0 3");
    EXPECT_EQ(box("<box><slimpack>0 -3.4e38 0 0 3</slimpack></box>")->slimPacks.at(0),
              "0 -3.4e38 0 0 3");
    EXPECT_THROW(pack("<package unit=\"2\"><x>1e308</x></package>"), Globals::InvalidReport);
    EXPECT_THROW(box("<box><package unit=\"7\"/></box>"), Globals::InvalidReport);
}

TEST(PalletElement, MissingConstraintsTakeTheRequestedUnitsDefaults)
{
    struct Row
    {
        const char *xml;
        int32_t unit;
        double length, height, weight;
    };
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
    for (const Row &r : rows) {
        SCOPED_TRACE(r.xml);
        Element e(r.xml);
        const Ref<Pallet> p = Globals::NodeToPallet(e.node(), r.unit);
        ASSERT_FALSE(p.isNil());
        EXPECT_EQ(p->unit, r.unit);
        EXPECT_EQ(p->lengthconstraint, r.length);
        EXPECT_EQ(p->heightconstraint, r.height);
        EXPECT_EQ(p->weightconstraint, r.weight);
    }
}

TEST(PalletElement, SlipSheetFlags)
{
    struct Row
    {
        const char *children;
        std::vector<bool> divider;
    };
    const Row rows[] = {
        {"<pallet_dividers>1 0 1</pallet_dividers>", {true, false, true}},
        {"<pallet_dividers>1  0</pallet_dividers><boxperheight>2</boxperheight>",
         {true, false, false}}, // two blanks end the list; padded to boxperheight + 1
        {"<pallet_dividers>1 1</pallet_dividers><pallet_dividers>0</pallet_dividers>", {false}},
        {"<boxperheight>3</boxperheight>", {false, false, false, false}},
        {"<pallet_dividers>1 1 1</pallet_dividers><boxperheight>1</boxperheight>",
         {true, true, true}}, // never shortened
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.children);
        Element e(std::string("<pallet>") + r.children + "</pallet>");
        const Ref<Pallet> p = Globals::NodeToPallet(e.node(), 0);
        ASSERT_FALSE(p.isNil());
        EXPECT_EQ(p->divider, r.divider);
    }
}
