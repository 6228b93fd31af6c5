// The window's worker: what a job's end holds goes with the job, on the worker, even when the
// window goes before that end is answered.

#include "app/window_worker.h"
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
