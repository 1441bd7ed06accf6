/*
 * Checks how a share link becomes a VpnServer and what that server then says about itself.
 * VpnServer::tryParse is the way in: it gives nothing for text it cannot use, or a server holding
 * protocol, host, port, name and exit place, from which the display name, flag, variant and place
 * key are worked out. The naming table follows that whole path for each link, while later tables
 * narrow in on label decoding, the reality SNI and flag codes. flagCodeOf is tested apart, on bare
 * text instead of a link.
 */
#include "servers/flag_code.h"
#include "servers/vpn_server.h"

#include <QTest>

using namespace corvane;

namespace {

// An invalid QVariant stands for an empty optional in the tables; the checks compare isValid()
// with has_value().
const QVariant absent;

} // namespace

class TestVpnServer : public QObject {
    Q_OBJECT

private slots:
    void naming_data();
    void naming();
    void rejects_data();
    void rejects();
    void linkIsTrimmed();
    void fragmentDecoding_data();
    void fragmentDecoding();
    void realitySni_data();
    void realitySni();
    void flagCode_data();
    void flagCode();
};

void TestVpnServer::naming_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("exitPlace");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("variantLabel");
    QTest::addColumn<QString>("placeKey");

    // splithttp is treated as another spelling of xhttp. The label names a country, so the display
    // name is that country alone, without flag or variant. The place key keeps the full label and
    // the host but not the port, which lets servers on different ports of one place be paired.
    QTest::addRow("splithttp on 8443, encoded flag and country, variant from the label")
        << "vless://"
           "id@198.51.100.7:8443?type=splithttp&security=tls#%F0%9F%87%A9%F0%9F%87%AA%20%D0%93%D0%B5%D1%80%D0%BC%D0%B0%"
           "D0%BD%D0%B8%D1%8F%20%C2%B7%20XHTTP"
        << "xhttp"
        << "198.51.100.7" << 8443 << "🇩🇪 Германия · XHTTP" << absent << "Германия"
        << "🇩🇪"
        << "XHTTP"
        << "🇩🇪 Германия · XHTTP|198.51.100.7";
    // Without a port the link gets 443. A label that names a city is shown with its country in
    // front.
    QTest::addRow("no type is reality; raw Cyrillic label with flag and variant")
        << "vless://id@ams.example.test?security=reality&sni=cdn.test#🇳🇱 Амстердам · Reality"
        << "reality"
        << "ams.example.test" << 443 << "🇳🇱 Амстердам · Reality" << absent << "Нидерланды, Амстердам"
        << "🇳🇱"
        << "Reality"
        << "🇳🇱 Амстердам · Reality|ams.example.test";
    // The label has no flag sign, so the flag comes from the city, and with no variant text the
    // variant label comes from the protocol.
    QTest::addRow("xhttp type") << "vless://id@h.test:2053?type=xhttp#Рига"
                                << "xhttp"
                                << "h.test" << 2053 << "Рига" << absent << "Латвия, Рига"
                                << "🇱🇻"
                                << "XHTTP"
                                << "Рига|h.test";
    // The type parameter alone sets the protocol of a vless link: this one has no security=reality
    // and still counts as reality.
    QTest::addRow("another transport type is reality") << "vless://id@h.test?type=grpc#Вена"
                                                       << "reality"
                                                       << "h.test" << 443 << "Вена" << absent << "Австрия, Вена"
                                                       << "🇦🇹"
                                                       << "Reality"
                                                       << "Вена|h.test";
    QTest::addRow("hy2 without a port") << "hy2://secret@203.0.113.5#Рига"
                                        << "hysteria2"
                                        << "203.0.113.5" << 443 << "Рига" << absent << "Латвия, Рига"
                                        << "🇱🇻"
                                        << "Hysteria2"
                                        << "Рига|203.0.113.5";
    // The host is lower-cased, which also makes the place key independent of how the link was
    // typed. The slash before the query does no harm.
    QTest::addRow("hysteria2 scheme, upper-case host") << "hysteria2://secret@TOKYO.test:8443/?sni=x.test#Токио"
                                                       << "hysteria2"
                                                       << "tokyo.test" << 8443 << "Токио" << absent << "Япония, Токио"
                                                       << "🇯🇵"
                                                       << "Hysteria2"
                                                       << "Токио|tokyo.test";
    // The tag and the space before it are cut from the stored name, so they reach neither the city
    // lookup nor the place key.
    QTest::addRow("city followed by a bracketed tag")
        << "vless://id@h.test#%D0%A4%D1%80%D0%B0%D0%BD%D0%BA%D1%84%D1%83%D1%80%D1%82%20%5Bvision%5D"
        << "reality"
        << "h.test" << 443 << "Франкфурт" << absent << "Германия, Франкфурт"
        << "🇩🇪"
        << "Reality"
        << "Франкфурт|h.test";
    // Once the tag is cut nothing is left, so the host serves as the name and appears twice in the
    // place key. The globe is the flag of a place that is not recognised.
    QTest::addRow("only a bracketed tag falls back to the host")
        << "vless://id@node7.test#[tcp-2]"
        << "reality"
        << "node7.test" << 443 << "node7.test" << absent << "node7.test"
        << "🌐"
        << "Reality"
        << "node7.test|node7.test";
    // The escapes become two spaces, so emptiness has to be judged after decoding and trimming.
    QTest::addRow("blank fragment falls back to the host")
        << "vless://id@node7.test#%20%20"
        << "reality"
        << "node7.test" << 443 << "node7.test" << absent << "node7.test"
        << "🌐"
        << "Reality"
        << "node7.test|node7.test";
    // The label is not decoded as form data, where a plus would mean a space. The doubled percent
    // sign in the row's title is there because addRow takes a printf format.
    QTest::addRow("plus stays a plus, %%20 is a space") << "vless://id@h.test#%D0%A0%D0%B8%D0%B3%D0%B0%20%C2%B7%20a+b"
                                                        << "reality"
                                                        << "h.test" << 443 << "Рига · a+b" << absent << "Латвия, Рига"
                                                        << "🇱🇻"
                                                        << "a+b"
                                                        << "Рига · a+b|h.test";
    // In a chain the name is the entry and exitPlace the exit. Flag and place key follow the exit,
    // and the display name shows the exit's country without its city.
    QTest::addRow("chain with ›") << "vless://id@msk.test#Москва › Амстердам"
                                  << "reality"
                                  << "msk.test" << 443 << "Москва" << QVariant("Амстердам") << "Москва → Нидерланды"
                                  << "🇳🇱"
                                  << "Reality"
                                  << "Амстердам|msk.test";
    // The separator itself is escaped as %3E, so the label must be decoded before it is split.
    QTest::addRow("chain with > and no spaces, encoded")
        << "vless://id@msk.test#%D0%9C%D0%BE%D1%81%D0%BA%D0%B2%D0%B0%3E%D0%A0%D0%B8%D0%B3%D0%B0"
        << "reality"
        << "msk.test" << 443 << "Москва" << QVariant("Рига") << "Москва → Латвия"
        << "🇱🇻"
        << "Reality"
        << "Рига|msk.test";
    // An exit that is not recognised is shown as written, with the globe, and the link still
    // counts as a chain.
    QTest::addRow("chain with → to an unknown exit")
        << "vless://id@msk.test?type=xhttp#Москва → Марс"
        << "xhttp"
        << "msk.test" << 443 << "Москва" << QVariant("Марс") << "Москва → Марс"
        << "🌐"
        << "XHTTP"
        << "Марс|msk.test";
    // The label is kept whole and gets the globe although it contains known cities, so a city
    // somewhere inside a longer label is not enough to place it.
    QTest::addRow("three parts are not a chain")
        << "vless://id@h.test#Москва › Рига › Вена"
        << "reality"
        << "h.test" << 443 << "Москва › Рига › Вена" << absent << "Москва › Рига › Вена"
        << "🌐"
        << "Reality"
        << "Москва › Рига › Вена|h.test";
    // Both sides of the separator need text. Otherwise the label stays as written, separator
    // included, and there is no exit place.
    QTest::addRow("empty exit is not a chain") << "vless://id@h.test#Москва ›"
                                               << "reality"
                                               << "h.test" << 443 << "Москва ›" << absent << "Москва ›"
                                               << "🌐"
                                               << "Reality"
                                               << "Москва ›|h.test";
    QTest::addRow("empty entry is not a chain") << "vless://id@h.test#> Рига"
                                                << "reality"
                                                << "h.test" << 443 << "> Рига" << absent << "> Рига"
                                                << "🌐"
                                                << "Reality"
                                                << "> Рига|h.test";
    // "Node 12" names no known place, so the country is taken from the flag and put before the
    // remaining text.
    QTest::addRow("only a flag sign: Japan by its flag")
        << "vless://id@h.test#🇯🇵 Node 12"
        << "reality"
        << "h.test" << 443 << "🇯🇵 Node 12" << absent << "Япония, Node 12"
        << "🇯🇵"
        << "Reality"
        << "🇯🇵 Node 12|h.test";
    // With the flag removed no text remains, so the country stands without a comma.
    QTest::addRow("a lone flag shows the country alone") << "vless://id@h.test#🇺🇸"
                                                         << "reality"
                                                         << "h.test" << 443 << "🇺🇸" << absent << "США"
                                                         << "🇺🇸"
                                                         << "Reality"
                                                         << "🇺🇸|h.test";
    QTest::addRow("no place sign at all") << "vless://id@h.test#Marsbase-1"
                                          << "reality"
                                          << "h.test" << 443 << "Marsbase-1" << absent << "Marsbase-1"
                                          << "🌐"
                                          << "Reality"
                                          << "Marsbase-1|h.test";
    // The label already begins with the country, so it is not put in front a second time.
    QTest::addRow("country name first, city after a spaced dash")
        << "vless://id@h.test#Германия - Франкфурт"
        << "reality"
        << "h.test" << 443 << "Германия - Франкфурт" << absent << "Германия - Франкфурт"
        << "🇩🇪"
        << "Reality"
        << "Германия - Франкфурт|h.test";
    // A hyphen without spaces does not divide the label, so the city is looked up as one name and
    // gets its country.
    QTest::addRow("hyphenated city stays whole")
        << "vless://id@h.test#Санкт-Петербург"
        << "reality"
        << "h.test" << 443 << "Санкт-Петербург" << absent << "Россия, Санкт-Петербург"
        << "🇷🇺"
        << "Reality"
        << "Санкт-Петербург|h.test";
    // The variant is everything after the first spaced dot, later dots included.
    QTest::addRow("several variant pieces")
        << "vless://id@h.test#🇫🇮 Хельсинки · XHTTP · 2"
        << "reality"
        << "h.test" << 443 << "🇫🇮 Хельсинки · XHTTP · 2" << absent << "Финляндия, Хельсинки"
        << "🇫🇮"
        << "XHTTP · 2"
        << "🇫🇮 Хельсинки · XHTTP · 2|h.test";
    // U+00A0 counts as a space when the label is split, but the name and the place key keep it
    // unchanged.
    QTest::addRow("no-break spaces around the dot separate a variant")
        << QString::fromUtf8("vless://id@h.test#Вена\u00a0·\u00a0Reality 2") << "reality"
        << "h.test" << 443 << QString::fromUtf8("Вена\u00a0·\u00a0Reality 2") << absent << "Австрия, Вена"
        << "🇦🇹"
        << "Reality 2" << QString::fromUtf8("Вена\u00a0·\u00a0Reality 2|h.test");
    // The dot needs spaces to start a variant, so the variant comes from the protocol and "·2"
    // stays in the display name. The city is still recognised in front of the dot.
    QTest::addRow("a dot without spaces is no variant") << "vless://id@h.test?type=xhttp#Вена·2"
                                                        << "xhttp"
                                                        << "h.test" << 443 << "Вена·2" << absent << "Австрия, Вена·2"
                                                        << "🇦🇹"
                                                        << "XHTTP"
                                                        << "Вена·2|h.test";
    // The brackets only set the address apart from the port and are dropped from the host. Without
    // a label, the bare address becomes the name.
    QTest::addRow("IPv6 host in brackets, no label")
        << "vless://id@[2001:db8::1]:8443?type=tcp"
        << "reality"
        << "2001:db8::1" << 8443 << "2001:db8::1" << absent << "2001:db8::1"
        << "🌐"
        << "Reality"
        << "2001:db8::1|2001:db8::1";
    QTest::addRow("IPv6 loopback, hy2") << "hy2://pw@[::1]:4443#Сеул"
                                        << "hysteria2"
                                        << "::1" << 4443 << "Сеул" << absent << "Корея, Сеул"
                                        << "🇰🇷"
                                        << "Hysteria2"
                                        << "Сеул|::1";
    // A percent sign that starts no escape does not make the link invalid. The extra text after
    // the city keeps it from being recognised, hence the globe.
    QTest::addRow("stray percent sign kept in the label") << "vless://id@h.test#Рига 100%"
                                                          << "reality"
                                                          << "h.test" << 443 << "Рига 100%" << absent << "Рига 100%"
                                                          << "🌐"
                                                          << "Reality"
                                                          << "Рига 100%|h.test";
}

