#pragma once

#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

// The one thread on which the list window reads folders and composes plans, owned by the
// window. A job started supersedes the one before it: a job under way is asked to stop (it
// checks its stop token between its steps) and a job still waiting never starts; the result of
// neither is used. Only the newest job's done runs, on the owner's thread, after the job. The
// thread starts with the first job; stop() and the destructor ask the job under way to stop and
// wait for the thread to end, so that no thread outlives the window.
class PlanWorker : public QObject {
    Q_OBJECT

public:
    using Job = std::function<void(std::stop_token)>;

    explicit PlanWorker(QObject* parent = nullptr);
    ~PlanWorker() override;

    // Runs job on the worker thread, then done on this one unless another job or stop()
    // came first.
    void start(Job job, std::function<void()> done);

    // Drops the work under way and waiting without waiting for it.
    void cancel();

    // Drops the work under way and waits until the thread has ended. A later start() starts
    // it again.
    void stop();

    // A job has been started whose done has not run yet.
    bool isBusy() const { return m_busy; }

private:
    struct Task {
        Job job;
        std::function<void()> done;
        std::stop_source stop;
        quint64 generation = 0;
    };

    void work(std::stop_token quit);
    void finish(quint64 generation, const std::function<void()>& done);

    // The owner's thread alone touches these two.
    quint64 m_generation = 0;
    bool m_busy = false;

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::optional<Task> m_waiting;  // under m_mutex
    std::stop_source m_newest;      // of the newest job, waiting or under way; under m_mutex
    std::jthread m_thread;
};
