/*
 * Tests how Endpoints picks a service domain, moves a request on to the next one when an attempt
 * fails, and remembers the domain that answered. Each sending test scripts a FakeHttpClient per
 * URL, hands Endpoints::send a function that builds the address for a domain and an issuer that
 * performs one attempt, then drives the result with syncAwait. Time comes from a FakeClock shared
 * with the client, so timeouts are exact numbers instead of real waiting. The chosen domain passes
 * through the settings store under "api_domain": init reads it, and a later successful send can
 * change it. The remaining tests cover recognising and rewriting addresses.
 */
#include "api/endpoints.h"
#include "fake_clock.h"
#include "fake_http_client.h"
#include "fake_settings_store.h"
#include "platform/service_config.h"
#include "sync_await.h"

#include <QTest>

using namespace corvane;
using corvane::test::syncAwait;

namespace {

// None of the three names is a suffix of another, so matching a host by its ending can give at
// most one of them.
const QString primary = QStringLiteral("corvane.test");
const QString mirror = QStringLiteral("corvane-mirror.test");
const QString backup = QStringLiteral("corvane-backup.test");

// The order of this list is the order the tests expect for failover: the first entry is the
// default domain, and the rest follow as listed unless a stored domain is moved to the front.
ServiceConfig serviceConfig()
{
    ServiceConfig config;
    config.domains = { primary, mirror, backup };
    return config;
}

// Takes a bare domain and adds the "api." label itself. The failover test strips those four
// characters again, so the two must change together.
QUrl pingUri(QString domain)
{
    return QUrl(QStringLiteral("https://api.%1/ping").arg(domain));
}

// One attempt's fate, as written in the tables: "timeout", "refused",
// "reset", "tls", "unusable", or a status with an optional Content-Type
// ("403 text/html; charset=utf-8").
void route(FakeHttpClient &http, const QString &domain, const QString &outcome)
{
    const QString url = pingUri(domain).toString();
    // A timeout is not a scripted error: the request simply gets no answer, so the attempt lasts
    // for its whole limit and moves the fake clock by that much.
    if (outcome == QStringLiteral("timeout"))
        return http.neverAnswer("GET", url);
    // Keys are the words used in the tables, values the error kind the fake raises. A reset maps
    // to the client kind and a refusal to the connection kind, which is why they give different
    // results when all domains fail.
    static const QHash<QString, HttpError::Kind> failures { { QStringLiteral("refused"), HttpError::Kind::connection },
        { QStringLiteral("reset"), HttpError::Kind::client }, { QStringLiteral("tls"), HttpError::Kind::tls },
        { QStringLiteral("unusable"), HttpError::Kind::other } };
    if (failures.contains(outcome))
        return http.fail("GET", url, failures.value(outcome));
    // Without a space indexOf gives -1, no header is added, and left(-1) returns the whole string,
    // so "403" parses as 403. "403 text/html" splits at 3 into status 403 and type "text/html".
    const qsizetype space = outcome.indexOf(QLatin1Char(' '));
    HttpHeaders headers;
    if (space > 0)
        headers.append({ "Content-Type", outcome.mid(space + 1).toUtf8() });
    http.answer("GET", url, outcome.left(space).toInt(), "{}", headers);
}

// One plain GET with the attempt's limit.
Endpoints::Issuer issuerFor(FakeHttpClient &http)
{
    // The client is captured by reference, so it must outlive the issuer and any send still using
    // it. The limit is copied into the request, which lets a test read back what each attempt was
    // given.
    return [&http](QUrl uri, Millis limit) {
        HttpRequest request;
        request.url = uri;
        request.timeout = limit;
        return http.send(request);
    };
}

QString kindName(HttpError::Kind kind)
{
    // There is no default case, so a compiler can warn when an enumerator is added but not
    // handled. The empty return after the switch covers values outside the enumeration.
    switch (kind) {
    case HttpError::Kind::timeout:
        return QStringLiteral("timeout");
    case HttpError::Kind::connection:
        return QStringLiteral("connection");
    case HttpError::Kind::client:
        return QStringLiteral("client");
    case HttpError::Kind::tls:
        return QStringLiteral("tls");
    case HttpError::Kind::protocol:
        return QStringLiteral("protocol");
    case HttpError::Kind::other:
        return QStringLiteral("other");
    }
    return {};
}

} // namespace

