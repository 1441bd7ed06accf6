#pragma once

#include <QProcess>
#include <QTemporaryDir>

namespace corvane::test {

// The world the whole product runs in on this machine: a private home and
// temporary folder, a `gsettings` that changes nothing, and the demo lab
// (the demo service, a VLESS server with its sink, the core stand-in laid
// out beside the calling executable) with the service override pointing the
// client at all of it. Call from inside a loopback-only namespace.
class DemoWorld {
public:
    DemoWorld() = default;
    ~DemoWorld();
    DemoWorld(const DemoWorld &) = delete;
    DemoWorld &operator=(const DemoWorld &) = delete;

    // Sets the process environment up and starts the lab. Answers why the
    // world could not be made, or empty.
    QString start();

private:
    QTemporaryDir m_dir;
    QProcess m_lab;
};

} // namespace corvane::test
