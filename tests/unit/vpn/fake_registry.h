#pragma once

#include "fake_process_runner.h"

#include <QMap>
#include <QPair>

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
            FakeRunAnswer answer;
            const auto &a = call.arguments;
            const QString name = a.value(3);
            if (a.value(0) == "query" && a.size() == 4) {
                if (!values.contains(name)) {
                    answer.exitCode = 1;
                    answer.standardError = "ERROR: The system was unable to find the specified registry key or value.";
                    return answer;
                }
                const auto [type, data] = values.value(name);
                const QString shown = type == "REG_DWORD" ? "0x" + QString::number(data.toUInt(), 16) : data;
                answer.standardOutput
                    = ("\r\nHKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
                       "Settings\r\n    "
                        + name + "    " + type + "    " + shown + "\r\n\r\n")
                          .toUtf8();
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
};

} // namespace corvane::test
