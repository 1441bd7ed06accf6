/*
 * Checks how the new-ticket view model turns a chosen chip, a description, a picture and a
 * diagnostics switch into one POST, and what it does with the answer. NewTicketRig starts a
 * signed-in world, records the texts of the failed signal and registers a successful answer, which
 * a test replaces by registering another for the same URL. Tests fill in the model, send, then
 * compare the recorded JSON bodies and the signals. Time is virtual, so a delayed answer arrives
 * only when the clock is run.
 */
#include "app_state_world.h"
#include "screens/support/new_ticket_view_model.h"
#include "sync_await.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kCreate = kApi + "/support/tickets";
const QByteArray kCreated = R"({"id":77,"subject":"Оплата","status":"open"})";
// The detail carries an "Exception: " prefix on purpose: the notice has to show only the text
// after it.
const QByteArray kRefused = R"({"detail":"Exception: Слишком много обращений"})";

// The new-ticket page over a signed-in application state in virtual time,
// with what it would hand to the notices.
struct NewTicketRig {
    World world;
    QStringList failures;
    std::unique_ptr<NewTicketViewModel> model;
    QTemporaryDir files;

    NewTicketRig()
    {
        model = std::make_unique<NewTicketViewModel>(world.start());
        // The lambda writes into this rig's failures list, so the model must be gone before the
        // list is; the destructor sees to that by resetting the model first.
        QObject::connect(model.get(), &NewTicketViewModel::failed, [this](const QString &text) { failures << text; });
        world.http.answer("POST", kCreate, 200, kCreated);
    }
    ~NewTicketRig()
    {
        // Lets delayed answers and timers finish while the world and the model, if a test has not
        // already reset it, still exist. Only then is the model released.
        world.clock.runUntilIdle();
        model.reset();
    }

    QList<QJsonObject> sentBodies() const
    {
        QList<QJsonObject> bodies;
        for (const auto &request : world.http.requests) {
            // Matched by path without the host, so a send is found whichever domain it went to.
            // Bodies come back oldest first, so last() is the latest try.
            if (request.method == "POST" && request.url.path() == "/support/tickets")
                bodies << QJsonDocument::fromJson(request.body).object();
        }
        return bodies;
    }
    void send() { syncAwait(world.clock, model->sendTask()); }
    void attach(const QByteArray &picture)
    {
        // The size is part of the name, so pictures of different lengths in one test get separate
        // files.
        QFile file(files.filePath(QStringLiteral("shot-%1.png").arg(picture.size())));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(picture) == picture.size());
        // Closed before it is picked, so that the buffered bytes are on disk when the model reads
        // the file.
        file.close();
        // Stands in for the user's choice in the file dialog, so it has to be set before the
        // attach task runs.
        world.desktop.pickedFile = file.fileName();
        syncAwait(world.clock, model->attachPictureTask());
    }
};

} // namespace

class NewTicketViewModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, so events left over from one
    // do not reach the next.
    void cleanup() { FakeClock::flushEvents(); }

    void theChipsComeInTheirOrder()
    {
        NewTicketRig rig;
        // The order matters beyond looks: choose() takes an index into this list, so the taps in
        // the tests below depend on it. Index 3 is the payment chip, 4 is «Другое», and -1 means
        // none.
        QCOMPARE(rig.model->chips(),
            (QStringList {
                "Не подключается", "Медленно работает", "Не открываются сайты", "Оплата и подписка", "Другое" }));
        QCOMPARE(rig.model->chosen(), -1);
    }

    void theSubjectSentFollowsTheChips_data()
    {
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("subject");
        QTest::addRow("no chip → no subject") << QList<int> {} << -1 << "";
        // This chip does count as chosen, yet its text is not sent. A missing key and an empty
        // string both read as "" in the check, so either form passes.
        QTest::addRow("«Другое» → no subject") << QList<int> { 4 } << 4 << "";
        QTest::addRow("«Оплата и подписка» → its text") << QList<int> { 3 } << 3 << "Оплата и подписка";
        QTest::addRow("a second chip replaces the first") << QList<int> { 0, 2 } << 2 << "Не открываются сайты";
        // The first tap selects chip 1 and the second, on the same chip, returns the choice to -1.
        QTest::addRow("tapping the chosen chip clears it") << QList<int> { 1, 1 } << -1 << "";
        // Five chips give the indexes 0 to 4, so 5 and -1 lie just outside on either side.
        QTest::addRow("out of range → nothing chosen") << QList<int> { 5, -1 } << -1 << "";
    }
    void theSubjectSentFollowsTheChips()
    {
        QFETCH(QList<int>, taps);
        NewTicketRig rig;
        for (int tap : taps)
            rig.model->choose(tap);
        QTEST(rig.model->chosen(), "chosen");
        rig.model->setText("  Не грузит сайты  ");
        rig.send();
        const auto bodies = rig.sentBodies();
        QCOMPARE(bodies.size(), 1);
        QTEST(bodies.first().value("subject").toString(), "subject");
        QCOMPARE(bodies.first().value("text").toString(), "Не грузит сайты");
    }

    void diagnosticsGoOnlyWithTheSwitchOn()
    {
        NewTicketRig rig;
        QVERIFY(rig.model->attachDiagnostics());
        rig.model->setText("Не подключается");
        rig.send();
        // The state's diagnostics are dumped to text and parsed again by Qt, so that both sides of
        // the comparison are QJsonObject.
        const QJsonObject expected
            = QJsonDocument::fromJson(QByteArray::fromStdString(rig.world.state->supportDiagnostics().dump())).object();
        // Without this check the next one could pass for nothing: a body lacking the key also
        // reads as an empty object.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(rig.sentBodies().last().value("diagnostics").toObject(), expected);

        NewTicketRig off;
        off.model->setAttachDiagnostics(false);
        off.model->setText("Не подключается");
        off.send();
        // With the switch off the key itself has to be absent; an empty object would not do.
        QVERIFY(!off.sentBodies().last().contains("diagnostics"));
    }

    void aSentTicketOpensAsTheServiceNamedIt_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("title");
        QTest::addRow("with a subject") << kCreated << "Оплата";
        QTest::addRow("without one → by its number")
            << QByteArray(R"({"id":77,"subject":"","status":"open"})") << "Обращение №77";
    }
    void aSentTicketOpensAsTheServiceNamedIt()
    {
        QFETCH(QByteArray, answer);
        NewTicketRig rig;
        rig.world.http.answer("POST", kCreate, 200, answer);
        QSignalSpy created(rig.model.get(), &NewTicketViewModel::created);
        // The chip sends "Оплата и подписка" while the service answers with "Оплата" or an empty
        // subject, so the title can be seen to come from the answer and not from the chip.
        rig.model->choose(3);
        rig.model->setText("Списали дважды");
        rig.send();
        QCOMPARE(created.count(), 1);
        QCOMPARE(created.first().at(0).toLongLong(), 77LL);
        QTEST(created.first().at(1).toString(), "title");
        // The page is on its way out; the button must not send it again.
        QVERIFY(rig.model->sending());
        QVERIFY(!rig.model->canSend());
    }

    void aFailureKeepsEverythingAndAllowsAnotherTry()
    {
        NewTicketRig rig;
        QSignalSpy created(rig.model.get(), &NewTicketViewModel::created);
        rig.world.http.answer("POST", kCreate, 429, kRefused);
        rig.model->choose(0);
        rig.model->setText("Не подключается с утра");
        // These bytes are no real image, yet they are kept and sent as they are; attaching does
        // not depend on the picture being decodable.
        rig.attach("picture");
        rig.model->setAttachDiagnostics(false);
        rig.send();

        QCOMPARE(created.count(), 0);
        QVERIFY(!rig.model->sending());
        QCOMPARE(rig.failures, QStringList { "Слишком много обращений" });
        QCOMPARE(rig.model->chosen(), 0);
        QCOMPARE(rig.model->text(), "Не подключается с утра");
        QCOMPARE(rig.model->picture().value_or(QByteArray()), QByteArray("picture"));
        QVERIFY(!rig.model->attachDiagnostics());
        QVERIFY(rig.model->canSend());

        rig.world.http.answer("POST", kCreate, 200, kCreated);
        rig.send();
        QCOMPARE(created.count(), 1);
        const auto bodies = rig.sentBodies();
        QCOMPARE(bodies.size(), 2);
        // The retry repeats the first request exactly, which covers the subject, the text, the
        // picture and the absent diagnostics in one comparison.
        QCOMPARE(bodies.last(), bodies.first());
    }

    void aSecondSendWhileSendingDoesNothing()
    {
        NewTicketRig rig;
        QSignalSpy created(rig.model.get(), &NewTicketViewModel::created);
        // The delay keeps the first send unfinished, so that the second call really overlaps it.
        rig.world.http.answer("POST", kCreate, 200, kCreated, {}, 2s);
        rig.model->setText("Медленно");
        rig.model->send();
        QVERIFY(rig.model->sending());
        QVERIFY(!rig.model->canSend());
        rig.model->send();
        rig.world.clock.runUntilIdle();
        QCOMPARE(rig.sentBodies().size(), 1);
        QCOMPARE(created.count(), 1);
    }

    void aBlankDescriptionSendsNothing()
    {
        NewTicketRig rig;
        rig.model->setText(" \n\t ");
        QVERIFY(!rig.model->canSend());
        // Runs the task even though canSend() is false, because the task has to refuse blank text
        // itself and not rely on a disabled button.
        rig.send();
        QVERIFY(rig.sentBodies().isEmpty());
        QVERIFY(!rig.model->sending());
    }

    void aPageClosedMidSendIsLeftAlone()
    {
        NewTicketRig rig;
        // A refusal is used because a living model would report it through failed. With the model
        // gone when the answer arrives, the list must stay empty.
        rig.world.http.answer("POST", kCreate, 429, kRefused, {}, 2s);
        rig.model->setText("Медленно");
        rig.model->send();
        rig.model.reset();
        rig.world.clock.runUntilIdle();
        QVERIFY(rig.failures.isEmpty());
    }

    void theDescriptionKeepsAtMost5000Characters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Typing past the limit again must put the field back to what is kept.
        QTest::addColumn<bool>("retypingTellsTheField");
        const QString full(5000, 'a');
        QTest::addRow("5000 → all") << full << full << false;
        // The field shows 5001 characters while the model already holds the first 5000. The kept
        // text does not change on a retype, but the signal is still needed to make the field drop
        // the extra one.
        QTest::addRow("5001 → the first 5000") << full + "b" << full << true;
        const QString emoji = QStringLiteral("🙂");
        // The emoji takes two UTF-16 units, making 4999 + 2 = 5001. A plain cut at 5000 would
        // leave half of a surrogate pair, so the whole character goes and 4999 remain.
        QTest::addRow("a two-unit character across the limit goes whole")
            << QString(4999, 'a') + emoji << QString(4999, 'a') << true;
    }
    void theDescriptionKeepsAtMost5000Characters()
    {
        QFETCH(QString, typed);
        NewTicketRig rig;
        rig.model->setText(typed);
        QTEST(rig.model->text(), "kept");
        // Created after the first setText, so that only the signal caused by retyping is counted.
        QSignalSpy changes(rig.model.get(), &NewTicketViewModel::changed);
        rig.model->setText(typed);
        QTEST(changes.count() == 1, "retypingTellsTheField");
        QTEST(rig.model->text(), "kept");
    }

    void aPictureIsShownSentAndRemovable()
    {
        NewTicketRig rig;
        QVERIFY(!rig.model->hasPicture());
        // The 1200 by 600 picture is wider than the preview, which scales it by 0.4 to 480 by 240
        // and keeps its proportions. The request still carries the original file's bytes, not the
        // reduced preview.
        QImage shot(1200, 600, QImage::Format_RGB32);
        shot.fill(Qt::darkBlue);
        QByteArray picture;
        QBuffer buffer(&picture);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && shot.save(&buffer, "PNG"));
        const QString base64 = QString::fromLatin1(picture.toBase64());
        rig.attach(picture);
        QVERIFY(rig.model->hasPicture());
        // Decoded only as large as the preview needs.
        QCOMPARE(rig.model->picturePreview().size(), QSize(480, 240));
        rig.model->setText("Вот скриншот");
        rig.send();
        QCOMPARE(rig.sentBodies().last().value("image").toString(), base64);

        rig.model->removePicture();
        QVERIFY(!rig.model->hasPicture());
        QVERIFY(rig.model->picturePreview().isNull());
    }

    void aTooLargePictureIsRefusedInANotice()
    {
        NewTicketRig rig;
        // The limit is 4 * 1024 * 1024 = 4194304 bytes, and this is one byte more. The refusal
        // arrives through the failed signal and nothing stays attached.
        rig.attach(QByteArray(4194305, 'x'));
        QVERIFY(!rig.model->hasPicture());
        QCOMPARE(rig.failures, QStringList { "Картинка больше 4 МБ — выберите поменьше" });
    }
};

// QImage works without a GUI application, so the guiless main is enough for the preview test as
// well.
QTEST_GUILESS_MAIN(NewTicketViewModelTest)
#include "tst_new_ticket_view_model.moc"
