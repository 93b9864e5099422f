/*
 * Runs jobs one at a time on a single thread and brings each result back through the owner's event
 * loop. The owner's start fills the one waiting slot under the mutex, work empties it and runs the
 * job, and finish compares generations before calling done.
 */
#include "dialogs/PlanWorker.h"

#include <utility>

// With no stop state, the request_stop of the first start or cancel has nothing to act on.
PlanWorker::PlanWorker(QObject* parent) : QObject(parent), m_newest(std::nostopstate) {}

PlanWorker::~PlanWorker() {
    stop();
}

void PlanWorker::start(Job job, std::function<void()> done) {
    const quint64 generation = ++m_generation;
    m_busy = true;
    {
        const std::lock_guard lock(m_mutex);
        m_newest.request_stop();
        m_newest = std::stop_source();
        m_waiting = Task{std::move(job), std::move(done), m_newest, generation};
    }
    if (!m_thread.joinable())
        m_thread = std::jthread([this](std::stop_token quit) { work(std::move(quit)); });
    m_wake.notify_one();
}

void PlanWorker::cancel() {
    ++m_generation;
    m_busy = false;
    const std::lock_guard lock(m_mutex);
    m_newest.request_stop();
    m_waiting.reset();
}

void PlanWorker::stop() {
    cancel();
    if (!m_thread.joinable()) return;
    m_thread.request_stop();
    m_thread.join();
    m_thread = std::jthread();
}

void PlanWorker::work(std::stop_token quit) {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            if (!m_wake.wait(lock, quit, [this] { return m_waiting.has_value(); })) return;
            task = std::move(*m_waiting);
            m_waiting.reset();
        }
        task.job(task.stop.get_token());
        // A stop that comes just after this check is still caught by the generation test in
        // finish.
        if (task.stop.stop_requested()) continue;
        // Queued to this object's thread; dropped unrun when the object goes first.
        QMetaObject::invokeMethod(
            this,
            [this, generation = task.generation, done = std::move(task.done)] {
                finish(generation, done);
            },
            Qt::QueuedConnection);
    }
}

void PlanWorker::finish(quint64 generation, const std::function<void()>& done) {
    if (generation != m_generation) return;
    // Cleared before done runs, so that a done that starts another job leaves the worker busy.
    m_busy = false;
    done();
}
