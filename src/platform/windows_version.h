#pragma once

#include <QString>

namespace corvane {

// What the key HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion says about
// the running Windows. A value the key does not hold stays empty.
struct WindowsVersionFacts {
    QString productName; // "ProductName", the edition: "Windows 10 Pro"
    QString displayVersion; // "DisplayVersion", "23H2"; written from 20H2 on
    QString releaseId; // "ReleaseId", "1909"; the version of older releases
    QString buildNumber; // "CurrentBuildNumber", "22631"
    QString updateRevision; // "UBR", "3007"
};

// The edition, the version and the build in one line:
// "Windows 11 Pro 23H2 (22631.3007)". Parts the facts lack are left out;
// without an edition the line starts with "Windows".
QString windowsVersionText(const WindowsVersionFacts &facts);

} // namespace corvane
