/*
 * Checks the employees page through its view model: loading, the wording of times and seats, the
 * add dialog, and the actions that ask for confirmation. A rig scripts the HTTP answers, starts a
 * signed-in state and builds the model over it. Tests then replace single answers, call the model,
 * advance the virtual clock and compare the shown lists with the log of requests. The order of
 * requests matters throughout, because it shows both how a load proceeds and which copies of the
 * data an action reloads.
 */
#include "app_state_world.h"
#include "screens/corp/corp_ago.h"
#include "screens/corp/corp_view_model.h"
#include "sync_await.h"

#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kWards = kApi + "/corp/wards";
const QString kInfo = kApi + "/corp/info";
// The ids 1 and 2 come back in the device paths that the rig answers, so a change here needs a
// change there.
const QByteArray kTwoWards = R"({"result":[{"id":1,"title":"Бухгалтерия","email":"b@x.test","owned":true},
    {"id":2,"title":"Склад","owned":false}]})";

// One device per ward is enough for the tests to tell the lists apart by id and name. The name
// arrives as UTF-8 bytes and is decoded before it goes into the text.
QByteArray devicesAnswer(qint64 id, const char *name)
{
    return QStringLiteral("{\"result\":[{\"id\":%1,\"name\":\"%2\",\"created_at\":\"2026-01-01T10:00:00Z\","
                          "\"last_seen\":\"2026-01-15T10:00:00Z\"}]}")
        .arg(id)
        .arg(QString::fromUtf8(name))
        .toUtf8();
}

// The employees page over a signed-in application state in virtual time.
struct CorpRig {
    World world;
    std::unique_ptr<CorpViewModel> model;

    CorpRig()
    {
        // These are the defaults for a load that succeeds. A test that calls answer() again for
        // the same method and address replaces the default from then on.
        world.http.answer("GET", kWards, 200, kTwoWards);
        world.http.answer("GET", kInfo, 200, R"({"seats":5,"employees":2,"employee_devices":2})");
        world.http.answer("GET", kWards + "/1/devices", 200, devicesAnswer(11, "Ноутбук"));
        world.http.answer("GET", kWards + "/2/devices", 200, devicesAnswer(21, "Телефон"));
        model = std::make_unique<CorpViewModel>(world.start());
        // Starting may send requests of its own. They are run out and dropped from the log, so
        // paths() lists only what the test itself causes.
        world.clock.runUntilIdle();
        world.http.requests.clear();
    }
    // Pending work finishes while the model still exists, and the model goes before the world
    // whose state it was built on.
    ~CorpRig()
    {
        world.clock.runUntilIdle();
        model.reset();
    }

    void load() { syncAwait(world.clock, model->loadTask()); }
    // Gives the method and the path without the host, in sending order, such as "GET /corp/wards".
    QStringList paths() const
    {
        QStringList paths;
        for (const auto &request : world.http.requests)
            paths << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.url.path();
        return paths;
    }
    QStringList titles() const
    {
        QStringList titles;
        for (const CorpWard &ward : model->wards()->wards())
            titles << ward.title;
        return titles;
    }
};

} // namespace

class CorpViewModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The age is rounded down to whole units, and the unit grows at 60 minutes and at 24 hours. So
    // 23 h 59 min is still 23 hours, and 3 days 5 h is 3 days. Minutes are named at two, while 90
    // s still counts as just now.
    void agoWordsTheTimeSince_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::addRow("90 s") << qint64(90) << "только что";
        QTest::addRow("2 min") << qint64(120) << "2 мин назад";
        QTest::addRow("59 min") << qint64(59 * 60) << "59 мин назад";
        QTest::addRow("60 min") << qint64(3600) << "1 ч назад";
        QTest::addRow("23 h 59 min") << qint64(23 * 3600 + 59 * 60) << "23 ч назад";
        QTest::addRow("24 h") << qint64(24 * 3600) << "1 дн назад";
        QTest::addRow("3 days 5 h") << qint64(3 * 86400 + 5 * 3600) << "3 дн назад";
    }
    void agoWordsTheTimeSince()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        // A fixed moment in UTC keeps the result independent of the machine's clock and time zone.
        const QDateTime now(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
        QCOMPARE(ago(now.addSecs(-seconds), now), text);
    }

    void loadsWardsThenSeatsThenEachWardsDevicesInTurn()
    {
        CorpRig rig;
        rig.load();
        // The list is compared in order: the devices are asked for after the seats, ward by ward
        // in the order of the first answer.
        QCOMPARE(rig.paths(),
            (QStringList { "GET /corp/wards", "GET /corp/info", "GET /corp/wards/1/devices",
                "GET /corp/wards/2/devices" }));
        QCOMPARE(rig.model->body(), "list");
        QCOMPARE(rig.titles(), (QStringList { "Бухгалтерия", "Склад" }));
        QCOMPARE(rig.model->wards()->devicesOf(2).first().name, "Телефон");
        // The closing sentence takes its numbers from the info answer, 2 employees for 5 seats.
        // Since 2 is below 5, adding is enabled.
        QCOMPARE(rig.model->description(),
            "У каждого сотрудника своя учётка и свой ключ. Отключите уволенного — доступ пропадёт сразу, остальные "
            "не заметят. Занято 2 из 5 мест.");
        QVERIFY(rig.model->addEnabled());
        QCOMPARE(rig.model->addLabel(), "Добавить сотрудника");
    }

    // The seat count is optional. Without it there is no error, the description speaks of devices
    // instead of employees, and adding is hidden rather than disabled.
    void seatsThatFailToLoadLeaveTheDevicePage()
    {
        CorpRig rig;
        rig.world.http.answer("GET", kInfo, 500, R"({"detail":"нет"})");
        rig.load();
        QCOMPARE(rig.model->body(), "list");
        QCOMPARE(rig.model->error(), "");
        QCOMPARE(rig.model->description(),
            "Устройства, вошедшие в рабочую учётку. Отцепите лишнее — и освободится место в лимите.");
        QVERIFY(!rig.model->addShown());
    }

    void aFailedLoadSaysWhyAndKeepsTheLastLists_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addRow("wards") << kWards;
        QTest::addRow("a ward's devices") << kWards + "/2/devices";
    }
    // The same steps run with the first request of a load failing and with the last one failing,
    // since a late failure leaves part of the new data already fetched.
    void aFailedLoadSaysWhyAndKeepsTheLastLists()
    {
        QFETCH(QString, failing);
        CorpRig rig;
        // Before any success the spinner stays under the error.
        rig.world.http.answer("GET", failing, 503, R"({"detail":"Exception: Сервис занят"})");
        rig.load();
        QCOMPARE(rig.model->body(), "loading");
        QCOMPARE(rig.model->error(), "Сервис занят");

        // One load has to succeed before there are last lists to keep.
        rig.world.http.answer("GET", failing, 200, failing == kWards ? kTwoWards : devicesAnswer(21, "Телефон"));
        rig.load();
        QCOMPARE(rig.model->error(), "");
        // New titles make a half-applied load visible. When the devices of ward 2 fail, the wards
        // have already arrived as "Другие" and "Вторые", yet the old titles must remain: the lists
        // change together or not at all. In the other row the next line replaces this answer.
        rig.world.http.answer("GET", kWards, 200, R"({"result":[{"id":1,"title":"Другие"},{"id":2,"title":"Вторые"}]})");
        rig.world.http.answer("GET", failing, 503, R"({"detail":"Сервис занят"})");
        rig.load();
        QCOMPARE(rig.model->error(), "Сервис занят");
        QCOMPARE(rig.titles(), (QStringList { "Бухгалтерия", "Склад" }));
    }

    void fullSeatsDisableAdding()
    {
        CorpRig rig;
        rig.world.http.answer("GET", kInfo, 200, R"({"seats":5,"employees":5})");
        rig.load();
        QVERIFY(rig.model->addShown());
        QVERIFY(!rig.model->addEnabled());
        QCOMPARE(rig.model->addLabel(), "Все места заняты");
        // The refusal sits in the model too, so a call that gets past the disabled button still
        // opens nothing.
        rig.model->openAddDialog();
        QVERIFY(!rig.model->addDialog()->shown());
    }

    void theAddDialogIsBusyWhileAddingAndShowsARefusal()
    {
        CorpRig rig;
        rig.load();
        AddEmployeeDialog *dialog = rig.model->addDialog();
        rig.model->openAddDialog();
        QVERIFY(dialog->shown());
        QCOMPARE(dialog->note(),
            "Сотрудник войдёт в приложение своей почтой по коду из письма. У него будет свой ключ и до 2 устройств.");

        // The delay keeps the request in flight for 300 ms of virtual time. Without it there would
        // be no moment at which to observe the busy state.
        rig.world.http.answer(
            "POST", kApi + "/corp/employees", 409, R"({"detail":"Exception: Этот сотрудник уже добавлен"})", {}, 300ms);
        // The spaces around both values are there to be trimmed, which the body compared below
        // confirms.
        dialog->submit("  a@x.test ", " Юристы ");
        QVERIFY(dialog->busy());
        // A second press while busy sends nothing more.
        dialog->submit("a@x.test", "");
        // Cancelling is ignored while the request runs, so its answer still finds the dialog open.
        dialog->cancel();
        QVERIFY(dialog->shown());
        rig.world.clock.advance(300ms);
        QVERIFY(!dialog->busy());
        QVERIFY(dialog->shown());
        QVERIFY(dialog->noteIsError());
        QCOMPARE(dialog->note(), "Этот сотрудник уже добавлен");
        QCOMPARE(rig.paths().count("POST /corp/employees"), 1);
        // A refusal reloads nothing, so the last request in the log is still the POST.
        const auto body = parseJsonText(rig.world.http.requests.last().body);
        QVERIFY(body);
        QCOMPARE(QString::fromStdString(body->dump()), R"({"email":"a@x.test","name":"Юристы"})");

        // Pressed again: the error goes while it runs; success closes and reloads both copies.
        rig.world.http.requests.clear();
        rig.world.http.answer("POST", kApi + "/corp/employees", 200, R"({"ok":true})", {}, 300ms);
        dialog->submit("b@x.test", "");
        QVERIFY(!dialog->noteIsError());
        rig.world.clock.runUntilIdle();
        QVERIFY(!dialog->shown());
        // The first four GETs are the page's own load. The closing pair, without devices, is the
        // application state refreshing its copy.
        QCOMPARE(rig.paths(),
            (QStringList { "POST /corp/employees", "GET /corp/wards", "GET /corp/info", "GET /corp/wards/1/devices",
                "GET /corp/wards/2/devices", "GET /corp/wards", "GET /corp/info" }));
    }

    void switchingOffAsksFirstSwitchingOnDoesNot()
    {
        CorpRig rig;
        // Ward 1 has no status and counts as switched on, while ward 3 is disabled. One answer
        // thus covers both directions of the switch.
        rig.world.http.answer("GET", kWards, 200,
            R"({"result":[{"id":1,"title":"Бухгалтерия","owned":true},{"id":3,"title":"Склад","owned":true,"status":"disabled"}]})");
        rig.world.http.answer("GET", kWards + "/3/devices", 200, R"({"result":[]})");
        rig.world.http.answer("POST", kWards + "/1/status", 200, "{}");
        rig.world.http.answer("POST", kWards + "/3/status", 200, "{}", {}, 200ms);
        rig.load();
        rig.world.http.requests.clear();

        // Switching off only fills the confirmation. Nothing is sent until answer(), and a refusal
        // clears the question without a request.
        rig.model->toggle(1);
        QCOMPARE(rig.model->confirmation().value("title").toString(), "Отключить сотрудника?");
        QCOMPARE(rig.model->confirmation().value("confirm").toString(), "Отключить");
        QVERIFY(rig.model->confirmation().value("text").toString().startsWith("«Бухгалтерия» сразу потеряет доступ"));
        rig.model->answer(false);
        rig.world.clock.runUntilIdle();
        QVERIFY(rig.paths().isEmpty());
        QVERIFY(rig.model->confirmation().isEmpty());

        rig.model->toggle(3);
        QVERIFY(rig.model->confirmation().isEmpty());
        // Row 1 is ward 3, the second entry of the answer. It is busy from the call until the POST
        // and the reload are through.
        QVERIFY(rig.model->wards()->data(rig.model->wards()->index(1), CorpWardListModel::BusyRole).toBool());
        rig.world.clock.runUntilIdle();
        QVERIFY(!rig.model->wards()->data(rig.model->wards()->index(1), CorpWardListModel::BusyRole).toBool());
        QCOMPARE(rig.paths().first(), "POST /corp/wards/3/status");
        QCOMPARE(rig.world.http.requests.first().body, R"({"active":true})");
        // The page reloaded, then the application state's wards.
        QCOMPARE(rig.paths().mid(rig.paths().size() - 2), (QStringList { "GET /corp/wards", "GET /corp/info" }));
    }

    void detachingADeviceReloadsOnlyThePage()
    {
        CorpRig rig;
        rig.load();
        rig.world.http.requests.clear();
        // 200 ms in flight leaves time to see the device marked as busy.
        rig.world.http.answer("DELETE", kWards + "/2/devices/21", 200, "{}", {}, 200ms);
        rig.model->drop(2, 21);
        QCOMPARE(rig.model->confirmation().value("title").toString(), "Отцепить устройство?");
        QCOMPARE(rig.model->confirmation().value("text").toString(),
            "«Телефон» перестанет занимать место в лимите. Человек сможет войти снова, если место будет свободно.");
        rig.model->answer(true);
        // This is a snapshot of the device rows of ward 2, so the check after the reload has to
        // read the role again.
        const QVariantList rows
            = rig.model->wards()->data(rig.model->wards()->index(1), CorpWardListModel::DevicesRole).toList();
        QVERIFY(rows.first().toMap().value("busy").toBool());
        rig.world.clock.runUntilIdle();
        // Unlike after adding an employee, no second pair of wards and info follows: the
        // application state is not asked to reload.
        QCOMPARE(rig.paths(),
            (QStringList { "DELETE /corp/wards/2/devices/21", "GET /corp/wards", "GET /corp/info",
                "GET /corp/wards/1/devices", "GET /corp/wards/2/devices" }));
        QVERIFY(!rig.model->wards()
                     ->data(rig.model->wards()->index(1), CorpWardListModel::DevicesRole)
                     .toList()
                     .first()
                     .toMap()
                     .value("busy")
                     .toBool());
    }

    void aFailedActionSaysWhy()
    {
        CorpRig rig;
        rig.load();
        rig.world.http.answer("DELETE", kWards + "/1", 403, R"({"detail":"Нет доступа"})");
        // Like switching off, removal waits for answer(true) before it sends the DELETE.
        rig.model->remove(1);
        QCOMPARE(rig.model->confirmation().value("text").toString(),
            "Учётка «Бухгалтерия» будет удалена вместе с доступом, место освободится. Вернуть её можно, только "
            "заведя заново.");
        rig.model->answer(true);
        rig.world.clock.runUntilIdle();
        QCOMPARE(rig.model->error(), "Нет доступа");
        // A refused removal leaves the ward in the list, so the row does not vanish before the
        // server agrees.
        QCOMPARE(rig.titles(), (QStringList { "Бухгалтерия", "Склад" }));
    }
};

// The model needs an event-driven core but no windows, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(CorpViewModelTest)
#include "tst_corp_view_model.moc"
