// A report with one package of each type: every package read carries the designs of its type.

#include "input/colour_table.h"
#include "input/read_pallet.h"
#include "package_test_support.h"
#include "platform/folder_item.h"
#include "platform/host.h"
#include "records/box.h"
#include "records/pallet.h"

#include <gtest/gtest.h>

using namespace packtest;

TEST(PackageReport, EveryPackageReadCarriesItsDesigns)
{
    Globals::setStandardColours();
    RecordingHost host;
    ScopedHost scope(&host);
    Ref<Pallet> pallet = Globals::readPallet(
        FolderItem(std::string(PALLET_FIXTURES) + "/reports/package_types.xml"), 0);
    ASSERT_FALSE(pallet.isNil());
    EXPECT_TRUE(host.messages().empty());
    ASSERT_EQ(pallet->caixa.size(), 1u);
    const auto &packages = pallet->caixa[0]->PP;
    ASSERT_EQ(packages.size(), 4u);

    struct Expected
    {
        int32_t type, code;
        std::vector<int> figures; // per design
    };
    const Expected expected[] = {
        {0, 3, {3, 3, 3, 3, 3, 3}},
        {1, 6, {5, 5, 5}},
        {2, 3, {17}}, // entries 1 and 2 stay empty
        {3, 4, {0, 0, 3, 3, 0, 0, 0}},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("package " + std::to_string(i));
        const Package &p = *packages[i];
        EXPECT_EQ(p.type, expected[i].type);
        EXPECT_EQ(p.orientation, expected[i].code);
        const auto &figures = expected[i].figures;
        ASSERT_EQ(p.disenho.size(), p.type == 2 ? 3u : figures.size());
        for (size_t e = 0; e < figures.size(); ++e) {
            ASSERT_FALSE(p.disenho[e].isNil()) << e;
            EXPECT_EQ(p.disenho[e]->elements, shapeEntries(figures[e])) << e;
        }
    }

    // The cylinder without colours of its own is drawn in the standard ones, its far end disc
    // in the first and its side in the fourth.
    const Package &cylinder = *packages[1];
    EXPECT_EQ(cylinder.disenho[2]->FSclosed[4]->FillColor, RGB(60, 144, 68));
    EXPECT_EQ(cylinder.disenho[2]->FSclosed[3]->FillColor, RGB(0, 0, 255));
    // The pack in its upright pose: the top in c1 as read.
    EXPECT_EQ(packages[0]->disenho[2]->FSclosed[2]->FillColor, RGB(200, 30, 40));
}
