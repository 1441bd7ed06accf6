/*
 * Checks which label and colour role a ticket's status string is shown with. The strings for
 * resolved, in progress and open are matched exactly, and the other strings tried get the look of
 * an open ticket.
 */
#include "screens/support/support_status.h"

#include <QTest>

using namespace corvane;

class SupportStatusTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void look_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("colorRole");
        QTest::addRow("resolved") << "resolved"
                                  << "Решено"
                                  << "success";
        QTest::addRow("in progress") << "in_progress"
                                     << "В работе"
                                     << "warning";
        QTest::addRow("open") << "open"
                              << "Открыто"
                              << "accent";
        // A status the app does not know still needs a label and a colour, so it falls back to
        // those of "open" and is not left blank.
        QTest::addRow("closed, unknown to the app → open") << "closed"
                                                           << "Открыто"
                                                           << "accent";
        QTest::addRow("empty → open") << ""
                                      << "Открыто"
                                      << "accent";
        // The comparison is exact: "Resolved" with a capital is not "resolved" and takes the
        // fallback.
        QTest::addRow("case matters") << "Resolved"
                                      << "Открыто"
                                      << "accent";
    }
    void look()
    {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(QString, colorRole);
        // Both parts of the look are compared, since a right label could come with a wrong colour.
        const SupportStatusLook look = supportStatusLook(status);
        QCOMPARE(look.label, label);
        QCOMPARE(look.colorRole, colorRole);
    }
};

QTEST_GUILESS_MAIN(SupportStatusTest)
#include "tst_support_status.moc"
