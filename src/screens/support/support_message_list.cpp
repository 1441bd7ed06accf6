/*
 * Turns a loaded thread's messages into list rows and keeps them in step with later loads. show()
 * compares old and new by position, rewrites rows that differ, then adds or removes rows at the
 * end only. data() derives side, colour and time on each read from the stored message, the
 * viewer's kind and the clock.
 */
#include "screens/support/support_message_list.h"

#include "platform/clock.h"
#include "screens/support/support_time.h"

namespace corvane {

namespace {

// Compares exactly the fields data() reads; a role that reads another field needs it here too, or
// its changes would not reach the view.
bool sameMessage(const SupportMessage &a, const SupportMessage &b)
{
    return a.fromAdmin == b.fromAdmin && a.author == b.author && a.text == b.text && a.image == b.image
        && a.createdAt == b.createdAt;
}

} // namespace

SupportMessageList::SupportMessageList(Clock &clock, bool staff, QObject *parent)
    : QAbstractListModel(parent)
    , m_clock(clock)
    , m_staff(staff)
{
}

int SupportMessageList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant SupportMessageList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SupportMessage &message = m_messages.at(index.row());
    switch (role) {
    case OwnRole:
        return message.fromAdmin == m_staff;
    case AuthorRole:
        return message.author;
    case AuthorIsSupportRole:
        return message.fromAdmin;
    case AuthorColorRole:
        return message.fromAdmin ? QStringLiteral("success") : QStringLiteral("accent");
    case TextRole:
        return message.text;
    case ImageRole:
        return message.image.value_or(QString());
    case TimeRole:
        return supportTime(message.createdAt, m_clock.wallNow());
    default:
        return {};
    }
}

QHash<int, QByteArray> SupportMessageList::roleNames() const
{
    return {
        { OwnRole, "own" },
        { AuthorRole, "author" },
        { AuthorIsSupportRole, "authorIsSupport" },
        { AuthorColorRole, "authorColor" },
        { TextRole, "text" },
        { ImageRole, "image" },
        { TimeRole, "time" },
    };
}

void SupportMessageList::show(const QList<SupportMessage> &messages)
{
    const qsizetype kept = std::min(m_messages.size(), messages.size());
    // Rows are matched by position, not identity: going from A, B to X, A, B rewrites rows 0 and 1
    // and appends B as row 2.
    for (qsizetype row = 0; row < kept; ++row) {
        if (!sameMessage(m_messages.at(row), messages.at(row))) {
            m_messages[row] = messages.at(row);
            Q_EMIT dataChanged(index(int(row)), index(int(row)));
        }
    }
    // "Today" moves on: a time shown as 23:59 reads with its date tomorrow.
    if (kept > 0)
        Q_EMIT dataChanged(index(0), index(int(kept - 1)), { TimeRole });
    if (messages.size() > m_messages.size()) {
        // Both row ranges include their last row: 3 shown and 5 received inserts rows 3 to 4, the
        // reverse removes them. The begin call must precede the change to m_messages.
        beginInsertRows({}, int(m_messages.size()), int(messages.size() - 1));
        m_messages.append(messages.mid(m_messages.size()));
        endInsertRows();
    } else if (messages.size() < m_messages.size()) {
        beginRemoveRows({}, int(messages.size()), int(m_messages.size() - 1));
        m_messages.resize(messages.size());
        endRemoveRows();
    }
}

} // namespace corvane
