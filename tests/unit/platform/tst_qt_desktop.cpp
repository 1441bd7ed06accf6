/*
 * Exercises the clipboard and the image picker of QtDesktop with a real QApplication. The picker
 * tests first arm whenDialogShows and only then await the picker, because the dialog can be
 * answered only from inside the running event loop.
 */
#include "platform/qt_desktop.h"
#include "real_await.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace corvane;
using corvane::test::realAwait;

namespace {

// Acts on the picker's dialog once it is on screen.
void whenDialogShows(std::function<void(QFileDialog &)> act)
{
    // Tries again on each pass of the event loop until a visible QFileDialog turns up, then acts
    // once and stops. The callback is copied into the timer's lambda, so it outlives this call.
    QTimer::singleShot(0, [act] {
        for (auto *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
                return act(*dialog);
        }
        whenDialogShows(act);
    });
}

} // namespace

class QtDesktopTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void clipboardRoundTrip()
    {
        QtDesktop desktop;
        desktop.setClipboardText(QStringLiteral("CORV-ПРИГЛАШЕНИЕ-42"));
        QCOMPARE(desktop.clipboardText(), QStringLiteral("CORV-ПРИГЛАШЕНИЕ-42"));
    }

    void pickerOffersPicturesAndAnswersTheChosenFile()
    {
        QTemporaryDir dir;
        const auto picture = dir.filePath(QStringLiteral("снимок.PNG"));
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QStringList filters;
        bool modal = false;
        // Captures locals by reference, which holds because it runs while realAwait below is still
        // waiting in this function.
        whenDialogShows([&](QFileDialog &dialog) {
            modal = dialog.isModal();
            filters = dialog.nameFilters();
            dialog.selectFile(picture);
            static_cast<QDialog &>(dialog).accept(); // QFileDialog hides it; it checks the file exists
        });
        RealClock clock;
        QtDesktop desktop;
        QCOMPARE(realAwait(clock, desktop.pickImageFile()), std::optional<QString>(picture));
        QVERIFY(modal);
        QCOMPARE(filters.size(), 1);
        // The capital "*.PNG" matters for the file chosen above, whose suffix is in capitals.
        for (const auto *pattern : { "*.bmp", "*.gif", "*.jpeg", "*.jpg", "*.png", "*.webp", "*.PNG" })
            QVERIFY2(filters.first().contains(QLatin1String(pattern)), pattern);
    }

    void cancelledPickerAnswersNothing()
    {
        whenDialogShows([](QFileDialog &dialog) { dialog.reject(); });
        RealClock clock;
        QtDesktop desktop;
        QCOMPARE(realAwait(clock, desktop.pickImageFile()), std::nullopt);
    }
};

QTEST_MAIN(QtDesktopTest)
#include "tst_qt_desktop.moc"
