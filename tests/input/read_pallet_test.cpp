/*
 * Tests `readPallet`, which reads a pallet report in XML or plain text from a path and a requested
 * unit. When it refuses a file it returns a nil `Ref` and shows messages. The `ReadPallet` fixture
 * installs a `RecordingHost` through `ScopedHost`, so every message and log line raised during a
 * read is captured. `read()` expects a pallet and silence; `refuse()` expects nil and hands back
 * the messages. Tests cover encodings and line ends, unit checks and centimetre conversion, slim
 * box copies, older box layouts, limits and refused files. Several tests write temporary files
 * under `testfiles::path` and remove them afterwards.
 */
#include "../test_files.h"
#include "drawing/graphic_design.h"
#include "input/colour_table.h"
#include "input/read_pallet.h"
#include "platform/host.h"
#include "platform/picture.h"
#include "records/box.h"
#include "records/package.h"
#include "records/pallet.h"
#include "render/pallet/draw_pallet.h"

#include <QString>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

// The text every refused file must show, once and alone.
const std::string invalidFile = "Invalid input data file. Please try another one.";

// Fixture reports live in the reports folder under `PALLET_FIXTURES`.
std::string fixture(const std::string &name)
{
    return std::string(PALLET_FIXTURES) + "/reports/" + name;
}

class ReadPallet : public testing::Test
{
protected:
    // Each test starts with the standard colour table set.
    void SetUp() override { Globals::setStandardColours(); }

    // Reads a fixture in millimetres; a pallet must come back without any message.
    Ref<Pallet> read(const std::string &name)
    {
        // Clearing first makes the check see only this read's messages, not those of an earlier
        // read in the same test.
        host.clear();
        Ref<Pallet> p = Globals::readPallet(FolderItem(fixture(name)), 0);
        EXPECT_FALSE(p.isNil()) << name;
        EXPECT_TRUE(host.messages().empty()) << name;
        return p;
    }

    // The messages shown for a file that must give no pallet.
    std::vector<std::string> refuse(const std::string &path, int32_t unit = 0)
    {
        host.clear();
        // Unit 0 is the default here, matching the millimetre reads done by `read()`.
        Ref<Pallet> p = Globals::readPallet(FolderItem(path), unit);
        EXPECT_TRUE(p.isNil()) << path;
        return host.messages();
    }

    // `scope` is declared after `host`, so it is built after and destroyed before the host it
    // installs.
    RecordingHost host;
    ScopedHost scope {&host};
};

} // namespace

