/*
 * Tests how pallets and boxes film their drawings into movies. The fixture installs a recording
 * host and a recording movie facility, which note each call, message and appended frame. designOf
 * builds five squares and a circle with the entry strings given, and the tests show that only
 * entries carrying a "~" mark yield frames. The last frame is compared with drawnWhole, which
 * draws the design with the same Drafting margins. Further cases check the failures that become
 * messages, the failures that reach the caller, how a pallet's block is fitted, and how a box's
 * rules differ.
 */
#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/host.h"
#include "platform/movie.h"
#include "platform/picture.h"
#include "platform/progress_bar.h"
#include "platform/recording_movie.h"
#include "records/box.h"
#include "records/pallet.h"

#include <gtest/gtest.h>

namespace {

// A closed square with side length "side", built from four edges that run round from (x, y) and
// carry the given fill.
Ref<StraightShape> square(double x, double y, double side, Color fill)
{
    auto s = makeRef<StraightShape>();
    s->addDLine(x, y, x + side, y);
    s->addDLine(x + side, y, x + side, y + side);
    s->addDLine(x + side, y + side, x, y + side);
    s->addDLine(x, y + side, x, y);
    s->FillColor = fill;
    s->BorderWidth = 0;
    return s;
}

// Shapes in drawing units, the origin bottom-left of a 100-wide block; each entry as given.
Ref<GraphicDesign> designOf(const std::vector<std::string> &entries)
{
    auto d = makeRef<GraphicDesign>();
    // Squares of side 12, each 15 further right and 10 further down than the one before: k = 0
    // sits at (10, -20) and k = 4 at (70, -60). The colours differ by k, so each newly filmed
    // square changes the frame.
    for (int k = 0; k < 5; ++k)
        d->FSclosed.push_back(square(10 + 15 * k, -20 - 10 * k, 12, RGB(40 * k, 200 - 30 * k, 90)));
    // One circle of diameter 20 at (60, -60), reached through entries such as "oval 0".
    auto circle = makeRef<CircleShape>();
    circle->setX(60);
    circle->setY(-60);
    circle->Width = 20;
    circle->Height = 20;
    circle->FillColor = RGB(255, 0, 0);
    circle->BorderWidth = 0;
    d->CSclosed.push_back(circle);
    d->elements = entries;
    return d;
}

// A pallet whose fitted block is 100 by 0 by 60: the drawing fills the frame's width.
Ref<Pallet> palletWith(const Ref<GraphicDesign> &design)
{
    // The block is the larger of the pallet and load length (100) and width (0), and the sum of
    // the heights, 10 + 50 = 60. drawnWhole is called with 100, 0, 60 to match.
    auto p = makeRef<Pallet>();
    p->palletlength = 100;
    p->palletwidth = 0;
    p->palletheight = 10;
    p->loadlength = 60;
    p->loadwidth = 0;
    p->loadheight = 50;
    p->disenho.at(0) = design;
    return p;
}

// The design drawn whole, as the last frame must show it.
QImage drawnWhole(const Ref<GraphicDesign> &design, int w, int h, double a, double b, double c)
{
    Picture picture(w, h, 32);
    // The margin string's fields 1, 2 and 3 give the scale, the x offset and the y offset; y is
    // counted from the bottom, hence h minus the field.
    const std::string m = Drafting::getDWGMargins(w, h, a, b, c);
    Ref<Group2D> group = design->spitGroup2D(nullptr);
    group->Scale = Val(NthField(m, " ", 1));
    picture.graphics().DrawObject(group, toInt32(Val(NthField(m, " ", 2))),
                                  toInt32(h - Val(NthField(m, " ", 3))));
    // Converted to RGB32 so it compares equal to a recorded frame in that same format.
    return picture.image().convertToFormat(QImage::Format_RGB32);
}

bool contains(const QImage &later, const QImage &earlier)
{
    // Every pixel drawn in the earlier frame is still drawn (no frame is cleared).
    const QRgb white = qRgb(255, 255, 255);
    // Setting the alpha bits lets a pixel count as white whatever its alpha.
    for (int y = 0; y < earlier.height(); ++y)
        for (int x = 0; x < earlier.width(); ++x)
            if ((earlier.pixel(x, y) | 0xFF000000) != white
                && (later.pixel(x, y) | 0xFF000000) == white)
                return false;
    return true;
}

// The scope members install the recording host and movie facility, so every createMovie in these
// tests works through them.
struct Film : ::testing::Test
{
    RecordingHost host;
    ScopedHost hostScope {&host};
    RecordingMovieFacility movies;
    ScopedMovieFacility movieScope {&movies};
};

} // namespace

