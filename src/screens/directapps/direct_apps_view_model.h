#pragma once

#include "discovery/installed_app.h"
#include "screens/directapps/direct_app_list_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

class AppState;

// The "Мимо VPN" page: the programs found on this machine with the ones the
// user chose ticked, a live search, and the choice stored when the page is
// left.
class DirectAppsViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(QString searchHint READ searchHint CONSTANT)
    Q_PROPERTY(QString notice READ notice CONSTANT)
    // Said in the custom mode where the engine cannot route programs apart;
    // empty otherwise.
    Q_PROPERTY(QString routingNote READ routingNote NOTIFY changed)
    // "loading" (spinner), "error" (the error text) or "list".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText CONSTANT)
    Q_PROPERTY(QString systemHeading READ systemHeading CONSTANT)
    Q_PROPERTY(QString systemNote READ systemNote CONSTANT)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *apps READ apps CONSTANT)

public:
    explicit DirectAppsViewModel(AppState &state, QObject *parent = nullptr);

    QString title() const { return QStringLiteral("Мимо VPN"); }
    int selectedCount() const { return int(m_selected.size()); }
    QString explanation() const
    {
        return QStringLiteral(
            "Отмеченные приложения работают напрямую, без VPN — например, банки. Всё остальное идёт через VPN.");
    }
    QString searchHint() const { return QStringLiteral("Поиск приложения"); }
    QString notice() const
    {
        return QStringLiteral(
            "В списке — программы из меню «Пуск» и всё, что сейчас запущено. Нет нужной — запустите её и откройте "
            "этот экран снова. После выбора VPN переподключится сам. Если отмеченная программа уже была открыта и "
            "не пошла напрямую — перезапустите её.");
    }
    QString routingNote() const;
    QString body() const;
    QString errorText() const { return QStringLiteral("Не удалось получить список приложений"); }
    QString systemHeading() const { return QStringLiteral("Системные"); }
    QString systemNote() const
    {
        return QStringLiteral(
            "Службы системы: обновления, уведомления, вход в аккаунты. Отмечайте, только если точно знаете зачем.");
    }
    QString search() const { return m_search; }
    void setSearch(const QString &search);
    DirectAppListModel *apps() { return &m_rows; }

    // The chosen ids, sorted, as they will be stored.
    QStringList selection() const;

    // Finds the programs; once per opening of the page.
    Q_INVOKABLE void load();
    QCoro::Task<> loadTask();
    // Ticks or unticks one program.
    Q_INVOKABLE void toggle(const QString &id);
    // The page was left: the choice is stored (and, in the custom mode, the
    // connection follows it). Only the first call counts.
    Q_INVOKABLE void leave();

Q_SIGNALS:
    void changed();

private:
    void rebuild();
    void adoptLoaded(QList<InstalledApp> apps);

    AppState &m_state;
    std::optional<QList<InstalledApp>> m_loaded;
    bool m_failed = false;
    QString m_search;
    QSet<QString> m_selected;
    bool m_left = false;
    DirectAppListModel m_rows;
};

} // namespace corvane
