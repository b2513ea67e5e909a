#include "Render/TextureCache.h"

#include "Base/Report.h"
#include "Files/FileUtils.h"
#include "Render/GLContext.h"
#include "Render/Texture2D.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace eng {

// One worker decodes in request order; uploads and callbacks happen on the main thread.
struct TextureCache::AsyncState {
    struct Job {
        std::string path;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool quitting = false;
    std::thread worker;
    // Callbacks of paths being decoded: a second request for one joins the first.
    std::unordered_map<std::string, std::vector<LoadedCallback>> waiting;
    // The file being decoded now, and the last one decoded with its picture, for a load on the main
    // thread that waits for it.
    std::string decoding;
    std::condition_variable decoded;
    std::string lastPath;
    FileStamp lastStamp;
    std::shared_ptr<Texture2D::Image> lastImage;

    ~AsyncState() { stop(); }

    void stop()
    {
        {
            std::lock_guard lock(mutex);
            quitting = true;
        }
        wake.notify_all();
        if (worker.joinable()) {
            worker.join();
        }
    }

    void start(TextureCache* cache)
    {
        if (!worker.joinable()) {
            quitting = false;
            worker = std::thread([this, cache] { run(cache); });
        }
    }

    void run(TextureCache* cache)
    {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return quitting || !jobs.empty(); });
                if (jobs.empty()) {
                    return;
                }
                job = std::move(jobs.front());
                jobs.pop_front();
                decoding = job.path;
            }
            // Stamped before decoding: a file that changes meanwhile is decoded again at its next load.
            const FileStamp stamp = stampOf(job.path);
            auto image = std::make_shared<Texture2D::Image>(Texture2D::decodeFile(job.path));
            {
                std::lock_guard lock(mutex);
                decoding.clear();
                lastPath = job.path;
                lastStamp = stamp;
                lastImage = image;
            }
            decoded.notify_all();
            Director::getInstance()->getScheduler()->performFunctionInMainThread(
                [cache, path = std::move(job.path), stamp, image] {
                    cache->finishAsync(path, stamp, *image);
                });
        }
    }
};

namespace {

// Answers that need no decoding still come as a later call on the main thread, like every other
// completion: the caller may be a worker waiting for it.
void callBackLater(Texture2D* texture, TextureCache::LoadedCallback callback)
{
    RefPtr<Texture2D> keep(texture);
    Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [keep = std::move(keep), callback = std::move(callback)] {
            if (callback) {
                callback(keep.get());
            }
        });
}

} // namespace

void TextureCache::addImageAsync(std::string_view path, LoadedCallback callback)
{
    if (Texture2D* cached = getTextureForKey(path)) {
        callBackLater(cached, std::move(callback));
        return;
    }
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        reportfOnce("{}: no such image", path);
        callBackLater(nullptr, std::move(callback));
        return;
    }
    if (Texture2D* kept = takeReleased(fullPath, stampOf(fullPath))) {
        callBackLater(kept, std::move(callback));
        return;
    }
    if (!_async) {
        _async = {new AsyncState(), [](AsyncState* state) { delete state; }};
    }
    std::string key = std::move(fullPath);
    std::lock_guard lock(_async->mutex);
    auto [entry, first] = _async->waiting.try_emplace(key);
    entry->second.push_back(std::move(callback));
    if (first) {
        _async->jobs.push_back({key});
        _async->start(this);
        _async->wake.notify_one();
    }
}

Texture2D* TextureCache::joinAsync(const std::string& fullPath, bool& unqueued)
{
    unqueued = false;
    if (!_async) {
        return nullptr;
    }
    std::unique_lock lock(_async->mutex);
    auto& jobs = _async->jobs;
    if (auto queued = std::find_if(
            jobs.begin(), jobs.end(), [&](const AsyncState::Job& job) { return job.path == fullPath; });
        queued != jobs.end()) {
        jobs.erase(queued);
        unqueued = true;
        return nullptr;
    }
    if (_async->decoding != fullPath && _async->lastPath != fullPath) {
        return nullptr;
    }
    _async->decoded.wait(lock, [&] { return _async->decoding != fullPath; });
    // The worker may have gone on to decode another file meanwhile; then this one is decoded again.
    if (_async->lastPath != fullPath || !_async->lastImage) {
        return nullptr;
    }
    const std::shared_ptr<Texture2D::Image> image = std::move(_async->lastImage);
    const FileStamp stamp = _async->lastStamp;
    _async->lastPath.clear();
    lock.unlock();
    // The worker's own call back finds the texture in the cache and hands it to those waiting.
    return adopt(fullPath, stamp, *image);
}

Texture2D* TextureCache::adopt(const std::string& path, const FileStamp& stamp, const Texture2D::Image& image)
{
    if (!image.valid()) {
        return nullptr;
    }
    auto* made = new Texture2D();
    Texture2D* texture = nullptr;
    if (made->initWithImage(image)) {
        made->setPath(path);
        _textures.emplace(path, Held {made, stamp, currentGLContext()});
        texture = made;
    }
    made->release();
    return texture;
}

void TextureCache::finishAsync(const std::string& path, const FileStamp& stamp, const Texture2D::Image& image)
{
    std::vector<LoadedCallback> callbacks;
    if (_async) {
        std::lock_guard lock(_async->mutex);
        auto found = _async->waiting.find(path);
        if (found != _async->waiting.end()) {
            callbacks = std::move(found->second);
            _async->waiting.erase(found);
        }
        // Taken up now: the worker's picture is no longer held for a waiting load.
        if (_async->lastPath == path) {
            _async->lastPath.clear();
            _async->lastImage.reset();
        }
    }
    Texture2D* texture = getTextureForKey(path);
    if (!texture) {
        texture = adopt(path, stamp, image);
    }
    RefPtr<Texture2D> keep(texture);
    for (auto& callback : callbacks) {
        if (callback) {
            callback(texture);
        }
    }
}

} // namespace eng