void TestVpnServer::naming()
{
    QFETCH(QString, link);
    const auto server = VpnServer::tryParse(link);
    // Ends the test function when nothing was parsed, so the dereferences below are reached only
    // with a server.
    QVERIFY(server);
    QTEST(protocolName(server->protocol), "protocol");
    QTEST(server->host, "host");
    QTEST(server->port, "port");
    QTEST(server->name, "name");
    QFETCH(QVariant, exitPlace);
    // Presence is compared first, so a chain found where none is expected fails here, as does a
    // missing one.
    QCOMPARE(server->exitPlace.has_value(), exitPlace.isValid());
    if (server->exitPlace)
        QCOMPARE(*server->exitPlace, exitPlace.toString());
    QTEST(server->displayName(), "displayName");
    QTEST(server->flag(), "flag");
    QTEST(server->variantLabel(), "variantLabel");
    QTEST(server->placeKey(), "placeKey");
}

void TestVpnServer::rejects_data()
{
    QTest::addColumn<QString>("text");
    // This row and the next two are links of other protocols: the scheme decides, however well
    // formed the rest is.
    QTest::addRow("trojan") << "trojan://pw@h.test:443#Рига";
    QTest::addRow("ss") << "ss://YWVzLTI1Ni1nY206cHc@h.test:8388#Рига";
    QTest::addRow("vmess") << "vmess://eyJhZGQiOiJoLnRlc3QifQ==";
    QTest::addRow("no host") << "vless://id@:443?type=tcp#Рига";
    // Without "//" the text after the scheme is an opaque path, so there is no host to read.
    QTest::addRow("opaque, no authority") << "vless:id@h.test";
    QTest::addRow("plain text") << "not a link at all";
    QTest::addRow("empty") << "";
    QTest::addRow("white space") << " \n ";
    QTest::addRow("unclosed IPv6 bracket") << "vless://id@[::1:443#Рига";
    // 70000 is above 65535, the highest port. The link is refused and does not fall back to 443.
    QTest::addRow("port out of range") << "vless://id@h.test:70000#Рига";
    QTest::addRow("port not a number") << "hy2://pw@h.test:port#Рига";
    QTest::addRow("space inside the host") << "vless://id@h .test#Рига";
}

