/*
 * Looks up and extends the records the demo service keeps in memory. The lookups scan a list from
 * the front and return a pointer into it, or null, so a caller with a non-const one edits the
 * stored record itself and must drop the pointer once that list grows or shrinks. A session leads
 * to its account through the e-mail they share.
 */
#include "demo_state.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>

namespace corvane {

namespace {

constexpr qint64 secondsPerDay = 24 * 60 * 60;

// A pointer into `list` (const when the list is), or null.
template<typename List, typename Predicate> auto findIn(List &list, Predicate predicate) -> decltype(&*list.begin())
{
    const auto found = std::find_if(list.begin(), list.end(), predicate);
    return found == list.end() ? nullptr : &*found;
}

} // namespace

QString DemoAccount::statusAt(qint64 now) const
{
    // The expiry second itself counts as past: with expireAt 1000, statusAt(999) is "active" and
    // statusAt(1000) is "expired". Another status, such as "disabled", stays as it is.
    if (status == QLatin1String("active") && expireAt && *expireAt <= now)
        return QStringLiteral("expired");
    return status;
}

std::optional<qint64> DemoAccount::onlineAt() const
{
    std::optional<qint64> latest;
    // The first device is compared with itself, so a lastSeen of 0 still yields 0 and not none.
    for (const DemoDevice &device : devices)
        latest = std::max(latest.value_or(device.lastSeen), device.lastSeen);
    return latest;
}

DemoAccount *DemoState::accountById(qint64 id)
{
    return findIn(accounts, [&](const DemoAccount &account) { return account.id == id; });
}

DemoAccount *DemoState::accountByEmail(const QString &email)
{
    return findIn(accounts, [&](const DemoAccount &account) { return account.email == email; });
}

DemoAccount *DemoState::accountBySession(const QString &token)
{
    // An empty token is turned away before the search, so it can't match a session whose token is
    // empty.
    if (token.isEmpty())
        return nullptr;
    const DemoSession *session = findIn(sessions, [&](const DemoSession &each) { return each.token == token; });
    return session ? accountByEmail(session->email) : nullptr;
}

const DemoAccount *DemoState::accountBySubscription(const QString &token) const
{
    return findIn(accounts, [&](const DemoAccount &account) { return account.subscriptionToken == token; });
}

const DemoCorporation *DemoState::corporationOf(const QString &ownerEmail) const
{
    return findIn(corporations, [&](const DemoCorporation &each) { return each.ownerEmail == ownerEmail; });
}

DemoCorporation *DemoState::corporationOf(const QString &ownerEmail)
{
    return findIn(corporations, [&](const DemoCorporation &each) { return each.ownerEmail == ownerEmail; });
}

DemoTicket *DemoState::ticketOf(const QString &email, qint64 id)
{
    return findIn(tickets, [&](const DemoTicket &ticket) { return ticket.id == id && ticket.email == email; });
}

DemoAccount &DemoState::addTrialAccount(const QString &email, qint64 now)
{
    // The new id is one above the highest in use: 1 and 7 give 8, an empty list gives 1.
    qint64 lastId = 0;
    for (const DemoAccount &account : std::as_const(accounts))
        lastId = std::max(lastId, account.id);
    DemoAccount account;
    account.id = lastId + 1;
    account.email = email;
    account.status = QStringLiteral("active");
    account.createdAt = now;
    account.expireAt = now + trial.days * secondsPerDay;
    account.devicesLimit = trial.devicesLimit;
    account.subscriptionToken = randomHex(16);
    // Appending may move the list's storage, so account pointers and references taken earlier no
    // longer hold.
    accounts.append(account);
    return accounts.last();
}

qint64 DemoState::nextDeviceNumber() const
{
    qint64 last = 0;
    for (const DemoAccount &account : accounts) {
        for (const DemoDevice &device : account.devices)
            last = std::max(last, device.number);
    }
    return last + 1;
}

QString DemoState::subscriptionUrl(const DemoAccount &account) const
{
    return QStringLiteral("https://%1/sub/%2").arg(subscriptionHost, account.subscriptionToken);
}

QString randomHex(int bytes)
{
    // Each byte becomes two digits, so randomHex(16) returns 32 characters.
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator *random = QRandomGenerator::system();
    for (char &byte : raw)
        byte = static_cast<char>(random->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

std::string isoUtc(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate).toStdString();
}

} // namespace corvane
