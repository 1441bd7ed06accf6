#pragma once

#include <QString>

namespace corvane {

// Unread support replies and the user's push topic.
struct SupportSummary
{
    QString topic;
    qint64 unread = 0;
};

} // namespace corvane
