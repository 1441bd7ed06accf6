#pragma once

#include "platform/system_info.h"

#include <QList>

namespace corvane {

// Fixed package and OS facts; random values come from `randomValues` in
// turn (then zeros) so identities are predictable in tests.
class FakeSystemInfo final : public SystemInfo {
public:
    QString versionName() const override { return version; }
    QString buildNumber() const override { return build; }
    QString osVersion() const override { return os; }
    quint32 secureRandom(quint32 bound) override
    {
        ++randomCalls;
        return randomValues.isEmpty() ? 0 : randomValues.takeFirst() % bound;
    }

    QString version = QStringLiteral("1.4.2");
    QString build = QStringLiteral("42");
    QString os = QStringLiteral("Windows 11 Pro 23H2 (22631)");
    QList<quint32> randomValues;
    int randomCalls = 0;
};

} // namespace corvane
