/*
 * Runs the support conversation model against a fake service in virtual time and checks its
 * polling, scrolling, note, composer, sending and error handling. A ChatRig owns the clock, the
 * fake service and the model, which reaches the service through callbacks that run the load and
 * sendMessage coroutines. A test sets what the service will answer, starts the model and advances
 * the clock, then reads the model, its signals, or the loads, sends and events the service
 * recorded. An answer must be set before the load that should bring it begins, because a load
 * copies it at its start.
 */
#include "common/failure.h"
#include "fake_clock.h"
#include "screens/support/support_chat_model.h"
#include "sync_await.h"

#include <QSignalSpy>
#include <QTest>

#include <ctime>

using namespace corvane;
using namespace corvane::test;

namespace {

// The time is fixed at 09:05 local time on 15 January 2026, and messagesReadAsTheViewerSeesThem
// expects it back. The image is a name such as a1.png, while a picture being sent is raw bytes.
SupportMessage message(bool fromAdmin, const QString &text, std::optional<QString> image = std::nullopt)
{
    SupportMessage made;
    made.fromAdmin = fromAdmin;
    made.author = fromAdmin ? QStringLiteral("Поддержка") : QStringLiteral("user@corvane.test");
    made.text = text;
    made.image = std::move(image);
    made.createdAt = QDateTime(QDate(2026, 1, 15), QTime(9, 5)).toLocalTime();
    return made;
}

SupportThread threadWith(const QString &status, QList<SupportMessage> messages)
{
    SupportThread made;
    made.ticket.id = 7;
    made.ticket.subject = QStringLiteral("Не подключается");
    made.ticket.status = status;
    made.messages = std::move(messages);
    return made;
}

// Texts are numbered from 0, so userThread(2) holds "сообщение 0" and "сообщение 1". None is from
// support, so a user still sees the note over this thread.
SupportThread userThread(int count)
{
    QList<SupportMessage> messages;
    for (int i = 0; i < count; ++i)
        messages << message(false, QStringLiteral("сообщение %1").arg(i));
    return threadWith(QStringLiteral("open"), messages);
}

// The service behind a conversation: each load answers, after its delay,
// what `answer` held when the load began; each send records what it got.
struct FakeSupport {
    explicit FakeSupport(FakeClock &c)
        : clock(c)
    {
    }
    // A reference, so the clock has to outlive this object and the loads and sends still sleeping
    // on it.
    FakeClock &clock;
    SupportThread answer = userThread(1);
    std::optional<QString> loadFailure;
    Millis loadDelay = 100ms;
    int loads = 0;
    // Filled when a send begins, so a send that fails later is here too.
    QList<std::pair<QString, std::optional<QByteArray>>> sent;
    std::optional<QString> sendFailure;
    Millis sendDelay = 100ms;
    QStringList events;
};

// The shared pointer is taken by value so that it lives in the coroutine frame: a load still
// asleep keeps the fake service alive after the model and its callbacks are gone. A QCoro task
// runs at once up to its first suspension, so the count has risen and the answer is copied before
// the caller gets the task back.
QCoro::Task<SupportThread> load(std::shared_ptr<FakeSupport> support)
{
    ++support->loads;
    const SupportThread answer = support->answer;
    const auto failure = support->loadFailure;
    // The delay is read once, here, so two loads begun with 5 s and 1 s finish in the opposite
    // order.
    co_await support->clock.sleep(support->loadDelay);
    if (failure)
        throw Failure(*failure);
    co_return answer;
}

QCoro::Task<> sendMessage(std::shared_ptr<FakeSupport> support, QString text, std::optional<QByteArray> picture)
{
    support->sent.append({ text, picture });
    const auto failure = support->sendFailure;
    co_await support->clock.sleep(support->sendDelay);
    // A plain std::runtime_error, where load throws Failure, so the model meets both kinds of
    // exception in these tests.
    if (failure)
        throw std::runtime_error(failure->toStdString());
}

// A conversation over the fake service in virtual time.
struct ChatRig {
    explicit ChatRig(bool staff = false)
    {
        // The fields are positional, so their order must match SupportChatContext: load, send, the
        // staff flag, the callback given the loaded thread, the one that logs "loaded", and the
        // picture button's. The lambdas capture the shared pointer and not the rig, so they don't
        // depend on the rig's address.
        model = std::make_unique<SupportChatModel>(SupportChatContext {
                                                       [s = support] { return load(s); },
                                                       [s = support](QString text, std::optional<QByteArray> picture) {
                                                           return sendMessage(s, std::move(text), std::move(picture));
                                                       },
                                                       staff,
                                                       [s = support](const SupportThread &t) {
                                                           s->events
                                                               << QStringLiteral("thread of %1").arg(t.messages.size());
                                                       },
                                                       [s = support] { s->events << QStringLiteral("loaded"); },
                                                       // The picture button is the ticket page's.
                                                       {},
                                                   },
            clock);
    }
    // The model goes first, while the clock and the service it calls still exist. Running the
    // clock until idle then lets sleeping loads and sends resume and finish; otherwise their
    // frames would be left waiting on a clock about to be destroyed.
    ~ChatRig()
    {
        model.reset();
        clock.runUntilIdle();
    }

