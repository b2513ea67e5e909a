/*
 * Runs queued tasks on worker threads that share one queue, one mutex and one condition variable.
 */
#include "Resources/ThreadPool.h"

namespace kz2 {

ThreadPool::ThreadPool(std::size_t workerCount)
{
    workers.reserve(workerCount);
    for (std::size_t i = 0; i < workerCount; ++i) {
        workers.emplace_back([this] { workerLoop(); });
    }
}

ThreadPool::~ThreadPool()
{
    {
        std::lock_guard lock(queueMutex);
        stop = true;
    }
    condition.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
    }
}

void ThreadPool::workerLoop()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(queueMutex);
            condition.wait(lock, [this] { return stop || !tasks.empty(); });
            // Stopping alone does not end a worker: the queue is drained first, so the
            // destructor's join waits for tasks already queued.
            if (stop && tasks.empty()) {
                return;
            }
            task = std::move(tasks.front());
            tasks.pop_front();
            // Counted under the lock that removed the task, so isIdle() cannot miss it in between.
            ++running;
        }
        task();
        std::lock_guard lock(queueMutex);
        --running;
    }
}

bool ThreadPool::isIdle()
{
    std::lock_guard lock(queueMutex);
    return tasks.empty() && running == 0;
}

} // namespace kz2
