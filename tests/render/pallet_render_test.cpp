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
#include <gtest/gtest.h>
#include <string>

namespace {

const std::filesystem::path examples = std::filesystem::path(PALLET_TEST_DATA) / ".." / "examples";
const std::filesystem::path references =
    std::filesystem::path(PALLET_TEST_DATA) / "render" / "reference";

QImage paintExample(const std::string &name)
{
    Globals::setStandardColours();
    Ref<Pallet> pallet = Globals::readPallet(FolderItem((examples / name).string()), 0);
    EXPECT_FALSE(pallet.isNil()) << name;
    Picture picture(600, 400);
    if (pallet)
        Drafting::drawNewPallet(picture.graphics(), pallet, pallet->boxperheight, 0);
    return picture.image().convertToFormat(QImage::Format_RGB32);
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
    const auto reference = references / (std::filesystem::path(report).stem().string() + ".png");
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
    EXPECT_LE(differing, 600) << report << ": " << differing << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Examples, PalletRender,
                         testing::Values("block_pallet_orientations.xml",
                                         "plain_block_slip_sheets.xml", "one_layer.xml",
                                         "trays_and_see_through_cases.xml"),
                         [](const testing::TestParamInfo<std::string> &info) {
                             return std::filesystem::path(info.param).stem().string();
                         });
