/*
 * Runs the self-update from download to exit over fake HTTP, PowerShell and application lifecycle,
 * with a real temporary folder for the setup file. The path under test is: stream the file,
 * compare the digest if one is given, query the signature, start the setup elevated, stop the VPN,
 * exit. UpdateRig wires the fakes together and turns each outcome, exceptions included, into a
 * short text that data rows can compare. Process answers are queued, so they must be added in the
 * order of the calls: signature query first, install second.
 */
#include "app_state_world.h"
#include "sync_await.h"
#include "update/powershell_script.h"
#include "update/self_update.h"
#include "update/update_cancelled.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

// Lets FakeRunAnswer travel through QVariant, which addColumn and QFETCH rely on. The macro has to
// stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(corvane::FakeRunAnswer)

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kSetup = QStringLiteral("https://dl.corvane.test/Corvane-setup.exe");

// Lower-case hex, which is why one row below converts it to upper case to test the comparison.
QByteArray sha256Of(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// What Get-AuthenticodeSignature reports, as the query script prints it.
FakeRunAnswer signature(const QByteArray &status, const QByteArray &signer, int exitCode = 0)
{
    return FakeRunAnswer { exitCode, status + "\n" + signer, {} };
}

// The self-update over fakes: a download server, PowerShell and the exit.
struct UpdateRig {
    // Members are initialised in the order of declaration: the clock must precede the fakes that
    // take it, and update must follow the fakes and the folder it is built from.
    FakeClock clock;
    FakeHttpClient http { clock };
    FakeProcessRunner processes { clock };
    FakeAppLifecycle lifecycle;
    QTemporaryDir temp;
    SelfUpdate update { SelfUpdateContext { http, processes, lifecycle, temp.path(), QStringLiteral("Corvane") } };
    QList<std::optional<double>> progress;
    QStringList events;

    UpdateProgress recorder()
    {
        // The callback keeps a pointer to this rig, so the rig must neither move nor go away while
        // a download runs.
        return [this](std::optional<double> fraction) { progress << fraction; };
    }

    // The outcome of one fetch: "ok" or the failure's text.
    QString fetch()
    {
        // Calls only the download step, without digest, signature or install, so the file is left
        // as the stream wrote it.
        try {
            syncAwait(clock, update.fetch(kSetup, update.setupPath(), recorder()));
            return QStringLiteral("ok");
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
    }

    // Runs the whole update and names its outcome: "returned", "cancelled" or the text of the
    // failure.
    QString run(std::optional<QByteArray> sha256)
    {
        AppUpdate offered { 43, QStringLiteral("1.5.0"), kSetup, sha256 };
        try {
            syncAwait(clock, update.downloadAndInstall(offered, recorder(), [this]() -> QCoro::Task<> {
                // Looks at the recorded exit codes at the moment the VPN is stopped: if the exit
                // had already been requested, the event reads "stopVpn late" and the comparison in
                // the tests fails.
                events << (lifecycle.exitCodes.isEmpty() ? QStringLiteral("stopVpn") : QStringLiteral("stopVpn late"));
                co_return;
            }));
            return QStringLiteral("returned");
        } catch (const UpdateCancelled &) {
            // Caught ahead of std::exception, so that a refusal by the user is told apart from an
            // error whatever its base class.
            return QStringLiteral("cancelled");
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
    }
};

} // namespace

class SelfUpdateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fetchStreamsIntoTheSetupFile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<qint64>("declared"); // -1: no Content-Length
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("progress");
        QTest::addColumn<QByteArray>("file");
        const QList<QByteArray> four { "ab", "cd", "ef", "gh" };
        // Each chunk has 2 of the declared 8 bytes, so progress moves by 0.25.
        QTest::addRow("declared length → fractions") << 200 << four << 8LL << "ok" << "0.25 0.5 0.75 1" << QByteArray("abcdefgh");
        // With no declared length each chunk still reports, but with an empty fraction, shown as
        // "-".
        QTest::addRow("no length → no fraction, size not compared")
            << 200 << four << -1LL << "ok" << "- - - -" << QByteArray("abcdefgh");
        // 4 of 8 bytes arrive. The stream ends normally, so only comparing sizes reveals the loss;
        // fetch() leaves the partial file in place.
        QTest::addRow("short body → incomplete")
            << 200 << QList<QByteArray> { "ab", "cd" } << 8LL << "файл скачался не полностью" << "0.25 0.5"
            << QByteArray("abcd");
        // 8 bytes against a declared 6: the fractions are 2/6, 4/6, 6/6 and 8/6. They are not
        // capped, so a progress display can be handed 1.33.
        QTest::addRow("longer body → incomplete")
            << 200 << four << 6LL << "файл скачался не полностью" << "0.333 0.667 1 1.33" << QByteArray("abcdefgh");
        QTest::addRow("404 → the code, nothing written")
            << 404 << four << 8LL << "сервер вернул код 404" << "" << QByteArray("<no file>");
    }
    void fetchStreamsIntoTheSetupFile()
    {
        QFETCH(int, status);
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(qint64, declared);
        QFETCH(QString, expected);
        QFETCH(QString, progress);
        QFETCH(QByteArray, file);
        UpdateRig rig;
        // fetch() is called directly here, so the folder has to be made first. In the tests that
        // go through run() the update creates it itself.
        QVERIFY(QDir().mkpath(QFileInfo(rig.update.setupPath()).path()));
        rig.http.stream("GET", kSetup, status, chunks, declared < 0 ? std::nullopt : std::optional(declared), 10ms);
        QCOMPARE(rig.fetch(), expected);
        QStringList shown;
        for (const auto &fraction : std::as_const(rig.progress))
            shown << (fraction ? QString::number(*fraction, 'g', 3) : QStringLiteral("-"));
        QCOMPARE(shown.join(QLatin1Char(' ')), progress);
        QCOMPARE(fileBytes(rig.update.setupPath()), file);
        // A single GET: no size request beforehand and no retry after a failure.
        QCOMPARE(rig.http.requests.size(), 1);
        QCOMPARE(rig.http.requests[0].method, QByteArray("GET"));
    }

    void aLaterDownloadReplacesTheFile()
    {
        UpdateRig rig;
        rig.http.stream("GET", kSetup, 200, { "new" }, 3);
        QVERIFY(QDir().mkpath(QFileInfo(rig.update.setupPath()).path()));
        QFile old(rig.update.setupPath());
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Longer than the new body of 3 bytes, so a file that was overwritten without being
        // truncated would keep a visible tail.
        old.write("an older and longer setup program");
        old.close();
        const QString path = syncAwait(rig.clock, rig.update.download(kSetup, rig.recorder()));
        // The returned path uses native separators, so it is converted before comparing.
        QCOMPARE(QDir::fromNativeSeparators(path), rig.temp.filePath("corvane-update/Corvane-setup.exe"));
        QCOMPARE(fileBytes(path), QByteArray("new"));
    }

    void verifiesThenStopsTheVpnThenExits_data()
    {
        QTest::addColumn<QByteArray>("digest"); // empty: the version file names none
        QTest::addColumn<FakeRunAnswer>("query");
        QTest::addColumn<QString>("expected");
        const QByteArray body = "MZ setup program";
        const FakeRunAnswer valid = signature("Valid", "Corvane");
        QTest::addRow("valid, our signer, no digest") << QByteArray() << valid << "returned";
        // The digest is hex text, so its letter case must not matter.
        QTest::addRow("valid, our signer, digest matches in upper case")
            << sha256Of(body).toUpper() << valid << "returned";
        QTest::addRow("digest differs") << sha256Of("something else") << valid << "файл обновления повреждён";
        // The signer's name has to match in full; beginning with "Corvane" is not enough.
        QTest::addRow("valid, another signer")
            << QByteArray() << signature("Valid", "Corvane Ltd") << "файл обновления не подписан издателем";
        QTest::addRow("unsigned") << QByteArray() << signature("NotSigned", "")
                                  << "файл обновления не подписан издателем";
        QTest::addRow("changed after signing") << QByteArray() << signature("HashMismatch", "Corvane")
                                               << "файл обновления не подписан издателем";
        // A query that exits with an error or cannot be started counts as unsigned, so a check
        // that could not be made never lets the setup run.
        QTest::addRow("the query fails") << QByteArray() << signature("", "", 1)
                                         << "файл обновления не подписан издателем";
        QTest::addRow("PowerShell missing")
            << QByteArray() << FakeRunAnswer { -1, {}, {}, true } << "файл обновления не подписан издателем";
    }
    void verifiesThenStopsTheVpnThenExits()
    {
        QFETCH(QByteArray, digest);
        QFETCH(FakeRunAnswer, query);
        QFETCH(QString, expected);
        UpdateRig rig;
        // The 9 and 7 bytes of the two chunks add up to the declared 16, so these rows get past
        // the size check and fail, if at all, in the later ones.
        rig.http.stream("GET", kSetup, 200, { "MZ setup ", "program" }, 16);
        rig.processes.queueAnswer(query);
        // Answers the install command. It stays unused in the rows where the file is rejected.
        rig.processes.queueAnswer(FakeRunAnswer { 0, {}, {} });
        QCOMPARE(rig.run(digest.isEmpty() ? std::nullopt : std::optional(digest)), expected);
        // The number of processes shows where the update stopped: 2 when installed, 1 when the
        // signature query rejected the file, and 0 when the digest differed, because the digest is
        // compared before PowerShell is started.
        const bool installed = expected == QStringLiteral("returned");
        // Only a checked file is started, and only then does the client stop and end.
        QCOMPARE(rig.processes.calls.size(), digest.isEmpty() || installed ? (installed ? 2 : 1) : 0);
        QCOMPARE(rig.events, installed ? QStringList { "stopVpn" } : QStringList());
        QCOMPARE(rig.lifecycle.exitCodes, installed ? QList<int> { 0 } : QList<int>());
        // A rejected file is deleted, while an accepted one must stay on disk because the setup is
        // running from it.
        QCOMPARE(QFile::exists(rig.update.setupPath()), installed);
    }

    void theSignatureQueryAndTheInstallAreRunAsWritten()
    {
        UpdateRig rig;
        rig.http.stream("GET", kSetup, 200, { "MZ" }, 2);
        rig.processes.queueAnswer(signature("Valid", "Corvane"));
        QCOMPARE(rig.run(std::nullopt), "returned");
        const QString path = QDir::toNativeSeparators(rig.update.setupPath());
        QCOMPARE(rig.processes.calls.size(), 2);
        QCOMPARE(rig.processes.calls[0].program, "powershell");
        // The script is pinned character by character. -LiteralPath keeps brackets in a path from
        // acting as wildcards, and the 'Stop' preference turns errors into a failed run instead of
        // an odd printed status.
        QCOMPARE(rig.processes.calls[0].arguments,
            QStringList({ "-NoProfile", "-NonInteractive", "-Command",
                "$ErrorActionPreference = 'Stop'; [Console]::OutputEncoding = [Text.Encoding]::UTF8; "
                "$s = Get-AuthenticodeSignature -LiteralPath '"
                    + path
                    + "'; $n = ''; if ($s.SignerCertificate) { $n = $s.SignerCertificate.GetNameInfo("
                      "[Security.Cryptography.X509Certificates.X509NameType]::SimpleName, $false) }; "
                      "[Console]::Out.Write([string]$s.Status + \"`n\" + $n)" }));
        QCOMPARE(rig.processes.calls[1].program, "powershell");
        // Start-Process is used without -Wait, so the command ends once the setup has started.
        // -Verb RunAs brings up the elevation prompt; a refusal raises an error, which the catch
        // turns into exit code 1.
        QCOMPARE(rig.processes.calls[1].arguments,
            QStringList({ "-NoProfile", "-NonInteractive", "-Command",
                "try { Start-Process -FilePath '" + path
                    + "' -ArgumentList '/SILENT','/SUPPRESSMSGBOXES','/NORESTART' -Verb RunAs -ErrorAction Stop; "
                      "exit 0 } catch { exit 1 }" }));
    }

    void anApostropheInThePathIsDoubled()
    {
        // Inside a single-quoted PowerShell string an apostrophe is written twice. Undoubled, the
        // one in O'Brien would end the string and the rest of the path would be read as script.
        QCOMPARE(elevatedSetupScript(QStringLiteral("C:\\Users\\O'Brien\\AppData\\Local\\Temp\\corvane-update\\Corvane-setup.exe")),
            QStringLiteral("try { Start-Process -FilePath 'C:\\Users\\O''Brien\\AppData\\Local\\Temp\\corvane-update\\"
                           "Corvane-setup.exe' -ArgumentList '/SILENT','/SUPPRESSMSGBOXES','/NORESTART' -Verb RunAs "
                           "-ErrorAction Stop; exit 0 } catch { exit 1 }"));
        QVERIFY(signatureQueryScript(QStringLiteral("C:\\O'Brien\\a.exe")).contains("-LiteralPath 'C:\\O''Brien\\a.exe';"));
    }

    void aRefusedElevationKeepsTheClientRunning()
    {
        UpdateRig rig;
        rig.http.stream("GET", kSetup, 200, { "MZ" }, 2);
        rig.processes.queueAnswer(signature("Valid", "Corvane"));
        // Exit code 1 from the install command stands for the refused prompt. It is reported as
        // cancelled, and as the VPN is stopped only after a successful start, the client carries
        // on undisturbed.
        rig.processes.queueAnswer(FakeRunAnswer { 1, {}, {} });
        QCOMPARE(rig.run(std::nullopt), "cancelled");
        QVERIFY(rig.events.isEmpty());
        QVERIFY(rig.lifecycle.exitCodes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(SelfUpdateTest)
#include "tst_self_update.moc"
