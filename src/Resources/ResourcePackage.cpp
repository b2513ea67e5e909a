/*
 * Queues the loads of a package, collects their results and later releases what was loaded. A load
 * runs on a pool worker, which as a rule reads bytes, hands the cache registration to the main
 * thread and blocks until that is done. Its future sits in pendingResults until isPackageLoaded
 * moves the result to resources, the list that unload and difference work from. Because workers
 * block on the scheduler's queue, a main thread that waits for them has to keep running that
 * queue.
 */
#include "Resources/ResourcePackage.h"

#include "Audio/AudioEngine.h"
#include "Base/Report.h"
#include "Core/Entity.h"
#include "Core/EntityCache.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Files/FileUtils.h"
#include "Render/SpriteFrameCache.h"
#include "Render/TextureCache.h"
#include "Resources/ResourceHooks.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"

#include <algorithm>
#include <chrono>
#include <sched.h>
#include <thread>

namespace kz2 {
namespace {

const std::string ResourceFolder = "res/";
const std::string SceneFolder = "skeno/";
const std::string SceneExtension = ".scene";
const std::string SheetExtension = ".plist";
const std::string ImageExtension = ".png";
constexpr std::chrono::microseconds LoadPoll {100};

void postToMain(std::function<void()> function)
{
    eng::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(function));
}

// Runs `work` on the main thread and waits for it: the worker's half of every cache registration.
// The promise is shared because the main thread's part may finish in a later callback.
using Done = std::shared_ptr<std::promise<bool>>;
// A std::function needs a copyable callable, which a std::promise is not, hence also the shared
// pointer. The work may refer to the worker's locals, as the worker stays here until the promise
// is set; work that never sets it would hold the worker for good.
void onMainThreadAndWait(std::function<void(const Done&)> work)
{
    auto done = std::make_shared<std::promise<bool>>();
    std::future<bool> answered = done->get_future();
    postToMain([done, work = std::move(work)] { work(done); });
    answered.wait();
}

std::string readSceneBytes(const std::string& path)
{
    return path.empty() ? std::string() : eng::FileUtils::getInstance().getStringFromFile(path);
}

std::string scenePath(const std::string& sceneName)
{
    return eng::FileUtils::getInstance().fullPathForFilename(SceneFolder + sceneName + SceneExtension);
}

} // namespace

ResourcePackage::ResourcePackage(std::string packageName)
    : name(std::move(packageName))
{
}

ThreadPool& ResourcePackage::getPoolInstance()
{
    // Never destroyed: workers may still be finishing abandoned loads at exit.
    static ThreadPool* s_sharedPool = new ThreadPool(poolWorkersForCores(ResourceHooks::queryCoreCount()));
    return *s_sharedPool;
}

// The queue has to run inside the loop, because a worker waiting for its main-thread half does not
// become idle otherwise. The pool is tested before the clock, so an idle pool gives true even with
// a patience of zero.
bool ResourcePackage::finishLoads(std::chrono::nanoseconds patience)
{
    ThreadPool& pool = getPoolInstance();
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (!pool.isIdle()) {
        if (std::chrono::steady_clock::now() >= giveUp) {
            return false;
        }
        scheduler->runQueuedFunctions();
        std::this_thread::sleep_for(LoadPoll);
    }
    return true;
}

void ResourcePackage::queue(std::function<Resource()> work)
{
    pendingResults.push_back(getPoolInstance().enqueue(std::move(work)).share());
}

