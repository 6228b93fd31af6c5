#include "app/window_worker.h"

#include "app/unhandled.h"
#include "platform/host.h"
#include "platform/movie.h"
#include "platform/work_limits.h"

#include <QPointer>
#include <QThread>
#include <optional>

namespace {

// The worker's messages, beeps and log lines, shown by the window's host on the window's thread.
class ForwardingHost : public Host
{
public:
    explicit ForwardingHost(WindowWorker &worker)
        : worker_(worker)
    { }
    void msgBox(const std::string &text) override
    {
        worker_.call([text] { host().msgBox(text); }, true);
    }
    void beep() override
    {
        worker_.call([] { host().beep(); });
    }
    void systemLog(const std::string &text) override
    {
        worker_.post([text] { host().systemLog(text); });
    }
    // The worker runs beside the window: nothing to let through, and a call a step would keep
    // the window's thread busy with millions of them.
    void yield() override { }

private:
    WindowWorker &worker_;
};

// The compression settings of a movie, asked on the window's thread. The answer works on copies
// of its own, read back once it has answered.
class ForwardingDialog : public CompressionDialog
{
public:
    explicit ForwardingDialog(WindowWorker &worker)
        : worker_(worker)
    { }
    bool choose(const std::vector<MovieEncoder> &offered, CompressionSettings &settings) override
    {
        struct Choice
        {
            std::vector<MovieEncoder> offered;
            CompressionSettings settings;
            bool chosen = false;
        };
        auto choice = std::make_shared<Choice>(Choice {offered, settings});
        const bool answered = worker_.call(
            [choice] {
                choice->chosen = compressionDialog().choose(choice->offered, choice->settings);
            },
            true);
        // A cancelled job or a closing window chooses nothing.
        if (!answered || !choice->chosen)
            return false;
        settings = choice->settings;
        return true;
    }

private:
    WindowWorker &worker_;
};

} // namespace

// A call's state, shared by the job that waits and the answer on the window's thread; whichever
// lets go last frees it.
struct WindowWorker::Answer
{
    std::mutex mutex;
    std::condition_variable answered;
    std::function<void()> f;
    // The answer has ended, and whether `f` ran.
    bool done = false;
    bool ran = false;
    // The window went before the answer ended.
    bool abandoned = false;
    std::exception_ptr failure;
};

WindowWorker::WindowWorker(QObject *parent)
    : QObject(parent)
{
    thread_ = std::thread([this] { run(); });
}

