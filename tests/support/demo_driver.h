#pragma once

#include "demo_app_window.h"

#include <QObject>
#include <QQuickItem>
#include <QTest>

namespace corvane::test {

// What every screen driver does in the real window, each step failing the
// running test when it does not work.
class DemoDriver : public QObject {
protected:
    // Audits the screen and, with CORVANE_SCREENSHOT_DIR set, pictures it.
    void shoot(const QString &name)
    {
        const QString failure = m_app.shoot(name, 450);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    QQuickItem *named(const QString &name) const { return m_app.named(name); }
    void tap(QQuickItem *item) { QVERIFY(m_app.tap(item)); }
    void settleStack() { QVERIFY(m_app.settleStack()); }

    DemoAppWindow m_app;
};

} // namespace corvane::test
