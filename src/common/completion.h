#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

namespace corvane {

// A one-shot "this is done" that any number of coroutines can wait for,
// each resumed from the event loop once it is marked done.
class Completion : public QObject {
    Q_OBJECT
public:
    // Marks it done with `ok` and wakes the waiters; later calls are ignored.
    void finish(bool ok = true);

    // Waits until `completion` is done; answers its `ok`.
    static QCoro::Task<bool> wait(std::shared_ptr<Completion> completion);
    // Waits for `work`, then marks `done` finished, also when `work` threw
    // (which it then throws on).
    static QCoro::Task<> finishAfter(std::shared_ptr<Completion> done, QCoro::Task<> work);

Q_SIGNALS:
    void finished();

private:
    bool m_done = false;
    bool m_ok = false;
};

} // namespace corvane