void TestVpnServer::rejects()
{
    QFETCH(QString, text);
    // A bad link is reported by an empty result; an exception would fail the row.
    QVERIFY(!VpnServer::tryParse(text));
}

void TestVpnServer::linkIsTrimmed()
{
    // White space is cut at both ends, line breaks included, while the label keeps its raw
    // Cyrillic. Servers are matched by their link text, so a stray line break would make the same
    // server look like another one.
    const auto server = VpnServer::tryParse("\t vless://id@h.test#Рига \r\n");
    QVERIFY(server);
    QCOMPARE(server->link, "vless://id@h.test#Рига");
}

void TestVpnServer::fragmentDecoding_data()
{
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("name");
    // Good escapes decode even when a later percent sign does not begin one: %D0%A0 is "Р" and
    // %D0%B8 is "и".
    QTest::addRow("escaped Cyrillic before a stray %%") << "%D0%A0%D0%B8 100%"
                                                        << "Ри 100%";
    // "o" is not a hex digit, so "%of" is ordinary text.
    QTest::addRow("%% before letters that are no escape") << "50%off"
                                                          << "50%off";
    QTest::addRow("%% before non-hex digits") << "%zz"
                                              << "%zz";
    QTest::addRow("%% with one hex digit at the end") << "%D0%A0%D0%B8%D0%B3%D0%B0 %A"
                                                      << "Рига %A";
    // Each regional indicator takes four bytes in UTF-8, so the first eight escapes make one flag.
    QTest::addRow("four-byte sequences: a flag") << "%F0%9F%87%B1%F0%9F%87%BB%20%D0%A0%D0%B8%D0%B3%D0%B0"
                                                 << "🇱🇻 Рига";
    QTest::addRow("lower-case escapes") << "%d0%a0%d0%b8%d0%b3%d0%b0"
                                        << "Рига";
    // FF and FE never occur in UTF-8. They keep their escaped form and are not turned into
    // replacement characters.
    QTest::addRow("bytes that are not UTF-8 stay as written") << "a%FF%FEb"
                                                              << "a%FF%FEb";
    // Decoding resumes right after the bad byte: %D0%A0 gives "Р", %FF stays, and %D0%B8 gives
    // "и".
    QTest::addRow("a stray byte inside a run: its neighbours decode") << "%D0%A0%FF%D0%B8"
                                                                      << "Р%FFи";
    // D0 opens a two-byte sequence, but a plain space follows, so it cannot be completed. The full
    // pair after the space decodes to "а".
    QTest::addRow("a sequence cut short stays as written") << "%D0 %D0%B0"
                                                           << "%D0 а";
    // C0 AF would be a two-byte spelling of "/", which UTF-8 forbids because one byte is enough.
    QTest::addRow("an overlong encoding stays as written") << "%C0%AF"
                                                           << "%C0%AF";
}

