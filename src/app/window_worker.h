#pragma once

// The one thread that does the window's long work, one job at a time: reading a report,
// composing and drawing its picture, writing a movie's frames.
//
// The line between the two threads runs here. The records, their designs and every cache of the
// drawing (text layouts, pens, the lender index) are touched by the worker alone while a job
// runs, and are released on it: freeing a large pallet takes a second a couple of GiB, and the
// window must not wait for that either. The window's thread holds finished pictures and
// references that it hands to jobs, never reads through them while one runs, and answers the
// worker's calls: the messages, beeps and log lines of a job and the movie's compression settings
// are shown on the window's thread, in the order they were raised, and the job waits for each
// message and dialog to close, as work on the window's thread would. While a call waits for the
// user the job is paused: its limits are not watched and its clocks stand still. Cancelling a job
// raises the stop of the limits of its work (its Meter watches the ticket), so a job stops at its
// next step.
//
// Whether a job's call is answered is decided on the window's thread, as the answer would run: a
// job cancelled or replaced by then says nothing and gets nothing, whatever it passed before. An
// answer owns everything it touches, so that the window may go while it runs (a message box's
// own event loop may close it): the job is then woken, told that its call was not answered, and
// stops at its next step.

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class WindowWorker : public QObject
{
    Q_OBJECT
public:
    // A job's mark: set once the window no longer wants what the job makes.
    struct Ticket
    {
        std::atomic<bool> cancelled {false};
    };
    // Runs on the worker, measured by a Meter that watches its ticket.
    using Work = std::function<void(const std::shared_ptr<Ticket> &)>;

    explicit WindowWorker(QObject *parent = nullptr);
    // Cancels every job, wakes a job waiting for an answer, releases what waits and ends the
    // thread.
    ~WindowWorker() override;
    WindowWorker(const WindowWorker &) = delete;
    WindowWorker &operator=(const WindowWorker &) = delete;

    // From the window's thread: queues a job in place of every other, which are cancelled. `done`
    // runs on the window's thread once `work` has ended, unless the job was cancelled before (so
    // a job whose `done` runs is the window's last); the job is released on the worker afterwards.
    std::shared_ptr<Ticket> start(Work work, std::function<void()> done);
    // From the window's thread: cancels every job queued or running.
    void cancelAll();
    // From the window's thread: lets go of `held` on the worker, after the jobs before it.
    void release(std::shared_ptr<void> held);
    // Jobs and releases queued whose end the window's thread has not seen yet.
    int pending() const { return pending_; }

    // From the worker: runs `f` on the window's thread and waits for it to end; what it throws
    // is thrown here. `f` is the answer's own: it must hold copies of what it reads, and hand
    // results back through state it shares. False when `f` did not run: the job was cancelled by
    // the time it would have, or the window is closing. `forUser`: `f` waits for the user (a
    // message, a dialog), and the window hears of it (waitsForUser).
    bool call(std::function<void()> f, bool forUser = false);
    // From the worker: runs `f` on the window's thread later, in order with the calls.
    void post(std::function<void()> f);
    // From the worker: the memory the job freed goes back to the system once no job waits, so
    // that giving it back (up to half a second) never holds up the next job.
    void giveBackMemory() { giveBack_ = true; }
    // For tests: whether a job waits for the window's thread to answer a call.
    bool waitsForAnswer();

signals:
    // On the window's thread, each time a queued job or release has ended.
    void ended();
    // On the window's thread, as a job's call begins and ends to wait for the user.
    void waitsForUser(bool waiting);

private:
    struct Task
    {
        std::shared_ptr<Ticket> ticket;
        Work work;
        std::function<void()> done;
        std::shared_ptr<void> held;
    };
    struct Answer;
    void enqueue(Task task);
    // Marks every job queued or running cancelled; the mutex is held.
    void cancelLocked();
    void run();
    void runTask(Task &task);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    std::shared_ptr<Ticket> running_;
    // The call the worker waits on, woken when the window goes.
    std::shared_ptr<Answer> waiting_;
    bool quit_ = false;
    // On the worker only.
    bool giveBack_ = false;
    // Read on the window's thread only.
    int pending_ = 0;
    std::thread thread_;
};