void ResourcePackage::addSpriteSheet(const std::string& sheetName, const eng::Texture2D::TexParams* params)
{
    auto& files = eng::FileUtils::getInstance();
    const std::string sheetKey = ResourceFolder + sheetName + SheetExtension;
    std::string sheetPath = files.fullPathForFilename(sheetKey);
    std::string imagePath = files.fullPathForFilename(ResourceFolder + sheetName + ImageExtension);
    // A file that is not found keeps its relative key as its path, so the report can still name
    // it: for a sheet called a/b that is res/a/b.plist.
    if (sheetPath.empty()) {
        sheetPath = sheetKey;
    }
    if (imagePath.empty()) {
        imagePath = ResourceFolder + sheetName + ImageExtension;
    }
    // An image already in the texture cache counts as the whole sheet: nothing is queued, but the
    // resource is recorded so that unload and difference know of it.
    if (eng::TextureCache::getInstance()->getTextureForKey(imagePath) != nullptr) {
        resources.push_back({ResourceKind::SpriteSheet, sheetPath, imagePath});
        return;
    }
    queue([sheetPath, imagePath, params] {
        std::string text;
        if (eng::FileUtils::getInstance().isFileExist(sheetPath)) {
            text = eng::FileUtils::getInstance().getStringFromFile(sheetPath);
        } else {
            eng::reportfOnce("{}: no such sprite sheet", sheetPath);
        }
        onMainThreadAndWait([&](const Done& done) {
            eng::TextureCache::getInstance()->addImageAsync(
                imagePath, [text, sheetPath, params, done](eng::Texture2D* texture) {
                    if (texture != nullptr) {
                        if (params != nullptr) {
                            texture->setTexParameters(*params);
                        }
                        if (!text.empty()) {
                            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(
                                text, texture, sheetPath);
                        }
                    }
                    // Set for a null texture too, since the worker is waiting on it; a failed
                    // image therefore still ends as a recorded resource.
                    done->set_value(true);
                });
        });
        return Resource {ResourceKind::SpriteSheet, sheetPath, imagePath};
    });
}

void ResourcePackage::addTexture(const std::string& textureName)
{
    const std::string key = ResourceFolder + textureName;
    addTextureWithPath(key, eng::FileUtils::getInstance().fullPathForFilename(key));
}

void ResourcePackage::addTextureWithPath(const std::string& key, const std::string& path)
{
    if (eng::TextureCache::getInstance()->getTextureForKey(key) != nullptr) {
        resources.push_back({ResourceKind::Texture, key, {}});
        return;
    }
    const std::string source = path.empty() ? key : path;
    queue([key, source] {
        onMainThreadAndWait([&](const Done& done) {
            eng::TextureCache::getInstance()->addImageAsync(
                source, [done](eng::Texture2D*) { done->set_value(true); });
        });
        return Resource {ResourceKind::Texture, key, key};
    });
}

void ResourcePackage::addSceneFile(const std::string& sceneName)
{
    if (SceneFileCache::getInstance().containsSceneFile(sceneName)) {
        resources.push_back({ResourceKind::SceneFile, sceneName, {}});
        return;
    }
    queue([sceneName, path = scenePath(sceneName)] {
        std::string bytes = readSceneBytes(path);
        onMainThreadAndWait([&](const Done& done) {
            SceneFileCache::getInstance().addSceneNodeWithFileContent(sceneName, bytes);
            done->set_value(true);
        });
        return Resource {ResourceKind::SceneFile, sceneName, {}};
    });
}

void ResourcePackage::addCachedSceneFile(const std::string& sceneName, int count)
{
    if (SceneFileCache::getInstance().containsCachedSceneFile(sceneName)) {
        resources.push_back({ResourceKind::CachedSceneFile, sceneName, {}});
        return;
    }
    // The worker reads the file, but the nodes are built in the main-thread part, so a large count
    // costs main-thread time. The false marks them as not theme dependent, which makes a
    // theme-only reload pass over them.
    queue([sceneName, count, path = scenePath(sceneName)] {
        std::string bytes = readSceneBytes(path);
        onMainThreadAndWait([&](const Done& done) {
            SceneFileCache::getInstance().addCachedSceneNodesWithFileContent(sceneName, bytes, count, false);
            done->set_value(true);
        });
        return Resource {ResourceKind::CachedSceneFile, sceneName, {}};
    });
}

void ResourcePackage::addAudio(const std::string& soundName, bool /*flag*/)
{
    // The sound facade never reports a sound as loaded, so every sound is preloaded here, at once.
    eng::AudioEngine::preload(soundName);
    resources.push_back({ResourceKind::Audio, soundName, {}});
}