TEST_F(ReadPallet, XmlReportWithTwoBoxes)
{
    Ref<Pallet> p = read("two_boxes.xml");
    ASSERT_FALSE(p.isNil());
    EXPECT_EQ(p->unit, 0);
    EXPECT_TRUE(p->visible);
    EXPECT_EQ(p->code, "P&1 A");
    EXPECT_EQ(p->name, "N&amp;1");
    EXPECT_EQ(p->lengthconstraint, 120); // 0.5 is below the millimetre accuracy
    EXPECT_EQ(p->widthconstraint, 80);
    EXPECT_EQ(p->heightconstraint, 150);
    EXPECT_EQ(p->weightconstraint, 300);
    EXPECT_EQ(p->divider, (std::vector<bool> {true, false, false}));
    EXPECT_TRUE(p->dontStack);
    EXPECT_TRUE(p->lengthlength);
    EXPECT_FALSE(p->widthlength);
    EXPECT_EQ(p->palletcolor, RGB(128, 84, 57));
    EXPECT_TRUE(p->oldCoords.empty());

    // Measures recomputed from the boxes.
    EXPECT_EQ(p->loadlength, 100);
    EXPECT_EQ(p->loadwidth, 60);
    EXPECT_EQ(p->loadheight, 30);
    EXPECT_EQ(p->loadweight, 25);
    EXPECT_EQ(p->border, (std::vector<double> {0, 0, 0, 120, 80, 44}));
    EXPECT_EQ(p->areaefficiency, 5.0 / 8.0);
    EXPECT_DOUBLE_EQ(p->volumeefficiency, 75.0 / 544.0);
    EXPECT_EQ(p->weightefficiency, 50.0 / 300.0);

    // Boxes come back in the order the report lists them.
    ASSERT_EQ(p->caixa.size(), 2u);
    const Ref<Box> a = p->caixa[0];
    EXPECT_EQ(a->x, 0); // "x0" then "x": the later one counts
    EXPECT_EQ(a->code, "[A&B]");
    EXPECT_EQ(a->currency, "A&amp;B");
    EXPECT_EQ(a->colour, RGB(255, 0, 0));
    EXPECT_TRUE(a->standard);
    EXPECT_TRUE(a->visible);
    EXPECT_TRUE(a->verticalBoxHeight);
    EXPECT_EQ(a->safetyFactor, 1.0);
    EXPECT_EQ(a->weightconstraint, 15.0);
    EXPECT_EQ(a->layer, 1);
    EXPECT_EQ(a->slimPacks, (std::vector<std::string> {"0 1 2 3 4"}));
    ASSERT_EQ(a->PP.size(), 2u);
    EXPECT_EQ(a->PP[0]->volume, 12000);
    EXPECT_EQ(a->PP[0]->cap_diam, 0.45);
    EXPECT_EQ(a->PP[0]->c1, RGB(60, 144, 68));
    EXPECT_EQ(a->PP[0]->c4, RGB(0, 0, 255));
    EXPECT_EQ(a->PP[1]->type, 1);
    EXPECT_EQ(a->PP[1]->volume, 500000); // no factor pi
    EXPECT_EQ(a->PP[1]->c1, Color());
    EXPECT_EQ(a->PP[1]->c2, RGB(16, 32, 48));
    // The first box carries six views, built while the report is read.
    ASSERT_EQ(a->disenho.size(), 6u);
    EXPECT_FALSE(a->disenho[0].isNil());

    const Ref<Box> b = p->caixa[1];
    EXPECT_EQ(b->orientation, 1); // kept while the views were built for 0
    EXPECT_EQ(b->layer, 2);
    EXPECT_FALSE(b->visible);
    EXPECT_EQ(b->colour, RGB(0, 255, 0)); // text wins over the attributes
    EXPECT_FALSE(b->standard);
}

TEST_F(ReadPallet, LinesBeforeDoctypeAreJoinedAndReportValuesStandWithoutBoxes)
{
    Ref<Pallet> p = read("no_boxes_joined.xml");
    ASSERT_FALSE(p.isNil());
    EXPECT_EQ(p->palletlength, 125); // "12" and "5" on two lines
    EXPECT_EQ(p->loadlength, 700);
    EXPECT_EQ(p->loadweight, 42);
    EXPECT_EQ(p->areaefficiency, 0.25);
    // With no boxes nothing is recomputed: the report's load values stand and `border` stays
    // empty.
    EXPECT_TRUE(p->border.empty());
    EXPECT_EQ(p->palletcolor, RGB(10, 20, 30));
    EXPECT_EQ(p->x, 4);
    // The same 1345 and 3000 appear for the centimetre report below, where they are called the
    // default of the requested unit, here millimetres.
    EXPECT_EQ(p->heightconstraint, 1345);
    EXPECT_EQ(p->weightconstraint, 3000);
    EXPECT_EQ(p->divider, (std::vector<bool> {false}));

    // Only the first line that mentions DOCTYPE goes, whatever else it holds.
    Ref<Pallet> twice = read("doctype_twice.xml");
    ASSERT_FALSE(twice.isNil());
    EXPECT_EQ(twice->comment, "");
    EXPECT_EQ(twice->palletlength, 1200);
    EXPECT_EQ(twice->name, "n");
}