WindowWorker::~WindowWorker()
{
    std::shared_ptr<Answer> waiting;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        cancelLocked();
        waiting = waiting_;
    }
    // A job waiting for an answer that will not come (the window may go inside that answer) is
    // told so, and stops at its next step.
    if (waiting) {
        {
            std::lock_guard lock(waiting->mutex);
            waiting->abandoned = true;
        }
        waiting->answered.notify_all();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

std::shared_ptr<WindowWorker::Ticket> WindowWorker::start(Work work, std::function<void()> done)
{
    auto ticket = std::make_shared<Ticket>();
    enqueue({ticket, std::move(work), std::move(done), nullptr});
    return ticket;
}

void WindowWorker::cancelAll()
{
    std::lock_guard lock(mutex_);
    cancelLocked();
}

void WindowWorker::cancelLocked()
{
    for (Task &task : tasks_)
        if (task.ticket)
            task.ticket->cancelled = true;
    if (running_)
        running_->cancelled = true;
}

void WindowWorker::release(std::shared_ptr<void> held)
{
    if (held)
        enqueue({nullptr, nullptr, nullptr, std::move(held)});
}

void WindowWorker::enqueue(Task task)
{
    {
        std::lock_guard lock(mutex_);
        // A job takes the place of every job before it; what waits to be released stays.
        if (task.ticket)
            cancelLocked();
        tasks_.push_back(std::move(task));
    }
    ++pending_;
    wake_.notify_one();
}

bool WindowWorker::call(std::function<void()> f, bool forUser)
{
    if (QThread::currentThread() == thread()) {
        f();
        return true;
    }
    // The user's time is not the work's: its limits and clocks wait with it.
    std::optional<WorkLimits::ScopedPause> pause;
    if (forUser)
        pause.emplace();
    const auto answer = std::make_shared<Answer>();
    answer->f = std::move(f);
    std::shared_ptr<Ticket> ticket;
    {
        std::lock_guard lock(mutex_);
        if (quit_)
            return false;
        ticket = running_;
        waiting_ = answer;
    }
    // Once the window stops answering, the event that would run the answer goes with this object,
    // unrun.
    QMetaObject::invokeMethod(
        this,
        [this, answer, ticket, forUser] {
            // The window may go while the answer runs (a message box's own event loop): nothing
            // of the worker is touched after `f` unless it is still there.
            const QPointer<WindowWorker> self(this);
            bool ran = false;
            std::exception_ptr failure;
            // Decided here, as it would be shown: a job cancelled meanwhile says nothing.
            if (!ticket || !ticket->cancelled) {
                ran = true;
                if (forUser)
                    emit waitsForUser(true);
                try {
                    answer->f();
                } catch (...) {
                    failure = std::current_exception();
                }
                if (forUser && self)
                    emit self->waitsForUser(false);
            }
            {
                std::lock_guard lock(answer->mutex);
                answer->done = true;
                answer->ran = ran;
                answer->failure = failure;
            }
            answer->answered.notify_all();
        },
        Qt::QueuedConnection);

    std::unique_lock lock(answer->mutex);
    answer->answered.wait(lock, [&answer] { return answer->done || answer->abandoned; });
    const bool done = answer->done;
    const bool ran = answer->ran;
    const std::exception_ptr failure = answer->failure;
    lock.unlock();
    pause.reset();
    {
        std::lock_guard workerLock(mutex_);
        waiting_ = nullptr;
    }
    // What the answer held goes here, on the worker; an abandoned answer may still be running.
    if (done)
        answer->f = nullptr;
    if (failure)
        std::rethrow_exception(failure);
    return ran;
}

bool WindowWorker::waitsForAnswer()
{
    std::lock_guard lock(mutex_);
    return waiting_ != nullptr;
}

void WindowWorker::post(std::function<void()> f)
{
    {
        std::lock_guard lock(mutex_);
        if (quit_)
            return;
    }
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

void WindowWorker::run()
{
    ForwardingHost host(*this);
    ScopedThreadHost hostScope(&host);
    ForwardingDialog dialog(*this);
    ScopedThreadCompressionDialog dialogScope(&dialog);
    for (;;) {
        Task task;
        bool quitting = false;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || !tasks_.empty(); });
            if (tasks_.empty())
                return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
            running_ = task.ticket;
            quitting = quit_;
        }
        // A closing window's jobs are only released.
        if (!quitting)
            runTask(task);
        {
            std::lock_guard lock(mutex_);
            running_ = nullptr;
        }
        // What the job made and held goes here, on this thread.
        task = {};
        if (giveBack_) {
            bool idle = false;
            {
                std::lock_guard lock(mutex_);
                idle = tasks_.empty() && !quit_;
            }
            if (idle) {
                giveBack_ = false;
                WorkLimits::releaseFreedMemory();
            }
        }
        post([this] {
            --pending_;
            emit ended();
        });
    }
}

void WindowWorker::runTask(Task &task)
{
    if (!task.work || task.ticket->cancelled)
        return;
    try {
        task.work(task.ticket);
    } catch (...) {
        reportUnhandledException(std::current_exception());
    }
    if (!task.done || task.ticket->cancelled)
        return;
    try {
        // The answer reaches the job's end only while the job holds it: what that end holds
        // (a pallet) is let go here, on this thread, even when the window goes first.
        const auto done = std::make_shared<std::function<void()>>(std::move(task.done));
        call([weak = std::weak_ptr(done)] {
            if (const auto end = weak.lock())
                (*end)();
        });
    } catch (...) {
        reportUnhandledException(std::current_exception());
    }
}
