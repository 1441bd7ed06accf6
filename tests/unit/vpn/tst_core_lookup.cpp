/*
 * Checks how a core executable is looked up in a list of folders, how the core found is started,
 * and which parts of a link's configuration v2ray cannot run. The lookup tests build a throwaway
 * folder tree with Machine, hand its folders to findCore and compare the answer with paths in the
 * same tree. The feature tests turn a share link into configuration text first and give that to
 * featureV2rayLacks, so link reading and feature detection are tested together. The start-up tests
 * build CoreProgram and CorePlaces values directly and touch no files.
 */
#include "platform/service_config.h"
#include "vpn/core_lookup.h"
#include "xray/client_config.h"
#include "xray/v2ray_compatibility.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace corvane;

namespace {

const QString uuid = QStringLiteral("b831381d-6324-4d53-ad4f-8cda48b30811");

// Four folders a core can be in: beside the executable, the package's own,
// and two on the search path.
struct Machine {
    // Only the folders are made here. They stay empty until place() is called, so a test that
    // places nothing has no core to find.
    Machine()
    {
        for (const auto *dir : { "bin/xray", "package/xray", "path1", "path2" })
            QDir().mkpath(root.filePath(QString::fromLatin1(dir)));
    }

    CorePlaces places() const
    {
        // The order is by position: bundled folder, package folder, then the search path as a list
        // whose order counts.
        return CorePlaces { dir("bin/xray"), dir("package/xray"), { dir("path1"), dir("path2") } };
    }
    QString dir(const QString &name) const { return root.filePath(name); }

