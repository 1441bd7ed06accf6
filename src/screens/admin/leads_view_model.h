#pragma once

#include "api/records/admin_lead.h"
#include "screens/admin/admin_context.h"
#include "screens/admin/load_list.h"
#include "screens/admin/record_list_model.h"

namespace corvane {

// A lead status as its pill and chips show it.
struct LeadStatusLook {
    QString label;
    QString colorRole;
};

// "new", "in_work" and "done" have their labels and colours; any other
// status reads as itself, in grey.
LeadStatusLook leadStatusLook(const QString &status);

// Companies' requests, one card each, with chips that move a request to
// each of the other known statuses.
class LeadListModel : public RecordListModel<AdminLead> {
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1, CompanyRole, StatusLabelRole, StatusColorRole, DetailsRole, CommentRole, ChipsRole };

    using RecordListModel::RecordListModel;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

class LeadsViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(LoadList *list READ list CONSTANT)

public:
    explicit LeadsViewModel(AdminContext context, QObject *parent = nullptr);

    LoadList *list() { return &m_list; }

    // Moves a request to another status, then reloads the list.
    Q_INVOKABLE void setStatus(qint64 leadId, const QString &status);
    QCoro::Task<> setStatusTask(qint64 leadId, QString status);

Q_SIGNALS:
    // A notice for the page's message bar.
    void notice(const QString &text);

private:
    AdminContext m_context;
    LeadListModel m_leads;
    LoadList m_list;
};

} // namespace corvane
