#include "platform/host.h"

#include <gtest/gtest.h>

TEST(Host, RecordingHostKeepsEventsInOrderAndScopedHostRestores)
{
    RecordingHost rec;
    {
        ScopedHost scope(&rec);
        MsgBox("one");
        Beep();
        SystemLog("vis ");
        MsgBox("two");
        Yield();
    }
    MsgBox("not recorded");
    EXPECT_EQ(rec.messages(), (std::vector<std::string> {"one", "two"}));
    EXPECT_EQ(rec.logLines(), (std::vector<std::string> {"vis "}));
    EXPECT_EQ(rec.beeps(), 1);
    EXPECT_EQ(rec.yields, 1);
    ASSERT_EQ(rec.events.size(), 4u);
    EXPECT_EQ(rec.events[1].kind, RecordingHost::Kind::Beep);
}