TEST_F(ReadPallet, LineEndsAndEncodings)
{
    // A file with only CR line ends reads, and the multi-line comment comes back with "\n" between
    // its lines.
    Ref<Pallet> cr = read("cr_only.xml");
    ASSERT_FALSE(cr.isNil());
    EXPECT_EQ(cr->palletlength, 1200);
    EXPECT_EQ(cr->comment, "cr\nonly");

    // Latin-1 text is returned as UTF-8: the é comes back as the two bytes C3 A9.
    Ref<Pallet> latin = read("latin1.xml");
    ASSERT_FALSE(latin.isNil());
    EXPECT_EQ(latin->description, "Caf\xC3\xA9 \xC3\xA9");
}

TEST_F(ReadPallet, Utf16ReportsWithTheirMarkReadLikeTheirUtf8Twins)
{
    // Like `read()`, but it leaves the nil check to the caller, so each twin gets its own
    // assertion with the file name.
    auto readFile = [this](const std::string &path) {
        host.clear();
        Ref<Pallet> p = Globals::readPallet(FolderItem(path), 0);
        EXPECT_TRUE(host.messages().empty()) << path;
        return p;
    };
    // Re-encodes UTF-8 text as UTF-16 code units, high byte first when big-endian. With `mark`
    // set, FE FF or FF FE goes in front. Each `QChar` is one code unit, so characters beyond the
    // basic plane are written as surrogate pairs.
    auto utf16 = [](const std::string &utf8, bool bigEndian, bool mark) {
        const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        std::string out = !mark ? "" : bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const QChar c : text) {
            const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
            out += bigEndian ? std::string {high, low} : std::string {low, high};
        }
        return out;
    };
    // Each fixture is first read as it is. It is then written in both byte orders with a mark and
    // must read back equal, field by field and box by box. Written without the mark, it must be
    // refused.
    for (const char *name : {"two_boxes.xml", "plain_two_boxes.txt", "cr_only.xml"}) {
        std::ifstream in(fixture(name), std::ios::binary);
        const std::string utf8((std::istreambuf_iterator<char>(in)), {});
        const Ref<Pallet> twin = readFile(fixture(name));
        ASSERT_FALSE(twin.isNil()) << name;
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(name) + (bigEndian ? " big-endian" : " little-endian"));
            const std::string path = testfiles::path(std::string("utf16_") + name);
            std::ofstream(path, std::ios::binary) << utf16(utf8, bigEndian, true);
            const Ref<Pallet> p = readFile(path);
            ASSERT_FALSE(p.isNil());
            EXPECT_EQ(p->code, twin->code);
            EXPECT_EQ(p->comment, twin->comment);
            EXPECT_EQ(p->palletlength, twin->palletlength);
            ASSERT_EQ(p->caixa.size(), twin->caixa.size());
            for (size_t i = 0; i < p->caixa.size(); ++i) {
                EXPECT_EQ(p->caixa[i]->code, twin->caixa[i]->code);
                EXPECT_EQ(p->caixa[i]->extlength, twin->caixa[i]->extlength);
                EXPECT_EQ(p->caixa[i]->PP.size(), twin->caixa[i]->PP.size());
            }
            // Without its mark the same bytes are no report.
            std::ofstream(path, std::ios::binary) << utf16(utf8, bigEndian, false);
            EXPECT_EQ(refuse(path), (std::vector<std::string> {invalidFile}));
            std::filesystem::remove(path);
        }
    }

    // Lines broken without a DOCTYPE line, a character beyond ASCII.
    Ref<Pallet> p = read("utf16_report.xml");
    ASSERT_FALSE(p.isNil());
    EXPECT_EQ(p->palletlength, 1200);
    // The ä is returned as the UTF-8 bytes C3 A4.
    EXPECT_EQ(p->description, "K\xC3\xA4se");
}