    // "bin/xray/xray", "path2/v2ray!" (! = not executable), "path1/xray/" (a folder)
    void place(const QString &entry)
    {
        // A folder named exactly like the core ("path1/xray/") catches a lookup that asks only
        // whether the path exists.
        if (entry.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(dir(entry));
            return;
        }
        // The mark is cut off the name again: "path2/v2ray!" creates path2/v2ray, readable but
        // without the execute bit.
        const bool executable = !entry.endsWith(QLatin1Char('!'));
        QFile file(dir(executable ? entry : entry.chopped(1)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file stays empty, so a core can be told only by its name and permission bits here,
        // not by its content.
        file.setPermissions(executable ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
    }

    // The tree is deleted together with this object, so a Machine has to outlive the lookups made
    // in it.
    QTemporaryDir root;
};

// Goes through the program's own translation of links, so the rows test the configuration
// clientConfigText really produces and not JSON written by hand.
QString configOf(const QString &link)
{
    return QString::fromStdString(clientConfigText(link, true, ServiceConfig {}));
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is called first and fills the
// table, then its namesake runs once per row.
class TestCoreLookup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsTheFirstCoreInOrder_data()
    {
        // Entries in the notation of Machine::place, created in the order listed.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("executable"); // relative to the machine; empty: none found
        QTest::addColumn<QString>("kind");
        // Relative to the machine like the executable; empty means that no data folder is
        // reported.
        QTest::addColumn<QString>("dataDir");

        QTest::addRow("Xray beside the executable") << QStringList { "bin/xray/xray" } << "bin/xray/xray" << "xray"
                                                    << "bin/xray";
        QTest::addRow("Xray in the package's folder") << QStringList { "package/xray/xray" } << "package/xray/xray"
                                                      << "xray" << "package/xray";
        QTest::addRow("Xray on the search path, data left to it")
            << QStringList { "path2/xray" } << "path2/xray" << "xray" << "";
        // The files are created in an order that is not the order of preference, so creation order
        // cannot make this row pass.
        QTest::addRow("the executable's folder before the package's")
            << QStringList { "package/xray/xray", "bin/xray/xray", "path1/xray" } << "bin/xray/xray" << "xray"
            << "bin/xray";
        QTest::addRow("the package's folder before the search path")
            << QStringList { "path1/xray", "package/xray/xray" } << "package/xray/xray" << "xray" << "package/xray";
        QTest::addRow("the search path in its order")
            << QStringList { "path2/xray", "path1/xray" } << "path1/xray" << "xray" << "";
        // Going folder by folder would give path1/v2ray. The expected path2/xray shows that the
        // kind of core is decided first and the folder second.
        QTest::addRow("Xray anywhere before v2ray")
            << QStringList { "path1/v2ray", "path2/xray" } << "path2/xray" << "xray" << "";
        QTest::addRow("only v2ray") << QStringList { "path2/v2ray" } << "path2/v2ray" << "v2ray" << "";
        // The data folder need not be the core's own: the core is in path1, while its data comes
        // from the package's folder. The data files need no execute bit.
        QTest::addRow("v2ray with data put in the package's folder")
            << QStringList { "path1/v2ray", "package/xray/geoip.dat!", "package/xray/geosite.dat!" } << "path1/v2ray"
            << "v2ray" << "package/xray";
        // geoip.dat is there but geosite.dat is not, so the folder does not count and dataDir
        // stays empty.
        QTest::addRow("half the data is no data")
            << QStringList { "path1/v2ray", "bin/xray/geoip.dat!" } << "path1/v2ray" << "v2ray" << "";
        // The file is executable and still not taken: v2ray counts on the search path, as the rows
        // above show, but not in this folder.
        QTest::addRow("a v2ray beside the executable is not looked for")
            << QStringList { "bin/xray/v2ray" } << "" << "" << "";
        // Each place has a different obstacle or a different name: no execute bit, a folder, no
        // execute bit on v2ray. One check left out would turn up a core.
        QTest::addRow("a file that cannot run and a folder are no cores")
            << QStringList { "bin/xray/xray!", "path1/xray/", "path2/v2ray!" } << "" << "" << "";
        QTest::addRow("nothing") << QStringList {} << "" << "" << "";
    }

    void skipsRelativeEntriesOfTheSearchPath()
    {
        Machine machine;
        machine.place("path1/v2ray");
        const QString previous = QDir::currentPath();
        // With the tree's root as current folder, the entry "path1" would really lead to the v2ray
        // placed above. Without this step the lookup would find nothing for the wrong reason.
        QVERIFY(QDir::setCurrent(machine.root.path()));
        const auto core = findCore(CorePlaces { {}, {}, { ".", "path1", "" } }, QStringLiteral("xray"));
        // Put back before the check, because a failing QVERIFY returns at once and would leave
        // later tests in a folder that Machine deletes.
        QDir::setCurrent(previous);
        QVERIFY(!core);
    }

    void findsTheFirstCoreInOrder()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, executable);
        QFETCH(QString, kind);
        QFETCH(QString, dataDir);
        Machine machine;
        for (const auto &file : files)
            machine.place(file);

        const auto core = findCore(machine.places(), QStringLiteral("xray"));
        // Whether a core was found is compared first; only then may the optional be dereferenced.
        // Rows that expect none end here.
        QCOMPARE(core.has_value(), !executable.isEmpty());
        if (!core)
            return;
        QCOMPARE(core->executable, machine.dir(executable));
        QCOMPARE(core->kind == CoreKind::v2ray ? QStringLiteral("v2ray") : QStringLiteral("xray"), kind);
        // An empty column must become an empty string, since machine.dir("") would give the root
        // of the tree instead.
        QCOMPARE(core->dataDir, dataDir.isEmpty() ? QString() : machine.dir(dataDir));
    }

    void eachCoreStartsItsOwnWay()
    {
        // The third value, the data folder, is used twice: for the variable that tells Xray where
        // its data is and for the working directory.
        const CoreProgram xray { CoreKind::xray, "/opt/x/xray", "/opt/x" };
        QCOMPARE(xray.arguments("/run/c.json"), QStringList({ "run", "-c", "/run/c.json" }));
        QCOMPARE(xray.environment({}).value("XRAY_LOCATION_ASSET"), QStringLiteral("/opt/x"));
        QCOMPARE(xray.workingDirectory(), QStringLiteral("/opt/x"));

        // v2ray has no "run": given one it would wait for a configuration on its input.
        const CoreProgram v2ray { CoreKind::v2ray, "/usr/bin/v2ray", "/usr/lib/corvane/xray" };
        QCOMPARE(v2ray.arguments("/run/c.json"), QStringList({ "-config", "/run/c.json" }));
        const auto environment = v2ray.environment({});
        QCOMPARE(environment.value("V2RAY_LOCATION_ASSET"), QStringLiteral("/usr/lib/corvane/xray"));
        // The variable belongs to the kind of core: v2ray gets its own name for it and not Xray's
        // as well.
        QVERIFY(!environment.contains("XRAY_LOCATION_ASSET"));

        // With no data folder no variable is set, so v2ray keeps its own default, and the working
        // directory falls back to the executable's folder: /usr/bin/v2ray gives /usr/bin.
        const CoreProgram ownData { CoreKind::v2ray, "/usr/bin/v2ray", {} };
        QVERIFY(ownData.environment({}).isEmpty());
        QCOMPARE(ownData.workingDirectory(), QStringLiteral("/usr/bin"));
    }

    void onlyAGivenFolderIsLookedInWhenNamed()
    {
        // A named folder replaces the whole search: it becomes the bundled folder and the other
        // two places stay empty, so an installed core cannot slip in.
        const auto places = CorePlaces::forSystem("/opt/corvane", "/tmp/cores");
        QCOMPARE(places.bundledDir, QStringLiteral("/tmp/cores"));
        QVERIFY(places.packageDir.isEmpty());
        QVERIFY(places.searchPath.isEmpty());
        const auto installed = CorePlaces::forSystem("/usr/bin");
        // With one argument the bundled folder is the "xray" folder below the executable's:
        // /usr/bin gives /usr/bin/xray.
        QCOMPARE(installed.bundledDir, QStringLiteral("/usr/bin/xray"));
#ifndef Q_OS_WIN
        QCOMPARE(installed.packageDir, QStringLiteral("/usr/lib/corvane/xray"));
        QVERIFY(!installed.searchPath.isEmpty());
#endif
    }

    void namesWhatV2rayCannotDo_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("lacked"); // empty: v2ray runs it

        // Ends in "?" so that the rows only add their query parameters.
        const QString vless = "vless://" + uuid + "@vpn.example.test:443?";
        QTest::addRow("plain VLESS") << vless + "type=tcp&security=none" << "";
        // The fp parameter alone must not make v2ray unfit; the row expects no lacking feature.
        QTest::addRow("VLESS over TLS with a fingerprint") << vless + "type=tcp&security=tls&sni=a.test&fp=chrome"
                                                           << "";
        QTest::addRow("WebSocket") << vless + "type=ws&security=tls&path=%2Fws&host=a.test" << "";
        QTest::addRow("HTTP/2") << vless + "type=http&security=tls&path=%2F" << "";
        QTest::addRow("mKCP") << vless + "type=kcp&headerType=wechat-video" << "";
        QTest::addRow("REALITY") << vless + "type=tcp&security=reality&sni=a.test&pbk=key&sid=ab" << "REALITY";
        // The configuration has two features v2ray lacks, but one name is returned. REALITY has to
        // win over Vision, which a row below reports when it stands alone.
        QTest::addRow("REALITY with Vision names REALITY")
            << vless + "type=tcp&security=reality&pbk=key&flow=xtls-rprx-vision" << "REALITY";
        QTest::addRow("REALITY over gRPC names REALITY first")
            << vless + "type=grpc&serviceName=t&security=reality&pbk=key" << "REALITY";
        QTest::addRow("Vision over TLS") << vless + "type=tcp&security=tls&flow=xtls-rprx-vision" << "XTLS Vision";
        QTest::addRow("gRPC") << vless + "type=grpc&serviceName=t&security=tls" << "gRPC";
        QTest::addRow("XHTTP") << vless + "type=xhttp&path=%2Fxh&security=tls" << "XHTTP";
        QTest::addRow("HTTPUpgrade") << vless + "type=httpupgrade&path=%2F&security=tls" << "HTTPUpgrade";
        // No transport or security in this row is at fault, so the encryption parameter alone has
        // to produce the name.
        QTest::addRow("VLESS Encryption") << vless + "type=tcp&encryption=mlkem768x25519plus.native.0rtt.key"
                                          << "VLESS Encryption";
        QTest::addRow("Hysteria2")
            << "hysteria2://secret@hy.example.test:443?sni=hy.example.test&obfs=salamander&obfs-password=p"
            << "Hysteria2";
    }

