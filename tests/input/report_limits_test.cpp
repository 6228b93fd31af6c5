// A report is held to the limits of its work as it is read and first painted, whoever reads it:
// past one it gives no pallet and one message, and what was made for it is gone.

#include "../read_report.h"
#include "input/colour_table.h"
#include "platform/host.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "platform/work_limits.h"
#include "records/pallet.h"
#include "render/pallet/draw_pallet.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using WorkLimits::Limits;

constexpr uint64_t GiB = uint64_t(1) << 30;
const std::string tooLarge = "The report is too large to draw.\n";

// `count` trays of 24 round bottles, each a box element of its own that builds its own views,
// side by side and layer over layer.
std::string bottleTrays(int count)
{
    std::string s = "<pallet unit=\"0\"><palletlength>1200</palletlength><palletwidth>800"
                    "</palletwidth><palletheight>144</palletheight>";
    for (int i = 0; i < count; ++i) {
        s += "<box version=\"4.2\"><box_type>1</box_type><extlength>400.1</extlength>"
             "<extwidth>270.2</extwidth><extheight>250.3</extheight><count>24</count>"
             "<x>"
            + Str(i % 3 * 400.1) + "</x><y>" + Str(i / 3 % 3 * 270.2) + "</y><z>"
            + Str(i / 9 * 250.3)
            + "</z><package type=\"2\"><diameter>66.1</diameter><height>240.2</height></package>";
        for (int k = 0; k < 24; ++k)
            s += "<slimpack>0 " + Str(k % 6 * 66.1) + " " + Str(k / 6 * 66.1) + " 0 3</slimpack>";
        s += "</box>";
    }
    return s + "</pallet>";
}

// Empty see-through cases as large as the pallet, placed over each other: each paints large
// translucent faces.
std::string seeThroughCases(int count)
{
    std::string s = "<pallet unit=\"0\"><palletlength>1200</palletlength><palletwidth>800"
                    "</palletwidth><palletheight>144</palletheight><box version=\"4.2\"><box_type>"
                    "2</box_type><extlength>1200</extlength><extwidth>800</extwidth><extheight>"
                    "1000</extheight></box>";
    for (int i = 0; i < count; ++i)
        s += "<slimBoxes x=\"" + Str(i * 0.01) + "\"/>";
    return s + "</pallet>";
}

class MeasuredReport : public testing::Test
{
protected:
    void SetUp() override { Globals::setStandardColours(); }

    Ref<Pallet> read(const std::string &text)
    {
        return testfiles::readReport(text, "report_limits.xml");
    }

    RecordingHost host;
    ScopedHost scope {&host};
};

} // namespace

TEST_F(MeasuredReport, EachLimitRefusesTheReportWithOneMessage)
{
    const Limits roomy {60, 64 * GiB};
    struct Case
    {
        const char *name;
        std::string report;
        // The limits of the read, then of the first paint.
        Limits read, paint;
        const char *line;
    };
    const Case cases[] = {
        {"memory, as soon as the read begins",
         bottleTrays(3),
         {10, 1 << 20},
         roomy,
         "It needs more than 1 MiB of memory."},
        {"time, while the boxes are read",
         bottleTrays(300),
         {0.02, 64 * GiB},
         roomy,
         "Reading and drawing it took more than 0.02 seconds."},
        {"time, the read's counted into the first paint",
         bottleTrays(3),
         roomy,
         {0, 64 * GiB},
         "Reading and drawing it took more than 0 seconds."},
        {"memory, at the first paint",
         bottleTrays(3),
         roomy,
         {60, 1 << 20},
         "It needs more than 1 MiB of memory."},
    };
    for (const Case &c : cases) {
        host.clear();
        Ref<Pallet> pallet;
        {
            WorkLimits::ScopedLimits limits(c.read);
            pallet = read(c.report);
        }
        if (pallet) {
            WorkLimits::ScopedLimits limits(c.paint);
            Picture picture(1200, 900);
            EXPECT_FALSE(Drafting::drawNewPallet(picture.graphics(), pallet, 0, 0)) << c.name;
            // What the first paint composed is dropped with it.
            EXPECT_TRUE(pallet->fullPalletDWG.at(0).isNil()) << c.name;
            EXPECT_TRUE(pallet->disenho.at(0).isNil()) << c.name;
        }
        EXPECT_EQ(host.messages(), std::vector<std::string> {tooLarge + c.line}) << c.name;
        EXPECT_TRUE(host.logLines().empty()) << c.name;
        EXPECT_FALSE(WorkLimits::stopping()) << c.name;
    }

    // Within the limits the same reports read and draw.
    host.clear();
    for (const std::string &report : {bottleTrays(3), seeThroughCases(2)}) {
        Ref<Pallet> pallet = read(report);
        ASSERT_FALSE(pallet.isNil());
        Picture picture(600, 400);
        EXPECT_TRUE(Drafting::drawNewPallet(picture.graphics(), pallet, 0, 0));
        EXPECT_FALSE(pallet->fullPalletDWG.at(0).isNil());
    }
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(MeasuredReport, AFileLargerThanTheMemoryAllowedIsNotRead)
{
    // Padded far beyond the limit with blanks, which a report may hold anywhere.
    WorkLimits::ScopedLimits limits({10, uint64_t(WorkLimits::residentBytes()) + (8 << 20)});
    EXPECT_TRUE(read(bottleTrays(1) + std::string(16 << 20, ' ')).isNil());
    EXPECT_EQ(host.messages(),
              std::vector<std::string> {WorkLimits::Stop(WorkLimits::Limit::Memory).message()});
}

TEST_F(MeasuredReport, WhatTheReadTookCountsIntoTheFirstDrawing)
{
    // The read keeps what it took...
    const auto start = std::chrono::steady_clock::now();
    Ref<Pallet> pallet = read(bottleTrays(3));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(pallet.isNil());
    EXPECT_GT(pallet->readWork.wall, 0);
    EXPECT_GT(pallet->readWork.cpu, 0);
    EXPECT_LE(pallet->readWork.wall, took.count());

    // ...and its first drawing goes on from there: a read that took the whole time leaves none.
    WorkLimits::ScopedLimits limits({60, 64 * GiB});
    pallet->readWork.wall = pallet->readWork.cpu = 60.5;
    Picture picture(600, 400);
    EXPECT_FALSE(Drafting::drawNewPallet(picture.graphics(), pallet, 0, 0));
    EXPECT_EQ(
        host.messages(),
        std::vector<std::string> {tooLarge + "Reading and drawing it took more than 60 seconds."});
    // Refused, it stays refused: asked again, it says no at once, and nothing more.
    pallet->readWork = {};
    EXPECT_FALSE(Drafting::drawNewPallet(picture.graphics(), pallet, 0, 0));
    EXPECT_TRUE(pallet->fullPalletDWG.at(0).isNil());
    EXPECT_EQ(host.messages().size(), 1u);
}
