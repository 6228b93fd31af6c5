#include "app/compression_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QSlider>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `act` on the dialog once it is shown.
void whenShown(std::function<void(QDialog &)> act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->objectName() == "CompressionSettings")
                return act(*d);
    });
}

const std::vector<MovieEncoder> offered = {
    {"qtrle", "Animation (lossless)", false},
    {"png", "PNG (lossless)", false},
    {"libx264", "H.264", true},
};

} // namespace

TEST(CompressionDialog, OffersTheEncodersWithQualityWhereItApplies)
{
    QtCompressionDialog dialog;
    CompressionSettings settings;
    QStringList labels;
    bool qualityForDefault = true, qualityForH264 = false;
    whenShown([&](QDialog &d) {
        auto *encoders = d.findChild<QComboBox *>("Encoder");
        auto *quality = d.findChild<QSlider *>("Quality");
        for (int i = 0; i < encoders->count(); ++i)
            labels << encoders->itemText(i);
        qualityForDefault = quality->isEnabled();
        encoders->setCurrentIndex(2);
        qualityForH264 = quality->isEnabled();
        quality->setValue(42);
        d.accept();
    });
    ASSERT_TRUE(dialog.choose(offered, settings));
    EXPECT_EQ(labels, (QStringList {"Animation (lossless)", "PNG (lossless)", "H.264"}));
    EXPECT_FALSE(qualityForDefault);
    EXPECT_TRUE(qualityForH264);
    EXPECT_EQ(settings.encoder, "libx264");
    EXPECT_EQ(settings.quality, 42);
}

TEST(CompressionDialog, CancelIsFalseAndKeepsTheSettings)
{
    QtCompressionDialog dialog;
    CompressionSettings settings;
    whenShown([](QDialog &d) { d.reject(); });
    EXPECT_FALSE(dialog.choose(offered, settings));
    EXPECT_EQ(settings.encoder, "qtrle");
}