TEST_F(ReadPallet, SlimBoxesPlaceCopiesOfTheBoxElements)
{
    Ref<Pallet> p = read("slim_boxes.xml");
    ASSERT_FALSE(p.isNil());
    ASSERT_EQ(p->caixa.size(), 4u);
    EXPECT_EQ(p->caixa[0]->extlength, 600);
    EXPECT_EQ(p->caixa[1]->extlength, 300);
    EXPECT_EQ(p->caixa[2]->extlength, 300);
    EXPECT_EQ(p->caixa[3]->extlength, 600);
    // Two placements of the same box element are separate objects, so changing one does not change
    // the other.
    EXPECT_NE(p->caixa[1].get(), p->caixa[2].get());
    EXPECT_EQ(p->caixa[0]->orientation, 1);
    EXPECT_EQ(p->caixa[2]->orientation, 2);
    EXPECT_EQ(p->caixa[2]->layer, 3);
    EXPECT_EQ(p->caixa[3]->layer, 0);
    EXPECT_EQ(p->caixa[3]->orientation, 0);
    EXPECT_EQ(p->caixa[1]->y, 0);
    EXPECT_EQ(p->caixa[2]->y, 200);
    // `oldCoords` keeps one string per placement, as written in the report. The second and fourth
    // fields match the y and orientation of the box at the same index.
    EXPECT_EQ(
        p->oldCoords,
        (std::vector<std::string> {"0 0 144 1", "600 0 144 0", "600 200 144 2", "0.25 400 444 0"}));
    EXPECT_EQ(p->loadlength, 900);
    EXPECT_EQ(p->loadwidth, 800);
    EXPECT_EQ(p->loadheight, 600);
    EXPECT_EQ(p->loadweight, 24);
    // The copies borrow or build their views and tape designs when drawn; they carry none.
    for (const Ref<Box> &b : p->caixa) {
        EXPECT_TRUE(b->cintas.empty());
        for (const auto &view : b->disenho)
            EXPECT_TRUE(view.isNil());
    }
}

TEST_F(ReadPallet, EveryBoxOrientationCodeFromZeroToFiveIsDrawn)
{
    // Placed in each of the six codes, and the box element in the last one: each placed box is
    // drawn, none is refused.
    std::string xml = "<pallet><palletlength>1200</palletlength><palletwidth>800</palletwidth>"
                      "<box><extlength>400</extlength><extwidth>300</extwidth>"
                      "<extheight>200</extheight><orientation>5</orientation></box>";
    // Six placements, 400 apart along x, one for each orientation code from 0 to 5.
    for (int o = 0; o <= 5; ++o)
        xml += "<slimBoxes x=\"" + std::to_string(o * 400) + "\" o=\"" + std::to_string(o) + "\"/>";
    const std::string path = testfiles::path("six_orientations.xml");
    std::ofstream(path) << xml << "</pallet>";
    host.clear();
    Ref<Pallet> p = Globals::readPallet(FolderItem(path), 0);
    std::filesystem::remove(path);
    ASSERT_FALSE(p.isNil());
    ASSERT_EQ(p->caixa.size(), 6u);
    for (int o = 0; o <= 5; ++o)
        EXPECT_EQ(p->caixa[size_t(o)]->orientation, o);
    // Drawing into a small picture must raise no message. The full pallet drawing must hold at
    // least three elements per placed box.
    Picture picture(600, 400);
    Drafting::drawNewPallet(picture.graphics(), p, p->boxperheight, 0);
    EXPECT_TRUE(host.messages().empty());
    ASSERT_FALSE(p->fullPalletDWG.at(0).isNil());
    EXPECT_GE(p->fullPalletDWG.at(0)->Count(), 6 * 3);
}

