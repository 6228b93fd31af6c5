#include "app/compression_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QSlider>
#include <QVBoxLayout>

bool QtCompressionDialog::choose(const std::vector<MovieEncoder> &offered,
                                 CompressionSettings &settings)
{
    // The choice made last in this run is offered again (the first encoder when it is gone).
    // `settings` changes only when the user confirms.
    const CompressionSettings proposal = chosen_ ? *chosen_ : settings;

    // On the heap: the window may go inside exec() and delete the dialog with its other children.
    const QPointer<QDialog> dialog = new QDialog(parent_.data());
    const auto deleteDialog = qScopeGuard([&dialog] { delete dialog.data(); });
    dialog->setObjectName("CompressionSettings");
    dialog->setWindowTitle(QStringLiteral("Compression Settings"));

    auto *encoders = new QComboBox(dialog);
    encoders->setObjectName("Encoder");
    int current = 0;
    for (size_t i = 0; i < offered.size(); ++i) {
        encoders->addItem(QString::fromStdString(offered[i].label));
        if (offered[i].name == proposal.encoder)
            current = int(i);
    }
    encoders->setCurrentIndex(current);

    auto *quality = new QSlider(Qt::Horizontal, dialog);
    quality->setObjectName("Quality");
    quality->setRange(1, 100);
    quality->setValue(proposal.quality);
    auto *qualityLabel = new QLabel(QStringLiteral("Quality:"), dialog);
    auto *qualityValue = new QLabel(dialog);
    qualityValue->setObjectName("QualityValue");
    // Wide enough for "100", so the slider does not move as the value changes.
    qualityValue->setMinimumWidth(qualityValue->fontMetrics().horizontalAdvance("100"));
    qualityValue->setNum(quality->value());
    QObject::connect(quality, &QSlider::valueChanged, qualityValue,
                     qOverload<int>(&QLabel::setNum));
    const auto showQuality = [&](int index) {
        const bool used = index >= 0 && size_t(index) < offered.size() && offered[index].hasQuality;
        quality->setEnabled(used);
        qualityLabel->setEnabled(used);
        qualityValue->setEnabled(used);
    };
    showQuality(current);
    QObject::connect(encoders, &QComboBox::currentIndexChanged, dialog, showQuality);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Compression:"), encoders);
    auto *qualityRow = new QHBoxLayout;
    qualityRow->addWidget(quality);
    qualityRow->addWidget(qualityValue);
    form->addRow(qualityLabel, qualityRow);
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);

    const int result = dialog->exec();
    // A window that went inside exec() took the dialog and its widgets with it: nothing to read.
    if (!dialog || result != QDialog::Accepted || offered.empty())
        return false;
    settings.encoder = offered.at(size_t(encoders->currentIndex())).name;
    settings.quality = quality->value();
    chosen_ = settings;
    return true;
}
