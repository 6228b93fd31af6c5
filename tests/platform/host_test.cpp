/*
 * Checks how messages reach a host installed through ScopedHost. RecordingHost keeps each MsgBox,
 * Beep and SystemLog call as an event, in call order. OneMessage scopes decide which messages are
 * shown and which go to the log. Inside the outermost OneMessage, nested scopes share one shown
 * message, and a quiet scope logs everything without using that message up. OutcomeBox is shown
 * once per outermost scope, even after an ordinary message was shown.
 */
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
    // ScopedHost's destructor has put the previous host back, so this message never reaches rec.
    MsgBox("not recorded");
    EXPECT_EQ(rec.messages(), (std::vector<std::string> {"one", "two"}));
    EXPECT_EQ(rec.logLines(), (std::vector<std::string> {"vis "}));
    EXPECT_EQ(rec.beeps(), 1);
    EXPECT_EQ(rec.yields, 1);
    // Yield is counted but not kept as an event, so four events remain and the Beep sits second,
    // between the two messages.
    ASSERT_EQ(rec.events.size(), 4u);
    EXPECT_EQ(rec.events[1].kind, RecordingHost::Kind::Beep);
}

TEST(Host, OneMessageShowsTheFirstMessageAndLogsTheRest)
{
    RecordingHost rec;
    ScopedHost scope(&rec);
    MsgBox("free 1");
    MsgBox("free 2"); // no scope: every message is shown
    {
        OneMessage outer;
        MsgBox("a");
        {
            // Only the outermost scope's first message is shown: "a" takes it, so "b" here and "c"
            // afterwards are logged.
            OneMessage inner; // shares the outer scope's one message
            MsgBox("b");
        }
        MsgBox("c");
    }
    MsgBox("after"); // the scope has ended
    {
        OneMessage outer;
        {
            OneMessage quiet(true);
            MsgBox("q1");
            MsgBox("q2");
        }
        MsgBox("first of outer"); // the quiet scope showed nothing
        {
            OneMessage inner;
            MsgBox("x");
        }
    }
    {
        OneMessage outer;
        {
            OneMessage inner;
            MsgBox("inner first");
        }
        MsgBox("outer after inner");
    }
    {
        OneMessage quiet(true); // the outermost scope quiet: nothing shown
        MsgBox("q3");
    }
    MsgBox("free 3");
    EXPECT_EQ(rec.messages(),
              (std::vector<std::string> {"free 1", "free 2", "a", "after", "first of outer",
                                         "inner first", "free 3"}));
    EXPECT_EQ(rec.logLines(),
              (std::vector<std::string> {"b", "c", "q1", "q2", "x", "outer after inner", "q3"}));
}

TEST(Host, WhyTheWorkStoppedIsShownOnceWhateverWasShownBefore)
{
    RecordingHost rec;
    ScopedHost scope(&rec);
    {
        OneMessage outer;
        MsgBox("a box failed");
        MsgBox("another box failed");
        {
            OneMessage inner;
            // OutcomeBox is shown although "a box failed" already used the scope's message. The
            // outcome then counts as told for the whole outer scope.
            OutcomeBox("stopped"); // the box's message is not the last word
        }
        OutcomeBox("stopped again"); // told already
        MsgBox("after the stop");
    }
    {
        OneMessage outer;
        OutcomeBox("stopped first");
        MsgBox("then a box"); // the outcome was this scope's one message
    }
    {
        OneMessage outer;
        {
            OneMessage quiet(true);
            OutcomeBox("told before"); // a quiet scope says nothing again
        }
        OutcomeBox("stopped at last");
    }
    OutcomeBox("no scope");
    EXPECT_EQ(rec.messages(),
              (std::vector<std::string> {"a box failed", "stopped", "stopped first",
                                         "stopped at last", "no scope"}));
    EXPECT_EQ(rec.logLines(),
              (std::vector<std::string> {"another box failed", "stopped again", "after the stop",
                                         "then a box", "told before"}));
}
