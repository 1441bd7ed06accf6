/*
 * Runs picture displays over a shared download cache in virtual time, against scripted HTTP
 * answers. A test scripts an answer, makes displays through the rig, advances the clock and reads
 * each display back as a short phase string. Since the displays of one rig use the same cache, the
 * number of requests sent shows whether a display reused a download or started one. The last test
 * drives the same rig from a chat model's rows, as a scrolling list would.
 */
#include "api_rig.h"
#include "screens/support/support_chat_model.h"
#include "screens/support/support_image_cache.h"
#include "screens/support/support_picture.h"

#include <QBuffer>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

// Encodes a plain picture in memory. The colour does not matter: tests tell pictures apart by
// size, which PNG keeps exactly.
QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Takes the thread by value so that the coroutine holds its own copy and does not depend on the
// caller's. It awaits nothing, so the chat's history is there without any virtual time passing.
QCoro::Task<SupportThread> answer(SupportThread thread)
{
    co_return thread;
}

QString fileUrl(const QString &name)
{
    return QStringLiteral("https://api.corvane.test/support/files/") + name;
}

// The application's picture cache over the API client, signed in, in
// virtual time; every download takes `downloadTime`.
struct PictureRig : ApiRig {
    // Tests advance by this very amount to reach the end of a download.
    static constexpr Millis downloadTime = 300ms;

    PictureRig() { secrets.values.insert(QStringLiteral("auth_token"), QStringLiteral("tok-1")); }
    // Drops the displays while the cache and the API client under them are still whole.
    ~PictureRig() { displays.clear(); }

    // The default body is a valid 40 × 30 picture whatever the status, so a test that passes 404
    // shows that the status alone makes the download fail.
    void serve(const QString &name, int status = 200, const QByteArray &bytes = png(QSize(40, 30)))
    {
        http.answer("GET", fileUrl(name), status, bytes, {}, downloadTime);
    }
    // Each display sits behind its own pointer, so the returned reference stays valid when the
    // vector grows, until `displays` is cleared. An empty name gives a display that can still be
    // set up before it is told what to show.
    SupportPicture &show(const QString &name)
    {
        displays.push_back(std::make_unique<SupportPicture>(cache));
        displays.back()->setName(name);
        return *displays.back();
    }
    // Compares the path only and counts every matching request, whether its answer succeeded or
    // failed.
    int requestsFor(const QString &name) const
    {
        int count = 0;
        for (const auto &request : http.requests)
            count += request.url.path() == QStringLiteral("/support/files/") + name ? 1 : 0;
        return count;
    }

    // The loader captures `this` and uses the base's API client, so the rig has to stay where it
    // was built for as long as the cache may download.
    SupportImageCache cache { [this](QString name) { return api.supportFile(std::move(name)); } };
    // Declared after the cache, so it is also destroyed before it.
    std::vector<std::unique_ptr<SupportPicture>> displays;
};

// Folds a display's state into one string, so that a failed comparison prints what was shown. The
// size is that of the decoded image, which may be smaller than the file's: a 3000 × 1000 file can
// read "loaded 1080x360".
QString phase(const SupportPicture &picture)
{
    if (picture.loading())
        return QStringLiteral("loading");
    if (picture.failed())
        return QStringLiteral("failed: ") + picture.failureText();
    if (picture.loaded())
        return QStringLiteral("loaded %1x%2").arg(picture.image().width()).arg(picture.image().height());
    return QStringLiteral("nothing");
}

} // namespace

class SupportPictureTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void displaysOfOneNameShareOneDownload()
    {
        PictureRig rig;
        rig.serve(QStringLiteral("a1.png"));
        auto &first = rig.show(QStringLiteral("a1.png"));
        // The second display arrives 100 ms into a download of 300 ms, while the first is still
        // waiting.
        rig.clock.advance(100ms);
        auto &second = rig.show(QStringLiteral("a1.png"));
        QCOMPARE(phase(first), "loading");
        QCOMPARE(phase(second), "loading");
        rig.clock.advance(PictureRig::downloadTime);
        QCOMPARE(phase(first), "loaded 40x30");
        QCOMPARE(phase(second), "loaded 40x30");
        // The clock now stands at 400 ms, when a second download begun at 100 ms would be finished
        // too. The phases therefore cannot prove sharing; this count does.
        QCOMPARE(rig.requestsFor(QStringLiteral("a1.png")), 1);
    }

    // Once downloaded, the bytes stay: a picture that does not decode would
    // come as the same bytes again.
    void aLaterDisplayTakesTheDownloadedBytes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::addRow("a picture") << png(QSize(40, 30)) << "loaded 40x30";
        // The answer has status 200, so the failure comes from decoding and not from the download.
        QTest::addRow("bytes that do not decode")
            << QByteArray("<html>nope</html>") << "failed: Картинка не загрузилась";
    }
    void aLaterDisplayTakesTheDownloadedBytes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        PictureRig rig;
        rig.serve(QStringLiteral("a1.png"), 200, body);
        auto &first = rig.show(QStringLiteral("a1.png"));
        rig.clock.advance(PictureRig::downloadTime);
        QCOMPARE(phase(first), shown);
        auto &later = rig.show(QStringLiteral("a1.png"));
        // Delivers queued events without moving the clock. If the later display had started a
        // download of its own, it would still read "loading" here.
        FakeClock::flushEvents();
        QCOMPARE(phase(later), shown);
        QCOMPARE(rig.requestsFor(QStringLiteral("a1.png")), 1);
    }

    void aFailedDownloadIsTriedAgainByTheNextDisplay()
    {
        PictureRig rig;
        rig.serve(QStringLiteral("a1.png"), 404);
        auto &first = rig.show(QStringLiteral("a1.png"));
        auto &second = rig.show(QStringLiteral("a1.png"));
        rig.clock.advance(PictureRig::downloadTime);
        QCOMPARE(phase(first), "failed: Картинка не загрузилась");
        QCOMPARE(phase(second), "failed: Картинка не загрузилась");
        // Both displays waited on one download, so its failure reaches both at the cost of one
        // request.
        QCOMPARE(rig.requestsFor(QStringLiteral("a1.png")), 1);

        // From here the same address answers with a picture. The new display must go through
        // "loading" again, which shows that the failure was not kept as the lasting answer for
        // this name.
        rig.serve(QStringLiteral("a1.png"));
        auto &again = rig.show(QStringLiteral("a1.png"));
        QCOMPARE(phase(again), "loading");
        rig.clock.advance(PictureRig::downloadTime);
        QCOMPARE(phase(again), "loaded 40x30");
        QCOMPARE(rig.requestsFor(QStringLiteral("a1.png")), 2);
    }

    void theFullViewDecodesTheWholePicture()
    {
        PictureRig rig;
        rig.serve(QStringLiteral("wide.png"), 200, png(QSize(3000, 1000)));
        auto &bubble = rig.show(QStringLiteral("wide.png"));
        // Made without a name so that the full view is switched on before there is anything to
        // load or decode.
        auto &full = rig.show(QString());
        full.setFull(true);
        full.setName(QStringLiteral("wide.png"));
        rig.clock.advance(PictureRig::downloadTime);
        // Without the full view the picture is reduced: 1080 / 3000 = 0.36, and 1000 × 0.36 = 360.
        // Both sizes come from the same downloaded bytes.
        QCOMPARE(phase(bubble), "loaded 1080x360");
        QCOMPARE(phase(full), "loaded 3000x1000");
        QCOMPARE(rig.requestsFor(QStringLiteral("wide.png")), 1);
    }

    void aDisplayGivenAnotherNameShowsOnlyTheLatest()
    {
        PictureRig rig;
        // Scripted directly because `serve` fixes the delay at 300 ms. The 10 × 10 size would give
        // the slow picture away if it were shown.
        rig.http.answer("GET", fileUrl(QStringLiteral("slow.png")), 200, png(QSize(10, 10)), {}, 2s);
        rig.serve(QStringLiteral("fast.png"));
        auto &picture = rig.show(QStringLiteral("slow.png"));
        picture.setName(QStringLiteral("fast.png"));
        rig.clock.advance(PictureRig::downloadTime);
        QCOMPARE(phase(picture), "loaded 40x30");
        // The clock reaches 2.3 s, past the slow answer at 2 s. That late arrival must not replace
        // the picture of the name set since.
        rig.clock.advance(2s);
        QCOMPARE(phase(picture), "loaded 40x30");
        picture.setName(QString());
        QCOMPARE(phase(picture), "nothing");
    }

    // A long conversation scrolled down, up and down again: a list view
    // makes a display for each picture that comes into view and drops it
    // when it leaves, while downloads are still under way.
    void aLongConversationDownloadsEachPictureOnce()
    {
        PictureRig rig;
        constexpr int messages = 500;
        constexpr int everyNth = 10;
        constexpr int visibleRows = 20;
        SupportThread thread;
        for (int i = 0; i < messages; ++i) {
            SupportMessage message;
            message.text = QStringLiteral("сообщение %1").arg(i);
            // Rows 0, 10, 20 and so on carry a picture: 500 / 10 = 50 names, from shot-0 to
            // shot-49.
            if (i % everyNth == 0) {
                message.image = QStringLiteral("shot-%1.png").arg(i / everyNth);
                rig.serve(*message.image);
            }
            thread.messages << message;
        }
        SupportChatModel chat(
            SupportChatContext { [thread] { return answer(thread); }, {}, false, {}, {}, {} }, rig.clock);
        chat.start();
        FakeClock::flushEvents();
        const SupportMessageList &list = chat.messages();
        QCOMPARE(list.rowCount(), messages);

        // Clearing first destroys the displays of the previous position, even those still loading,
        // so rows that stay in view get new displays as well. Near the end the window is cut
        // short: from row 495 it covers rows 495 to 499.
        const auto showRows = [&](int top) {
            rig.displays.clear();
            for (int row = top; row < std::min(top + visibleRows, messages); ++row) {
                const QString name = list.data(list.index(row), SupportMessageList::ImageRole).toString();
                if (!name.isEmpty())
                    rig.show(name);
            }
            rig.clock.advance(50ms);
        };
        // With steps of 5 rows a picture stays within the 20 visible rows for at most 4 steps, or
        // 200 ms. Its 300 ms download thus ends after its last display of this pass has gone.
        for (int top = 0; top < messages; top += 5)
            showRows(top);
        for (int top = messages - visibleRows; top >= 0; top -= 7)
            showRows(top);
        // The last pass waits a whole download time at each position, so every display must have
        // its picture by then, wherever the bytes came from.
        for (int top = 0; top < messages; top += visibleRows) {
            showRows(top);
            rig.clock.advance(PictureRig::downloadTime);
            for (const auto &display : rig.displays)
                QCOMPARE(phase(*display), "loaded 40x30");
        }
        // One request for each of the 50 pictures over all three passes: neither leaving the view
        // nor coming back caused another.
        QCOMPARE(rig.http.requests.size(), messages / everyNth);
    }
};

QTEST_MAIN(SupportPictureTest)
#include "tst_support_picture.moc"
