/*
 * Checks that the QML types of the support chat work through the one application state. A QmlRig
 * starts a world, installs its state as the instance and lets the clock settle, while a test
 * registers HTTP answers by URL. One test follows a picture from its single request into the cache
 * and on to the cache's end; the other follows a ticket from its id to its labels.
 */
#include "app_state_world.h"
#include "screens/support/support_chat_qml.h"
#include "screens/support/support_image_cache.h"
#include "state/app_state_qml.h"

#include <QBuffer>
#include <QTest>

#include <algorithm>

using namespace corvane;
using namespace corvane::test;

namespace {

QByteArray png()
{
    QImage image(QSize(8, 6), QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to take the format from, so it is given.
    image.save(&buffer, "PNG");
    return buffer.data();
}

// What the pages create, over the one application state of a world.
struct QmlRig {
    World world;

    QmlRig()
    {
        QmlAppState::setInstance(&world.start());
        world.clock.runUntilIdle();
    }
    ~QmlRig()
    {
        // Waiting work finishes while the instance is still set. The instance is cleared here
        // because the world is destroyed only after this body.
        world.clock.runUntilIdle();
        QmlAppState::setInstance(nullptr);
    }
};

} // namespace

class SupportChatQmlTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Pages come and go; the pictures they showed stay for the whole run.
    void picturesOfEveryPageShareTheStatesCache()
    {
        QmlRig rig;
        rig.world.http.answer("GET", kApi + "/support/files/a1.png", 200, png(), {}, 100ms);
        {
            QmlSupportPicture first;
            first.setName(QStringLiteral("a1.png"));
            rig.world.clock.advance(100ms);
            QVERIFY(first.loaded());
        }
        {
            QmlSupportPicture later;
            later.setName(QStringLiteral("a1.png"));
            // Events run but no time passes, and a new request would need 100 ms, so the picture
            // has to come from the cache.
            FakeClock::flushEvents();
            QVERIFY(later.loaded());
        }
        const auto &asked = rig.world.http.requests;
        QCOMPARE(std::count_if(asked.cbegin(), asked.cend(),
                     [](const auto &request) { return request.url.path() == "/support/files/a1.png"; }),
            1);

        // The cache goes with the state, before the API client it uses.
        QPointer<SupportImageCache> cache
            = rig.world.state->findChild<SupportImageCache *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(cache);
        // The cache was looked up among direct children only, so it belongs to the state; QPointer
        // turns null when it is destroyed.
        rig.world.state.reset();
        QVERIFY(!cache);
    }

    void theTicketPageTalksToTheStatesService()
    {
        QmlRig rig;
        rig.world.http.answer("GET", kApi + "/support/tickets/7", 200,
            R"({"ticket":{"id":7,"subject":"Оплата","status":"resolved"},"messages":[]})");
        QmlTicketChatModel chat;
        chat.setTicketId(7);
        rig.world.clock.advance(1s);
        QCOMPARE(chat.statusLabel(), "Решено");
        QCOMPARE(chat.composerHint(), "Написать — обращение откроется снова");
    }
};

QTEST_MAIN(SupportChatQmlTest)
#include "tst_support_chat_qml.moc"
