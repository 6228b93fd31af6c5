#pragma once

// The export's progress: counted on the worker, shown on the window's thread in a dialog of its
// own.

#include "app/window_worker.h"
#include "platform/progress_bar.h"

#include <QProgressDialog>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

// Counted on the worker and shown on the window's thread through `show`. It shows from the first
// step, once the movie is being written: not behind the compression settings, before the user
// has chosen anything. At most one update waits on the window's thread, which shows the newest
// value: a frame of many elements would otherwise flood it with one update each.
class WorkerProgress : public ProgressBar
{
public:
    WorkerProgress(WindowWorker &worker, std::function<void(int32_t, int32_t)> show,
                   int32_t entries);

protected:
    void changed() override;

private:
    struct Shared
    {
        std::function<void(int32_t, int32_t)> show;
        // The value and maximum, as one.
        std::atomic<uint64_t> newest {0};
        // An update waits on the window's thread.
        std::atomic<bool> waiting {false};
    };
    WindowWorker &worker_;
    std::shared_ptr<Shared> shared_;
    bool started_ = false;
};

// The export's progress dialog over `parent`, not modal: the window answers meanwhile, and Open
// may take the place of the export. Its Cancel button, Escape and closing it call `cancelNow` at
// once, so that nothing the job asks of the window meanwhile is answered, and `cancel` from the
// event loop, since letting go of the dialog must not happen inside its own signal.
std::unique_ptr<QProgressDialog> makeProgressDialog(QWidget *parent, int32_t maximum,
                                                    const std::function<void()> &cancelNow,
                                                    const std::function<void()> &cancel);
