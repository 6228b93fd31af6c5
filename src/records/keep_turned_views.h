#pragma once

// While one lives, a box whose turned views are drawn keeps a record of how they were drawn, so
// that its placed copies draw the same views without ordering their packages again. The report
// reader holds one while it builds the box elements that placements copy.

class KeepTurnedViews
{
public:
    KeepTurnedViews();
    ~KeepTurnedViews();
    KeepTurnedViews(const KeepTurnedViews &) = delete;
    KeepTurnedViews &operator=(const KeepTurnedViews &) = delete;

    static bool active();
};
