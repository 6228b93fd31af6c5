/*
 * Sends messages, beeps, log lines and yields to the calling thread's scoped host, else the
 * installed one, else a default that writes to stderr. Thread-local counters kept by OneMessage
 * let MsgBox show one box per outermost scope and OutcomeBox one more, logging the rest. The
 * scoped guards save the previous host and put it back on destruction, so they must end in reverse
 * order of creation.
 */
#include "platform/host.h"

#include "platform/work_limits.h"

#include <cstdio>

namespace {

class StderrHost : public Host
{
public:
    void msgBox(const std::string &text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    void beep() override { }
    void systemLog(const std::string &text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    void yield() override { }
};

StderrHost defaultHost;
Host *current = &defaultHost;
thread_local Host *threadHost = nullptr;

// The OneMessage scopes alive on this thread and the quiet ones among them, whether their message
// was shown, and whether the outcome of a stop was.
thread_local int limitDepth = 0;
thread_local int quietDepth = 0;
thread_local bool limitSpent = false;
thread_local bool outcomeTold = false;

} // namespace

std::vector<std::string> RecordingHost::messages() const
{
    std::vector<std::string> out;
    for (const auto &e : events)
        if (e.kind == Kind::Message)
            out.push_back(e.text);
    return out;
}

std::vector<std::string> RecordingHost::logLines() const
{
    std::vector<std::string> out;
    for (const auto &e : events)
        if (e.kind == Kind::Log)
            out.push_back(e.text);
    return out;
}

int RecordingHost::beeps() const
{
    int n = 0;
    for (const auto &e : events)
        n += e.kind == Kind::Beep;
    return n;
}

void setHost(Host *h)
{
    // Null falls back to the stderr host, so current is never null.
    current = h ? h : &defaultHost;
}

Host &host()
{
    return threadHost ? *threadHost : *current;
}

ScopedHost::ScopedHost(Host *h)
    : previous_(current)
{
    setHost(h);
}

ScopedHost::~ScopedHost()
{
    current = previous_;
}

ScopedThreadHost::ScopedThreadHost(Host *h)
    : previous_(threadHost)
{
    threadHost = h;
}

ScopedThreadHost::~ScopedThreadHost()
{
    threadHost = previous_;
}

OneMessage::OneMessage(bool quiet)
    : quiet_(quiet)
{
    ++limitDepth;
    quietDepth += quiet_;
}

OneMessage::~OneMessage()
{
    --limitDepth;
    quietDepth -= quiet_;
    // Only the outermost scope's end clears the flags, so the next report shows its own message.
    if (limitDepth == 0)
        limitSpent = outcomeTold = false;
}

void MsgBox(const std::string &text)
{
    if (limitDepth > 0) {
        // Inside one scope, the first MsgBox is shown and the second and later ones are logged.
        if (limitSpent || quietDepth > 0) {
            host().systemLog(text);
            return;
        }
        limitSpent = true;
    }
    host().msgBox(text);
}

void OutcomeBox(const std::string &text)
{
    if (limitDepth > 0) {
        if (outcomeTold || quietDepth > 0) {
            host().systemLog(text);
            return;
        }
        // A MsgBox after the outcome is logged too.
        outcomeTold = limitSpent = true;
    }
    host().msgBox(text);
}

void Beep()
{
    host().beep();
}

void SystemLog(const std::string &text)
{
    host().systemLog(text);
}

void Yield(std::source_location where)
{
    // Every step of a long operation is a step of a report's measured work too.
    WorkLimits::check(where);
    host().yield();
}