TEST_F(ReadPallet, OlderAndNewerBoxLayouts)
{
    Ref<Pallet> p = read("versions.xml");
    ASSERT_FALSE(p.isNil());
    ASSERT_EQ(p->caixa.size(), 4u);
    // 4.1: the package elements are the packages.
    ASSERT_EQ(p->caixa[0]->PP.size(), 2u);
    EXPECT_EQ(p->caixa[0]->PP[1]->length, 200);
    EXPECT_EQ(p->caixa[0]->slimPacks.size(), 1u);
    // 4.2: the packages are placed copies named by the slim pack entries.
    ASSERT_EQ(p->caixa[1]->PP.size(), 2u);
    EXPECT_EQ(p->caixa[1]->PP[0]->length, 100);
    EXPECT_EQ(p->caixa[1]->PP[1]->length, 200);
    EXPECT_EQ(p->caixa[1]->PP[1]->x, 100);
    // 4.2 without slim pack entries or a count: no packages.
    EXPECT_TRUE(p->caixa[2]->PP.empty());
    // No version: the older layout.
    EXPECT_EQ(p->caixa[3]->PP.size(), 1u);
}

TEST_F(ReadPallet, CentimetreReportIsConvertedToMillimetres)
{
    Ref<Pallet> p = read("cm_report.xml");
    ASSERT_FALSE(p.isNil());
    EXPECT_EQ(p->unit, 0);
    EXPECT_EQ(p->palletlength, 1200);
    EXPECT_EQ(p->palletwidth, 800);
    // 14.4 cm becomes 144 mm. The expected value is written as the same product so it matches
    // exactly in double arithmetic.
    EXPECT_EQ(p->palletheight, 14.4 * 10);
    EXPECT_EQ(p->palletweight, 25);
    EXPECT_EQ(p->palletvolume, 0.125); // volumes and weights keep their metric units
    EXPECT_EQ(p->loadvolume, 0.75);
    EXPECT_EQ(p->slipthickness, 0.2 * 10);
    EXPECT_EQ(p->x, 10);
    EXPECT_EQ(p->heightconstraint, 1345); // the default of the requested unit
    EXPECT_EQ(p->weightconstraint, 3000);
    ASSERT_EQ(p->caixa.size(), 1u);
    const Ref<Box> b = p->caixa[0];
    EXPECT_EQ(b->unit, 0);
    EXPECT_EQ(b->extlength, 600);
    EXPECT_EQ(b->weight, 12.5);
    EXPECT_EQ(b->x, 600);
    EXPECT_EQ(b->z, 144);
    EXPECT_EQ(b->slimPacks, (std::vector<std::string> {"0 15 20 30 3 2||4"}));
    ASSERT_EQ(b->PP.size(), 1u);
    EXPECT_EQ(b->PP[0]->length, 20);
    EXPECT_EQ(b->PP[0]->unit, 0);
    EXPECT_EQ(p->oldCoords, (std::vector<std::string> {"600 0 144 1"}));
    EXPECT_EQ(p->loadlength, 400);
    EXPECT_EQ(p->loadwidth, 600);
    // Index 3 of the border is the pallet's x of 10 plus the converted pallet length of 1200.
    EXPECT_EQ(p->border.at(3), 10 + 1200);
}

TEST_F(ReadPallet, LayerCountUpToTenThousand)
{
    Ref<Pallet> p = read("layers_10000.xml");
    ASSERT_FALSE(p.isNil());
    // `divider` holds one flag per layer, up to index 10000. A file with more layers,
    // too_many_layers.xml, is among the refused files below.
    ASSERT_EQ(lastIndex(p->divider), 10000);
    EXPECT_TRUE(p->divider[1]);
    EXPECT_FALSE(p->divider[10000]);
}

