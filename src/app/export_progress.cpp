/*
 * Carries the export's progress from the worker to the window's thread and builds the dialog that
 * shows it. changed() packs value and maximum into one atomic word and keeps at most one update
 * posted, which shows whatever is newest when it runs.
 */
#include "app/export_progress.h"

#include <algorithm>

WorkerProgress::WorkerProgress(WindowWorker &worker, std::function<void(int32_t, int32_t)> show,
                               int32_t entries)
    : worker_(worker)
    , shared_(std::make_shared<Shared>())
{
    shared_->show = std::move(show);
    // At least 1, so an export with no elements still gets a range: 0 entries gives a maximum of
    // 1.
    setMaximum(std::max(entries, 1));
}

void WorkerProgress::changed()
{
    if (!started_ && Value() <= 0)
        return;
    started_ = true;
    const int32_t maximum = Maximum();
    const int32_t value = std::clamp(Value(), 0, maximum);
    // Both halves go in one word, so the update never pairs a value with another maximum: value 3
    // of 10 gives 3 << 32 | 10.
    shared_->newest = uint64_t(uint32_t(value)) << 32 | uint32_t(maximum);
    if (shared_->waiting.exchange(true))
        return;
    worker_.post([shared = shared_] {
        // Cleared before the read: a change made after it posts again instead of being lost.
        shared->waiting = false;
        const uint64_t newest = shared->newest;
        shared->show(int32_t(newest >> 32), int32_t(newest & 0xFFFFFFFFu));
    });
}

std::unique_ptr<QProgressDialog> makeProgressDialog(QWidget *parent, int32_t maximum,
                                                    const std::function<void()> &cancelNow,
                                                    const std::function<void()> &cancel)
{
    const QString title = QStringLiteral("Palletizing Movie");
    auto dialog =
        std::make_unique<QProgressDialog>(QStringLiteral("Writing the palletizing movie..."),
                                          QStringLiteral("Cancel"), 0, maximum, parent);
    QProgressDialog &d = *dialog;
    d.setObjectName("ExportProgress");
    d.setWindowTitle(title);
    d.setWindowModality(Qt::NonModal);
    d.setMinimumDuration(0);
    d.setAutoClose(false);
    d.setAutoReset(false);
    // Wide enough that a window frame shows the whole title beside its buttons.
    constexpr int frameButtons = 160;
    d.setMinimumWidth(
        std::max(d.sizeHint().width(), d.fontMetrics().horizontalAdvance(title) + frameButtons));
    // Connected with `parent` as context, so these calls stop when the window goes.
    QObject::connect(&d, &QProgressDialog::canceled, parent, cancelNow);
    QObject::connect(&d, &QDialog::rejected, parent, cancelNow);
    QObject::connect(&d, &QProgressDialog::canceled, parent, cancel, Qt::QueuedConnection);
    QObject::connect(&d, &QDialog::rejected, parent, cancel, Qt::QueuedConnection);
    return dialog;
}
