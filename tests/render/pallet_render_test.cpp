// Example reports painted offscreen into a 600 x 400 picture, compared with reference pictures, so
// that any change in the drawing shows up. Set PALLET_WRITE_REFERENCES=1 to write the references
// anew (look at them before committing).

#include "input/colour_table.h"
#include "input/read_pallet.h"
#include "platform/folder_item.h"
#include "platform/host.h"
#include "platform/picture.h"
#include "records/pallet.h"
#include "render/pallet/draw_pallet.h"

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

const std::filesystem::path examples = std::filesystem::path(PALLET_TEST_DATA) / ".." / "examples";
const std::filesystem::path references =
    std::filesystem::path(PALLET_TEST_DATA) / "render" / "reference";

// setUp may change the pallet as read before it is painted.
QImage paintExample(const std::string &name, int width = 600, int height = 400,
                    const std::function<void(Pallet &)> &setUp = {})
{
    Globals::setStandardColours();
    Ref<Pallet> pallet = Globals::readPallet(FolderItem((examples / name).string()), 0);
    EXPECT_FALSE(pallet.isNil()) << name;
    Picture picture(width, height);
    if (pallet && setUp)
        setUp(*pallet);
    if (pallet)
        Drafting::drawNewPallet(picture.graphics(), pallet, pallet->boxperheight, 0);
    return picture.image().convertToFormat(QImage::Format_RGB32);
}

// Compares the picture with reference/<name>.png, or writes it there when asked to.
void expectReference(const QImage &image, const std::string &name)
{
    const auto reference = references / (name + ".png");
    const char *write = std::getenv("PALLET_WRITE_REFERENCES");
    if (write && std::string(write) == "1") {
        std::filesystem::create_directories(references);
        ASSERT_TRUE(image.save(QString::fromStdString(reference.string())));
        GTEST_SKIP() << "wrote " << reference;
    }
    QImage expected(QString::fromStdString(reference.string()));
    ASSERT_FALSE(expected.isNull()) << "missing reference " << reference;
    expected = expected.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), image.size());

    // Anti-aliased edges may differ slightly between builds; a changed drawing moves many pixels.
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y), b = expected.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            if (d > 48)
                ++differing;
        }
    EXPECT_LE(differing, 600) << name << ": " << differing << " pixels differ";
}

} // namespace

class PalletRender : public testing::TestWithParam<std::string>
{ };

TEST_P(PalletRender, MatchesReferencePicture)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    const std::string report = GetParam();
    const QImage image = paintExample(report);
    EXPECT_TRUE(host.messages().empty());
    expectReference(image, std::filesystem::path(report).stem().string());
}

INSTANTIATE_TEST_SUITE_P(Examples, PalletRender,
                         testing::Values("block_pallet_orientations.xml",
                                         "plain_block_slip_sheets.xml", "one_layer.xml",
                                         "trays_and_see_through_cases.xml"),
                         [](const testing::TestParamInfo<std::string> &info) {
                             return std::filesystem::path(info.param).stem().string();
                         });

TEST(PalletRender, EveryExampleKeepsItsMarginsAtAnySize)
{
    // The fit leaves 5 pixels on each side; a drawing that reaches past them is cut off (the
    // slip sheets lift the load above its own height).
    RecordingHost host;
    ScopedHost scoped(&host);
    for (const char *report :
         {"block_pallet_orientations.xml", "plain_block_slip_sheets.xml", "one_layer.xml"}) {
        for (QSize size : {QSize(600, 400), QSize(1100, 800), QSize(300, 500)}) {
            SCOPED_TRACE(std::string(report) + " at " + std::to_string(size.width()) + " x "
                         + std::to_string(size.height()));
            const QImage image = paintExample(report, size.width(), size.height());
            int top = image.height(), bottom = -1, left = image.width(), right = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            // Outlines and anti-aliased edges may reach two pixels into the margin.
            EXPECT_GE(top, 3);
            EXPECT_LE(bottom, image.height() - 4);
            EXPECT_GE(left, 3);
            EXPECT_LE(right, image.width() - 4);
        }
    }
    EXPECT_TRUE(host.messages().empty());
}

// Every accessory on an example with slip sheets: corner boards, top cap, stretch wrap, straps and
// the gravity marker (whose outer ends may run past the fitted pallet and load).
TEST(PalletRender, AccessoriesOverTheSlipSheets)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    const QImage image = paintExample("plain_block_slip_sheets.xml", 600, 400, [](Pallet &p) {
        p.hasCorners = p.hasTopCap = p.hasWrap = p.hasStraps = true;
        p.gravity_xyz = "600 400 450";
    });
    EXPECT_TRUE(host.messages().empty());
    expectReference(image, "plain_block_accessories");
}
