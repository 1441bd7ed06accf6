/*
 * Checks how a desktop's name and the presence of a session bus decide which proxy settings to
 * change, and how both are read from the environment. The first test builds DesktopSession by hand
 * and asks for its proxyKind. The second goes through fromEnvironment with an environment and a
 * folder tree of its own, so the session the tests run in does not influence the result.
 */
#include "vpn/desktop_session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace corvane;

// Registers the enum with Qt's type system, through which addColumn and QFETCH pass its values.
Q_DECLARE_METATYPE(DesktopProxyKind)

class TestDesktopSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void desktopPicksTheProxyToSet_data()
    {
        QTest::addColumn<QString>("currentDesktop");
        QTest::addColumn<bool>("sessionBus");
        QTest::addColumn<DesktopProxyKind>("kind");
        const auto gnome = DesktopProxyKind::gnome;
        const auto kde = DesktopProxyKind::kde;
        const auto unsupported = DesktopProxyKind::unsupported;
        QTest::addRow("GNOME") << "GNOME" << true << gnome;
        // The name is a list separated by colons. "ubuntu" is not known and is passed over, then
        // GNOME decides.
        QTest::addRow("Ubuntu's GNOME") << "ubuntu:GNOME" << true << gnome;
        QTest::addRow("Unity") << "Unity" << true << gnome;
        QTest::addRow("Pantheon") << "Pantheon" << true << gnome;
        QTest::addRow("Budgie") << "Budgie:GNOME" << true << gnome;
        QTest::addRow("Cinnamon") << "X-Cinnamon" << true << gnome;
        QTest::addRow("MATE") << "MATE" << true << gnome;
        QTest::addRow("lower case") << "gnome" << true << gnome;
        QTest::addRow("Plasma") << "KDE" << true << kde;
        // Both names are known, so this row fixes the direction: read from the left, KDE comes
        // first.
        QTest::addRow("the first known name wins") << "KDE:GNOME" << true << kde;
        QTest::addRow("Xfce") << "XFCE" << true << unsupported;
        QTest::addRow("LXQt") << "LXQt" << true << unsupported;
        QTest::addRow("sway") << "sway" << true << unsupported;
        QTest::addRow("no name, a bus") << "" << true << unsupported;
        // Entries are compared as a whole; a search for "GNOME" inside the text would wrongly
        // match here.
        QTest::addRow("a name inside another") << "NOTGNOME" << true << unsupported;
        // A known desktop is of no use without a bus, so the bus outweighs the name and gives
        // noSession, not unsupported.
        QTest::addRow("GNOME named, no session bus") << "GNOME" << false << DesktopProxyKind::noSession;
        QTest::addRow("Plasma named, no session bus") << "KDE" << false << DesktopProxyKind::noSession;
    }
    void desktopPicksTheProxyToSet()
    {
        QFETCH(QString, currentDesktop);
        QFETCH(bool, sessionBus);
        QFETCH(DesktopProxyKind, kind);
        // The inner parentheses keep the comma between the braces from splitting the macro's
        // arguments.
        QCOMPARE((DesktopSession { currentDesktop, sessionBus }.proxyKind()), kind);
    }

    void sessionBusIsFoundWhereClientsLook_data()
    {
        QTest::addColumn<QString>("addressVariable");
        QTest::addColumn<QString>("busSocket"); // "runtime", "run-user" or none
        QTest::addColumn<bool>("found");
        // No socket file is created for this row, so the variable alone must be enough.
        QTest::addRow("address variable") << "unix:path=/run/user/1000/bus" << "" << true;
        QTest::addRow("socket in XDG_RUNTIME_DIR") << "" << "runtime" << true;
        QTest::addRow("socket in /run/user/<uid>") << "" << "run-user" << true;
        QTest::addRow("neither") << "" << "" << false;
    }
    void sessionBusIsFoundWhereClientsLook()
    {
        QFETCH(QString, addressVariable);
        QFETCH(QString, busSocket);
        QFETCH(bool, found);
        QTemporaryDir root;
        const QDir dir(root.path());
        dir.mkpath("runtime");
        dir.mkpath("run-user");
        // A plain file named "bus" plays the socket. The rows expect it to be found, so the path's
        // existence is what counts, not a working connection.
        if (!busSocket.isEmpty()) {
            QFile bus(dir.filePath(busSocket + "/bus"));
            QVERIFY(bus.open(QIODevice::WriteOnly));
        }
        QProcessEnvironment environment;
        environment.insert("XDG_CURRENT_DESKTOP", "GNOME");
        // Set in every row, even where the folder holds no bus. In the "run-user" row the search
        // must therefore go on after failing here.
        environment.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
        if (!addressVariable.isEmpty())
            environment.insert("DBUS_SESSION_BUS_ADDRESS", addressVariable);
        // The second argument takes the place of the real /run/user path, which keeps a bus on the
        // test machine out of the result.
        const auto session = DesktopSession::fromEnvironment(environment, dir.filePath("run-user/bus"));
        QCOMPARE(session.hasSessionBus, found);
        QCOMPARE(session.currentDesktop, "GNOME");
    }
};

QTEST_GUILESS_MAIN(TestDesktopSession)
#include "tst_desktop_session.moc"