// Keeps just the name; recordEntities makes the entity once the queued loads have been collected.
void ResourcePackage::addEntity(const std::string& entityName)
{
    pendingEntities.push_back(entityName);
}

// The loader runs on a worker, so engine caches are out of its reach unless it goes through the
// main thread. The kind of the resource it returns decides what unload does with it.
void ResourcePackage::addUnmangedResource(Loader loader)
{
    queue(std::move(loader));
}

bool ResourcePackage::isPackageLoaded()
{
    auto next = pendingResults.begin();
    while (next != pendingResults.end()) {
        if (next->wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++next;
            continue;
        }
        // The future leaves the list before get is called, so a load that threw is reported once
        // and the next poll goes on with the rest. With three loads pending and the first and
        // third ready, two move to resources, the second stays and the answer is false.
        std::shared_future<Resource> ready = *next;
        next = pendingResults.erase(next);
        resources.push_back(ready.get()); // rethrows what the worker threw
    }
    if (!pendingResults.empty()) {
        return false;
    }
    recordEntities();
    return true;
}

void ResourcePackage::recordEntities()
{
    EntityCache& cache = EntityCache::getInstance();
    for (const std::string& entityName : pendingEntities) {
        // An entity already in the cache is not made again, but is still recorded here. One that
        // cannot be made is skipped without a record, and as the list is cleared below it is not
        // tried again.
        if (!Entity::isValid(cache.getEntity(entityName))) {
            const EntityId made = ResourceHooks::createEntity(entityName);
            if (!Entity::isValid(made)) {
                continue;
            }
            cache.addEntity(entityName, made);
            MsgWithEntity added(Msg_Add_Entity_To_Scene, made);
            sendMessage(added);
        }
        resources.push_back({ResourceKind::Entity, entityName, {}});
    }
    pendingEntities.clear();
}

// Yields between polls instead of sleeping, so it keeps a core busy while the loads last.
void ResourcePackage::wait()
{
    while (!isPackageLoaded()) {
        eng::Director::getInstance()->getScheduler()->runQueuedFunctions();
        sched_yield();
    }
}

void ResourcePackage::unload()
{
    auto* textures = eng::TextureCache::getInstance();
    for (const Resource& resource : resources) {
        switch (resource.kind) {
        case ResourceKind::SpriteSheet:
            // Frames are found through their texture, so they go before the texture is dropped.
            if (eng::Texture2D* texture = textures->getTextureForKey(resource.textureKey)) {
                eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromTexture(texture);
            }
            textures->removeTextureForKey(resource.textureKey);
            break;
        case ResourceKind::Audio:
            eng::AudioEngine::uncache(resource.name);
            break;
        case ResourceKind::SceneFile:
            SceneFileCache::getInstance().remove(resource.name);
            break;
        case ResourceKind::CachedSceneFile:
            SceneFileCache::getInstance().removeCached(resource.name);
            break;
        case ResourceKind::Entity: {
            EntityCache& cache = EntityCache::getInstance();
            // The id is copied out before the cache entry goes, so the message can still name the
            // entity.
            const EntityId held = cache.getEntity(resource.name);
            if (Entity::isValid(held)) {
                cache.removeEntity(resource.name);
                MsgWithEntity removed(Msg_Remove_Entity_From_Scene, held);
                sendMessage(removed);
            }
            break;
        }
        case ResourceKind::Texture:
            textures->removeTextureForKey(resource.name);
            break;
        case ResourceKind::Unmanaged:
            break;
        }
    }
}

// Leaves what the other package does not list, so that a following unload spares the shared
// resources. Texture keys are not compared. Audio a and scene file b, set against audio a and
// texture b, leave scene file b, as its kind differs.
void ResourcePackage::difference(const ResourcePackage& other)
{
    std::erase_if(resources, [&](const Resource& mine) {
        return std::any_of(other.resources.begin(), other.resources.end(),
            [&](const Resource& theirs) { return theirs.kind == mine.kind && theirs.name == mine.name; });
    });
}

} // namespace kz2
