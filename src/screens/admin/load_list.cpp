/*
 * Tracks the loading state of a list and sums it up for the page as one word, with started() and
 * finished() counting reloads in and out.
 */
#include "screens/admin/load_list.h"

#include "common/failure.h"

namespace corvane {

QString LoadList::body() const
{
    // An error hides rows already loaded, so it is tested before anything else.
    if (m_error)
        return QStringLiteral("error");
    if (!m_loaded)
        return QStringLiteral("loading");
    return m_model->rowCount() == 0 ? QStringLiteral("empty") : QStringLiteral("list");
}

void LoadList::reload()
{
    reloadTask();
}

QCoro::Task<> LoadList::reloadTask()
{
    return m_reload();
}

void LoadList::started()
{
    ++m_reloads;
    if (m_clearErrorOnReload)
        m_error.reset();
    Q_EMIT changed();
}

void LoadList::finished(std::exception_ptr failure)
{
    --m_reloads;
    if (failure) {
        m_error = failureText(failure);
    } else {
        // Set only on success, so a first load that fails never reads as "empty".
        m_loaded = true;
        m_error.reset();
    }
    Q_EMIT changed();
}

} // namespace corvane