TEST_F(ReadPallet, PlainTextReportWithBoxesAndPackages)
{
    Ref<Pallet> p = read("plain_two_boxes.txt");
    ASSERT_FALSE(p.isNil());
    // 0.1 read through single precision and widened back to double is 0.10000000149011612.
    EXPECT_EQ(p->areaefficiency, 0.10000000149011612);
    EXPECT_EQ(p->boxperpallet, 2);
    EXPECT_EQ(p->palletcolor, RGB(255, 0, 0));
    EXPECT_EQ(p->palletlength, 1200);
    EXPECT_EQ(p->loadlength, 1000); // the report's values stand
    EXPECT_EQ(p->weightefficiency, 0.5);
    EXPECT_EQ(p->type, "10");
    EXPECT_FALSE(p->visible);
    EXPECT_TRUE(p->lengthlength);
    EXPECT_TRUE(p->border.empty());
    // The comment keeps its whole line, "comment = " included.
    EXPECT_EQ(p->comment, "comment = hello");
    // `filePath` is stored as an absolute path, even though the fixture path may be relative.
    EXPECT_EQ(p->filePath, std::filesystem::absolute(fixture("plain_two_boxes.txt")).string());

    ASSERT_EQ(p->caixa.size(), 2u);
    const Ref<Box> a = p->caixa[0];
    EXPECT_EQ(a->code, "B1 [X]");
    EXPECT_EQ(a->description, "first "); // cut before a second "= "
    EXPECT_EQ(a->colour, RGB(10, 20, 0));
    EXPECT_EQ(a->orientation, 1);
    EXPECT_TRUE(a->standard);
    EXPECT_FALSE(a->visible); // the word True is not 1
    EXPECT_EQ(a->extlength, 600);
    EXPECT_EQ(a->z, 144);
    ASSERT_EQ(a->PP.size(), 2u);
    EXPECT_EQ(a->PP[0]->volume, 24);
    EXPECT_EQ(a->PP[0]->c1, RGB(255, 0, 0));
    EXPECT_EQ(a->PP[0]->body, 0.10000000149011612);
    EXPECT_EQ(a->PP[1]->volume, 10);
    EXPECT_TRUE(a->PP[0]->disenho.empty());
    EXPECT_EQ(a->disenho.size(), 6u);

    const Ref<Box> b = p->caixa[1];
    EXPECT_FALSE(b->standard); // 2 is not 1
    EXPECT_TRUE(b->visible);
    EXPECT_EQ(b->x, 600);
    EXPECT_TRUE(b->PP.empty());
}

TEST_F(ReadPallet, PlainTextReportWithoutBoxes)
{
    // A CRLF file reads like an LF one; the comment comes back without a trailing CR.
    for (const char *name : {"plain_zero_boxes.txt", "plain_crlf.txt"}) {
        Ref<Pallet> p = read(name);
        ASSERT_FALSE(p.isNil());
        EXPECT_TRUE(p->caixa.empty());
        EXPECT_EQ(p->comment,
                  name == std::string("plain_crlf.txt") ? "crlf comment" : "just a comment");
    }
}

TEST_F(ReadPallet, UnitMessages)
{
    // The messages name the report's own unit. A report whose unit differs from the requested one
    // is refused with that message instead of the invalid-file text.
    EXPECT_EQ(
        refuse(fixture("plain_unit_cm.txt")),
        (std::vector<std::string> {"Please change the units to cm in order to open this report."}));
    EXPECT_EQ(
        refuse(fixture("plain_two_boxes.txt"), 1),
        (std::vector<std::string> {"Please change the units to mm in order to open this report."}));
    EXPECT_EQ(
        refuse(fixture("plain_two_boxes.txt"), 2),
        (std::vector<std::string> {"Please change the units to mm in order to open this report."}));
    EXPECT_EQ(
        refuse(fixture("plain_unit_cm.txt"), 2),
        (std::vector<std::string> {"Please change the units to cm in order to open this report."}));
    EXPECT_EQ(refuse(fixture("plain_unit_inch.txt"), 0),
              (std::vector<std::string> {
                  "Please change the units to inches in order to open this report."}));
    // The unit line is read as the loader reads it: "unit= 1" is unit 1.
    EXPECT_EQ(
        refuse(fixture("plain_unit_tight.txt"), 0),
        (std::vector<std::string> {"Please change the units to cm in order to open this report."}));
    // The same file read with the unit it asks for, 1, loads and keeps unit 1, so unit 1 is
    // centimetres.
    Ref<Pallet> tight = Globals::readPallet(FolderItem(fixture("plain_unit_tight.txt")), 1);
    ASSERT_FALSE(tight.isNil());
    EXPECT_EQ(tight->unit, 1);
}

