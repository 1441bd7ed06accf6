/*
 * Turns consent records into card texts and runs the searchable register around them. A search
 * replaces the records model and its loading list as a pair, then announces the new pair before
 * the old one is destroyed. The filter is baked into each list's request, so reloading a list
 * repeats the search it was made for.
 */
#include "screens/admin/consents_view_model.h"

#include "api/client.h"
#include "screens/admin/admin_dates.h"

namespace corvane {

namespace {

// Optional parts are left out before joining, so a missing date or address leaves no stray
// separator: an e-mail and version 3 alone give "e-mail · ред. 3".
QString consentLine(const AdminConsent &consent)
{
    QStringList parts { consent.email };
    if (consent.createdAt)
        parts << adminLongDate(*consent.createdAt);
    parts << QStringLiteral("ред. ") + consent.docVersion;
    if (consent.source)
        parts << *consent.source;
    if (consent.ip && !consent.ip->isEmpty())
        parts << *consent.ip;
    return parts.join(QStringLiteral(" · "));
}

} // namespace

QString consentKindLabel(const QString &kind)
{
    if (kind == QStringLiteral("pd"))
        return QStringLiteral("обработка ПД");
    if (kind == QStringLiteral("marketing"))
        return QStringLiteral("рассылка");
    if (kind == QStringLiteral("autorenew"))
        return QStringLiteral("автопродление");
    return kind;
}

QVariant ConsentListModel::data(const QModelIndex &index, int role) const
{
    const AdminConsent *consent = recordAt(index);
    if (!consent)
        return {};
    switch (role) {
    case GrantedRole:
        return consent->granted;
    case TitleRole:
        return (consent->granted ? QStringLiteral("Согласие") : QStringLiteral("Отказ")) + QStringLiteral(": ")
            + consentKindLabel(consent->kind);
    case LineRole:
        return consentLine(*consent);
    default:
        return {};
    }
}

QHash<int, QByteArray> ConsentListModel::roleNames() const
{
    return { { GrantedRole, "granted" }, { TitleRole, "title" }, { LineRole, "line" } };
}

ConsentsViewModel::ConsentsViewModel(AdminContext context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    startGeneration();
}

// Members go in reverse order of declaration, so m_list is destroyed before the m_consents it
// refers to.
ConsentsViewModel::~ConsentsViewModel() = default;

void ConsentsViewModel::search(const QString &text)
{
    m_filter = text.trimmed();
    ++m_generation;
    // QML drops its bindings to the old list only once it hears of the new.
    LoadList *oldList = m_list.release();
    // Released rather than left in place, because the assignments in startGeneration() would
    // otherwise delete the old pair at once, while QML is still bound to it.
    ConsentListModel *oldConsents = m_consents.release();
    startGeneration();
    Q_EMIT generationChanged();
    // Deletion waits for the event loop, and the list is queued ahead of the records it refers to.
    oldList->deleteLater();
    oldConsents->deleteLater();
}

void ConsentsViewModel::startGeneration()
{
    // The records come first because the list is constructed on a reference to them.
    m_consents = std::make_unique<ConsentListModel>();
    m_list = std::make_unique<LoadList>(*m_consents,
        std::function([api = &m_context.api, filter = m_filter] { return api->adminConsents(filter); }),
        QStringLiteral("Записей нет"));
    m_list->reload();
}

} // namespace corvane
