// The palletizing movie of a pallet of trays and see-through cases ends as the window draws it:
// the pallet is built box by box, each with its contents.

#include "input/colour_table.h"
#include "input/read_pallet.h"
#include "platform/folder_item.h"
#include "platform/host.h"
#include "platform/movie.h"
#include "platform/picture.h"
#include "platform/progress_bar.h"
#include "platform/recording_movie.h"
#include "records/pallet.h"
#include "render/pallet/draw_pallet.h"

#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

TEST(BoxContentsMovie, LastFrameIsTheWindowsDrawing)
{
    RecordingHost host;
    ScopedHost hostScope(&host);
    RecordingMovieFacility movies;
    ScopedMovieFacility movieScope(&movies);
    Globals::setStandardColours();
    const std::string report = (std::filesystem::path(PALLET_TEST_DATA) / ".." / "examples"
                                / "trays_and_see_through_cases.xml")
                                   .string();

    Ref<Pallet> filmed = Globals::readPallet(FolderItem(report), 0);
    ASSERT_FALSE(filmed.isNil());
    filmed->fullPallet(0, false);
    ASSERT_TRUE(
        filmed->createMovie(FolderItem("/tmp/trays.mov"), 600, 400, 0, makeRef<ProgressBar>()));
    EXPECT_TRUE(host.messages().empty());
    // The empty pallet, then one frame per box: the package groups of a box view stay behind in it.
    ASSERT_EQ(movies.frames.size(), 11u + 1);

    Ref<Pallet> painted = Globals::readPallet(FolderItem(report), 0);
    Picture window(600, 400, 32);
    Drafting::drawNewPallet(window.graphics(), painted, painted->boxperheight, 0);
    const QImage want = window.image().convertToFormat(QImage::Format_RGB32);
    const QImage last = movies.frames.back().convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x)
            differing += last.pixel(x, y) != want.pixel(x, y);
    EXPECT_EQ(differing, 0);
}
