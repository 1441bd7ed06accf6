#pragma once

#include "api/records/support_message.h"

#include <QAbstractListModel>
#include <QList>

namespace corvane {

class Clock;

// A conversation's messages as the page's list shows them, one bubble per
// row in the order received. A new answer from the service changes only the
// rows that differ, so a poll that brings nothing new leaves the list (and
// where it is scrolled to) alone.
class SupportMessageList : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        // The viewer's own message: at the right, on the gradient.
        OwnRole = Qt::UserRole + 1,
        AuthorRole,
        AuthorIsSupportRole,
        // A CvTheme colour name: support's names in green, users' in blue.
        AuthorColorRole,
        TextRole,
        // The picture's name on the service, or empty.
        ImageRole,
        TimeRole,
    };

    // `staff`: the viewer is support staff, so support's messages are the
    // viewer's own.
    SupportMessageList(Clock &clock, bool staff, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<SupportMessage> &messages() const { return m_messages; }
    // Takes the messages of a newly loaded thread.
    void show(const QList<SupportMessage> &messages);

private:
    Clock &m_clock;
    bool m_staff;
    QList<SupportMessage> m_messages;
};

} // namespace corvane
