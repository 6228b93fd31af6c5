#pragma once

// Messages, beep, system log and the yield hook go through one host, so that the application shows
// them with Qt and the tests record them.

#include <source_location>
#include <string>
#include <vector>

class Host
{
public:
    virtual ~Host() = default;
    // A modal message box with an OK button.
    virtual void msgBox(const std::string &text) = 0;
    virtual void beep() = 0;
    // The system log (debug trace).
    virtual void systemLog(const std::string &text) = 0;
    // Called once per step of long operations (the movie export).
    virtual void yield() = 0;
};

// Keeps every message, beep and log line in order.
class RecordingHost : public Host
{
public:
    enum class Kind { Message, Beep, Log, Yield };
    struct Event
    {
        Kind kind;
        std::string text;
    };

    void msgBox(const std::string &text) override { events.push_back({Kind::Message, text}); }
    void beep() override { events.push_back({Kind::Beep, {}}); }
    void systemLog(const std::string &text) override { events.push_back({Kind::Log, text}); }
    void yield() override { ++yields; }

    std::vector<std::string> messages() const;
    std::vector<std::string> logLines() const;
    int beeps() const;
    void clear()
    {
        events.clear();
        yields = 0;
    }

    std::vector<Event> events;
    int yields = 0;
};

// Installs a host (not owned; nullptr restores the default, which writes messages to stderr).
void setHost(Host *host);
// The calling thread's host, or else the one installed.
Host &host();

// Installs a host for the lifetime of the guard and restores the previous one afterwards.
class ScopedHost
{
public:
    explicit ScopedHost(Host *h);
    ~ScopedHost();
    ScopedHost(const ScopedHost &) = delete;
    ScopedHost &operator=(const ScopedHost &) = delete;

private:
    Host *previous_;
};

// Installs a host for the calling thread alone while it lives (not owned): a thread that works
// for the window sends its messages to the window's thread through one.
class ScopedThreadHost
{
public:
    explicit ScopedThreadHost(Host *h);
    ~ScopedThreadHost();
    ScopedThreadHost(const ScopedThreadHost &) = delete;
    ScopedThreadHost &operator=(const ScopedThreadHost &) = delete;

private:
    Host *previous_;
};

// Opening a report (its read and first paint) shows at most one message box, besides why it
// stopped (OutcomeBox): a hostile file would otherwise stack one modal box per box it holds. While
// any OneMessage lives, MsgBox shows the first message and sends every later one to the system
// log. Scopes nest and share that one message; a quiet scope sends all of its messages to the log
// (what a failure that was reported before says again). Each thread has scopes of its own.
class OneMessage
{
public:
    explicit OneMessage(bool quiet = false);
    ~OneMessage();
    OneMessage(const OneMessage &) = delete;
    OneMessage &operator=(const OneMessage &) = delete;

private:
    bool quiet_;
};

// The framework's calls, as the records and drawings make them.
void MsgBox(const std::string &text);
// Why the work stopped short of a picture (a limit it passed): shown even where a OneMessage has
// shown its one message already, so that a message of a box is never the last word on a report
// that is then not drawn. Once per outermost OneMessage; a quiet scope logs it.
void OutcomeBox(const std::string &text);
void Beep();
void SystemLog(const std::string &text);
// Once per step of a long operation; past a limit of a report's measured work it throws
// WorkLimits::Stop. The step is the caller's (WorkLimits::check).
void Yield(std::source_location where = std::source_location::current());
