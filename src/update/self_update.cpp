/*
 * Downloads the setup program, checks it and starts it, in that order; a step that throws keeps
 * the later ones from running. FileSink sits between the HTTP client and the disk: it writes
 * chunks, reports progress and counts bytes, so that fetch() can tell a short file from other
 * network errors. The process ends only after the elevated setup has started and beforeExit has
 * finished.
 */
#include "update/self_update.h"

#include "common/failure.h"
#include "platform/app_lifecycle.h"
#include "platform/http_client.h"
#include "update/powershell_script.h"
#include "update/setup_verification.h"
#include "update/update_cancelled.h"
#include "update/update_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane {

namespace {

const QString kTruncated = QStringLiteral("файл скачался не полностью");

// Writes the answer's body into the file as it arrives and reports how far
// it got. The file is closed when the sink goes, whatever happened.
class FileSink final : public HttpSink {
public:
    FileSink(const QString &path, UpdateProgress progress)
        : m_file(path)
        , m_progress(std::move(progress))
    {
    }

    bool begin(int statusCode, std::optional<qint64> contentLength) override
    {
        // Refused before the file is opened, so an error page does not overwrite an earlier
        // download.
        if (statusCode != 200)
            throw Failure(QStringLiteral("сервер вернул код ") + QString::number(statusCode));
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Failure(QStringLiteral("не удалось записать файл обновления"));
        m_length = contentLength;
        return true;
    }

    void write(const QByteArray &chunk) override
    {
        if (m_file.write(chunk) != chunk.size())
            throw Failure(QStringLiteral("не удалось записать файл обновления"));
        m_total += chunk.size();
        // With 5,000,000 of 20,000,000 bytes written this reports 0.25. An unknown length reports
        // no fraction, and neither does a zero one, which would divide by zero.
        if (m_length && *m_length > 0)
            m_progress(double(m_total) / double(*m_length));
        else
            m_progress(std::nullopt);
    }

    // Without a declared length there is nothing to compare, so this stays false.
    bool lengthMismatch() const { return m_length && m_total != *m_length; }

    void close()
    {
        // Flushed explicitly because QFile::close() ignores flush errors, and a full disk would go
        // unnoticed.
        if (m_file.isOpen() && !m_file.flush())
            throw Failure(QStringLiteral("не удалось записать файл обновления"));
        m_file.close();
    }

private:
    QFile m_file;
    UpdateProgress m_progress;
    std::optional<qint64> m_length;
    qint64 m_total = 0;
};

} // namespace

QString SelfUpdate::setupPath() const
{
    return QDir(m_context.tempDir).filePath(QStringLiteral("corvane-update/Corvane-setup.exe"));
}

QCoro::Task<> SelfUpdate::downloadAndInstall(AppUpdate update, UpdateProgress progress, BeforeExit beforeExit)
{
    const QString path = co_await download(update.url, std::move(progress));
    co_await verify(path, update.sha256);
    co_await installWindows(path, std::move(beforeExit));
}

QCoro::Task<QString> SelfUpdate::download(QString url, UpdateProgress progress)
{
    const QString path = setupPath();
    // Opening a file does not create its folder, so the parent must exist before the sink opens
    // the path.
    if (!QDir().mkpath(QFileInfo(path).path()))
        throw Failure(QStringLiteral("не удалось записать файл обновления"));
    co_await fetch(url, path, std::move(progress));
    co_return path;
}

QCoro::Task<> SelfUpdate::fetch(QString url, QString path, UpdateProgress progress)
{
    HttpRequest request;
    request.url = QUrl(url, QUrl::StrictMode);
    request.timeout = downloadLimit;
    // 2,147,483,648 bytes (2 GiB). The cast comes before the shift because the value does not fit
    // a 32-bit int.
    request.maxBodyBytes = qint64(1) << 31;
    FileSink sink(path, std::move(progress));
    try {
        co_await m_context.http.download(std::move(request), sink);
    } catch (const HttpError &e) {
        // A connection that closes before the declared end is a short file,
        // and the user is told so rather than of the network.
        if (e.kind() != HttpError::Kind::client || !sink.lengthMismatch())
            throw;
    }
    // Also reached after a connection that broke off early; the partial file is closed first and
    // then reported as truncated below.
    sink.close();
    if (sink.lengthMismatch())
        throw Failure(kTruncated);
}

QCoro::Task<> SelfUpdate::verify(QString path, std::optional<QByteArray> sha256)
{
    // Without a digest only this check is skipped; the signature is still required. A file
    // rejected by either check is deleted, so it does not stay behind in the temporary folder.
    if (sha256 && !sha256Matches(path, *sha256)) {
        QFile::remove(path);
        throw Failure(QStringLiteral("файл обновления повреждён"));
    }
    // Awaited on its own line: GCC 12 leaks the task of a co_await inside a condition.
    const bool ours = co_await signedBy(m_context.processes, QDir::toNativeSeparators(path), m_context.publisher);
    if (!ours) {
        QFile::remove(path);
        throw Failure(QStringLiteral("файл обновления не подписан издателем"));
    }
}

QCoro::Task<> SelfUpdate::installWindows(QString path, BeforeExit beforeExit)
{
    const ProcessResult result = co_await m_context.processes.run(QStringLiteral("powershell"),
        powershellArguments(elevatedSetupScript(QDir::toNativeSeparators(path))), elevationLimit);
    // A declined prompt makes the script exit 1, so it ends here as a cancellation and the program
    // keeps running.
    if (!result.started || !result.finished || result.exitCode != 0) {
        qCInfo(lcUpdate) << "the setup program was not started elevated:" << result.exitCode;
        throw UpdateCancelled();
    }
    // Runs only once setup has started, so a cancelled update does not trigger the shutdown work.
    // If it throws, the process does not exit.
    co_await beforeExit();
    m_context.lifecycle.exitProcess(0);
}

} // namespace corvane
