/*
 * Presents companies' requests as cards and moves them between statuses. The model computes a
 * card's texts, colours and chips from its record whenever QML asks, with leadStatusLook() giving
 * pill and chips the same wording. A status change goes to the service first, and the shown record
 * is not edited here: the list is reloaded after success, and a failure only raises a notice.
 */
#include "screens/admin/leads_view_model.h"

#include "api/client.h"
#include "common/failure.h"
#include "screens/admin/admin_dates.h"

#include <QPointer>

namespace corvane {

namespace {

// Sets which chips exist and their order. A status added here also needs a branch in
// leadStatusLook(), or its chip shows the raw key in grey.
const QStringList kStatuses { QStringLiteral("new"), QStringLiteral("in_work"), QStringLiteral("done") };

// The contact line and the date are always present; tax number, phone and device count take a line
// only when filled. A lead with just a phone besides gives three lines: contact, phone, date.
QString details(const AdminLead &lead)
{
    QStringList lines;
    if (!lead.inn.isEmpty())
        lines << QStringLiteral("ИНН ") + lead.inn;
    lines << lead.contactName + QStringLiteral(" · ") + lead.email;
    if (!lead.phone.isEmpty())
        lines << lead.phone;
    if (lead.devices > 0)
        lines << QStringLiteral("Устройств: ") + QString::number(lead.devices);
    lines << adminLongDate(lead.createdAt);
    return lines.join(u'\n');
}

// The current status is skipped, so "new" offers "in_work" and "done", while a status outside the
// list is offered all three.
QVariantList chips(const QString &current)
{
    QVariantList shown;
    for (const QString &status : kStatuses) {
        if (status == current)
            continue;
        const LeadStatusLook look = leadStatusLook(status);
        shown << QVariantMap { { "key", status }, { "text", QStringLiteral("→ ") + look.label },
            { "colorRole", look.colorRole } };
    }
    return shown;
}

} // namespace

LeadStatusLook leadStatusLook(const QString &status)
{
    if (status == QStringLiteral("new"))
        return { QStringLiteral("Новая"), QStringLiteral("warning") };
    if (status == QStringLiteral("in_work"))
        return { QStringLiteral("В работе"), QStringLiteral("accent") };
    if (status == QStringLiteral("done"))
        return { QStringLiteral("Закрыта"), QStringLiteral("success") };
    return { status, QStringLiteral("textSecondary") };
}

QVariant LeadListModel::data(const QModelIndex &index, int role) const
{
    const AdminLead *lead = recordAt(index);
    if (!lead)
        return {};
    switch (role) {
    case IdRole:
        return lead->id;
    case CompanyRole:
        return lead->company;
    case StatusLabelRole:
        return leadStatusLook(lead->status).label;
    case StatusColorRole:
        return leadStatusLook(lead->status).colorRole;
    case DetailsRole:
        return details(*lead);
    case CommentRole:
        return lead->comment.isEmpty() ? QString() : u'«' + lead->comment + u'»';
    case ChipsRole:
        return chips(lead->status);
    default:
        return {};
    }
}

QHash<int, QByteArray> LeadListModel::roleNames() const
{
    return { { IdRole, "leadId" }, { CompanyRole, "company" }, { StatusLabelRole, "statusLabel" },
        { StatusColorRole, "statusColorRole" }, { DetailsRole, "details" }, { CommentRole, "comment" },
        { ChipsRole, "chips" } };
}

// m_list is built on m_leads, so m_leads must stay declared before it in the class.
LeadsViewModel::LeadsViewModel(AdminContext context, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_list(m_leads, std::function([api = &context.api] { return api->adminLeads(); }),
          QStringLiteral("Заявок от компаний пока нет.\nОни приходят с ") + context.primaryDomain
              + QStringLiteral("/dlya-biznesa/"))
{
    m_list.reload();
}

void LeadsViewModel::setStatus(qint64 leadId, const QString &status)
{
    setStatusTask(leadId, status);
}

// The status is taken by value because the coroutine outlives the call: a reference could dangle
// once setStatus() has returned.
QCoro::Task<> LeadsViewModel::setStatusTask(qint64 leadId, QString status)
{
    QPointer<LeadsViewModel> self(this);
    ApiClient &api = m_context.api;
    std::exception_ptr failure;
    try {
        co_await api.adminSetLeadStatus(leadId, status);
    } catch (...) {
        // Kept until the check below, since emitting the notice needs the object to be still
        // alive.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        Q_EMIT notice(failureText(failure));
    else
        co_await m_list.reloadTask();
}

} // namespace corvane
