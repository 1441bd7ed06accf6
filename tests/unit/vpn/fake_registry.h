#pragma once

#include "fake_process_runner.h"

#include <QHash>
#include <QMap>
#include <QPair>
#include <QStringEncoder>

namespace corvane::test {

// The Internet Settings key as `reg` shows and changes it, served through
// the fake runner. Numbers are kept as `reg add` takes them (decimal) and
// printed as `reg query` does (hexadecimal, 0x-prefixed).
struct FakeRegistry {
    static inline const QString key
        = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");

    void serve(FakeProcessRunner &runner)
    {
        runner.onProgram(QStringLiteral("reg"), [this](const FakeProcessCall &call) {
            const auto &a = call.arguments;
            const QString name = a.value(3);
            if (const auto fault = faults.constFind(a.value(0) + ' ' + name); fault != faults.constEnd())
                return *fault;
            FakeRunAnswer answer;
            answer.delay = takes;
            if (a.value(0) == "query" && a.size() == 4) {
                if (!values.contains(name)) {
                    answer.exitCode = 1;
                    answer.standardError = "ERROR: The system was unable to find the specified registry key or value.";
                    return answer;
                }
                const auto [type, data] = values.value(name);
                const QString shown = type == "REG_DWORD" ? "0x" + QString::number(data.toUInt(), 16) : data;
                answer.standardOutput
                    = QStringEncoder(encoding.constData())
                          .encode("\r\nHKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
                                  "Settings\r\n    "
                              + name + "    " + type + "    " + shown + "\r\n\r\n");
            } else if (a.value(0) == "add" && a.size() == 9) {
                values[name] = { a[5], a[7] };
            } else if (a.value(0) == "delete" && a.size() == 5) {
                answer.exitCode = values.remove(name) ? 0 : 1;
            } else {
                answer.exitCode = 1;
            }
            return answer;
        });
    }

    QMap<QString, QPair<QString, QString>> values;
    // How long each reg run takes.
    Millis takes { 0 };
    // The character set reg prints in, as the system's codecs name it.
    QByteArray encoding = "UTF-8";
    // "query ProxyServer", "add ProxyEnable", "delete AutoConfigURL": how
    // that run ends instead, changing nothing.
    QHash<QString, FakeRunAnswer> faults;
};

} // namespace corvane::test
