#include "render/box/turned_views.h"

#include "drawing/graphic_design.h"
#include "platform/host.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "records/keep_turned_views.h"
#include "records/package.h"

#include <algorithm>
#include <bit>

TurnedViewsRecord::Inputs TurnedViewsRecord::Inputs::of(const Box &box)
{
    Inputs in;
    // A copy of the box turned for each view leaves out nested boxes that hold it, and fails
    // on a Nil package: such boxes are drawn every time.
    in.recordable = box.cajas.empty() && box.count > 0
        && std::all_of(box.PP.begin(), box.PP.end(), [](const Ref<Package> &p) { return bool(p); });
    if (!in.recordable)
        return in;

    // Numbers bit by bit, so that 0 and -0 (or two NaNs) are told apart as a drawing could.
    auto number = [&in](double v) { in.numbers.push_back(std::bit_cast<uint64_t>(v)); };
    auto whole = [&in](int64_t v) { in.numbers.push_back(static_cast<uint64_t>(v)); };

    whole(box.type);
    whole(box.unit);
    whole(box.count);
    number(box.extlength);
    number(box.extwidth);
    number(box.extheight);
    whole(static_cast<int64_t>(box.PP.size()));
    for (const Ref<Package> &p : box.PP) {
        // Thousands of packages take a while to read.
        WorkLimits::check();
        for (int64_t v : {int64_t {p->amount}, int64_t {p->c1.rgb}, int64_t {p->c2.rgb},
                          int64_t {p->c3.rgb}, int64_t {p->c4.rgb}, int64_t {p->heightAllowed},
                          int64_t {p->lengthAllowed}, int64_t {p->orientation}, int64_t {p->type},
                          int64_t {p->unit}, int64_t {p->widthAllowed}, int64_t {!p->boxPack}})
            whole(v);
        for (double v :
             {p->body, p->cap, p->cap_diam, p->diameter, p->height, p->length, p->shippingCost,
              p->volume, p->weight, p->width, p->x, p->x1, p->x2, p->y, p->y1, p->y2, p->z})
            number(v);
        whole(static_cast<int64_t>(p->border.size()));
        for (double v : p->border)
            number(v);
        in.texts.push_back(p->code);
        in.texts.push_back(p->currency);
        in.texts.push_back(p->description);
        // Each design with its slot: the views draw a package's poses by slot, also where an
        // empty slot lies before a design.
        const size_t before = in.designs.size();
        for (size_t slot = 0; slot < p->disenho.size(); ++slot) {
            if (p->disenho[slot]) {
                in.designs.push_back(p->disenho[slot].get());
                whole(static_cast<int64_t>(slot));
            }
        }
        whole(static_cast<int64_t>(in.designs.size() - before));
    }
    whole(static_cast<int64_t>(box.slimPacks.size()));
    in.texts.insert(in.texts.end(), box.slimPacks.begin(), box.slimPacks.end());
    return in;
}

TurnedViewsRecord::TurnedViewsRecord(Inputs inputs, std::vector<Merge> merges)
    : inputs_(std::move(inputs))
    , merges_(std::move(merges))
{ }

TurnedViewsDrawing::TurnedViewsDrawing(Box &box)
    : box_(box)
    , keep_(KeepTurnedViews::active())
{ }

bool TurnedViewsDrawing::replay()
{
    if (!box_.keptTurnedViews)
        return false;
    inputs_ = TurnedViewsRecord::Inputs::of(box_);
    if (!inputs_.recordable || !(inputs_ == box_.keptTurnedViews->inputs()))
        return false;
    // View by view, each view looked up before its merges, as the drawing does.
    const std::vector<TurnedViewsRecord::Merge> &merges = box_.keptTurnedViews->merges();
    auto next = merges.begin();
    for (int32_t k = 1; k <= 5; ++k) {
        GraphicDesign &view = *box_.disenho.at(static_cast<size_t>(k));
        for (; next != merges.end() && next->view == k; ++next) {
            view.add(next->design, next->x, next->y, next->z);
            Yield();
        }
    }
    return true;
}

void TurnedViewsDrawing::merge(GraphicDesign &view, int32_t k, const Ref<GraphicDesign> &design,
                               double x, double y, double z)
{
    const float fx = float(x), fy = float(y), fz = float(z);
    view.add(design, fx, fy, fz);
    if (keep_)
        merges_.push_back({k, design, fx, fy, fz});
}

void TurnedViewsDrawing::finish()
{
    if (!keep_ || merges_.empty())
        return;
    // The inputs as they stand now: drawing the turned views changes none of them.
    TurnedViewsRecord::Inputs inputs = TurnedViewsRecord::Inputs::of(box_);
    if (inputs.recordable)
        box_.keptTurnedViews = makeRef<TurnedViewsRecord>(std::move(inputs), std::move(merges_));
}
