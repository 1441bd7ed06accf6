#include "vpn/desktop_proxy_settings.h"

#include "common/completion.h"
#include "common/failure.h"
#include "vpn/vpn_log.h"

namespace corvane {

DesktopProxySettings::DesktopProxySettings(QString appDataDir, QString journalKey)
    : m_journal(std::move(appDataDir))
    , m_journalKey(std::move(journalKey))
{
}

void DesktopProxySettings::readAhead()
{
    m_readAhead = read();
}

QCoro::Task<> DesktopProxySettings::finishReadAhead()
{
    if (!m_readAhead)
        co_return;
    auto reading = std::move(*m_readAhead);
    m_readAhead.reset();
    try {
        co_await reading;
    } catch (const std::exception &failure) {
        qCWarning(lcVpn).noquote() << "reading the desktop's proxy settings:" << failure.what();
    }
}

QCoro::Task<DesktopProxySettings::Reading> DesktopProxySettings::read()
{
    // A switch-off under way is putting the user's values back; reading
    // halfway through it would save a mixture of theirs and ours.
    if (m_switchingOff)
        co_await Completion::wait(m_switchingOff);
    Reading reading;
    reading.available = co_await available();
    if (reading.available)
        reading.current = co_await readCurrent();
    co_return reading;
}

QCoro::Task<bool> DesktopProxySettings::switchOn()
{
    Reading reading;
    if (m_readAhead) {
        // Taken before the wait, so a failed reading is not awaited twice.
        auto ahead = std::move(*m_readAhead);
        m_readAhead.reset();
        reading = co_await ahead;
    } else {
        reading = co_await read();
    }
    if (!reading.available)
        co_return false;
    // A journal left by a run that died holds the user's settings; our own
    // values must never replace it.
    if (!m_journal.holds(m_journalKey) && !m_journal.save(m_journalKey, reading.current))
        qCWarning(lcVpn) << "the user's proxy settings could not be saved; switching on anyway";
    co_await pointAtCore();
    co_return true;
}

QCoro::Task<> DesktopProxySettings::switchOff()
{
    // What was read ahead may be undone by this switch-off.
    co_await finishReadAhead();
    m_switchingOff = std::make_shared<Completion>();
    co_await Completion::finishAfter(m_switchingOff, putBack());
}

QCoro::Task<> DesktopProxySettings::putBack()
{
    const bool desktopHasProxy = co_await available();
    if (!desktopHasProxy)
        co_return;
    if (auto saved = m_journal.load(m_journalKey, [this](const QJsonValue &entry) { return usableEntry(entry); })) {
        const bool putBack = co_await putBackSaved(*saved);
        if (!putBack) {
            qCWarning(lcVpn) << "the desktop's proxy settings were not all put back; the journal stays for the next "
                                "launch";
            throw Failure(ProxyJournal::settingsNotPutBack);
        }
        m_journal.remove(m_journalKey);
        co_return;
    }
    co_await clearOwnProxy();
}

} // namespace corvane
