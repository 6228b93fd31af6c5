// Work that grows with the report steps often enough for a stop to come at once, and a stop on
// the way leaves what it was working on whole.

#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/work_limits.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// A design of `count` letters, its lists no larger than they hold.
GraphicDesign letters(int count)
{
    GraphicDesign design;
    const auto letter = makeRef<TextShape>();
    letter->Text = "A";
    for (int i = 0; i < count; ++i) {
        design.texto.push_back(letter);
        design.appendEntry(EntryKind::Text, i);
    }
    design.texto.shrink_to_fit();
    design.elements.shrink_to_fit();
    return design;
}

} // namespace

TEST(WorkSteps, ADesignAddedToALargeOneStepsWhileItsListsGrowAndAStopKeepsThemWhole)
{
    // A composition adds each box's design to a list of millions of entries: growing it copies
    // them all, which took a few hundred milliseconds at once. The copy steps as it goes, and a
    // stop at any of its steps leaves the design as it was (copied, not moved away).
    WorkLimits::ScopedLimits roomy({3600, uint64_t(64) << 30});
    constexpr int held = 100000, added = 10;
    const GraphicDesign source = letters(added);
    const auto sourceRef = makeRef<GraphicDesign>(source);
    const GraphicDesign before = letters(held);

    // Unstopped: the steps before the first entry is added are those of the growing.
    int growing = 0;
    {
        GraphicDesign design = before;
        int steps = 0;
        WorkLimits::ScopedStepHook hook([&]() -> std::optional<WorkLimits::Limit> {
            ++steps;
            if (design.elements.size() == size_t(held))
                growing = steps;
            return std::nullopt;
        });
        WorkLimits::Meter meter;
        design.add(sourceRef, 0, 0, 0);
        ASSERT_EQ(design.elements.size(), size_t(held + added));
        EXPECT_EQ(design.elements.front(), before.elements.front());
        EXPECT_EQ(design.elements[held - 1], before.elements.back());
        EXPECT_EQ(design.elements.back(),
                  GraphicDesign::entryText(EntryKind::Text, held + added - 1));
    }
    // A few of them for each list of 100,000 grown, and the first entry's own.
    EXPECT_GE(growing, 5);

    for (int k = 1; k < growing; ++k) {
        SCOPED_TRACE(k);
        GraphicDesign design = before;
        int steps = 0;
        WorkLimits::ScopedStepHook hook([&]() -> std::optional<WorkLimits::Limit> {
            return ++steps == k ? std::optional(WorkLimits::Limit::Cancel) : std::nullopt;
        });
        WorkLimits::Meter meter;
        EXPECT_THROW(design.add(sourceRef, 0, 0, 0), WorkLimits::Stop);
        ASSERT_EQ(design.elements, before.elements);
        ASSERT_EQ(design.texto, before.texto);
    }
}
