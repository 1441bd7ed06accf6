#pragma once

#include "api/records/admin_consent.h"
#include "screens/admin/admin_context.h"
#include "screens/admin/load_list.h"
#include "screens/admin/record_list_model.h"

#include <memory>

namespace corvane {

// The label of a consent's kind; kinds not known read as themselves.
QString consentKindLabel(const QString &kind);

// Consents and refusals, one card each. The user detail sheet shows the
// same cards.
class ConsentListModel : public RecordListModel<AdminConsent> {
    Q_OBJECT

public:
    enum Role { GrantedRole = Qt::UserRole + 1, TitleRole, LineRole };

    using RecordListModel::RecordListModel;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// The consents register, searched by e-mail. Every submitted search starts a
// new generation: a fresh list (spinner first, search field empty) loading
// with the submitted filter, which stays in force until the next search.
class ConsentsViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(LoadList *list READ list NOTIFY generationChanged)
    Q_PROPERTY(int generation READ generation NOTIFY generationChanged)
    Q_PROPERTY(QString filter READ filter NOTIFY generationChanged)
    Q_PROPERTY(QString searchHint READ searchHint CONSTANT)

public:
    explicit ConsentsViewModel(AdminContext context, QObject *parent = nullptr);
    ~ConsentsViewModel() override;

    LoadList *list() { return m_list.get(); }
    int generation() const { return m_generation; }
    QString filter() const { return m_filter; }
    QString searchHint() const { return QStringLiteral("Поиск по почте"); }

    // The search field was submitted; an empty text lists everything again.
    Q_INVOKABLE void search(const QString &text);

Q_SIGNALS:
    void generationChanged();

private:
    void startGeneration();

    AdminContext m_context;
    QString m_filter;
    int m_generation = 0;
    // A generation's list and its records go together; QML may still hold
    // the previous pair for a moment, so they are let go later.
    std::unique_ptr<ConsentListModel> m_consents;
    std::unique_ptr<LoadList> m_list;
};

} // namespace corvane
