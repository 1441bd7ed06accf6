/*
 * Passes links and clipboard text to Qt's application-wide services, and runs the image picker as
 * a coroutine that suspends while its dialog is open and then reads the choice from it.
 */
#include "platform/qt_desktop.h"

#include "platform/platform_log.h"

#include <QApplication>
#include <QClipboard>
#include <QCoro/QCoroSignal>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>

namespace corvane {

bool QtDesktop::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

void QtDesktop::setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString QtDesktop::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

QCoro::Task<std::optional<QString>> QtDesktop::pickImageFile()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qCWarning(lcPlatform) << "no file dialog: the application was not started as a QApplication";
        co_return std::nullopt;
    }
    // Destruction is left to the event loop, so the dialog does not vanish while its own signal or
    // events queued for it are still being delivered.
    const std::unique_ptr<QFileDialog, void (*)(QFileDialog *)> dialog(
        new QFileDialog(nullptr, QStringLiteral("Выберите изображение"), QDir::homePath()),
        [](QFileDialog *d) { d->deleteLater(); });
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Upper-case twins because the filter is case-sensitive outside Windows.
    dialog->setNameFilter(QStringLiteral("Изображения (*.bmp *.gif *.jpeg *.jpg *.png *.webp "
                                         "*.BMP *.GIF *.JPEG *.JPG *.PNG *.WEBP)"));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->open();
    co_await qCoro(dialog.get(), &QDialog::finished);
    const auto files = dialog->selectedFiles();
    // The list alone does not prove acceptance, as a file highlighted before Cancel may still be
    // in it; the emptiness test guards first() below.
    if (dialog->result() != QDialog::Accepted || files.isEmpty())
        co_return std::nullopt;
    co_return files.first();
}

} // namespace corvane
