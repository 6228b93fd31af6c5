// The limits of a report's work stand far off in the tests: a sanitizer or a debug build draws
// many times slower than the viewer, and the tests of the limits set limits of their own.

#include "platform/work_limits.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

class RoomyLimits : public testing::Environment
{
public:
    void SetUp() override { limits_.emplace(WorkLimits::Limits {3600, uint64_t(64) << 30}); }
    void TearDown() override { limits_.reset(); }

private:
    std::optional<WorkLimits::ScopedLimits> limits_;
};

[[maybe_unused]] testing::Environment *const roomy =
    testing::AddGlobalTestEnvironment(new RoomyLimits);

} // namespace