void TestVpnServer::fragmentDecoding()
{
    QFETCH(QString, fragment);
    const auto server = VpnServer::tryParse("vless://id@h.test#" + fragment);
    QVERIFY(server);
    QTEST(server->name, "name");
}

void TestVpnServer::realitySni_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QVariant>("sni");
    // An SNI is reported only for a vless link with security=reality and a non-empty sni; each row
    // below breaks one of these conditions.
    QTest::addRow("reality with sni") << "vless://id@h.test?security=reality&sni=cdn.test&pbk=k"
                                      << QVariant("cdn.test");
    QTest::addRow("reality, empty sni") << "vless://id@h.test?security=reality&sni=" << absent;
    QTest::addRow("reality, no sni") << "vless://id@h.test?security=reality" << absent;
    QTest::addRow("tls with sni") << "vless://id@h.test?security=tls&sni=cdn.test" << absent;
    QTest::addRow("hy2 with sni") << "hy2://pw@h.test?sni=cdn.test" << absent;
}

void TestVpnServer::realitySni()
{
    QFETCH(QString, link);
    QFETCH(QVariant, sni);
    const auto server = VpnServer::tryParse(link);
    QVERIFY(server);
    const auto found = server->realitySni();
    QCOMPARE(found.has_value(), sni.isValid());
    if (found)
        QCOMPARE(*found, sni.toString());
}

void TestVpnServer::flagCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("code");
    // Regional indicators run in the order of the alphabet, so U+1F1FA and U+1F1F8 map to "u" and
    // "s".
    QTest::addRow("United States") << "🇺🇸" << QVariant("us");
    // A and Z are the ends of the indicator range, where an off-by-one bound would show.
    QTest::addRow("first and last indicators") << "🇦🇿" << QVariant("az");
    QTest::addRow("globe") << "🌐" << absent;
    QTest::addRow("plain letters") << "us" << absent;
    // The whole text must be exactly two indicators. One alone, four in a row, or a flag followed
    // by a space gives no code.
    QTest::addRow("one indicator") << "🇺" << absent;
    QTest::addRow("two flags") << "🇺🇸🇯🇵" << absent;
    QTest::addRow("flag with a space") << "🇺🇸 " << absent;
    QTest::addRow("empty") << "" << absent;
}

void TestVpnServer::flagCode()
{
    QFETCH(QString, text);
    QFETCH(QVariant, code);
    const auto found = flagCodeOf(text);
    QCOMPARE(found.has_value(), code.isValid());
    if (found)
        QCOMPARE(*found, code.toString());
}

QTEST_GUILESS_MAIN(TestVpnServer)
#include "tst_vpn_server.moc"
