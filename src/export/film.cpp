#include "export/film.h"

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "platform/host.h"
#include "platform/movie.h"
#include "platform/picture.h"
#include "platform/progress_bar.h"
#include "platform/text.h"

#include <optional>

namespace Film {

Result shoot(const FolderItem &file, int32_t width, int32_t height, const Extents &fit,
             const std::function<Ref<GraphicDesign>()> &filmed, const Ref<ProgressBar> &bar)
{
    Result result;
    // The shapes of the current element group, held by reference; cloned only by spitGroup2D.
    Ref<GraphicDesign> frame = makeRef<GraphicDesign>();

    // One picture serves every frame and is never cleared: each frame adds one group to it. Made
    // first: filling a large one takes steps of the work, and the window shows the export's
    // progress from the first step once the movie's file is there. A size below 1 waits for the
    // track to refuse it.
    std::optional<Picture> picture;
    if (width >= 1 && height >= 1)
        picture.emplace(width, height, 32);

    Ref<EditableMovie> movie = CreateMovie(file);
    if (!movie) {
        result.outcome = Outcome::NoMovie;
        return result;
    }
    Ref<QTVideoTrack> track = movie->NewVideoTrack(width, height, 32.0);
    if (!track) {
        result.outcome = Outcome::NoTrack;
        return result;
    }
    if (!track->SelectCompressionSettings(nullptr)) {
        result.outcome = Outcome::Cancelled;
        return result;
    }

    if (!picture)
        picture.emplace(width, height, 32);
    Graphics &g = picture->graphics();
    const std::string margins = Drafting::getDWGMargins(width, height, fit.a, fit.b, fit.c);
    const double scale = Val(NthField(margins, " ", 1));
    const int32_t x = toInt32(Val(NthField(margins, " ", 2)));
    const int32_t y = toInt32(double(height) - Val(NthField(margins, " ", 3)));

    const Ref<GraphicDesign> design = filmed();
    const std::vector<std::string> &elements = design->elements;
    for (size_t i = 0; i < elements.size(); ++i) {
        const ElementEntry entry = GraphicDesign::readEntry(elements[i]);
        // The shape itself, not a copy, goes into the frame, renumbered for the frame's list.
        const auto carry = [&](auto &into, const auto &from) {
            into.push_back(from.at(entry.index));
            frame->appendEntry(entry.kind, lastIndex(into));
        };
        switch (entry.kind) {
        case EntryKind::Shape:
            carry(frame->FSclosed, design->FSclosed);
            break;
        case EntryKind::Oval:
            // Circles are carried too, so the last frame shows what the window shows.
            carry(frame->CSclosed, design->CSclosed);
            break;
        case EntryKind::Line:
            carry(frame->theLines, design->theLines);
            break;
        case EntryKind::Text:
            carry(frame->texto, design->texto);
            break;
        case EntryKind::Other:
            break;
        }
        if (entry.marked) {
            Ref<Group2D> group = frame->spitGroup2D(nullptr);
            group->Scale = scale;
            g.DrawObject(group, x, y);
            track->AppendPicture(*picture);
            ++result.frames;
            frame = makeRef<GraphicDesign>();
        }
        bar->setValue(bar->Value() + 1);
        Yield();
    }
    movie->Finish();
    return result;
}

} // namespace Film
