#pragma once

#include "Base/Ref.h"
#include "Core/VectorMap.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {
class Node;
class Timeline;
struct Keyframe;
} // namespace eng

namespace kz2 {

// Visits every key of the timeline's frame tracks; a missing timeline has none.
void forEachFrameKey(eng::Timeline* timeline, const std::function<void(eng::Keyframe&)>& visit);

// One pre-built instance of a scene: its root and the timelines that animate its nodes.
class CachedSceneNode : public eng::Ref {
public:
    struct Animation {
        eng::Node* target = nullptr; // inside the instance's tree, which the record owns
        eng::RefPtr<eng::Timeline> timeline;
    };

    bool init(eng::Node* root, bool isThemeDependent);

    eng::Node* getNode() const { return node.get(); }
    std::vector<Animation>& getTimelines() { return timelines; }
    bool isThemeDependent() const { return themeDependent; }

private:
    eng::RefPtr<eng::Node> node;
    std::vector<Animation> timelines;
    bool themeDependent = false;
};

// The editor scene files of the game: their bytes, pools of pre-built instances handed out and taken
// back once only the pool holds them, and the rewriting of the default art's frame names into the
// active theme's. Main thread only.
class SceneFileCache {
public:
    struct Part {
        std::string name;
        int zOrder = 0;
    };

    static SceneFileCache& getInstance();

    void addSceneNodeWithFile(const std::string& sceneName);
    void addSceneNodeWithFileContent(const std::string& sceneName, std::string bytes);

    // A pooled instance (its timeline attached under the timeline tag, paused at frame 0) or a new node.
    eng::Node* createNode(const std::string& sceneName);
    // A clone for the caller to run, or null when the scene has no timeline.
    eng::Timeline* createTimeline(const std::string& sceneName);
    eng::Timeline* createTimelineWithFileContent(const std::string& sceneName, std::string_view bytes);

    void addCachedSceneNodes(const std::string& sceneName, int count, bool themeDependent);
    void addCachedSceneNodesWithFileContent(
        const std::string& sceneName, std::string_view bytes, int count, bool themeDependent);
    void addCachedComplexSceneNodes(
        const std::string& sceneName, const std::vector<Part>& parts, int count, bool themeDependent);

    bool containsSceneFile(const std::string& sceneName) const;
    bool containsCachedSceneFile(const std::string& sceneName) const;
    std::vector<eng::RefPtr<eng::Node>> getCachedSceneNodes(const std::string& sceneName) const;
    std::size_t freeCount(const std::string& sceneName) const;

    void remove(const std::string& sceneName);
    void removeCached(const std::string& sceneName);
    void removeSceneNodes();

    void reloadCachedSceneNodes(bool themeOnly);
    // Takes back every handed-out instance that nothing but its record holds.
    void update();

    static void processSpriteFramesOnNode(eng::Node* node);
    static void reloadSpriteFramesOnNode(eng::Node* node);
    static void processAnimationsSpriteFrames(eng::Timeline* timeline);
    static void reloadAnimationsSpriteFrames(eng::Timeline* timeline);
    static void reloadAnimationsSpriteFramesOnCachedNode(CachedSceneNode* instance);

private:
    using Key = std::uint64_t;
    using Instances = std::vector<eng::RefPtr<CachedSceneNode>>;

    SceneFileCache() = default;
    static Key keyOf(std::string_view sceneName);
    const std::string* bytesOf(std::string_view sceneName) const;
    void addInstance(const std::string& sceneName, eng::Node* root, bool themeDependent);

    vector_map<Key, std::string> fileData;
    std::map<Key, Instances> freeNodes;
    std::map<Key, Instances> usedNodes;
};

} // namespace kz2
