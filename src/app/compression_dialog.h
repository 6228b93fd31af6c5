#pragma once

// The compression settings dialog of the movie: the encoders the linked FFmpeg has, and the
// quality for those that take one. It offers again what was chosen last in this run.

#include "platform/movie.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QtCompressionDialog : public CompressionDialog
{
public:
    explicit QtCompressionDialog(QWidget *parent = nullptr)
        : parent_(parent)
    { }
    void setParentWidget(QWidget *parent) { parent_ = parent; }
    bool choose(const std::vector<MovieEncoder> &offered, CompressionSettings &settings) override;

private:
    QPointer<QWidget> parent_;
    std::optional<CompressionSettings> chosen_; // the last choice in this run
};
