#include "app/compression_dialog.h"
#include "app/pallet_window.h"
#include "app/qt_host.h"
#include "app_test_support.h"
#include "input/colour_table.h"
#include "platform/host.h"
#include "platform/movie.h"
#include "records/pallet.h"
#include "work_hooks.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QTemporaryDir>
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

TEST(CompressionDialog, OffersTheLastChoiceAgainAndShowsTheQuality)
{
    QtCompressionDialog dialog;
    struct Seen
    {
        QString encoder, value;
        int quality = -1;
    };
    // Each round notes what the dialog offers, then chooses (index, quality) or cancels.
    const auto round = [&](int index, int quality, bool confirm, Seen &seen) {
        whenShown([=, &seen](QDialog &d) {
            auto *encoders = d.findChild<QComboBox *>("Encoder");
            auto *slider = d.findChild<QSlider *>("Quality");
            auto *value = d.findChild<QLabel *>("QualityValue");
            seen.encoder = encoders->currentText();
            seen.quality = slider->value();
            seen.value = value ? value->text() : QString();
            encoders->setCurrentIndex(index);
            slider->setValue(quality);
            if (value) {
                EXPECT_EQ(value->text(), QString::number(quality)); // follows the slider
            }
            confirm ? d.accept() : d.reject();
        });
        CompressionSettings settings; // a new proposal each time, as the movie makes it
        return dialog.choose(offered, settings);
    };
    Seen first, second, third;
    ASSERT_TRUE(round(2, 37, true, first));
    EXPECT_EQ(first.encoder, "Animation (lossless)");
    EXPECT_EQ(first.quality, 80);
    EXPECT_EQ(first.value, "80");
    EXPECT_FALSE(round(1, 90, false, second)); // cancelled: not remembered
    EXPECT_EQ(second.encoder, "H.264");
    EXPECT_EQ(second.quality, 37);
    EXPECT_EQ(second.value, "37");
    round(2, 55, true, third);
    EXPECT_EQ(third.encoder, "H.264");
    EXPECT_EQ(third.quality, 37);

    // H.264 chosen last but no longer offered: the proposal stays as it was.
    whenShown([](QDialog &d) {
        EXPECT_EQ(d.findChild<QComboBox *>("Encoder")->currentText(), "Animation (lossless)");
        d.reject();
    });
    CompressionSettings settings;
    dialog.choose({{"qtrle", "Animation (lossless)", false}}, settings);
}

TEST(CompressionDialog, AParentDeletedInsideItIsNotAnsweredAndKeepsTheSettings)
{
    // The dialog runs an event loop of its own, in which its parent may go and delete its
    // children, the dialog and its widgets among them.
    Deadline deadline(workDeadlineSeconds, "deleting the parent inside the compression settings");
    auto *parent = new QWidget;
    parent->show();
    QtCompressionDialog dialog;
    dialog.setParentWidget(parent);
    // A choice of this run, which the next dialog offers again.
    whenShown([](QDialog &d) {
        d.findChild<QComboBox *>("Encoder")->setCurrentIndex(2);
        d.findChild<QSlider *>("Quality")->setValue(42);
        d.accept();
    });
    CompressionSettings first;
    ASSERT_TRUE(dialog.choose(offered, first));
    // A dialog that was answered is gone.
    EXPECT_TRUE(parent->findChildren<QDialog *>().isEmpty());

    QPointer<QWidget> shown;
    WhenModal deleteParent([&](QWidget &modal) {
        shown = &modal;
        delete parent;
    });
    CompressionSettings settings;
    EXPECT_FALSE(dialog.choose(offered, settings));
    EXPECT_EQ(settings.encoder, "qtrle");
    EXPECT_EQ(settings.quality, 80);
    EXPECT_TRUE(shown.isNull()) << "the dialog outlived its parent";
}

TEST(CompressionDialog, AWindowDeletedInsideItEndsTheExportWritingNothing)
{
    Deadline deadline(workDeadlineSeconds, "deleting the window inside the compression settings");
    Globals::setStandardColours();
    ASSERT_TRUE(MovieFacilityAvailable());
    QtHost host;
    ScopedHost hostScope(&host);
    QtCompressionDialog compression;
    ScopedCompressionDialog dialogScope(&compression);
    FakeDesktop desktop;
    auto *window = new PalletWindow(&desktop);
    // As the application parents its messages and the settings.
    host.setParentWidget(window);
    compression.setParentWidget(window);
    window->show();
    desktop.reports.push_back(std::string(PALLET_FIXTURES) + "/movie/six_boxes.xml");
    window->_FileOpen_Action();
    ASSERT_TRUE(workEnds(*window));
    ASSERT_FALSE(window->finalPallet.isNil());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    desktop.movieFiles.push_back(folder.filePath("pallet.mov").toStdString());
    QStringList modals;
    QPointer<QWidget> settings;
    WhenModal deleteWindow([&](QWidget &modal) {
        modals << modal.objectName();
        settings = &modal;
        delete window;
        window = nullptr;
    });
    // The worker creates the movie and asks the window's thread for its settings.
    window->_ExportPalletMovie_Action();
    // Seen only once the dialog's event loop has returned; the window's deletion waited for the
    // job to end.
    ASSERT_TRUE(eventsUntil([&window] { return window == nullptr; }));
    EXPECT_EQ(modals, QStringList {"CompressionSettings"});
    EXPECT_TRUE(settings.isNull()) << "the dialog outlived its window";
    EXPECT_EQ(QDir(folder.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList {});
    EXPECT_TRUE(desktop.launched.empty());
}
