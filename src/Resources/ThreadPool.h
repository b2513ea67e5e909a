#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

namespace kz2 {

// A fixed set of workers taking tasks first in, first out. The game's one pool lives until exit.
class ThreadPool {
public:
    explicit ThreadPool(std::size_t workerCount);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    std::size_t workerCount() const { return workers.size(); }
    // True when no task waits or runs: a caller that steps time itself waits for this.
    bool isIdle();

    template<class F> auto enqueue(F&& callable) -> std::future<std::invoke_result_t<F>>
    {
        using Result = std::invoke_result_t<F>;
        auto task = std::make_shared<std::packaged_task<Result()>>(std::forward<F>(callable));
        std::future<Result> result = task->get_future();
        {
            std::lock_guard lock(queueMutex);
            if (stop) {
                throw std::runtime_error("enqueue on stopped ThreadPool");
            }
            tasks.emplace_back([task] { (*task)(); });
        }
        condition.notify_one();
        return result;
    }

private:
    void workerLoop();

    std::vector<std::thread> workers;
    std::deque<std::function<void()>> tasks;
    std::mutex queueMutex;
    std::condition_variable condition;
    std::size_t running = 0; // tasks taken and not yet finished
    bool stop = false;
};

} // namespace kz2
