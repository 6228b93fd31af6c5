/*
 * A per-thread count of living keepers; active while this thread holds any.
 */
#include "records/keep_turned_views.h"

namespace {

thread_local int keepers = 0;

} // namespace

KeepTurnedViews::KeepTurnedViews()
{
    ++keepers;
}

KeepTurnedViews::~KeepTurnedViews()
{
    --keepers;
}

bool KeepTurnedViews::active()
{
    return keepers > 0;
}
