/*
 * Loads the wards, seats and devices through the API client, publishes them to the page and runs
 * the row actions the user picks. Most of those actions first park a question, and only a yes in
 * answer() starts them. The operation then runs in rowAction, which marks the row busy, awaits the
 * call, reloads and clears the mark. The coroutines here can outlast the page, so they hold a
 * QPointer to it and check that after an await before touching a member.
 */
#include "screens/corp/corp_view_model.h"

#include "api/client.h"
#include "common/detached.h"
#include "common/failure.h"
#include "state/app_state.h"

#include <QLoggingCategory>
#include <QPointer>

namespace corvane {

namespace {

Q_LOGGING_CATEGORY(lcCorpPage, "corvane.corp")

// What the add dialog promises while the seats are unknown.
constexpr qint64 usualEmployeeDevices = 3;

} // namespace

CorpViewModel::CorpViewModel(AppState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_addDialog(state.api())
{
    // The signal brings no record into the lists here, so the new employee appears only through
    // the reload.
    connect(&m_addDialog, &AddEmployeeDialog::added, this,
        [this] { runDetached(afterAdding(), lcCorpPage(), "reload after adding an employee"); });
}

QString CorpViewModel::description() const
{
    // Unknown seats and a limit below 1 share the wording without numbers; 4 employees of 5 seats
    // would read "Занято 4 из 5 мест".
    if (!m_info || m_info->seats < 1)
        return QStringLiteral(
            "Устройства, вошедшие в рабочую учётку. Отцепите лишнее — и освободится место в лимите.");
    return QStringLiteral("У каждого сотрудника своя учётка и свой ключ. Отключите уволенного — доступ пропадёт "
                          "сразу, остальные не заметят. Занято %1 из %2 мест.")
        .arg(m_info->employees)
        .arg(m_info->seats);
}

QString CorpViewModel::addLabel() const
{
    return addEnabled() ? QStringLiteral("Добавить сотрудника") : QStringLiteral("Все места заняты");
}

QString CorpViewModel::body() const
{
    // Once set by the first successful load this is never cleared, so later reloads keep the list
    // on screen instead of the spinner.
    if (!m_loaded)
        return QStringLiteral("loading");
    return m_wards.wards().isEmpty() ? QStringLiteral("empty") : QStringLiteral("list");
}

QVariantMap CorpViewModel::confirmation() const
{
    if (!m_question)
        return {};
    return { { QStringLiteral("title"), m_question->title }, { QStringLiteral("text"), m_question->text },
        { QStringLiteral("confirm"), m_question->confirm } };
}

void CorpViewModel::load()
{
    runDetached(loadTask(), lcCorpPage(), "employees load");
}

QCoro::Task<> CorpViewModel::loadTask()
{
    // The client and the clock are taken as locals before the first await: the requests below go
    // on even if the page is destroyed meanwhile, and must not reach them through m_state.
    QPointer<CorpViewModel> self(this);
    ApiClient &api = m_state.api();
    Clock &clock = m_state.clock();
    QList<CorpWard> wards;
    std::optional<CorpInfo> info;
    QHash<qint64, QList<CorpDevice>> devices;
    try {
        wards = co_await api.corpWards();
        try {
            info = co_await api.corpInfo();
        } catch (const std::exception &e) {
            // Without the seats the page still manages devices.
            qCDebug(lcCorpPage) << "seats unknown:" << e.what();
        }
        // Nothing is shown yet: a failure for one ward leaves through the outer catch and drops
        // the whole batch, not just that ward.
        for (const CorpWard &ward : std::as_const(wards)) {
            QList<CorpDevice> listed = co_await api.corpDevices(ward.id);
            devices.insert(ward.id, std::move(listed));
        }
    } catch (...) {
        if (self)
            showFailure(std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    // When the seats call failed this also forgets the seats known before, which hides the add
    // button and brings back the description without numbers.
    m_info = info;
    m_error.reset();
    m_loaded = true;
    m_wards.setWards(std::move(wards), std::move(devices), clock.wallNow());
    Q_EMIT changed();
}

void CorpViewModel::openAddDialog()
{
    // Needs known seats with one free: 4 of 5 opens the dialog, 5 of 5 does nothing.
    if (addEnabled())
        m_addDialog.open(m_info ? m_info->employeeDevices : usualEmployeeDevices);
}

QCoro::Task<> CorpViewModel::afterAdding()
{
    QPointer<CorpViewModel> self(this);
    AppState &state = m_state;
    // loadTask handles its own failures, so the application state's wards are refreshed even when
    // the page's reload failed.
    co_await loadTask();
    if (self)
        runDetached(state.loadCorpWards(), lcCorpPage(), "corporate wards refresh");
}

// The pointer leads into the model's list and holds only until the next setWards, which is why the
// questions below capture ids and not the ward.
const CorpWard *CorpViewModel::wardById(qint64 id) const
{
    for (const CorpWard &ward : m_wards.wards()) {
        if (ward.id == id)
            return &ward;
    }
    return nullptr;
}

void CorpViewModel::ask(Question question)
{
    // A question still waiting is replaced, and its action is dropped without running.
    m_question = std::move(question);
    Q_EMIT changed();
}

void CorpViewModel::answer(bool yes)
{
    if (!m_question)
        return;
    // The action is moved out and the question cleared before it runs, so a second answer finds
    // nothing and an action that asks again would not have its question wiped.
    const std::function<void()> onYes = std::move(m_question->onYes);
    m_question.reset();
    Q_EMIT changed();
    if (yes)
        onYes();
}

void CorpViewModel::toggle(qint64 wardId)
{
    const CorpWard *ward = wardById(wardId);
    // A busy ward is refused, so a second click cannot start another operation on a row still
    // working.
    if (!ward || !ward->owned || m_busyWards.contains(wardId))
        return;
    if (ward->isDisabled()) {
        runDetached(wardAction(wardId, m_state.api().setEmployeeActive(wardId, true)), lcCorpPage(),
            "switching an employee on");
        return;
    }
    ask({ QStringLiteral("Отключить сотрудника?"),
        QStringLiteral("«") + ward->title
            + QStringLiteral("» сразу потеряет доступ: новые подключения не пройдут, вход в приложение сбросится, "
                             "устройства удалятся. Включить обратно можно в любой момент."),
        QStringLiteral("Отключить"), [this, wardId] {
            // The API is called inside the lambda, so answering no sends nothing.
            runDetached(wardAction(wardId, m_state.api().setEmployeeActive(wardId, false)), lcCorpPage(),
                "switching an employee off");
        } });
}

void CorpViewModel::remove(qint64 wardId)
{
    const CorpWard *ward = wardById(wardId);
    if (!ward || !ward->owned || m_busyWards.contains(wardId))
        return;
    ask({ QStringLiteral("Удалить сотрудника?"),
        QStringLiteral("Учётка «") + ward->title
            + QStringLiteral("» будет удалена вместе с доступом, место освободится. Вернуть её можно, только заведя "
                             "заново."),
        QStringLiteral("Удалить"), [this, wardId] {
            runDetached(wardAction(wardId, m_state.api().removeEmployee(wardId)), lcCorpPage(), "removing an employee");
        } });
}

void CorpViewModel::drop(qint64 wardId, qint64 deviceId)
{
    const CorpWard *ward = wardById(wardId);
    // Unlike toggle and remove, this does not require an owned ward. Busy is checked by device, so
    // two devices of one ward can be detached side by side.
    if (!ward || m_busyDevices.contains(deviceId))
        return;
    QString name;
    for (const CorpDevice &device : m_wards.devicesOf(wardId)) {
        if (device.id == deviceId)
            name = device.name;
    }
    ask({ QStringLiteral("Отцепить устройство?"),
        QStringLiteral("«") + name
            + QStringLiteral("» перестанет занимать место в лимите. Человек сможет войти снова, если место будет "
                             "свободно."),
        QStringLiteral("Отцепить"), [this, wardId, deviceId] {
            runDetached(rowAction(&CorpViewModel::m_busyDevices, deviceId, m_state.api().dropCorpDevice(wardId, deviceId),
                            false),
                lcCorpPage(), "detaching a device");
        } });
}

// `busy` is a pointer to member that picks the set to mark, m_busyWards or m_busyDevices, and `id`
// must be of the matching kind.
QCoro::Task<> CorpViewModel::rowAction(
    QSet<qint64> CorpViewModel::*busy, qint64 id, QCoro::Task<Json> operation, bool wardsChange)
{
    QPointer<CorpViewModel> self(this);
    AppState &state = m_state;
    (this->*busy).insert(id);
    showBusy();
    try {
        co_await std::move(operation);
        if (!self)
            co_return;
        // The row stays marked through the reload, so its spinner does not stop while the old data
        // is still shown.
        co_await loadTask();
        // A detached device leaves the set of wards as it was: the
        // application state's copy needs no refresh then.
        if (self && wardsChange)
            runDetached(state.loadCorpWards(), lcCorpPage(), "corporate wards refresh");
    } catch (...) {
        // A failed operation skips the reload and leaves the lists as they were, but still goes on
        // to clear the row's mark.
        if (self)
            showFailure(std::current_exception());
    }
    if (!self)
        co_return;
    (this->*busy).remove(id);
    showBusy();
}

QCoro::Task<> CorpViewModel::wardAction(qint64 wardId, QCoro::Task<Json> operation)
{
    // Not a coroutine itself: it hands the task on. Ward operations always ask for the refresh of
    // the application state's wards.
    return rowAction(&CorpViewModel::m_busyWards, wardId, std::move(operation), true);
}

void CorpViewModel::showFailure(std::exception_ptr failure)
{
    // The text stays until a load succeeds, which resets it.
    m_error = failureText(failure);
    Q_EMIT changed();
}

void CorpViewModel::showBusy()
{
    // The sets here are the source and the model holds copies, so this must follow each insert or
    // remove for the view to see it.
    m_wards.setBusy(m_busyWards, m_busyDevices);
}

} // namespace corvane
