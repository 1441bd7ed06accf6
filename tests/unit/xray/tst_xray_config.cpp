/*
 * Checks how a share link becomes a core configuration document and which sentence a refused link
 * produces. Accepted links are compared with stored fixtures, and refused ones go through
 * failureOf, which turns the two exception types into text. The remaining tests cover the xhttp
 * extra parameter, the removal of empty values and the camouflage host taken from the service
 * configuration. Many rows come in near pairs, where one parameter is absent, empty or different,
 * and that difference decides the result.
 */
#include "platform/service_config.h"
#include "xray/json_cleaning.h"
#include "xray/share_link.h"
#include "xray/unsupported_protocol.h"
#include "xray/xray_config.h"
#include "xray_fixture.h"

#include <QTest>

using namespace corvane;
using corvane::test::documentLines;
using corvane::test::xrayFixture;
using nlohmann::ordered_json;

namespace {

// Expected for a scheme that is not handled, and also for a hysteria2 link without a password. The
// text says that the protocol will come in the next update and asks for another server. It is
// compared character for character.
const QString unsupported = QStringLiteral("Этот протокол появится в следующем обновлении — выберите другой сервер");
const QString invalid = QStringLiteral("url is invalid");

// A link that is accepted gives the text "no failure", so a row that expects a refusal fails with
// a readable difference. An exception of another type is not caught here and escapes to the test.
QString failureOf(const QString &link)
{
    try {
        xrayConfigFromLink(link, ServiceConfig::builtIn());
    } catch (const UnsupportedProtocolException &failure) {
        return failure.sentence();
    } catch (const InvalidShareLinkException &failure) {
        return failure.sentence();
    }
    return QStringLiteral("no failure");
}

// The extra is percent-encoded because a raw & or # in it would end the parameter early. The
// encoded form is plain ASCII, so the Latin-1 conversion loses nothing. The link has no path or
// mode, which leaves both at their defaults.
QString xhttpLinkWithExtra(const QByteArray &extra)
{
    return QStringLiteral("vless://id@vpn.example.test:443?type=xhttp&extra=")
        + QString::fromLatin1(extra.toPercentEncoding());
}

} // namespace

class XrayConfigTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void documentForLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("fixture");
        QTest::addRow("tcp without security, port and flow defaulted") << QStringLiteral(
            "vless://b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test?type=tcp&security=none#Plain")
                                                                       << "tcp-plain";
        // The spaces around the link are part of the case: they must be trimmed before the scheme
        // is read.
        QTest::addRow("no type and no security: tcp, empty security")
            << QStringLiteral("  vless://b831381d-6324-4d53-ad4f-8cda48b30811@198.51.100.7:8443  ") << "tcp-no-type";
        // Commas separate the values, so host gives two names and cdn.example.test, the first,
        // becomes the server name.
        QTest::addRow("tcp with the http header: request with split host and path, server name from the first host")
            << QStringLiteral("vless://"
                              "b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=tcp&headerType=http&host="
                              "cdn.example.test,alt.example.test&path=/a,/b&security=tls&alpn=h2,http/1.1&fp=chrome")
            << "tcp-http-header";
        // This row and the next differ only in whether host and path are present. Absent
        // parameters give the default request, while present but empty ones give none, so the
        // parser must keep the two cases apart.
        QTest::addRow("tcp with the http header and no host or path: default request") << QStringLiteral(
            "vless://b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=tcp&headerType=http&security=tls")
                                                                                       << "tcp-http-header-defaults";
        QTest::addRow("tcp with the http header and empty host and path: no request") << QStringLiteral(
            "vless://"
            "b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=tcp&headerType=http&host=&path=&security="
            "tls") << "tcp-http-header-empty";
        QTest::addRow("tcp REALITY with vision flow") << QStringLiteral(
            "vless://"
            "b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=tcp&security=reality&sni=www.example.test&"
            "fp=chrome&pbk=Zx8sQw3kLm9PqR2tUv5WyA1bC4dE6fG7hI0jK&sid=6ba85179e30d4fc2&spx=%2F&flow=xtls-rprx-vision#DE")
                                                      << "tcp-reality-vision";
        QTest::addRow("kcp with header and seed") << QStringLiteral(
            "vless://"
            "b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:2083?type=kcp&headerType=wechat-video&seed=s3cret")
                                                  << "kcp";
        // An empty seed is treated as no seed, unlike an empty sni, which counts as a given value
        // in the grpc row below.
        QTest::addRow("kcp with an empty seed: seed left out")
            << QStringLiteral("vless://b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:2083?type=kcp&seed=")
            << "kcp-empty-seed";
        // The path decodes to /ws?ed=2048. Decoding must come after the query is split, or the
        // inner ? and = would be taken for separators. There is no sni, so ws.example.test becomes
        // the server name.
        QTest::addRow("ws over tls: escaped path, server name from the Host header") << QStringLiteral(
            "vless://"
            "b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=ws&path=%2Fws%3Fed%3D2048&host=ws.example."
            "test&security=tls&fp=firefox") << "ws-tls";
        QTest::addRow("ws without path or host")
            << QStringLiteral("vless://b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:80?type=ws")
            << "ws-defaults";
        QTest::addRow("h2 over tls: hosts split, server name from the first") << QStringLiteral(
            "vless://"
            "b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=h2&host=a.example.test,b.example.test&path="
            "/h2&security=tls") << "h2-tls";
        QTest::addRow("http is h2 by another name; no host gives an empty text") << QStringLiteral(
            "vless://"
            "b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=http&security=tls&sni=h2.example.test")
                                                                                 << "http-alias";
        QTest::addRow("quic with its own security, key and header") << QStringLiteral(
            "vless://"
            "b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=quic&quicSecurity=aes-128-gcm&key=k3y&"
            "headerType=srtp") << "quic";
        // The empty sni is present, so grpc.example.test is not used as the server name. The next
        // row has no sni at all and does fall back to the host.
        QTest::addRow("grpc in multi mode; a present empty sni wins over the host") << QStringLiteral(
            "vless://"
            "b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=grpc&serviceName=tunnel&mode=multi&host="
            "grpc.example.test&security=tls&sni=") << "grpc-multi";
        QTest::addRow("grpc in gun mode takes the server name from host") << QStringLiteral(
            "vless://"
            "b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=grpc&serviceName=tunnel&mode=gun&host=grpc."
            "example.test&security=reality&pbk=key&sid=ab") << "grpc-gun";
        // The link carries a path and a host, but there is no settings block to hold them for a
        // transport the code does not know.
        QTest::addRow("an unknown transport is written as it is, without a block") << QStringLiteral(
            "vless://b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=httpupgrade&path=/"
            "up&host=up.example.test&security=tls") << "httpupgrade";
        // The server name is emptied only when REALITY, the camouflage host and the vision flow
        // come together. The next row uses the same host without a flow and keeps the name.
        QTest::addRow("REALITY vision borrowing the camouflage site: empty server name") << QStringLiteral(
            "vless://"
            "b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=tcp&security=reality&sni=www.apple.com&fp="
            "chrome&pbk=key&sid=ab&flow=xtls-rprx-vision") << "camouflage-vision";
        QTest::addRow("camouflage site without vision keeps its server name") << QStringLiteral(
            "vless://"
            "b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=tcp&security=reality&sni=www.apple.com&pbk="
            "key") << "camouflage-no-flow";
        // The extra decodes to {"xPaddingBytes":"100-1000","noGRPCHeader":false}, an object, so it
        // is accepted.
        QTest::addRow("xhttp REALITY with camouflage, host, mode and a valid extra") << QStringLiteral(
            "vless://"
            "b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=xhttp&security=reality&sni=www.apple.com&"
            "pbk=key&sid=ab&path=%2Fx&host=x.example.test&mode=packet-up&flow=xtls-rprx-vision&extra=%7B%"
            "22xPaddingBytes%22%3A%22100-1000%22%2C%22noGRPCHeader%22%3Afalse%7D") << "xhttp-camouflage-extra";
        // The extra decodes to [1,2], which is valid JSON but not an object. The vision flow is
        // cleared here because the link has no encryption; the row with encryption below keeps it.
        QTest::addRow("splithttp: xhttp with path / and mode auto, flow cleared, a list extra ignored")
            << QStringLiteral("vless://"
                              "b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=splithttp&security=tls&"
                              "flow=xtls-rprx-vision&extra=%5B1%2C2%5D")
            << "splithttp-defaults";
        // The extra decodes to {not-json. A broken extra costs only itself and does not refuse the
        // link.
        QTest::addRow("xhttp with an extra that is not JSON is built without it") << QStringLiteral(
            "vless://"
            "b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=xhttp&security=tls&extra=%7Bnot-json")
                                                                                  << "xhttp-bad-extra";
        QTest::addRow("xhttp with encryption keeps the link's flow")
            << QStringLiteral("vless://"
                              "b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=xhttp&security=tls&"
                              "encryption=mlkem768x25519plus.native.0rtt.c2VjcmV0&flow=xtls-rprx-vision")
            << "xhttp-encryption";
        // The value none must count as no encryption, not as the name of a scheme.
        QTest::addRow("encryption none changes nothing") << QStringLiteral(
            "vless://"
            "b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=tcp&security=tls&encryption=none&flow=xtls-"
            "rprx-vision") << "tcp-encryption-none";
        // Brackets only separate the address from the port in a link, so the document gets
        // 2001:db8::1.
        QTest::addRow("an IPv6 server is written without brackets") << QStringLiteral(
            "vless://b831381d-6324-4d53-ad4f-8cda48b30811@[2001:db8::1]:443?type=ws&security=tls&host=ws.example.test")
                                                                    << "vless-ipv6";
        // The password decodes to p@ss/word. The user info must be cut off before decoding, or its
        // own @ and / would be taken for delimiters.
        QTest::addRow("hysteria2 with an escaped password and sni")
            << QStringLiteral("hysteria2://p%40ss%2Fword@hy.example.test:8443?sni=sni.example.test")
            << "hysteria2-plain";
        // The pin decodes to AB:CD:EF. With no sni in the link, the address itself serves as the
        // server name.
        QTest::addRow("hy2 with salamander and an upper-case pin, default port, host as server name") << QStringLiteral(
            "hy2://s3cret@198.51.100.7?obfs=salamander&obfs-password=mask&pinSHA256=AB%3ACD%3AEF&alpn=h2")
                                                                                                      << "hy2-obfs-pin";
        // The upper-case scheme shows that schemes are compared without regard to case, and the
        // pin is found under its lower-case key too. The empty obfs-password is a case of its own,
        // apart from the row above where one is given.
        QTest::addRow("hy2 with the lower-case pin and salamander without a password")
            << QStringLiteral("HY2://s3cret@[2001:db8::7]:443?obfs=salamander&obfs-password=&pinsha256=0123abcd&sni=")
            << "hy2-lowercase-pin-no-obfs-password";
    }

    void documentForLink()
    {
        QFETCH(QString, link);
        QFETCH(QString, fixture);
        const auto config = xrayConfigFromLink(link, ServiceConfig::builtIn());
        // The line comparison names the first difference.
        QCOMPARE(documentLines(config), documentLines(xrayFixture(fixture)));
        // What reaches the file: one line, integers without fractions.
        QCOMPARE(config.dump(), xrayFixture(fixture).dump());
    }

    void refusedLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("sentence");
        QTest::addRow("trojan") << QStringLiteral("trojan://secret@vpn.example.test:443") << unsupported;
        QTest::addRow("vmess") << QStringLiteral("vmess://eyJ2IjoiMiJ9") << unsupported;
        // The scheme is judged before the rest is parsed, so a bad escape and an open bracket do
        // not turn this into an invalid link.
        QTest::addRow("unknown scheme, broken rest") << QStringLiteral("ss://%zz@[") << unsupported;
        QTest::addRow("empty text") << QString() << unsupported;
        QTest::addRow("no scheme") << QStringLiteral("vpn.example.test:443") << unsupported;
        // For hysteria2 a missing or empty password gives the unsupported sentence. A password
        // that is not UTF-8, or a missing host, gives the invalid one, as the last rows show.
        QTest::addRow("hysteria2 without user info")
            << QStringLiteral("hysteria2://vpn.example.test:443") << unsupported;
        QTest::addRow("hy2 with an empty password") << QStringLiteral("hy2://@vpn.example.test:443") << unsupported;
        // 65536 is the first value past the 16-bit range.
        QTest::addRow("vless port above 65535") << QStringLiteral("vless://id@vpn.example.test:65536") << invalid;
        // Forty digits do not fit a 64-bit integer either, so an overflowing conversion must be
        // refused and not wrap round to a port that looks valid.
        QTest::addRow("vless port of 40 digits")
            << QStringLiteral("vless://id@vpn.example.test:1234567890123456789012345678901234567890") << invalid;
        QTest::addRow("vless port zero") << QStringLiteral("vless://id@vpn.example.test:0") << invalid;
        QTest::addRow("vless port not a number") << QStringLiteral("vless://id@vpn.example.test:https") << invalid;
        QTest::addRow("vless without user info") << QStringLiteral("vless://vpn.example.test:443") << invalid;
        QTest::addRow("vless without host") << QStringLiteral("vless://id@:443?type=ws") << invalid;
        QTest::addRow("vless without authority") << QStringLiteral("vless:id@vpn.example.test:443") << invalid;
        // Without brackets nothing marks where the address ends and the port begins.
        QTest::addRow("vless unbracketed IPv6") << QStringLiteral("vless://id@2001:db8::1:443") << invalid;
        QTest::addRow("vless unclosed bracket") << QStringLiteral("vless://id@[2001:db8::1:443") << invalid;
        // Brackets are accepted only around an IPv6 address, not around a name.
        QTest::addRow("vless bracketed name") << QStringLiteral("vless://id@[vpn.example.test]:443") << invalid;
        QTest::addRow("vless space in host") << QStringLiteral("vless://id@vpn example.test:443") << invalid;
        // The bad escape is in sni, not in the address, so query values are checked as strictly as
        // the rest.
        QTest::addRow("vless escape without digits")
            << QStringLiteral("vless://id@vpn.example.test?sni=%zz") << invalid;
        QTest::addRow("vless escape cut short") << QStringLiteral("vless://id@vpn.example.test?sni=a%4") << invalid;
        // The bytes FF and FE never occur in UTF-8. In the next row C3 opens a two-byte sequence,
        // but 28 is not a continuation byte.
        QTest::addRow("vless escape not UTF-8") << QStringLiteral("vless://id@vpn.example.test?sni=%FF%FE") << invalid;
        QTest::addRow("hysteria2 password not UTF-8")
            << QStringLiteral("hysteria2://%C3%28@vpn.example.test") << invalid;
        QTest::addRow("hysteria2 without host") << QStringLiteral("hysteria2://secret@:443") << invalid;
    }

    void refusedLinks()
    {
        QFETCH(QString, link);
        QFETCH(QString, sentence);
        QCOMPARE(failureOf(link), sentence);
    }

    void extraThatIsNotAnObjectIsLeftOut_data()
    {
        QTest::addColumn<QByteArray>("extra");
        // The list contains an object, but only the outermost value counts.
        QTest::addRow("a list") << QByteArray("[{\"a\":1}]");
        // The text's content looks like an object, so it would be accepted if it were parsed a
        // second time.
        QTest::addRow("a text") << QByteArray("\"{}\"");
        // A complete object followed by other text must fail as a whole, not be accepted up to the
        // closing brace.
        QTest::addRow("an object with trailing text") << QByteArray("{\"a\":1} x");
        // This is well-formed JSON of 600002 bytes and does have an object outermost, but it is
        // left out because of its depth. Code that recurses once per level could exhaust the stack
        // on it.
        QTest::addRow("objects nested 100000 deep")
            << QByteArray("{\"a\":").repeated(100000) + "{}" + QByteArray("}").repeated(100000);
    }

    void extraThatIsNotAnObjectIsLeftOut()
    {
        QFETCH(QByteArray, extra);
        const auto config = xrayConfigFromLink(xhttpLinkWithExtra(extra), ServiceConfig::builtIn());
        const auto &settings = config["outbounds"][0]["streamSettings"]["xhttpSettings"];
        // Only the defaults remain: no extra key is written, not even an empty one.
        QCOMPARE(QString::fromStdString(settings.dump()), QStringLiteral(R"({"path":"/","mode":"auto"})"));
        // Dumping walks the whole document, so a deeply nested value left elsewhere in it would be
        // reached too.
        QVERIFY(!config.dump().empty());
    }

    void extraKeepsItsOwnOrderAndTypes()
    {
        // The keys z, a, m are out of alphabetical order on purpose, since a sorting JSON type
        // would reorder them. The null and the empty text must survive as well, so the removal of
        // empty values must not reach into extra.
        const auto config = xrayConfigFromLink(
            xhttpLinkWithExtra(R"({"z":1,"a":{"nested":[true,0,""]},"m":null})"), ServiceConfig::builtIn());
        const auto &extra = config["outbounds"][0]["streamSettings"]["xhttpSettings"]["extra"];
        QCOMPARE(
            QString::fromStdString(extra.dump()), QStringLiteral(R"({"z":1,"a":{"nested":[true,0,""]},"m":null})"));
    }

    void cleaningDropsOnlyNullsAndWhatEndsUpEmpty()
    {
        // Containers are judged after their contents. In b, c is null and d is empty, so b ends up
        // empty and goes too. In e, the inner list of [[]] goes first, then the outer one, then e
        // itself. Empty text, zero and false are values and stay, and the list in keep closes up
        // without changing order.
        auto document = ordered_json::parse(R"({"a":null,"b":{"c":null,"d":[]},"e":[null,{},[[]]],
            "keep":{"text":"","zero":0,"no":false,"list":[null,"",0,false]},"last":{"x":{}}})");
        dropEmptyValues(document);
        QCOMPARE(QString::fromStdString(document.dump()),
            QStringLiteral(R"({"keep":{"text":"","zero":0,"no":false,"list":["",0,false]}})"));
    }

    void camouflageHostComesFromTheServiceConfiguration()
    {
        const auto link = QStringLiteral(
            "vless://id@vpn.example.test:443?type=tcp&security=reality&sni=cover.example.test&flow=xtls-rprx-vision");
        // The conversion to text throws on null, so serverName must be written as a text even when
        // it is empty.
        const auto serverName = [&link](const ServiceConfig &service) {
            const auto config = xrayConfigFromLink(link, service);
            return QString::fromStdString(config["outbounds"][0]["streamSettings"]["realitySettings"]["serverName"]);
        };
        // The same link is converted twice and only the service configuration changes between the
        // two. The built-in camouflage host is not cover.example.test, so the name is kept at
        // first and emptied once the setting matches it.
        auto service = ServiceConfig::builtIn();
        QCOMPARE(serverName(service), QStringLiteral("cover.example.test"));
        service.camouflageHost = QStringLiteral("cover.example.test");
        // Qt treats a null and an empty string as equal, so this accepts the empty text read from
        // the document.
        QCOMPARE(serverName(service), QString());
    }
};

QTEST_GUILESS_MAIN(XrayConfigTest)
#include "tst_xray_config.moc"