TEST_F(Film, EachMarkedEntryGivesOneFrameDrawnOverThePrevious)
{
    // Marks piled on one entry give one frame; a marked circle gives a frame and shows; the entry
    // after the last mark is counted but filmed in no frame.
    auto design =
        designOf({"shape 0 ~", "shape 1", "shape 2 ~", "oval 0 ~", "shape 3 ~ ~", "shape 4"});
    // Entries 0, 2, 3 and 4 are marked, so there should be four frames. "shape 3 ~ ~" still gives
    // one frame, and "shape 4" is counted on the bar but never filmed.
    auto pallet = palletWith(design);
    const auto entriesBefore = design->elements;
    auto bar = makeRef<ProgressBar>();
    bar->setValue(7);

    // The bar starts at 7 to show that createMovie adds one per entry rather than setting its
    // value: 7 + 6 = 13.
    EXPECT_TRUE(pallet->createMovie(FolderItem("/tmp/out.mov"), 160, 120, 0, bar));

    EXPECT_EQ(
        movies.calls,
        (std::vector<std::string> {"CreateMovie /tmp/out.mov", "NewVideoTrack 160 120 32.000000",
                                   "SelectCompressionSettings", "AppendPicture", "AppendPicture",
                                   "AppendPicture", "AppendPicture", "Finish", "ReleaseMovie"}));
    ASSERT_EQ(movies.frames.size(), 4u);
    EXPECT_EQ(bar->Value(), 7 + 6);
    EXPECT_GE(host.yields, 6); // at least once per entry (drawing may yield as well)
    EXPECT_TRUE(host.messages().empty());
    // Each frame must differ from the one before and keep every pixel it drew.
    for (size_t k = 1; k < movies.frames.size(); ++k) {
        EXPECT_NE(movies.frames[k], movies.frames[k - 1]) << k;
        EXPECT_TRUE(contains(movies.frames[k], movies.frames[k - 1])) << k;
    }
    // The last frame is the design drawn whole, without the unmarked tail.
    auto filmed = designOf({"shape 0", "shape 1", "shape 2", "oval 0", "shape 3"});
    EXPECT_EQ(movies.frames.back().convertToFormat(QImage::Format_RGB32),
              drawnWhole(filmed, 160, 120, 100, 0, 60));
    // The pallet's design is only read.
    EXPECT_EQ(design->elements, entriesBefore);
    EXPECT_EQ(design->FSclosed.size(), 5u);
    // Filming reads the design and builds no full pallet drawing.
    EXPECT_TRUE(pallet->fullPalletDWG.at(0).isNil());
}

