#pragma once

#include "screens/admin/record_list_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace corvane {

// A refreshable list of the panel: loads when made and on every pull, and
// shows a spinner until the first answer, then the records, the empty text,
// or the failure in place of the list. A reload clears nothing first, so
// the previous content stays on screen while it runs, and a failed reload
// keeps the records for the next successful one to replace.
class LoadList : public QObject {
    Q_OBJECT
    // "loading", "error", "empty" or "list".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QAbstractItemModel *items READ items CONSTANT)
    // A reload is running: the pulled-down indicator stays until it ends.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)

public:
    // `model` must outlive the list; its owner declares it first.
    template<typename Record>
    LoadList(RecordListModel<Record> &model, std::function<QCoro::Task<QList<Record>>()> load, QString emptyText,
        QObject *parent = nullptr)
        : QObject(parent)
        , m_model(&model)
        , m_emptyText(std::move(emptyText))
    {
        m_reload = [this, &model, load = std::move(load)] { return loadInto<Record>(this, &model, load()); };
    }

    QString body() const;
    QString error() const { return m_error.value_or(QString()); }
    QString emptyText() const { return m_emptyText; }
    QAbstractItemModel *items() const { return m_model; }
    bool refreshing() const { return m_reloads > 0; }
    // The payments tab takes its failure back at the start of every reload,
    // so the list shows again while the next answer is awaited.
    void clearErrorOnReload() { m_clearErrorOnReload = true; }

    // Overlapping reloads are allowed; the last to finish decides.
    Q_INVOKABLE void reload();
    QCoro::Task<> reloadTask();

Q_SIGNALS:
    void changed();

private:
    // Takes everything by value: the list may be gone when the answer comes.
    template<typename Record>
    static QCoro::Task<> loadInto(
        QPointer<LoadList> self, RecordListModel<Record> *model, QCoro::Task<QList<Record>> answer)
    {
        self->started();
        std::optional<QList<Record>> records;
        std::exception_ptr failure;
        try {
            records = co_await std::move(answer);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (records) {
            model->setRecords(std::move(*records));
            self->finished({});
        } else {
            self->finished(failure);
        }
    }

    void started();
    void finished(std::exception_ptr failure);

    QAbstractItemModel *m_model;
    QString m_emptyText;
    std::function<QCoro::Task<>()> m_reload;
    bool m_clearErrorOnReload = false;
    bool m_loaded = false;
    std::optional<QString> m_error;
    int m_reloads = 0;
};

} // namespace corvane
