#pragma once

#include "fake_process_runner.h"

#include <QMap>

namespace corvane::test {

// A desktop's settings as `gsettings` would show them, served through the
// fake runner. Values are GVariant texts, as gsettings prints them.
struct FakeGsettings {
    // GNOME's defaults: no proxy.
    FakeGsettings()
    {
        const QString proxy = QStringLiteral("org.gnome.system.proxy");
        values = {
            { proxy + " mode", "'none'" },
            { proxy + " ignore-hosts", "['localhost', '127.0.0.0/8', '::1']" },
            { proxy + " autoconfig-url", "''" },
            { proxy + ".http host", "''" },
            { proxy + ".http port", "8080" },
            { proxy + ".https host", "''" },
            { proxy + ".https port", "0" },
            { proxy + ".socks host", "''" },
            { proxy + ".socks port", "0" },
        };
    }

    // `clock` stamps when each set was asked for.
    void serve(FakeProcessRunner &runner, const Clock *clock = nullptr)
    {
        runner.onProgram(QStringLiteral("gsettings"), [this, clock](const FakeProcessCall &call) {
            FakeRunAnswer answer;
            answer.delay = takes;
            if (!available) {
                answer.exitCode = 1;
                answer.standardError = "No such schema";
                return answer;
            }
            const auto &a = call.arguments;
            if (failing.contains(a.mid(0, 3).join(' '))) {
                answer.exitCode = 1;
                answer.standardError = "failed";
                return answer;
            }
            if (a.value(0) == "set" && a.size() == 4) {
                values[a[1] + ' ' + a[2]] = a[3];
                sets << a[1] + ' ' + a[2] + ' ' + a[3];
                if (clock)
                    setAskedAt << clock->now();
            } else if (a.value(0) == "get" && a.size() == 3 && values.contains(a[1] + ' ' + a[2])) {
                answer.standardOutput = values[a[1] + ' ' + a[2]].toUtf8() + '\n';
            } else if (a.value(0) != "list-keys") {
                answer.exitCode = 1;
            }
            return answer;
        });
    }

    QString value(const QString &schemaAndKey) const { return values.value(schemaAndKey); }

    bool available = true;
    // How long each gsettings run takes.
    Millis takes { 0 };
    QMap<QString, QString> values;
    // "get SCHEMA KEY", "set SCHEMA KEY": runs that fail and change nothing.
    QStringList failing;
    QStringList sets;
    QList<qint64> setAskedAt;
};

} // namespace corvane::test