TEST_F(ReadPallet, EveryRefusedFileShowsTheInvalidFileMessageOnce)
{
    const char *names[] = {
        "plain_unit_7.txt",
        "plain_unit_256.txt",
        "plain_truncated.txt",
        "plain_no_comment.txt",
        "plain_negative_count.txt",
        "plain_fractional_count.txt",
        "plain_huge_count.txt",
        "plain_nonfinite.txt",
        "wrong_root.xml",
        "unknown_unit_pallet.xml",
        "unknown_unit_box.xml",
        "unknown_unit_package.xml",
        "nonfinite_box.xml",
        "nonfinite_pallet.xml",
        "nonfinite_volume.xml",
        "nonfinite_slimpack.xml",
        "single_overflow_slimpack.xml",
        "nonfinite_placement.xml",
        "placement_id.xml",
        "box_orientation_7.xml",
        "placement_orientation_7.xml",
        "placed_box_orientation_negative.xml",
        "plain_orientation_6.txt",
        "plain_package_too_large.txt",
        "too_many_layers.xml",
        "malformed.xml",
        "empty.txt",
        "binary.bin",
    };
    // Each refusal must show exactly one message, the invalid-file text, and nothing else.
    for (const char *name : names)
        EXPECT_EQ(refuse(fixture(name)), (std::vector<std::string> {invalidFile})) << name;

    // A file that cannot be read.
    EXPECT_EQ(refuse(fixture("no_such_file.xml")), (std::vector<std::string> {invalidFile}));
    // A folder path is refused the same way as a missing file.
    EXPECT_EQ(refuse(PALLET_FIXTURES), (std::vector<std::string> {invalidFile}));
}

TEST_F(ReadPallet, PlainTextPackagesAtMostTenTimesTheirBoxInItsUnit)
{
    // The first box is 600 mm long at most; its first package's length in its own unit.
    std::ifstream in(fixture("plain_two_boxes.txt"), std::ios::binary);
    const std::string text {std::istreambuf_iterator<char>(in), {}};
    const std::string lines = "length = 2\norientation = 3\ntype = 0\nunit = 0\n";
    // The replace below relies on this exact run of lines being present in the fixture. If it is
    // absent, `find` gives `npos` and the replace would fail.
    ASSERT_NE(text.find(lines), std::string::npos);
    struct Case
    {
        const char *length, *unit;
        bool fits;
    };
    // The box is 600 mm, so a package may be 6000 long in mm, 600 in cm, and 6000 / 25.4 = 236.22
    // in inches. So 236.2 fits and 236.3 does not. A negative length is measured by its size and
    // is refused too.
    for (const Case &c :
         {Case {"6000", "0", true}, Case {"6000.5", "0", false}, Case {"-6000.5", "0", false},
          Case {"600", "1", true}, Case {"600.1", "1", false}, Case {"236.2", "2", true},
          Case {"236.3", "2", false}}) {
        std::string report = text;
        report.replace(report.find(lines), lines.size(),
                       std::string("length = ") + c.length
                           + "\norientation = 3\ntype = 0\nunit = " + c.unit + "\n");
        const std::string path = testfiles::path("plain_package.txt");
        std::ofstream(path, std::ios::binary) << report;
        host.clear();
        Ref<Pallet> p = Globals::readPallet(FolderItem(path), 0);
        std::filesystem::remove(path);
        EXPECT_EQ(p.isNil(), !c.fits) << c.length << " in unit " << c.unit;
        EXPECT_EQ(host.messages(),
                  c.fits ? std::vector<std::string> {} : std::vector<std::string> {invalidFile});
    }
}

