#include "app/window_worker.h"

#include "app/unhandled.h"
#include "platform/host.h"
#include "platform/movie.h"

#include <QThread>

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
        worker_.call([&] { host().msgBox(text); });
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

// The compression settings of a movie, asked on the window's thread.
class ForwardingDialog : public CompressionDialog
{
public:
    explicit ForwardingDialog(WindowWorker &worker)
        : worker_(worker)
    { }
    bool choose(const std::vector<MovieEncoder> &offered, CompressionSettings &settings) override
    {
        bool chosen = false;
        // A window that is closing chooses nothing.
        return worker_.call([&] { chosen = compressionDialog().choose(offered, settings); })
            && chosen;
    }

private:
    WindowWorker &worker_;
};

} // namespace

WindowWorker::WindowWorker(QObject *parent)
    : QObject(parent)
{
    thread_ = std::thread([this] { run(); });
}

WindowWorker::~WindowWorker()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        cancelLocked();
    }
    wake_.notify_all();
    answered_.notify_all();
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

bool WindowWorker::call(const std::function<void()> &f)
{
    if (QThread::currentThread() == thread()) {
        f();
        return true;
    }
    struct Answer
    {
        bool done = false;
        std::exception_ptr failure;
    };
    const auto answer = std::make_shared<Answer>();
    {
        std::lock_guard lock(mutex_);
        if (quit_)
            return false;
    }
    // `f` lives on this thread's stack until the answer comes; once the window stops answering,
    // the event that would run it is dropped with this object, unrun.
    const std::function<void()> *run = &f;
    QMetaObject::invokeMethod(
        this,
        [this, answer, run] {
            std::exception_ptr failure;
            try {
                (*run)();
            } catch (...) {
                failure = std::current_exception();
            }
            {
                std::lock_guard lock(mutex_);
                answer->done = true;
                answer->failure = failure;
            }
            answered_.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(mutex_);
    answered_.wait(lock, [&] { return answer->done || quit_; });
    if (!answer->done)
        return false;
    if (answer->failure)
        std::rethrow_exception(answer->failure);
    return true;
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
        // Cancelled meanwhile on the window's thread, the job's end is no longer wanted.
        call([&task] {
            if (!task.ticket->cancelled)
                task.done();
        });
    } catch (...) {
        reportUnhandledException(std::current_exception());
    }
}