// Qt Test runs each private slot as a test and pairs it with the _data slot of the same name,
// calling it once per row. The class has no fields: every run builds its own fakes and Endpoints,
// so rows cannot affect each other.
class EndpointsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A stored domain moves to the front and the others keep their configured order, so a stored
    // backup gives backup, primary, mirror. Only an exact match with a configured domain counts; a
    // sub-domain of one is ignored like a foreign name.
    void orderFollowsStoredDomain_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QStringList>("order");
        QTest::addRow("nothing stored → primary first")
            << std::optional<QString>() << QStringList { primary, mirror, backup };
        QTest::addRow("mirror stored → mirror, primary, backup")
            << std::optional<QString>(mirror) << QStringList { mirror, primary, backup };
        QTest::addRow("backup stored → backup, primary, mirror")
            << std::optional<QString>(backup) << QStringList { backup, primary, mirror };
        QTest::addRow("foreign domain stored → ignored")
            << std::optional<QString>(QStringLiteral("evil.test")) << QStringList { primary, mirror, backup };
        QTest::addRow("sub-domain of ours stored → ignored") << std::optional<QString>(
            QStringLiteral("api.corvane-mirror.test")) << QStringList { primary, mirror, backup };
    }
    void orderFollowsStoredDomain()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QStringList, order);
        FakeSettingsStore settings;
        // The key is left unset for an empty optional, so the final comparison also proves that
        // init does not write a default into the store.
        if (stored)
            settings.setString(QStringLiteral("api_domain"), *stored);
        Endpoints endpoints(serviceConfig());
        endpoints.init(settings);
        QCOMPARE(endpoints.order(), order);
        QCOMPARE(endpoints.domain(), order.first());
        QCOMPARE(endpoints.site(), QStringLiteral("https://") + order.first());
        // A value that is not ours is left alone, not removed.
        QCOMPARE(settings.string(QStringLiteral("api_domain")), stored);
    }

    void failover_data()
    {
        // An empty value means that nothing is put in the store. Plain literals in the rows are
        // turned into QString by QTestData, which then matches the column type.
        QTest::addColumn<QString>("stored");
        // Outcomes for primary, mirror and backup, in that order.
        QTest::addColumn<QStringList>("outcomes");
        // A status code, or the failure kind (with its text for client failures).
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("current");
        // Fake-clock milliseconds at the end of the send. The rows use LL literals because
        // QTestData checks that a value has exactly the column's type.
        QTest::addColumn<qint64>("finishedAt");

        QTest::addRow("primary answers 200 → no other domain tried")
            << "" << QStringList { "200", "200", "200" } << "200" << QStringList { primary } << primary << 0LL;
        QTest::addRow("stored mirror refuses → primary answers and becomes current")
            << mirror << QStringList { "200", "refused", "200" } << "200" << QStringList { mirror, primary } << primary
            << 0LL;
        // An HTML 403 is taken as coming from something other than the service, and the charset
        // parameter must not defeat that check. The 502 row below shows that HTML alone is not
        // enough to move on.
        QTest::addRow("403 text/html with charset → next domain's 200 taken")
            << "" << QStringList { "403 text/html; charset=utf-8", "200", "200" } << "200"
            << QStringList { primary, mirror } << mirror << 0LL;
        QTest::addRow("403 application/json → the service's own answer")
            << "" << QStringList { "403 application/json", "200", "200" } << "403" << QStringList { primary } << primary
            << 0LL;
        QTest::addRow("403 without Content-Type → the service's own answer")
            << "" << QStringList { "403", "200", "200" } << "403" << QStringList { primary } << primary << 0LL;
        QTest::addRow("502 → returned at once") << "" << QStringList { "502 text/html", "200", "200" } << "502"
                                                << QStringList { primary } << primary << 0LL;
        QTest::addRow("520 and 530 are foreign → backup answers")
            << "" << QStringList { "520", "530", "200" } << "200" << QStringList { primary, mirror, backup } << backup
            << 0LL;
        QTest::addRow("531 is the service's own")
            << "" << QStringList { "531", "200", "200" } << "531" << QStringList { primary } << primary << 0LL;
        // When every domain gives a foreign answer there is no response to return, so the send
        // throws a client failure whose text carries the status.
        QTest::addRow("all 451 → client failure naming the status")
            << "" << QStringList { "451", "451", "451" } << "client: ответ не от нашего сервера (451)"
            << QStringList { primary, mirror, backup } << primary << 0LL;
        // The first attempt gets 12 s and later ones 8 s: 12000 + 0 for the refusal + 8000 = 20000
        // ms.
        QTest::addRow("timeout, refused, timeout → timeout after 12 + 8 s")
            << "" << QStringList { "timeout", "refused", "timeout" } << "timeout"
            << QStringList { primary, mirror, backup } << primary << 20000LL;
        QTest::addRow("all refused → connection failure")
            << "" << QStringList { "refused", "refused", "refused" } << "connection"
            << QStringList { primary, mirror, backup } << primary << 0LL;
        QTest::addRow("all time out → 12 + 8 + 8 s")
            << "" << QStringList { "timeout", "timeout", "timeout" } << "timeout"
            << QStringList { primary, mirror, backup } << primary << 28000LL;
        QTest::addRow("timeout, 451, refused → the last failure counts")
            << "" << QStringList { "timeout", "451", "refused" } << "connection"
            << QStringList { primary, mirror, backup } << primary << 12000LL;
        // The second attempt has the 8 s limit although the first ended at once, so limits go by
        // position, not by time used. The last failure is of the tls kind but reaches the caller
        // as a client failure.
        QTest::addRow("refused, timeout, tls → client failure")
            << "" << QStringList { "refused", "timeout", "tls" }
            << "client: failed: https://api.corvane-backup.test/ping" << QStringList { primary, mirror, backup }
            << primary << 8000LL;
        QTest::addRow("connection reset everywhere → client failure")
            << "" << QStringList { "reset", "reset", "reset" } << "client: failed: https://api.corvane-backup.test/ping"
            << QStringList { primary, mirror, backup } << primary << 0LL;
        // The other kind stops the loop: a second domain is not asked, and the error keeps its
        // kind.
        QTest::addRow("unusable request → ends at once, unchanged")
            << "" << QStringList { "unusable", "200", "200" } << "other" << QStringList { primary } << primary << 0LL;
    }
    void failover()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, outcomes);
        QFETCH(QString, result);
        QFETCH(QStringList, asked);
        QFETCH(QString, current);
        QFETCH(qint64, finishedAt);

        FakeClock clock;
        // Declared before Endpoints and so destroyed after it; sends update this store later
        // without being handed it again.
        FakeSettingsStore settings;
        if (!stored.isEmpty())
            settings.setString(QStringLiteral("api_domain"), stored);
        FakeHttpClient http(clock);
        const QStringList domains { primary, mirror, backup };
        for (int i = 0; i < domains.size(); ++i)
            route(http, domains[i], outcomes[i]);
        Endpoints endpoints(serviceConfig());
        endpoints.init(settings);

        const auto issue = issuerFor(http);
        QString got;
        try {
            got = QString::number(syncAwait(clock, endpoints.send(pingUri, issue)).statusCode);
        } catch (const HttpError &e) {
            got = kindName(e.kind());
            // Only client failures have their text compared; for the other kinds the table checks
            // the kind alone.
            if (e.kind() == HttpError::Kind::client)
                got += QStringLiteral(": ") + e.description();
        }
        QCOMPARE(got, result);
        QStringList domainsAsked;
        // Drops the leading "api." so that the hosts compare with the bare domains in the table.
        for (const QString &host : http.hostsAsked())
            domainsAsked << host.mid(4);
        QCOMPARE(domainsAsked, asked);
        QCOMPARE(endpoints.domain(), current);
        // The store stays empty only if it began empty and the primary is still current. Falling
        // back from a stored mirror to the primary must write the primary, not remove the key.
        const auto expectedStored = current == primary && stored.isEmpty() ? std::nullopt : std::optional(current);
        QCOMPARE(settings.string(QStringLiteral("api_domain")), expectedStored);
        QCOMPARE(clock.now(), finishedAt);
    }

    // Passes explicit limits, 5 s for the first attempt and 4 s for each later one. The attempts
    // start at 0, 5000 and 9000 ms and the last ends at 13000. No init call is made, so sending
    // must also work without a settings store.
    void attemptsUseTheirLimits()
    {
        FakeClock clock;
        FakeHttpClient http(clock);
        Endpoints endpoints(serviceConfig());
        for (const QString &domain : { primary, mirror, backup })
            route(http, domain, QStringLiteral("timeout"));
        const auto issue = issuerFor(http);
        QVERIFY_THROWS_EXCEPTION(HttpError, syncAwait(clock, endpoints.send(pingUri, issue, 5s, 4s)));
        QCOMPARE(http.requests.size(), 3);
        QCOMPARE(http.requests[0].timeout, 5s);
        QCOMPARE(http.requests[1].timeout, 4s);
        QCOMPARE(http.requests[2].timeout, 4s);
        QCOMPARE(http.requests[2].sentAt, 9000);
        QCOMPARE(clock.now(), 13000);
    }

    void concurrentSendsKeepTheirOwnOrder()
    {
        FakeClock clock;
        FakeSettingsStore settings;
        FakeHttpClient http(clock);
        Endpoints endpoints(serviceConfig());
        endpoints.init(settings);
        // The slow call starts on the primary; a quick one meanwhile moves
        // the current domain to the mirror.
        http.answer("GET", QStringLiteral("https://api.corvane.test/slow"), 451, "", {}, 1s);
        http.answer("GET", QStringLiteral("https://api.corvane-mirror.test/slow"), 200, "");
        http.answer("GET", QStringLiteral("https://api.corvane.test/quick"), 451, "");
        http.answer("GET", QStringLiteral("https://api.corvane-mirror.test/quick"), 200, "");
        const auto issue = issuerFor(http);
        const auto on = [](QString path) {
            return [path](QString domain) { return QUrl(QStringLiteral("https://api.%1%2").arg(domain, path)); };
        };
        // Not awaited yet, but its first request goes out at once, as the recorded order of paths
        // below confirms. Its 451 arrives after 1 s, by which time the quick send has finished.
        auto slow = endpoints.send(on(QStringLiteral("/slow")), issue);
        QCOMPARE(syncAwait(clock, endpoints.send(on(QStringLiteral("/quick")), issue)).statusCode, 200);
        QCOMPARE(endpoints.domain(), mirror);
        QCOMPARE(syncAwait(clock, std::move(slow)).statusCode, 200);
        QStringList paths;
        for (const auto &r : http.requests)
            paths << r.url.host() + r.url.path();
        // The slow send must continue with the order it started with: primary, then mirror. Had it
        // taken its second entry from the new order of mirror, primary, backup, it would have
        // asked the primary again.
        QCOMPARE(paths,
            (QStringList { "api.corvane.test/slow", "api.corvane.test/quick", "api.corvane-mirror.test/quick",
                "api.corvane-mirror.test/slow" }));
        QCOMPARE(settings.string(QStringLiteral("api_domain")), mirror);
    }

    // Ownership is decided by the end of the host at a dot boundary. Rewriting replaces just that
    // ending, keeping sub-domain labels, port, path, query and fragment.
    void domainsOfAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("onPrimary");
        QTest::addRow("one label on the mirror → moved, path and query kept")
            << "https://sub.corvane-mirror.test/s/abc?x=1&y=%2F" << mirror
            << "https://sub.corvane.test/s/abc?x=1&y=%2F";
        QTest::addRow("bare backup domain") << "https://corvane-backup.test" << backup << "https://corvane.test";
        QTest::addRow("two labels, port and fragment kept")
            << "https://a.b.corvane-backup.test:8443/p#frag" << backup << "https://a.b.corvane.test:8443/p#frag";
        // QUrl lower-cases the host when parsing, so the expected address is in lower case too.
        QTest::addRow("upper-case host is still ours")
            << "https://API.CORVANE-MIRROR.TEST/x" << mirror << "https://api.corvane.test/x";
        QTest::addRow("already on the primary → unchanged")
            << "https://api.corvane.test/x" << primary << "https://api.corvane.test/x";
        // The host does end with the mirror's name, but no dot precedes it, so a plain suffix test
        // would wrongly accept it.
        QTest::addRow("letters without a dot before them → not ours") << "https://evilcorvane-mirror.test/x"
                                                                      << ""
                                                                      << "https://evilcorvane-mirror.test/x";
        QTest::addRow("our domain as a label inside a foreign one → not ours") << "https://corvane.test.evil.test/x"
                                                                               << ""
                                                                               << "https://corvane.test.evil.test/x";
        QTest::addRow("our domain only in the path → not ours") << "https://subs.example.test/corvane.test"
                                                                << ""
                                                                << "https://subs.example.test/corvane.test";
    }
    void domainsOfAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, ours);
        QFETCH(QString, onPrimary);
        Endpoints endpoints(serviceConfig());
        const QUrl url(address);
        // A missing domain is turned into an empty string so that it can be compared with the
        // table. For such addresses onDomain is expected to return the URL unchanged.
        QCOMPARE(endpoints.ourDomainOf(url).value_or(QString()), ours);
        QCOMPARE(endpoints.onDomain(url, primary).toString(), onPrimary);
    }
};

// Creates a QCoreApplication without any GUI. The moc include after it is needed because a
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(EndpointsTest)
#include "tst_endpoints.moc"