    void namesWhatV2rayCannotDo()
    {
        QFETCH(QString, link);
        QFETCH(QString, lacked);
        const auto found = featureV2rayLacks(configOf(link).toStdString());
        // No result and an empty column both become an empty string, which is how the "v2ray runs
        // it" rows pass.
        QCOMPARE(found.value_or(QString()), lacked);
    }

    void readsWhatItIsGivenWithoutTrust()
    {
        QCOMPARE(featureV2rayLacks("not json"), std::nullopt);
        // Valid JSON with a string where the list of outbounds belongs.
        QCOMPARE(featureV2rayLacks(R"({"outbounds":"x"})"), std::nullopt);
        // Three entries of the wrong shape in one list: a number, a protocol that is a number, and
        // settings that are an array. They must be passed over without an exception.
        QCOMPARE(featureV2rayLacks(R"({"outbounds":[1,{"protocol":7},{"protocol":"vless","settings":[]}]})"),
            std::nullopt);
        // The line break inside the raw string falls between a colon and its value, where JSON
        // allows white space, so the text still parses.
        QCOMPARE(featureV2rayLacks(R"({"outbounds":[{"protocol":"shadowsocks","settings":{"servers":[{"method":
            "2022-blake3-aes-128-gcm"}]}}]})"),
            QStringLiteral("Shadowsocks 2022"));
        // A protocol v2ray lacks altogether is reported by the name it has in the configuration.
        QCOMPARE(featureV2rayLacks(R"({"outbounds":[{"protocol":"wireguard"}]})"), QStringLiteral("wireguard"));
    }
};

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestCoreLookup)
#include "tst_core_lookup.moc"