TEST_F(Film, PalletMovieFailuresShowTheirMessageAndGiveFalse)
{
    // Each case gives a setup of the facility, the entries, the exact messages and the number of
    // frames that reach the file.
    struct Case
    {
        const char *name;
        std::function<void(RecordingMovieFacility &)> setUp;
        std::vector<std::string> entries;
        std::vector<std::string> messages;
        size_t frames;
    };
    // The last two cases show that a drawing with no marked entry, or no entries at all, is a
    // failure with a message for a pallet.
    const std::vector<Case> cases = {
        {"no movie",
         [](auto &m) { m.failCreate = true; },
         {"shape 0 ~"},
         {"Could not create EditableMovie. Please report this error."},
         0},
        {"no track",
         [](auto &m) { m.failTrack = true; },
         {"shape 0 ~"},
         {"Could not create QTVideoTrack. Please report this error."},
         0},
        {"cancelled", [](auto &m) { m.cancel = true; }, {"shape 0 ~"}, {}, 0},
        {"write fails",
         [](auto &m) { m.failAppendAt = 1; },
         {"shape 0 ~", "shape 1 ~"},
         {"Could not write the movie file.\nRecorded write failure"},
         1},
        {"finish fails",
         [](auto &m) { m.failFinish = true; },
         {"shape 0 ~"},
         {"Could not write the movie file.\nRecorded finish failure"},
         1},
        {"no frame",
         [](auto &) {},
         {"shape 0", "shape 1"},
         {"Could not write the movie file.\nThe pallet drawing has no element group to film."},
         0},
        {"no entries",
         [](auto &) {},
         {},
         {"Could not write the movie file.\nThe pallet drawing has no element group to film."},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case installs a fresh facility over the fixture's, so recorded calls and frames do
        // not carry over between cases.
        RecordingMovieFacility local;
        ScopedMovieFacility scope(&local);
        c.setUp(local);
        host.clear();
        auto pallet = palletWith(designOf(c.entries));
        EXPECT_FALSE(pallet->createMovie(FolderItem("m.mov"), 50, 40, 0, makeRef<ProgressBar>()));
        EXPECT_EQ(host.messages(), c.messages);
        EXPECT_EQ(local.frames.size(), c.frames);
        // A failed create, a failed track or a cancel must stop before any frame is appended.
        if (local.failCreate || local.failTrack || local.cancel) {
            EXPECT_EQ(std::count(local.calls.begin(), local.calls.end(), "AppendPicture"), 0);
        }
    }
}

TEST_F(Film, PalletMovieLetsOtherFailuresPassToTheCaller)
{
    // A nil design and a shape index out of range are thrown to the caller, not turned into
    // messages.
    auto pallet = palletWith(nullptr);
    EXPECT_THROW(pallet->createMovie(FolderItem("m.mov"), 50, 40, 0, makeRef<ProgressBar>()),
                 NilObjectException);
    auto badIndex = palletWith(designOf({"shape 9 ~"}));
    EXPECT_THROW(badIndex->createMovie(FolderItem("m.mov"), 50, 40, 0, makeRef<ProgressBar>()),
                 std::out_of_range);
    // Even after the throw, the last recorded call is ReleaseMovie.
    EXPECT_EQ(movies.calls.back(), "ReleaseMovie"); // the movie was let go of on the way out
}

TEST_F(Film, PalletMovieFitsTheLargerBlockUnswappedWithTheLiftOfTheSheets)
{
    // One square as large as the load, so a change of the fit moves its edges by many pixels.
    auto design = makeRef<GraphicDesign>();
    // One square with side 1000, so any change in the fit moves its edges across many pixels.
    design->FSclosed.push_back(square(100, -1300, 1000, RGB(30, 90, 200)));
    design->elements = {"shape 0 ~"};
    struct Case
    {
        const char *name;
        int32_t view;
        std::vector<bool> divider;
        double H;
    };
    // Every view is fitted with the length along x; sheets on layers 1 and 2 lift by 2 x 12.5.
    for (const Case &cs : {Case {"view 0", 0, {}, 1144}, Case {"view 1", 1, {}, 1144},
                           Case {"slip sheets", 0, {false, true, true}, 1144 + 25}}) {
        SCOPED_TRACE(cs.name);
        movies.frames.clear();
        auto pallet = makeRef<Pallet>();
        pallet->palletlength = 1200;
        pallet->palletwidth = 800;
        pallet->palletheight = 144;
        pallet->loadlength = 1180;
        pallet->loadwidth = 820;
        pallet->loadheight = 1000;
        pallet->slipthickness = 12.5;
        pallet->divider = cs.divider;
        // Boxes on layers 1, 2 and 2 cover two distinct layers, so at most two sheets are counted.
        for (int32_t layer : {1, 2, 2}) {
            pallet->caixa.push_back(makeRef<Box>());
            pallet->caixa.back()->layer = layer;
        }
        pallet->disenho.at(cs.view) = design;
        EXPECT_TRUE(
            pallet->createMovie(FolderItem("m.mov"), 300, 200, cs.view, makeRef<ProgressBar>()));
        ASSERT_EQ(movies.frames.size(), 1u);
        EXPECT_EQ(movies.frames.back().convertToFormat(QImage::Format_RGB32),
                  drawnWhole(design, 300, 200, 1200, 820, cs.H));
    }
}

TEST_F(Film, BoxMovieFilmsOneViewFittedToTheBoxAndNeverShowsAMessage)
{
    auto box = makeRef<Box>();
    box->extlength = 60;
    box->extwidth = 40;
    box->extheight = 30;
    // Six views, of which only 0 and 1 have a design; view 2 is nil.
    box->disenho.assign(6, nullptr);
    box->disenho.at(0) = designOf({"shape 0 ~", "oval 0", "shape 2 ~"}); // circles are filmed
    box->disenho.at(1) = designOf({"shape 0", "shape 1"});

    auto bar = makeRef<ProgressBar>();
    EXPECT_TRUE(box->createMovie(FolderItem("b.mov"), 90, 70, 0, bar));
    EXPECT_EQ(movies.frames.size(), 2u);
    // The new bar ends at 3, one for each entry of view 0, filmed or not.
    EXPECT_EQ(bar->Value(), 3);
    EXPECT_EQ(movies.frames.back().convertToFormat(QImage::Format_RGB32),
              drawnWhole(designOf({"shape 0", "oval 0", "shape 2"}), 90, 70, 60, 40, 30));

    movies.frames.clear();
    // Unlike a pallet, a box with no marked entry succeeds and writes no frame.
    EXPECT_TRUE(box->createMovie(FolderItem("b.mov"), 90, 70, 1, bar)); // no marks, no frame
    EXPECT_TRUE(movies.frames.empty());

    // Every failure is False without a message.
    for (int view : {-1, 6, 2})
        EXPECT_FALSE(box->createMovie(FolderItem("b.mov"), 90, 70, view, bar)) << view;
    // The frames were cleared before this point, so this makes the first append fail.
    movies.failAppendAt = int(movies.frames.size());
    EXPECT_FALSE(box->createMovie(FolderItem("b.mov"), 90, 70, 0, bar));
    movies.failAppendAt = -1;
    movies.cancel = true;
    EXPECT_FALSE(box->createMovie(FolderItem("b.mov"), 90, 70, 0, bar));
    movies.cancel = false;
    movies.failCreate = true;
    EXPECT_FALSE(box->createMovie(FolderItem("b.mov"), 90, 70, 0, bar));
    movies.failCreate = false;

    // A Nil bar: the first entry is processed (and filmed), then False.
    movies.frames.clear();
    // With a nil bar, the first entry is still processed and filmed before createMovie gives
    // false.
    EXPECT_FALSE(box->createMovie(FolderItem("b.mov"), 90, 70, 0, nullptr));
    EXPECT_EQ(movies.frames.size(), 1u);
    EXPECT_TRUE(host.messages().empty());
}
