#pragma once

#include "Render/Texture2D.h"
#include "Resources/ThreadPool.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace kz2 {

enum class ResourceKind : std::int32_t {
    SpriteSheet = 0,
    Audio = 1,
    SceneFile = 2,
    CachedSceneFile = 3,
    Entity = 4,
    Texture = 5,
    Unmanaged = 6,
};

// Resources loaded and unloaded together. Files are read on the shared worker pool; everything that
// touches an engine cache runs on the main thread, which learns of completion by polling
// `isPackageLoaded` once a frame. All members are called on the main thread.
class ResourcePackage {
public:
    struct Resource {
        ResourceKind kind = ResourceKind::Unmanaged;
        std::string name;
        std::string textureKey;
    };
    using Loader = std::function<Resource()>;

    ResourcePackage() = default;
    explicit ResourcePackage(std::string packageName);
    // Drops what is pending without unloading anything: those loads still finish into the caches.
    ~ResourcePackage() = default;
    ResourcePackage(const ResourcePackage&) = delete;
    ResourcePackage& operator=(const ResourcePackage&) = delete;

    const std::string& getName() const { return name; }
    void setName(std::string packageName) { name = std::move(packageName); }
    const std::vector<Resource>& getResources() const { return resources; }

    // `params`, when given, must live until the sheet has loaded.
    void addSpriteSheet(const std::string& sheetName, const eng::Texture2D::TexParams* params = nullptr);
    void addTexture(const std::string& textureName);
    void addTextureWithPath(const std::string& key, const std::string& path);
    void addSceneFile(const std::string& sceneName);
    void addCachedSceneFile(const std::string& sceneName, int count);
    void addAudio(const std::string& soundName, bool flag);
    void addEntity(const std::string& entityName);
    void addUnmangedResource(Loader loader);

    // Collects finished loads; true once nothing is pending. Rethrows a worker's exception.
    bool isPackageLoaded();
    // Runs the main-thread queue until the package has loaded. Only for packages whose loads all
    // complete through that queue (sounds, scenes): texture loads finish in the frame update.
    void wait();
    void unload();
    // Forgets every resource that `other` lists too (same kind and name).
    void difference(const ResourcePackage& other);

    static ThreadPool& getPoolInstance();
    // For a caller that steps the clock itself, between two frames: waits until the pool has no
    // load waiting or running, running the main thread's share of their work meanwhile, so that a
    // load ends before the same frame however long the machine takes. False when the pool is still
    // busy after `patience`: the next frame would then see the loads end by the wall clock.
    static bool finishLoads(std::chrono::nanoseconds patience);

private:
    void queue(std::function<Resource()> work);
    void recordEntities();

    std::string name;
    std::vector<Resource> resources;
    std::vector<std::string> pendingEntities;
    std::vector<std::shared_future<Resource>> pendingResults;
};

// Workers for a platform that reports `cores` processor cores (0 when it does not answer).
constexpr std::size_t poolWorkersForCores(int cores)
{
    constexpr int SpareWorkers = 2; // file reads wait on the main thread, so a few more than cores
    return static_cast<std::size_t>((cores > 0 ? cores : 0) + SpareWorkers);
}

} // namespace kz2
