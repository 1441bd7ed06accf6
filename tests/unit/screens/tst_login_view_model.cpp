/*
 * Drives the sign-in view model through its email and code steps against a fake HTTP client and a
 * virtual clock, with no real network or waiting. LoginRig builds the model over a signed-out
 * state; a test registers the answers it wants, runs a task, then checks the model's texts and
 * flags and the requests recorded by the client. Answers have to be registered before the task
 * that needs them starts. A delay on an answer keeps a request out long enough to look at the busy
 * state, and advancing the clock moves the resend countdown.
 */
#include "app_state_world.h"
#include "screens/login/login_view_model.h"
#include "sync_await.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kRequestCode = kApi + "/auth/request-code";
const QString kVerifyCode = kApi + "/auth/verify-code";
const QByteArray kOk = "{\"ok\":true}";

// The sign-in card over a signed-out application state in virtual time.
struct LoginRig {
    // Declared before the model so that it outlives it: members are destroyed in reverse order,
    // and the model is built from this world's api and clock.
    World world { false };
    std::unique_ptr<LoginViewModel> model;

    LoginRig()
    {
        auto &state = world.start();
        model = std::make_unique<LoginViewModel>(
            LoginContext { world.api, world.clock, [&state] { return state.refreshAccount(); } });
    }

    void submit() { syncAwait(world.clock, model->submitTask()); }
    void resend() { syncAwait(world.clock, model->resendTask()); }

    // Into the code step for "user@corvane.test".
    void reachCodeStep()
    {
        // The spaces around the address are deliberate. The request has to carry it trimmed, while
        // the field keeps what was typed.
        world.http.answer("POST", kRequestCode, 200, kOk);
        model->setEmail("  user@corvane.test ");
        submit();
        QVERIFY(model->codeSent());
    }

    QJsonObject lastBody(const QString &url) const
    {
        // Searched from the newest request back, so a repeated call yields its latest body. The
        // whole URL has to match, host included; with no match the result is an empty object,
        // whose values read as empty strings.
        for (auto it = world.http.requests.crbegin(); it != world.http.requests.crend(); ++it) {
            if (it->url.toString() == url)
                return QJsonDocument::fromJson(it->body).object();
        }
        return {};
    }
    // Compares the path alone, so attempts at the same call on different domains are all counted.
    int requestsTo(const QString &path) const
    {
        int count = 0;
        for (const auto &request : world.http.requests)
            count += request.url.path() == path ? 1 : 0;
        return count;
    }
};

// Registers the failure for each domain of the test service, so a client that moves on to another
// domain after a failure finds none that works.
void failEverywhere(FakeHttpClient &http, const QString &path, HttpError::Kind kind)
{
    for (const auto &domain : testService().domains)
        http.fail("POST", "https://api." + domain + path, kind);
}

} // namespace

class LoginViewModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsInTheEmailStep()
    {
        LoginRig rig;
        QCOMPARE(rig.model->title(), "Вход по email");
        QCOMPARE(rig.model->subtitle(), "Пришлём одноразовый код — пароль не нужен");
        QCOMPARE(rig.model->submitText(), "Получить код");
        QVERIFY(!rig.model->busy());
        QVERIFY(rig.model->error().isEmpty());
    }

    void codeRequestOpensTheCodeStepAndCountsDown()
    {
        LoginRig rig;
        rig.reachCodeStep();
        QCOMPARE(rig.lastBody(kRequestCode).value("email").toString(), "user@corvane.test");
        QCOMPARE(rig.model->title(), "Код из письма");
        QCOMPARE(rig.model->subtitle(), "Отправили 6-значный код на user@corvane.test");
        QCOMPARE(rig.model->submitText(), "Войти");
        QVERIFY(!rig.model->busy());

        // The answer had no delay, so the full 60 seconds are still left. The steps below go 60 -
        // 1 = 59, 59 - 58 = 1 and 1 - 1 = 0, and resending stays disabled until that last second
        // has passed.
        QCOMPARE(rig.model->resendText(), "Отправить код ещё раз через 60 с");
        QVERIFY(!rig.model->resendEnabled());
        rig.world.clock.advance(1s);
        QCOMPARE(rig.model->resendText(), "Отправить код ещё раз через 59 с");
        rig.world.clock.advance(58s);
        QCOMPARE(rig.model->resendText(), "Отправить код ещё раз через 1 с");
        QVERIFY(!rig.model->resendEnabled());
        rig.world.clock.advance(1s);
        QCOMPARE(rig.model->resendSeconds(), 0);
        QCOMPARE(rig.model->resendText(), "Отправить код ещё раз");
        QVERIFY(rig.model->resendEnabled());
        QVERIFY(!rig.model->resendActive());
    }

    void resendWaitsForTheCountdown()
    {
        LoginRig rig;
        rig.reachCodeStep();
        // The countdown still stands at 60, so the task ends without sending; the one request
        // counted is the one made by reachCodeStep.
        rig.resend();
        QCOMPARE(rig.requestsTo("/auth/request-code"), 1);
    }

    void failedCodeRequest_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("transport"); // -1: the service answered
        QTest::addColumn<QString>("shown");

        QTest::addRow("422 shows the service's detail")
            << 422 << QByteArray("{\"detail\":\"Введите корректный e-mail\"}") << -1 << "Введите корректный e-mail";
        QTest::addRow("403 shows the service's detail")
            << 403 << QByteArray("{\"detail\":\"Аккаунт заблокирован\"}") << -1 << "Аккаунт заблокирован";
        // With a transport failure there is no service detail to show, so the three kinds share
        // one general text.
        QTest::addRow("no connection to any domain")
            << 0 << QByteArray() << int(HttpError::Kind::connection) << "Нет связи с сервером";
        QTest::addRow("time-out on every domain")
            << 0 << QByteArray() << int(HttpError::Kind::timeout) << "Нет связи с сервером";
        QTest::addRow("TLS failure") << 0 << QByteArray() << int(HttpError::Kind::tls) << "Нет связи с сервером";
    }

    void failedCodeRequest()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, transport);
        QFETCH(QString, shown);

        LoginRig rig;
        // The table holds the error kind as an int, with a negative value meaning that the service
        // did answer; otherwise the int is cast back to the kind.
        if (transport < 0)
            rig.world.http.answer("POST", kRequestCode, status, body);
        else
            failEverywhere(rig.world.http, "/auth/request-code", HttpError::Kind(transport));
        rig.model->setEmail("user@corvane.test");
        rig.submit();

        QCOMPARE(rig.model->error(), shown);
        // A failed request must leave the user in the email step with the address intact and no
        // countdown running, so that another try is possible at once.
        QVERIFY(!rig.model->codeSent());
        QVERIFY(!rig.model->busy());
        QVERIFY(!rig.model->resendActive());
        QCOMPARE(rig.model->email(), "user@corvane.test");
    }

    void busyBlocksInputAndSecondActions()
    {
        LoginRig rig;
        // The two-second delay holds the request out, so the calls below really meet a busy model.
        rig.world.http.answer("POST", kRequestCode, 200, kOk, {}, 2s);
        rig.model->setEmail("user@corvane.test");
        // The task runs up to its first wait before it is returned, which is why busy is already
        // set on the next line without the clock moving.
        auto running = rig.model->submitTask();
        QVERIFY(rig.model->busy());

        rig.model->setEmail("other@corvane.test");
        rig.model->submit();
        rig.model->changeEmail();
        QCOMPARE(rig.model->email(), "user@corvane.test");

        syncAwait(rig.world.clock, std::move(running));
        QVERIFY(!rig.model->busy());
        QVERIFY(rig.model->codeSent());
        // One request in total shows that the second submit was dropped, not queued until the
        // first had finished.
        QCOMPARE(rig.requestsTo("/auth/request-code"), 1);

        rig.world.http.answer("POST", kVerifyCode, 400, "{\"detail\":\"Неверный код\"}", {}, 2s);
        rig.model->setCode("123456");
        auto verifying = rig.model->submitTask();
        QVERIFY(rig.model->busy());
        // The code field is locked in the same way while verification runs, so the shown code
        // stays the one that was sent.
        rig.model->setCode("999999");
        QCOMPARE(rig.model->code(), "123456");
        syncAwait(rig.world.clock, std::move(verifying));
    }

    void codeKeepsAtMostSixCharacters()
    {
        LoginRig rig;
        // Eight characters go in and the first six stay; the excess is cut off and the input is
        // not rejected as a whole.
        rig.model->setCode("12345678");
        QCOMPARE(rig.model->code(), "123456");
    }

    void verifiedCodeSignsInAndStaysBusyUntilTheAccountIsIn()
    {
        LoginRig rig;
        rig.reachCodeStep();
        rig.world.http.answer("POST", kVerifyCode, 200, "{\"token\":\"token-9\"}");
        // The account answer takes three seconds while the token comes at once. One second in, the
        // state is authorized but the account is still loading, and the model has to remain busy
        // for that gap.
        rig.world.http.answer("GET", kApi + "/me", 200, meAnswer("user@corvane.test"), {}, 3s);
        rig.model->setCode("123456");

        auto running = rig.model->submitTask();
        rig.world.clock.advance(1s);
        QVERIFY(rig.world.state->isAuthorized());
        QVERIFY(rig.model->busy());
        syncAwait(rig.world.clock, std::move(running));

        QVERIFY(!rig.model->busy());
        QVERIFY(rig.model->error().isEmpty());
        const auto body = rig.lastBody(kVerifyCode);
        QCOMPARE(body.value("email").toString(), "user@corvane.test");
        QCOMPARE(body.value("code").toString(), "123456");
        QVERIFY(rig.world.state->account().has_value());
    }

    void failedVerificationKeepsTheCodeStep()
    {
        LoginRig rig;
        rig.reachCodeStep();
        rig.world.http.answer("POST", kVerifyCode, 400, "{\"detail\":\"Неверный код\"}");
        // The leading space counts toward the six-character limit, so this input fits whole. It is
        // trimmed only for the request: the service gets "12345" while the field keeps " 12345".
        rig.model->setCode(" 12345");
        rig.submit();

        QCOMPARE(rig.model->error(), "Неверный код");
        QVERIFY(rig.model->codeSent());
        QCOMPARE(rig.model->code(), " 12345");
        QCOMPARE(rig.lastBody(kVerifyCode).value("code").toString(), "12345");
        QVERIFY(!rig.world.state->isAuthorized());
    }

    void resendConfirmsUntilAnErrorReplacesIt()
    {
        LoginRig rig;
        rig.reachCodeStep();
        // Uses up the countdown started by reachCodeStep; before that a resend does nothing. The
        // 200 answer registered there serves this second request too.
        rig.world.clock.advance(60s);
        rig.model->setCode("111");
        rig.resend();

        // A successful resend empties the field, since "111" was typed for the earlier code, and
        // starts a new 60-second countdown.
        QVERIFY(rig.model->code().isEmpty());
        QVERIFY(rig.model->infoVisible());
        QCOMPARE(rig.model->info(), "Новый код отправлен. Если письма нет — проверьте «Спам»");
        QCOMPARE(rig.model->resendSeconds(), 60);

        rig.world.http.answer("POST", kVerifyCode, 400, "{\"detail\":\"Неверный код\"}");
        rig.submit();
        QVERIFY(!rig.model->infoVisible());
        QCOMPARE(rig.model->error(), "Неверный код");

        // The successful resend above restarted the countdown, so it has to run out again before
        // the failing one can be tried.
        rig.world.clock.advance(60s);
        failEverywhere(rig.world.http, "/auth/request-code", HttpError::Kind::connection);
        rig.model->setCode("222");
        rig.resend();
        QCOMPARE(rig.model->error(), "Нет связи с сервером");
        // Unlike a successful resend, a failed one keeps the typed code and starts no countdown,
        // so the user can still enter the code or retry.
        QCOMPARE(rig.model->code(), "222");
        QVERIFY(!rig.model->resendWaiting());
    }

    void changingTheEmailKeepsItAndTheCountdown()
    {
        LoginRig rig;
        rig.reachCodeStep();
        rig.world.http.answer("POST", kVerifyCode, 400, "{\"detail\":\"Неверный код\"}");
        rig.model->setCode("123");
        rig.submit();
        rig.world.clock.advance(10s);

        rig.model->changeEmail();
        QVERIFY(!rig.model->codeSent());
        QVERIFY(rig.model->code().isEmpty());
        QVERIFY(rig.model->error().isEmpty());
        // Going back clears the code and the error but returns the address exactly as typed,
        // spaces included.
        QCOMPARE(rig.model->email(), "  user@corvane.test ");
        QVERIFY(rig.model->resendActive());

        rig.world.clock.advance(5s);
        // The countdown ran on through the change of step: 10 + 5 seconds have passed, and 60 - 15
        // = 45.
        QCOMPARE(rig.model->resendSeconds(), 45);
        // Submitting from the email step is not held back by the 45 seconds left; it requests a
        // code and sets the countdown back to 60.
        rig.submit();
        QCOMPARE(rig.model->resendSeconds(), 60);
    }

    void goneModelLeavesNoTimerAndNoWork()
    {
        LoginRig rig;
        // Taken as a baseline because the application state may hold timers of its own; the checks
        // below measure only what the model adds, which is one timer for the countdown.
        const int idle = rig.world.clock.pendingTimers();
        rig.reachCodeStep();
        QCOMPARE(rig.world.clock.pendingTimers(), idle + 1);
        rig.model.reset();
        QCOMPARE(rig.world.clock.pendingTimers(), idle);

        // Gone while its request is still out: the answer finds nobody.
        rig.model = std::make_unique<LoginViewModel>(LoginContext {
            rig.world.api, rig.world.clock, [] { return QCoro::Task<>([]() -> QCoro::Task<> { co_return; }()); } });
        rig.world.http.answer("POST", kRequestCode, 200, kOk, {}, 2s);
        auto running = rig.model->submitTask();
        // The test still owns the task, so the coroutine outlives its model. After a wait it must
        // not touch the model's members or start a countdown, and the timer count has to end at
        // the baseline.
        rig.model.reset();
        syncAwait(rig.world.clock, std::move(running));
        QCOMPARE(rig.world.clock.pendingTimers(), idle);
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it. The
// guiless main creates a QCoreApplication, which is enough because no window is shown.
QTEST_GUILESS_MAIN(LoginViewModelTest)
#include "tst_login_view_model.moc"
