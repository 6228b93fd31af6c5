// The window's worker: what a job's end holds goes with the job, on the worker, even when the
// window goes before that end is answered.

#include "app/window_worker.h"
#include "platform/work_limits.h"
#include "work_hooks.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// Notes the thread it is freed on.
struct Traced
{
    struct Trace
    {
        std::atomic<bool> freed {false};
        std::atomic<bool> onWindowThread {false};
    };
    explicit Traced(std::shared_ptr<Trace> trace)
        : trace(std::move(trace))
    { }
    ~Traced()
    {
        trace->onWindowThread = QThread::currentThread() == qApp->thread();
        trace->freed = true;
    }
    std::shared_ptr<Trace> trace;
};

} // namespace

TEST(WindowWorker, AJobsEndTheWindowNeverAnsweredIsLetGoOnTheWorker)
{
    // The end of an open holds its pallet, which takes seconds to free. The window goes with
    // that end still queued on its thread: the queued answer goes there, and must not take the
    // pallet with it.
    auto trace = std::make_shared<Traced::Trace>();
    {
        WindowWorker worker;
        worker.start([](const std::shared_ptr<WindowWorker::Ticket> &) {},
                     [held = std::make_shared<Traced>(trace)] {});
        // The window's events are not run: the job's end waits to be answered.
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::seconds(workDeadlineSeconds);
        while (!worker.waitsForAnswer() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(worker.waitsForAnswer()) << "the job's end never asked the window";
    }
    EXPECT_TRUE(trace->freed);
    EXPECT_FALSE(trace->onWindowThread);
}

TEST(WindowWorker, MemoryFreedByAJobGoesBackOnceNoJobWaits)
{
    // Giving memory back takes up to half a second, which a job waiting behind must not wait for.
    std::atomic<int> givenBack {0};
    WorkLimits::ScopedReleaseHook hook([&givenBack] { ++givenBack; });
    WindowWorker worker;
    std::atomic<bool> running {false};
    std::atomic<bool> nextQueued {false};
    std::atomic<int> givenBackBeforeNext {-1};
    std::atomic<int> ended {0};
    worker.start(
        [&](const std::shared_ptr<WindowWorker::Ticket> &) {
            worker.giveBackMemory();
            running = true;
            // Ends once the next job waits behind it.
            const auto end =
                std::chrono::steady_clock::now() + std::chrono::seconds(workDeadlineSeconds);
            while (!nextQueued && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        nullptr);
    ASSERT_TRUE(eventsUntil([&running] { return running.load(); }));
    // A release waits behind the job as well, and the job that replaces it waits behind both.
    worker.release(std::make_shared<int>(0));
    worker.start(
        [&](const std::shared_ptr<WindowWorker::Ticket> &) {
            givenBackBeforeNext = givenBack.load();
        },
        [&ended] { ++ended; });
    nextQueued = true;
    ASSERT_TRUE(eventsUntil([&] { return worker.pending() == 0; }));
    EXPECT_EQ(givenBackBeforeNext, 0);
    EXPECT_EQ(ended, 1);
    // Once nothing waits, it goes back.
    EXPECT_EQ(givenBack, 1);
}
