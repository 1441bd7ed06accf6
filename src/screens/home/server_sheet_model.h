#pragma once

#include "platform/clock.h"
#include "screens/home/home_context.h"
#include "screens/home/server_sheet_rows.h"

#include <QAbstractListModel>

namespace corvane {

// The server sheet while it is open: its rows, kept fresh by a quiet
// delay measurement every three seconds, and the choice made in it.
class ServerSheetModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool whitelistMode READ whitelistMode NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(bool opened READ isOpen NOTIFY changed)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        FlagRole,
        TappableRole,
        MarkedRole,
        PingSpinnerRole,
        PingTextRole,
        PingColorRole,
    };
    static constexpr Millis quietPassPeriod { 3000 };
    // Letting go of the handle closes the sheet once the panel has come down
    // by a quarter of its height, and never for less than 80 px, so that a
    // nudge on a short panel springs back.
    static constexpr qreal closingPullShare = 0.25;
    static constexpr qreal closingPullMin = 80;

    explicit ServerSheetModel(HomeContext context, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<ServerSheetRow> &rows() const { return m_rows; }
    bool whitelistMode() const;
    QString explanation() const;
    bool isOpen() const { return m_passes.isActive(); }

    // Starts the quiet passes; the sheet calls it once it is shown.
    Q_INVOKABLE void open();
    // Stops them; also when the sheet is dismissed without a choice.
    Q_INVOKABLE void close();
    // A tap on a row: applies the choice and asks the sheet to close at
    // once, without waiting for a reconnect. Rows that are not tappable
    // ignore it.
    Q_INVOKABLE void choose(int row);
    // The handle was let go with the panel `pull` px below its place: close,
    // or spring back up.
    Q_INVOKABLE bool closesAfterPull(qreal pull, qreal panelHeight) const;

Q_SIGNALS:
    void changed();
    void closeRequested();

private:
    void rebuild();

    HomeContext m_context;
    QList<ServerSheetRow> m_rows;
    PeriodicTimer m_passes;
};

} // namespace corvane
