#pragma once

#include "platform/clock.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace corvane {

enum class VpnStatus { disconnected, connecting, connected, error };

QString vpnStatusName(VpnStatus status);

// Broadcasts status changes. Each change is delivered after the step that
// made it has finished (queued), and changes arrive in the order made.
class VpnStatusStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed(corvane::VpnStatus status);
};

struct EngineContext;

// What every tunnel engine offers the application state. The state owns one
// engine for the whole process.
class VpnEngine {
public:
    virtual ~VpnEngine() = default;

    // Completes once traffic flows and the status is connected; otherwise
    // throws a failure whose text is a sentence for the user.
    virtual QCoro::Task<> connect(QString link, bool bypassRu, QStringList directApps) = 0;
    // Tears everything down and ends disconnected; safe in any state.
    virtual QCoro::Task<> disconnect() = 0;
    // Makes a connect in progress give up at its next step, so the
    // disconnect queued behind it runs at once and a late switch-on can
    // never turn routing back on. Does nothing when no connect runs.
    virtual void abandonConnect() { }
    // Undoes what a previous run may have left behind.
    virtual QCoro::Task<> cleanupAtLaunch() = 0;
    virtual QCoro::Task<bool> requestPermission();
    virtual QCoro::Task<> warmUp();
    virtual QCoro::Task<> refreshStatus();
    // Identifier of the active tunnel adapter; -1 when there is none to wait for.
    virtual int tunId() const { return -1; }
    // True while a tunnel adapter carries the machine's traffic, so direct
    // measurements would go through it.
    virtual bool tunActive() const { return false; }
    // True when this engine can send chosen programs around the tunnel (the
    // custom route mode's program list); elsewhere that list changes nothing.
    virtual bool routesProgramsApart() const { return false; }

    VpnStatus status() const { return m_status; }
    std::optional<QString> lastError() const { return m_lastError; }
    VpnStatusStream &statusStream() { return m_stream; }
    void reportError() { setStatus(VpnStatus::error); }

    // The engine of this platform, with the core looked for in its usual
    // places (CorePlaces::forSystem) or only in `coreDir` when given.
    static std::unique_ptr<VpnEngine> forPlatform(const EngineContext &context);
    static std::unique_ptr<VpnEngine> forPlatform(const EngineContext &context, QString coreDir);

protected:
    void setStatus(VpnStatus status);
    void setLastError(std::optional<QString> text) { m_lastError = std::move(text); }

private:
    VpnStatus m_status = VpnStatus::disconnected;
    std::optional<QString> m_lastError;
    VpnStatusStream m_stream;
};

} // namespace corvane