TEST_F(ReadPallet, BoxesThatFailWhileReadShowOneMessage)
{
    // Each case's pack is placed in a pose without a drawing: building its views fails, and the
    // message that says so is shown for the first box only, the others go to the system log. A
    // report that is refused after such a box says nothing more either.
    const std::string failed = "Error in adding package drawings.";
    struct Case
    {
        const char *name;
        bool pallet;
        std::vector<std::string> logged;
    };
    // With two failing boxes, the message is shown once and both failures go to the log. When a
    // later refusal follows a failing box, the invalid-file text goes to the log instead of being
    // shown. A failing box that is later placed gives just the one shown message.
    for (const Case &c : {Case {"failing_boxes.xml", true, {failed, failed}},
                          Case {"failing_box_then_invalid.xml", false, {invalidFile}},
                          Case {"failing_box_placed.xml", true, {}}}) {
        host.clear();
        Ref<Pallet> p = Globals::readPallet(FolderItem(fixture(c.name)), 0);
        EXPECT_EQ(p.isNil(), !c.pallet) << c.name;
        EXPECT_EQ(host.messages(), std::vector<std::string> {failed}) << c.name;
        EXPECT_EQ(host.logLines(), c.logged) << c.name;
    }
    // Each read has its own message.
    host.clear();
    Globals::readPallet(FolderItem(fixture("failing_boxes.xml")), 0);
    Globals::readPallet(FolderItem(fixture("failing_boxes.xml")), 0);
    EXPECT_EQ(host.messages(), (std::vector<std::string> {failed, failed}));
}

TEST_F(ReadPallet, ThousandsOfThinRectangularBottlesAreRefusedBeforeAnyIsDrawn)
{
    // Each bottle's probe is 4,096 pixels wide at most, and a thin outline costs the most to
    // draw there: 8,000 bottles of 1,000 m by 50 mm would take two minutes, which the estimate
    // sees before any is drawn. The same in centimetres, read for millimetres, is as wide.
    auto bottles = [](int count, const char *unit, const char *length, const char *width) {
        std::string xml = "<pallet><box><extlength>1000000</extlength>";
        for (int i = 0; i < count; ++i)
            xml += std::string("<vekpackage unit=\"") + unit + "\" type=\"3\"><length>" + length
                + "</length><width>" + width + "</width><height>100</height></vekpackage>";
        return xml + "</box></pallet>";
    };
    const std::string path = testfiles::path("thin_bottles.xml");
    for (const std::string &xml :
         {bottles(8000, "0", "1000000", "50"), bottles(8000, "1", "100000", "5.05")}) {
        std::ofstream(path) << xml;
        const std::vector<std::string> shown = refuse(path);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].starts_with("The report is too large to draw.\nReading and drawing "
                                         "it would take about "))
            << shown[0];
    }
    // One such bottle, or packs of that size, are drawn as usual.
    std::string packs = bottles(1464, "0", "1000000", "50");
    // The search restarts at `at`: the replacement has the same eight characters as the pattern
    // and no longer matches, so each occurrence is replaced once.
    for (size_t at = packs.find("type=\"3\""); at != std::string::npos;
         at = packs.find("type=\"3\"", at))
        packs.replace(at, 8, "type=\"0\"");
    for (const std::string &xml : {bottles(1, "0", "1000000", "50"), packs}) {
        std::ofstream(path) << xml;
        host.clear();
        Ref<Pallet> p = Globals::readPallet(FolderItem(path), 0);
        ASSERT_FALSE(p.isNil());
        EXPECT_TRUE(host.messages().empty());
        // The first package of the accepted report has at least six views.
        EXPECT_GE(p->caixa.at(0)->PP.at(0)->disenho.size(), 6u);
    }
    std::filesystem::remove(path);
}