    // Started, with the first load answered.
    void startAndLoad()
    {
        // The first load begins inside start(), and advancing by exactly loadDelay completes it.
        // Set the answer, failure and delay before calling this.
        model->start();
        clock.advance(support->loadDelay);
    }
    QStringList texts() const
    {
        QStringList shown;
        for (const auto &m : model->messages().messages())
            shown << m.text;
        return shown;
    }

    // Declared first because the service keeps a reference to it: members are built in this order
    // and destroyed in reverse, so the clock is also the last to go.
    FakeClock clock;
    std::shared_ptr<FakeSupport> support = std::make_shared<FakeSupport>(clock);
    std::unique_ptr<SupportChatModel> model;
};

} // namespace

class SupportChatModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Moscow time without daylight saving: UTC+3 all year.
    void initTestCase()
    {
        // POSIX zone strings count hours west of Greenwich, so -3 means three hours ahead of UTC.
        // tzset makes the C library read the variable again. Both happen before the first test
        // builds a local time.
        qputenv("TZ", "MSK-3");
        tzset();
    }

    void pollsEveryFifteenSecondsWhileItLives()
    {
        ChatRig rig;
        rig.model->start();
        QCOMPARE(rig.support->loads, 1);
        // One millisecond short of the period there is still one load, and the next millisecond
        // brings the second. The first answer took 100 ms and did not push it back: the period
        // runs from start to start, not from the answer.
        rig.clock.advance(SupportChatModel::pollPeriod - 1ms);
        QCOMPARE(rig.support->loads, 1);
        rig.clock.advance(1ms);
        QCOMPARE(rig.support->loads, 2);
        rig.clock.advance(SupportChatModel::pollPeriod);
        QCOMPARE(rig.support->loads, 3);
        // Gone with a load still under way: nothing polls, nothing is touched.
        rig.model.reset();
        // Four more loads would begin here if polling outlived the model. The third load, begun at
        // the end of the last advance, also wakes in this stretch, with its model already gone.
        rig.clock.advance(4 * SupportChatModel::pollPeriod);
        QCOMPARE(rig.support->loads, 3);
    }

    void scrollsToTheEndOnlyWhenTheNumberOfMessagesChanged()
    {
        ChatRig rig;
        // The spies are attached before start() so that they also count what the first load
        // causes.
        QSignalSpy scrolls(rig.model.get(), &SupportChatModel::scrollToEndRequested);
        QSignalSpy inserted(&rig.model->messages(), &QAbstractItemModel::rowsInserted);
        QSignalSpy resets(&rig.model->messages(), &QAbstractItemModel::modelReset);
        rig.support->answer = userThread(2);
        // The clock now stands 100 ms past the start, so each advance by pollPeriod below covers
        // one poll and ends at the moment its answer arrives.
        rig.startAndLoad();
        QCOMPARE(scrolls.size(), 1);
        // Both messages arrive in one insertion, not one per row.
        QCOMPARE(inserted.size(), 1);

        // A poll that brings nothing new leaves the list where it is.
        rig.clock.advance(SupportChatModel::pollPeriod);
        QCOMPARE(scrolls.size(), 1);
        QCOMPARE(inserted.size(), 1);

        // An edited message is not a new one.
        rig.support->answer.messages[1].text = QStringLiteral("исправлено");
        rig.clock.advance(SupportChatModel::pollPeriod);
        // The count is still 2, so nothing scrolls, yet the new text shows: the row changes in
        // place, and the check on resets at the end rules out a rebuilt list.
        QCOMPARE(scrolls.size(), 1);
        QCOMPARE(rig.texts(), (QStringList { "сообщение 0", "исправлено" }));

        rig.support->answer.messages << message(true, QStringLiteral("Здравствуйте!"));
        rig.clock.advance(SupportChatModel::pollPeriod);
        QCOMPARE(scrolls.size(), 2);
        QCOMPARE(inserted.size(), 2);
        // Only the new bubble is added, at the end.
        QCOMPARE(inserted.last().at(1).toInt(), 2);
        // rowsInserted carries the parent, the first row and the last row. Rows 0 and 1 were there
        // already, so the single new row makes both numbers 2.
        QCOMPARE(inserted.last().at(2).toInt(), 2);
        QCOMPARE(resets.size(), 0);
    }

    void theNoteForUsersShowsUntilSupportWrites_data()
    {
        QTest::addColumn<bool>("staff");
        // One flag per message in order, true for a message from support. The staff row repeats
        // the messages of the row above it that shows the note, so only the viewer differs.
        QTest::addColumn<QList<bool>>("fromSupport");
        QTest::addColumn<bool>("noteVisible");
        QTest::addRow("user, no messages yet") << false << QList<bool> {} << true;
        QTest::addRow("user, only the user's messages") << false << QList<bool> { false, false } << true;
        QTest::addRow("user, support has written") << false << QList<bool> { false, true } << false;
        QTest::addRow("staff, only the user's messages") << true << QList<bool> { false, false } << false;
    }
    void theNoteForUsersShowsUntilSupportWrites()
    {
        QFETCH(bool, staff);
        QFETCH(QList<bool>, fromSupport);
        QFETCH(bool, noteVisible);
        ChatRig rig(staff);
        QList<SupportMessage> messages;
        for (bool admin : fromSupport)
            messages << message(admin, QStringLiteral("текст"));
        rig.support->answer = threadWith(QStringLiteral("open"), messages);
        // Hidden before the first answer in all the rows, even those where it will show: the note
        // waits for a thread.
        QVERIFY(!rig.model->noteVisible());
        rig.startAndLoad();
        QCOMPARE(rig.model->noteVisible(), noteVisible);
        // The text does not depend on visibility, so it is checked for the rows that hide the note
        // as well.
        QCOMPARE(rig.model->note(), "Мы получили обращение и ответим здесь. Обычно в течение нескольких часов.");
    }

    void theNoteGoesOnceSupportReplies()
    {
        ChatRig rig;
        rig.startAndLoad();
        QVERIFY(rig.model->noteVisible());
        rig.support->answer.messages << message(true, QStringLiteral("Смотрим"));
        // From 100 ms this reaches pollPeriod + 200 ms, which leaves the poll begun at pollPeriod
        // time to be answered.
        rig.clock.advance(SupportChatModel::pollPeriod + rig.support->loadDelay);
        QVERIFY(!rig.model->noteVisible());
    }

    void composerHint_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("staff");
        QTest::addColumn<QString>("hint");
        // It takes both a resolved ticket and a user as the viewer to get this hint; the other
        // rows change one or the other and expect the plain one.
        const QString reopens = QStringLiteral("Написать — обращение откроется снова");
        QTest::addRow("user, resolved") << "resolved" << false << reopens;
        QTest::addRow("user, open") << "open" << false << "Сообщение";
        QTest::addRow("user, in progress") << "in_progress" << false << "Сообщение";
        QTest::addRow("staff, resolved") << "resolved" << true << "Сообщение";
    }
    void composerHint()
    {
        QFETCH(QString, status);
        QFETCH(bool, staff);
        QFETCH(QString, hint);
        ChatRig rig(staff);
        rig.support->answer = threadWith(status, { message(false, QStringLiteral("текст")) });
        rig.startAndLoad();
        QCOMPARE(rig.model->composerHint(), hint);
    }

    void messagesReadAsTheViewerSeesThem_data()
    {
        QTest::addColumn<bool>("staff");
        // Whether each message is the viewer's own. The conversation is one message from the user
        // and then one from support, so the staff row is the reverse of the user row.
        QTest::addColumn<QList<bool>>("own");
        QTest::addRow("the user's own messages are the user's") << false << QList<bool> { true, false };
        QTest::addRow("support's messages are the staff's") << true << QList<bool> { false, true };
    }
    void messagesReadAsTheViewerSeesThem()
    {
        QFETCH(bool, staff);
        QFETCH(QList<bool>, own);
        ChatRig rig(staff);
        auto earlier = message(false, QStringLiteral("Не работает"));
        // An earlier day than the other message's, so that the label has to carry the date: "3
        // янв, 14:07" against a bare "09:05" for 15 January.
        earlier.createdAt = QDateTime(QDate(2026, 1, 3), QTime(14, 7)).toLocalTime();
        rig.support->answer = threadWith(
            QStringLiteral("open"), { earlier, message(true, QStringLiteral(""), QStringLiteral("a1.png")) });
        rig.startAndLoad();
        const auto &list = rig.model->messages();
        const auto row = [&list](int r, int role) { return list.data(list.index(r), role); };
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE((QList<bool> {
                     row(0, SupportMessageList::OwnRole).toBool(), row(1, SupportMessageList::OwnRole).toBool() }),
            own);
        // Colours follow the author and not the viewer: they are the same in both data rows,
        // although the own flags swap.
        QCOMPARE(row(0, SupportMessageList::AuthorColorRole).toString(), "accent");
        QCOMPARE(row(1, SupportMessageList::AuthorColorRole).toString(), "success");
        QCOMPARE(row(0, SupportMessageList::ImageRole).toString(), "");
        QCOMPARE(row(1, SupportMessageList::ImageRole).toString(), "a1.png");
        QCOMPARE(row(0, SupportMessageList::TimeRole).toString(), "3 янв, 14:07");
        QCOMPARE(row(1, SupportMessageList::TimeRole).toString(), "09:05");
    }

    void aReplyOfOnlyAPictureSendsAnEmptyText()
    {
        ChatRig rig;
        rig.startAndLoad();
        const QByteArray picture = QByteArray::fromHex("89504e470d0a1a0a");
        rig.model->attachPicture(picture);
        // Whitespace trims to nothing, so the picture alone has to make the reply sendable.
        rig.model->setText(QStringLiteral("  \n "));
        QVERIFY(rig.model->canSend());
        const int loadsBefore = rig.support->loads;
        // sendTask() gives the test a task to wait for, so the checks below run once the whole
        // send is over.
        syncAwait(rig.clock, rig.model->sendTask());
        QCOMPARE(rig.support->sent.size(), 1);
        QCOMPARE(rig.support->sent[0].first, QString());
        QCOMPARE(rig.support->sent[0].second, std::optional<QByteArray>(picture));
        // The composer empties and the conversation is loaded again.
        QVERIFY(!rig.model->hasPicture());
        QCOMPARE(rig.model->text(), QString());
        QCOMPARE(rig.support->loads, loadsBefore + 1);
        QVERIFY(!rig.model->sending());
    }

    void aTrimmedTextIsSent()
    {
        ChatRig rig;
        rig.startAndLoad();
        rig.model->setText(QStringLiteral("  Спасибо!\n"));
        syncAwait(rig.clock, rig.model->sendTask());
        QCOMPARE(rig.support->sent.size(), 1);
        QCOMPARE(rig.support->sent[0].first, "Спасибо!");
        // With no picture attached the service gets nullopt, not an empty array.
        QCOMPARE(rig.support->sent[0].second, std::nullopt);
    }

    void nothingToSendSendsNothing()
    {
        ChatRig rig;
        rig.startAndLoad();
        rig.model->setText(QStringLiteral("   "));
        QVERIFY(!rig.model->canSend());
        // Called although canSend() is false: the task checks for itself and does not rely on the
        // caller.
        syncAwait(rig.clock, rig.model->sendTask());
        QVERIFY(rig.support->sent.isEmpty());
        QVERIFY(!rig.model->sending());
    }

    void aSendWhileSendingDoesNothing()
    {
        ChatRig rig;
        rig.startAndLoad();
        rig.support->sendDelay = 2s;
        rig.model->setText(QStringLiteral("первое"));
        rig.model->send();
        QVERIFY(rig.model->sending());
        QVERIFY(!rig.model->canSend());
        // There is text to send again, so what holds back this second send is the one still under
        // way.
        rig.model->setText(QStringLiteral("второе"));
        rig.model->send();
        // The first send ends at 2 s. The extra second would reveal a second text that had been
        // queued instead of dropped.
        rig.clock.advance(3s);
        QCOMPARE(rig.support->sent.size(), 1);
        QCOMPARE(rig.support->sent[0].first, "первое");
        QVERIFY(!rig.model->sending());
    }

    void aFailedSendIsAnnouncedAndKeepsTheComposer()
    {
        ChatRig rig;
        rig.startAndLoad();
        QSignalSpy failed(rig.model.get(), &SupportChatModel::failed);
        // The service's text starts with "Exception: "; the announced one must come without that
        // prefix.
        rig.support->sendFailure = QStringLiteral("Exception: Сервер долго не отвечает — проверьте интернет");
        const QByteArray picture("picture");
        rig.model->attachPicture(picture);
        rig.model->setText(QStringLiteral("Всё ещё не работает"));
        const int loadsBefore = rig.support->loads;
        syncAwait(rig.clock, rig.model->sendTask());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed[0][0].toString(), "Сервер долго не отвечает — проверьте интернет");
        QCOMPARE(rig.model->text(), "Всё ещё не работает");
        QCOMPARE(rig.model->picture(), std::optional<QByteArray>(picture));
        // A send that succeeds loads the conversation again; a failed one must not.
        QCOMPARE(rig.support->loads, loadsBefore);
        QVERIFY(!rig.model->sending());
    }

    void aFailedFirstLoadShowsItsErrorUntilALoadSucceeds()
    {
        ChatRig rig;
        rig.support->loadFailure = QStringLiteral("Exception: Нет связи с сервером — проверьте интернет");
        // True from construction, before start() has asked for anything.
        QVERIFY(rig.model->loading());
        rig.startAndLoad();
        QVERIFY(rig.model->failedToLoad());
        QVERIFY(!rig.model->loading());
        QCOMPARE(rig.model->error(), "Нет связи с сервером — проверьте интернет");
        // A failed load runs neither callback. After a good one both run, the thread's first.
        QCOMPARE(rig.support->events, QStringList());

        // Cleared before reload(), because a load takes its failure when it begins.
        rig.support->loadFailure.reset();
        rig.model->reload();
        rig.clock.advance(rig.support->loadDelay);
        QVERIFY(rig.model->hasThread());
        QVERIFY(!rig.model->failedToLoad());
        QCOMPARE(rig.model->error(), QString());
        QCOMPARE(rig.support->events, (QStringList { "thread of 1", "loaded" }));
    }

    void aFailedLaterLoadKeepsTheThreadShown()
    {
        ChatRig rig;
        rig.support->answer = userThread(3);
        rig.startAndLoad();
        rig.support->loadFailure = QStringLiteral("Нет связи с сервером — проверьте интернет");
        // The poll at pollPeriod begins with the failure set and ends 100 ms later, while a thread
        // is already shown.
        rig.clock.advance(SupportChatModel::pollPeriod + rig.support->loadDelay);
        QVERIFY(rig.model->hasThread());
        QVERIFY(!rig.model->failedToLoad());
        QCOMPARE(rig.model->error(), QString());
        QCOMPARE(rig.model->messages().rowCount(), 3);
        // One pair of events, from the first load; the failed poll adds none.
        QCOMPARE(rig.support->events, (QStringList { "thread of 3", "loaded" }));
    }

    void theLastLoadToFinishWins()
    {
        ChatRig rig;
        rig.support->answer = userThread(1);
        // Both loads begin at the same instant: the first carries one message until 5 s, the
        // reload two until 1 s. The list therefore has 2 rows at 1 s and 1 row at 5 s. A load is
        // applied when it finishes, whatever the order they began in.
        rig.support->loadDelay = 5s;
        rig.model->start();
        rig.support->answer = userThread(2);
        rig.support->loadDelay = 1s;
        rig.model->reload();
        rig.clock.advance(1s);
        QCOMPARE(rig.model->messages().rowCount(), 2);
        rig.clock.advance(4s);
        QCOMPARE(rig.model->messages().rowCount(), 1);
    }
};

// Runs under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(SupportChatModelTest)
#include "tst_support_chat_model.moc"
