// The cached group of a pallet paints exactly the pixels that painting its items one by one
// paints: for example reports, fixtures and hostile ones (long labels, a box placed again and again
// at one place, many placements, packages far larger than their case, a pallet fitted at a huge
// scale), in both views, at several sizes, on the first paint and on a repaint.

#include "../platform/item_by_item.h"
#include "input/colour_table.h"
#include "input/read_pallet.h"
#include "platform/folder_item.h"
#include "platform/host.h"
#include "platform/object2d.h"
#include "platform/picture.h"
#include "records/pallet.h"
#include "render/pallet/draw_pallet.h"

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::filesystem::path testData(PALLET_TEST_DATA);

std::string palletHead()
{
    return "<pallet unit=\"0\"><palletlength>1200</palletlength><palletwidth>800</palletwidth>"
           "<palletheight>144</palletheight>";
}

std::string longLabel()
{
    std::string code = "[";
    for (int i = 0; i < 1500; ++i)
        code += char('A' + i % 26);
    return palletHead() + "<box><box_code>" + code + "</box_code><extlength>400</extlength>"
        + "<extwidth>300</extwidth><extheight>200</extheight></box></pallet>";
}

// One labelled, translucent box placed again and again at one place: its blocks repeat.
std::string placedAtOnePlace()
{
    std::string s = palletHead() + "<box><box_code>[ABCD](EF)</box_code><extlength>400.3"
        + "</extlength><extwidth>300.1</extwidth><extheight>200.2</extheight></box>";
    for (int i = 0; i < 600; ++i)
        s += "<slimBoxes/>";
    return s + "</pallet>";
}

std::string placedAllOver()
{
    std::string s = palletHead() + "<box><box_code>[AB](C)</box_code><extlength>400</extlength>"
        + "<extwidth>300</extwidth><extheight>200</extheight><colour>#C08040</colour></box>";
    for (int i = 0; i < 300; ++i)
        s += "<slimBoxes id=\"0\" x=\"" + std::to_string((i * 37) % 900) + ".1\" y=\""
            + std::to_string((i * 53) % 600) + "\" z=\"" + std::to_string(i / 40 * 200) + "\" o=\""
            + std::to_string(i % 2) + "\" l=\"1\"/>";
    return s + "</pallet>";
}

// Packages of 4 m, the largest a 400 mm see-through case may hold, turned three ways.
std::string hugePackages()
{
    std::string s = palletHead()
        + "<box version=\"4.2\"><box_code>[HUGE](1)</box_code><box_type>2</box_type>"
        + "<extlength>400</extlength><extwidth>300</extwidth><extheight>200</extheight>"
        + "<count>3</count><package type=\"0\"><length>4000</length><width>4000</width>"
        + "<height>4000</height><orientation>3</orientation></package>";
    for (int k = 0; k < 3; ++k)
        s += "<slimpack>0 " + std::to_string(k * 100) + " 0 0 " + std::to_string(k) + "</slimpack>";
    s += "</box>";
    for (int i = 0; i < 3; ++i)
        s += "<slimBoxes id=\"0\" x=\"" + std::to_string(i * 400) + "\" y=\"0\" z=\"0\" o=\""
            + std::to_string(i) + "\" l=\"1\"/>";
    return s + "</pallet>";
}

struct Report
{
    std::string name;
    std::filesystem::path path;
};

std::vector<Report> reports(const std::filesystem::path &dir)
{
    std::vector<Report> out;
    for (const auto &entry : std::filesystem::directory_iterator(testData / ".." / "examples"))
        out.push_back({entry.path().filename().string(), entry.path()});
    for (const char *name :
         {"two_boxes.xml", "package_types.xml", "cm_report.xml", "old_pallet_all.xml",
          "plain_two_boxes.txt", "tiny_pallet.xml", "plain_far_off_canvas.txt"})
        out.push_back({name, testData / "fixtures" / "reports" / name});
    const std::pair<const char *, std::string> made[] = {
        {"long label", longLabel()},
        {"one box placed 600 times at one place", placedAtOnePlace()},
        {"one box placed 300 times all over", placedAllOver()},
        {"packages of 4 m", hugePackages()},
    };
    for (const auto &[name, text] : made) {
        const auto path = dir / (std::string(name) + ".xml");
        std::ofstream(path) << text;
        out.push_back({name, path});
    }
    return out;
}

} // namespace

TEST(PaintIdentity, CachedGroupPaintsAsItsItemsOneByOne)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    Globals::setStandardColours();
    const QSize sizes[] = {{600, 400}, {203, 131}, {1000, 700}, {37, 23}};
    const auto dir =
        std::filesystem::temp_directory_path() / ("paint_identity_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    struct Remove
    {
        std::filesystem::path dir;
        ~Remove() { std::filesystem::remove_all(dir); }
    } remove {dir};
    for (const Report &report : reports(dir)) {
        for (int view : {0, 1}) {
            SCOPED_TRACE(report.name + ", view " + std::to_string(view));
            Ref<Pallet> pallet = Globals::readPallet(FolderItem(report.path.string()), 0);
            ASSERT_FALSE(pallet.isNil());
            for (const QSize size : sizes) {
                SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
                // First paint (it builds the group), a repaint over it, and a repaint into a
                // fresh picture.
                Picture cached(size.width(), size.height());
                Drafting::drawNewPallet(cached.graphics(), pallet, pallet->boxperheight, view);
                const QImage first = cached.image().copy();
                Drafting::drawNewPallet(cached.graphics(), pallet, pallet->boxperheight, view);
                const QImage over = cached.image().copy();
                Picture fresh(size.width(), size.height());
                Drafting::drawNewPallet(fresh.graphics(), pallet, pallet->boxperheight, view);

                // The same items painted one by one, through the same paint of the window.
                const Ref<Group2D> group = pallet->fullPalletDWG.at(view);
                ASSERT_FALSE(group.isNil());
                auto plain = makeRef<ItemByItem>();
                for (const auto &item : group->items())
                    plain->Append(item);
                pallet->fullPalletDWG.at(view) = plain;
                Picture straight(size.width(), size.height());
                Drafting::drawNewPallet(straight.graphics(), pallet, pallet->boxperheight, view);
                const QImage straightFirst = straight.image().copy();
                Drafting::drawNewPallet(straight.graphics(), pallet, pallet->boxperheight, view);
                pallet->fullPalletDWG.at(view) = group;

                EXPECT_TRUE(first == straightFirst);
                EXPECT_TRUE(over == straight.image());
                EXPECT_TRUE(fresh.image() == straightFirst);
            }
        }
    }
    EXPECT_TRUE(host.messages().empty());
}
