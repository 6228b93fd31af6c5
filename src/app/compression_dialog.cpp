#include "app/compression_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

bool QtCompressionDialog::choose(const std::vector<MovieEncoder> &offered,
                                 CompressionSettings &settings)
{
    QDialog dialog(parent_.data());
    dialog.setObjectName("CompressionSettings");
    dialog.setWindowTitle(QStringLiteral("Compression Settings"));

    auto *encoders = new QComboBox(&dialog);
    encoders->setObjectName("Encoder");
    int current = 0;
    for (size_t i = 0; i < offered.size(); ++i) {
        encoders->addItem(QString::fromStdString(offered[i].label));
        if (offered[i].name == settings.encoder)
            current = int(i);
    }
    encoders->setCurrentIndex(current);

    auto *quality = new QSlider(Qt::Horizontal, &dialog);
    quality->setObjectName("Quality");
    quality->setRange(1, 100);
    quality->setValue(settings.quality);
    auto *qualityLabel = new QLabel(QStringLiteral("Quality:"), &dialog);
    const auto showQuality = [&](int index) {
        const bool used = index >= 0 && size_t(index) < offered.size() && offered[index].hasQuality;
        quality->setEnabled(used);
        qualityLabel->setEnabled(used);
    };
    showQuality(current);
    QObject::connect(encoders, &QComboBox::currentIndexChanged, &dialog, showQuality);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Compression:"), encoders);
    form->addRow(qualityLabel, quality);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted || offered.empty())
        return false;
    settings.encoder = offered.at(size_t(encoders->currentIndex())).name;
    settings.quality = quality->value();
    return true;
}
