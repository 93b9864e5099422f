#include "dialogs/PlanWorker.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <latch>
#include <memory>
#include <mutex>

namespace {

// Long enough for a job of nothing to have come back; only a hang reaches it.
constexpr int kDoneTimeoutMs = 10000;

// Blocks the worker thread until the job is asked to stop.
void waitForStop(const std::stop_token& stop) {
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    never.wait(lock, stop, [] { return false; });
}

// Lets events queued to this thread run, so that a done that was posted would have run.
void drainEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

TEST(PlanWorker, RunsTheJobOnItsThreadAndDoneOnTheOwners) {
    PlanWorker worker;
    EXPECT_FALSE(worker.isBusy());
    std::atomic<QThread*> jobThread = nullptr;
    QThread* doneThread = nullptr;
    bool done = false;
    worker.start([&jobThread](const std::stop_token&) { jobThread = QThread::currentThread(); },
                 [&] {
                     doneThread = QThread::currentThread();
                     done = true;
                 });
    EXPECT_TRUE(worker.isBusy());
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, kDoneTimeoutMs));
    EXPECT_FALSE(worker.isBusy());
    EXPECT_NE(jobThread.load(), nullptr);
    EXPECT_NE(jobThread.load(), QThread::currentThread());
    EXPECT_EQ(doneThread, QThread::currentThread());
}

TEST(PlanWorker, ANewerJobStopsTheOneUnderWayWhoseDoneNeverRuns) {
    PlanWorker worker;
    std::latch firstStarted(1);
    std::atomic<bool> firstStopped = false;
    bool firstDone = false;
    bool secondDone = false;
    worker.start(
        [&](const std::stop_token& stop) {
            firstStarted.count_down();
            waitForStop(stop);
            firstStopped = true;
        },
        [&firstDone] { firstDone = true; });
    firstStarted.wait();
    worker.start([](const std::stop_token&) {}, [&secondDone] { secondDone = true; });
    ASSERT_TRUE(QTest::qWaitFor([&secondDone] { return secondDone; }, kDoneTimeoutMs));
    EXPECT_TRUE(firstStopped);
    // The first job ended before the second began, so its done would have come first.
    EXPECT_FALSE(firstDone);
}

TEST(PlanWorker, AJobSupersededBeforeItStartsNeverRuns) {
    PlanWorker worker;
    std::latch firstStarted(1);
    std::latch release(1);
    std::atomic<bool> secondRan = false;
    bool secondDone = false;
    bool thirdDone = false;
    worker.start(
        [&](const std::stop_token&) {
            firstStarted.count_down();
            release.wait();
        },
        [] {});
    firstStarted.wait();
    worker.start([&secondRan](const std::stop_token&) { secondRan = true; },
                 [&secondDone] { secondDone = true; });
    worker.start([](const std::stop_token&) {}, [&thirdDone] { thirdDone = true; });
    release.count_down();
    ASSERT_TRUE(QTest::qWaitFor([&thirdDone] { return thirdDone; }, kDoneTimeoutMs));
    EXPECT_FALSE(secondRan);
    EXPECT_FALSE(secondDone);
}

TEST(PlanWorker, CancelDropsTheResultWithoutWaiting) {
    PlanWorker worker;
    std::latch started(1);
    std::latch release(1);
    std::atomic<bool> finished = false;
    bool done = false;
    worker.start(
        [&](const std::stop_token&) {
            started.count_down();
            release.wait();
            finished = true;
        },
        [&done] { done = true; });
    started.wait();
    worker.cancel();
    EXPECT_FALSE(worker.isBusy());
    // The job still blocks: cancel() has not waited for it.
    EXPECT_FALSE(finished);
    release.count_down();
    worker.stop();
    drainEvents();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(done);
}

// Ending the worker, by stop() or with its owner, waits for the job under way.
TEST(PlanWorker, StoppingOrDestroyingWaitsForTheJobUnderWay) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "stopped");
        auto worker = std::make_unique<PlanWorker>();
        std::latch started(1);
        std::atomic<bool> finished = false;
        bool done = false;
        worker->start(
            [&](const std::stop_token& stop) {
                started.count_down();
                waitForStop(stop);
                finished = true;
            },
            [&done] { done = true; });
        started.wait();
        if (destroy)
            worker.reset();
        else
            worker->stop();
        EXPECT_TRUE(finished);
        drainEvents();
        EXPECT_FALSE(done);
        if (destroy) continue;

        EXPECT_FALSE(worker->isBusy());
        // A stopped worker starts its thread again for the next job.
        bool againDone = false;
        worker->start([](const std::stop_token&) {}, [&againDone] { againDone = true; });
        EXPECT_TRUE(QTest::qWaitFor([&againDone] { return againDone; }, kDoneTimeoutMs));
    }
}

}  // namespace
