#pragma once

#include "fake_process_runner.h"

#include <QMap>

namespace corvane::test {

// Plasma's kioslaverc "Proxy Settings" group as kreadconfig/kwriteconfig of
// one generation ("6" or "5") would show it, served through the fake
// runner; the other generation's tools are not installed. A key missing
// from `values` is not set at all. dbus-send runs are recorded.
struct FakeKdeConfig {
    explicit FakeKdeConfig(QString generation = QStringLiteral("6"))
        : generation(std::move(generation))
    {
    }

    void serve(FakeProcessRunner &runner)
    {
        const QString other = generation == "6" ? "5" : "6";
        for (const auto &tool : { QStringLiteral("kreadconfig"), QStringLiteral("kwriteconfig") }) {
            runner.onProgram(tool + other, [](const FakeProcessCall &) {
                FakeRunAnswer answer;
                answer.couldNotStart = true;
                return answer;
            });
        }
        runner.onProgram("kreadconfig" + generation, [this](const FakeProcessCall &call) {
            FakeRunAnswer answer;
            const auto &a = call.arguments;
            const auto key = a.value(a.indexOf("--key") + 1);
            if (failing.contains("read " + key)) {
                answer.exitCode = 1;
                return answer;
            }
            answer.standardOutput = values.value(key, a.value(a.indexOf("--default") + 1)).toUtf8() + '\n';
            return answer;
        });
        runner.onProgram("kwriteconfig" + generation, [this](const FakeProcessCall &call) {
            FakeRunAnswer answer;
            const auto &a = call.arguments;
            const auto key = a.value(a.indexOf("--key") + 1);
            if (failing.contains("write " + key)) {
                answer.exitCode = 2;
                return answer;
            }
            if (a.contains("--delete"))
                values.remove(key);
            else
                values[key] = a.last();
            writes << a;
            return answer;
        });
        runner.onProgram("dbus-send", [this](const FakeProcessCall &call) {
            dbusSignals << call.arguments;
            signalAfterWrites << int(writes.size());
            return FakeRunAnswer {};
        });
    }

    QString generation;
    QMap<QString, QString> values;
    // "read KEY", "write KEY": runs that fail and change nothing.
    QStringList failing;
    // The argument lists of every kwriteconfig and dbus-send run.
    QList<QStringList> writes;
    QList<QStringList> dbusSignals;
    // How many writes had run when each signal went out.
    QList<int> signalAfterWrites;
};

} // namespace corvane::test
