// Sign-in by e-mail code, and sign-out.

#include "demo_routes.h"
#include "demo_state.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

namespace corvane {

namespace {

// requestCode adds this to the current Unix time, and checkCode compares whole seconds: a code
// drawn at second 1000 works through 1599 and is refused from 1600 on.
constexpr qint64 codeLifetimeSeconds = 10 * 60;
// A six-digit code falls to guessing without a cap on wrong tries.
constexpr int wrongTriesPerCode = 5;

// Shared by verifyCode for an unknown address and by checkCode for a wrong or absent code, so
// those refusals read the same.
const QString wrongCode = QStringLiteral("Неверный код");

// A missing field or a value of another type gives nullopt, but a blank string gives an empty
// QString, so a caller that needs content must test for that as well.
std::optional<QString> textIn(const DemoJson &body, const char *key)
{
    // The type test has to come before get<std::string>(), which throws on a JSON value that is
    // not a string.
    if (!body.contains(key) || !body.at(key).is_string())
        return std::nullopt;
    return QString::fromStdString(body.at(key).get<std::string>()).trimmed();
}

std::optional<QString> emailIn(const DemoJson &body)
{
    static const QRegularExpression shape(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    const std::optional<QString> email = textIn(body, "email");
    if (!email || email->size() > 254 || !shape.match(*email).hasMatch())
        return std::nullopt;
    return email->toLower();
}

QString drawCode()
{
    // bounded() leaves out its upper limit, so the number runs from 0 to 999999, and the padding
    // keeps six digits: 42 becomes "000042".
    return QString::number(QRandomGenerator::system()->bounded(1000000)).rightJustified(6, QLatin1Char('0'));
}

DemoResponse disabledAccount()
{
    return DemoResponse::detail(403, QStringLiteral("Аккаунт отключён — напишите в поддержку"));
}

DemoResponse requestCode(DemoContext &context, const DemoRequest &request)
{
    const std::optional<DemoJson> body = request.jsonObject();
    const std::optional<QString> email = body ? emailIn(*body) : std::nullopt;
    if (!email)
        return DemoResponse::detail(422, QStringLiteral("Введите корректный e-mail"));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    DemoState &state = context.state;
    DemoAccount *account = state.accountByEmail(*email);
    // Asking for a code is also how an account comes into being; verifyCode creates none and
    // relies on this step having run first.
    if (!account)
        account = &state.addTrialAccount(*email, now);
    // Tested before a code is drawn, so a request for a disabled account leaves state.codes
    // untouched.
    if (account->status == QLatin1String("disabled"))
        return disabledAccount();

    // An account with a fixed code gets no entry in state.codes; checkCode compares the fixed code
    // directly.
    QString code = account->fixedCode;
    if (code.isEmpty()) {
        code = drawCode();
        // Keeps one pending code per address. checkCode takes the first match, so an older entry
        // left in the list would hide the new code. The replacement also starts again with zero
        // failures.
        state.codes.removeIf([&](const DemoPendingCode &pending) { return pending.email == *email; });
        state.codes.append({ *email, code, now + codeLifetimeSeconds, 0 });
    }
    // The printed line is what delivers the code; the HTTP answer does not contain it.
    context.print(QStringLiteral("code for %1: %2").arg(*email, code));
    return DemoResponse::ok();
}

// Empty when the code signs the account in; the refusal otherwise. A drawn
// code stays pending until the sign-in completes.
std::optional<DemoResponse> checkCode(DemoState &state, const DemoAccount &account, const QString &code, qint64 now)
{
    if (!account.fixedCode.isEmpty())
        return code == account.fixedCode ? std::nullopt : std::optional(DemoResponse::detail(400, wrongCode));
    const auto pending = std::find_if(state.codes.begin(), state.codes.end(),
        [&](const DemoPendingCode &each) { return each.email == account.email; });
    if (pending == state.codes.end())
        return DemoResponse::detail(400, wrongCode);
    // Expiry is tested before the code itself, so even the right code is refused once its time is
    // up, and the stale entry goes away at once.
    if (pending->expiresAt <= now) {
        state.codes.erase(pending);
        return DemoResponse::detail(400, QStringLiteral("Код устарел — запросите новый"));
    }
    if (pending->code == code)
        return std::nullopt;
    // Counts in the stored entry, so tries add up across requests. Wrong tries one to four get a
    // 400; the fifth brings failures to 5, drops the code and gets a 429. After that even the
    // right code finds no entry.
    if (++pending->failures >= wrongTriesPerCode) {
        state.codes.erase(pending);
        return DemoResponse::detail(429, QStringLiteral("Слишком много попыток — запросите новый код"));
    }
    return DemoResponse::detail(400, wrongCode);
}

// Checks the input, the account, the code and the account's status before anything is stored; then
// registers or refreshes the device, uses up the code and opens a session.
DemoResponse verifyCode(DemoContext &context, const DemoRequest &request)
{
    const std::optional<DemoJson> body = request.jsonObject();
    const std::optional<QString> email = body ? emailIn(*body) : std::nullopt;
    const std::optional<QString> code = body ? textIn(*body, "code") : std::nullopt;
    const std::optional<QString> deviceId = body ? textIn(*body, "device_id") : std::nullopt;
    if (!email || !code || !deviceId || deviceId->isEmpty())
        return DemoResponse::detail(422, QStringLiteral("Нужны e-mail, код и устройство"));
    // The body may be dereferenced here because deviceId could not have been filled without it. A
    // missing or non-text name counts as empty and gets a stock name below.
    const QString deviceName = textIn(*body, "device_name").value_or(QString());

    DemoState &state = context.state;
    DemoAccount *account = state.accountByEmail(*email);
    if (!account)
        return DemoResponse::detail(400, wrongCode);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (std::optional<DemoResponse> refusal = checkCode(state, *account, *code, now))
        return *refusal;
    // Checked here as well as in requestCode, since the account can be disabled between the two
    // calls.
    if (account->status == QLatin1String("disabled"))
        return disabledAccount();

    const auto device = std::find_if(
        account->devices.begin(), account->devices.end(), [&](const DemoDevice &each) { return each.id == *deviceId; });
    if (device == account->devices.end()) {
        // A limit of zero or less means no limit. With a limit of 3 and three devices a new id is
        // refused, while a known id takes the other branch and may sign in again. The refusal
        // leaves the drawn code pending, so it can be used once a slot is free.
        if (account->deviceLimit() > 0 && account->devices.size() >= account->deviceLimit())
            return DemoResponse::detail(403, QStringLiteral("Достигнут предел устройств — отключите одно из них"));
        // The sign-in does not say which app version or model it is.
        account->devices.append({ *deviceId, deviceName.isEmpty() ? QStringLiteral("Устройство") : deviceName, now,
            state.nextDeviceNumber(), std::nullopt, std::nullopt });
    } else {
        device->lastSeen = now;
    }

    // Must stay below the device check: this makes the code single-use, and removing it earlier
    // would cost the user a code on a refused sign-in.
    state.codes.removeIf([&](const DemoPendingCode &pending) { return pending.email == account->email; });
    const QString token = randomHex(32);
    // Older sessions of the same device are kept, so one device can hold several tokens; logout
    // allows for that.
    state.sessions.append({ token, account->email, *deviceId });
    return DemoResponse::json({ { "token", token.toStdString() } });
}

// Always succeeds: the client forgets its token whatever the answer.
DemoResponse logout(DemoContext &context, const DemoRequest &request)
{
    DemoState &state = context.state;
    const QString token = request.bearerToken();
    // The empty-token test makes a request without a bearer token match no session.
    const auto session = std::find_if(state.sessions.begin(), state.sessions.end(),
        [&](const DemoSession &each) { return !token.isEmpty() && each.token == token; });
    if (session != state.sessions.end()) {
        // Copied because erase() invalidates the iterator, and the e-mail and device id are still
        // needed below.
        const DemoSession ended = *session;
        state.sessions.erase(session);
        // A device signed in twice has two sessions: the first sign-out leaves it listed, the
        // second removes it and frees its slot under the device limit.
        const bool deviceStillSignedIn = std::any_of(state.sessions.begin(), state.sessions.end(),
            [&](const DemoSession &each) { return each.email == ended.email && each.deviceId == ended.deviceId; });
        if (DemoAccount *account = state.accountByEmail(ended.email); account && !deviceStillSignedIn)
            account->devices.removeIf([&](const DemoDevice &device) { return device.id == ended.deviceId; });
    }
    return DemoResponse::ok();
}

} // namespace

// The handlers hold the context by reference, so it must outlive the router.
void addAuthRoutes(DemoRouter &api, DemoContext &context)
{
    api.add("POST", QStringLiteral("/auth/request-code"),
        [&context](const DemoRequest &request, const QStringList &) { return requestCode(context, request); });
    api.add("POST", QStringLiteral("/auth/verify-code"),
        [&context](const DemoRequest &request, const QStringList &) { return verifyCode(context, request); });
    api.add("POST", QStringLiteral("/auth/logout"),
        [&context](const DemoRequest &request, const QStringList &) { return logout(context, request); });
}

} // namespace corvane
