/*
 * Keeps the bytes of scene files by hashed name, and pools of ready-built scene nodes split into a
 * free and a used list. createNode hands out a free instance if there is one and otherwise builds
 * a node from the bytes, reading the file first if needed. update, which has to be called
 * regularly for the pool to refill, moves instances that nobody else references back to the free
 * list. Theming works in two steps throughout: the default folder is taken out of frame names,
 * then the theme's frames are looked up by the shorter names.
 */
#include "Resources/SceneFileCache.h"

#include "Actions/ActionManager.h"
#include "Base/Report.h"
#include "Files/FileUtils.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/Texture2D.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Timeline/SceneReader.h"
#include "Timeline/Timeline.h"
#include "Timeline/TimelineCache.h"
#include "Utils/Hash.h"

#include <algorithm>
#include <functional>

namespace kz2 {
namespace {

constexpr std::string_view DefaultArtFolder = "original/";
constexpr std::uint8_t OpaqueAlpha = 255;

std::string scenePath(std::string_view sceneName)
{
    return "skeno/" + std::string(sceneName) + ".scene";
}

// The name with its first "original/" taken out; false when it has none.
bool stripDefaultFolder(const std::string& name, std::string& stripped)
{
    // Turns original/hat.png into hat.png and a/original/b.png into a/b.png. The output is left
    // untouched when the folder does not occur.
    const std::size_t at = name.find(DefaultArtFolder);
    if (at == std::string::npos) {
        return false;
    }
    stripped = name;
    stripped.erase(at, DefaultArtFolder.size());
    return true;
}

void forEachSprite(eng::Node* node, const std::function<void(eng::Sprite&)>& visit)
{
    if (node == nullptr) {
        return;
    }
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) {
        visit(*sprite);
    }
    for (eng::Node* child : node->getChildren()) {
        forEachSprite(child, visit);
    }
}

// Loaded scenes carry their own timeline on their root; the pool keeps it apart and attaches it at
// each hand-out instead.
eng::RefPtr<eng::Timeline> detachTimeline(eng::Node* root)
{
    // The reference is taken before the action is stopped, since stopping it could otherwise
    // release the timeline.
    eng::RefPtr<eng::Timeline> timeline(
        dynamic_cast<eng::Timeline*>(root->getActionByTag(eng::TimelineActionTag)));
    if (timeline) {
        root->stopActionByTag(eng::TimelineActionTag);
    }
    return timeline;
}

// The order matters: the second step looks frames up by the base names that the first one sets. A
// null timeline passes through both without effect.
void themeTimeline(eng::Timeline* timeline)
{
    SceneFileCache::processAnimationsSpriteFrames(timeline);
    SceneFileCache::reloadAnimationsSpriteFrames(timeline);
}

} // namespace

void forEachFrameKey(eng::Timeline* timeline, const std::function<void(eng::Keyframe&)>& visit)
{
    if (timeline == nullptr) {
        return;
    }
    for (eng::TimelineTrack& track : timeline->getTracks()) {
        if (track.property != eng::TrackProperty::Frame) {
            continue;
        }
        for (eng::Keyframe& key : track.keys) {
            visit(key);
        }
    }
}

bool CachedSceneNode::init(eng::Node* root, bool isThemeDependent)
{
    node = root;
    themeDependent = isThemeDependent;
    return root != nullptr;
}

SceneFileCache& SceneFileCache::getInstance()
{
    static SceneFileCache instance;
    return instance;
}

SceneFileCache::Key SceneFileCache::keyOf(std::string_view sceneName)
{
    return sdbm(sceneName);
}

// Null means the scene was never stored or has been removed; a pointer to an empty string means it
// was stored without content, as happens for a missing file.
const std::string* SceneFileCache::bytesOf(std::string_view sceneName) const
{
    auto found = fileData.find(keyOf(sceneName));
    return found == fileData.end() ? nullptr : &found->second;
}

void SceneFileCache::addSceneNodeWithFile(const std::string& sceneName)
{
    if (bytesOf(sceneName) != nullptr) {
        return;
    }
    auto& files = eng::FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(scenePath(sceneName));
    std::string bytes;
    if (path.empty() || !files.isFileExist(path)) {
        eng::reportf("{}: no such scene file", scenePath(sceneName));
    } else {
        bytes = files.getStringFromFile(path);
    }
    // Empty bytes are stored for a missing file as well. That keeps it from being searched for and
    // reported again, and lets callers dereference bytesOf right after this call.
    fileData.insert(keyOf(sceneName), std::move(bytes));
}

void SceneFileCache::addSceneNodeWithFileContent(const std::string& sceneName, std::string bytes)
{
    if (bytesOf(sceneName) == nullptr) {
        fileData.insert(keyOf(sceneName), std::move(bytes));
    }
}

eng::Node* SceneFileCache::createNode(const std::string& sceneName)
{
    Instances& free = freeNodes[keyOf(sceneName)];
    if (!free.empty()) {
        eng::RefPtr<CachedSceneNode> instance = free.back();
        free.pop_back();
        // From here on update watches the instance and takes it back once its node's reference
        // count is 1. The caller therefore has to hold its own reference before the next update,
        // or the node returns to the free list while in use.
        usedNodes[keyOf(sceneName)].push_back(instance);
        auto* actions = eng::Director::getInstance()->getActionManager();
        for (CachedSceneNode::Animation& animation : instance->getTimelines()) {
            actions->addAction(animation.timeline.get(), animation.target, !animation.target->isRunning());
            // Rewinds what the last user played, and the tag lets the timeline be found on its
            // target just as on a freshly read scene.
            animation.timeline->gotoFrameAndPause(0);
            animation.timeline->setTag(eng::TimelineActionTag);
        }
        return instance->getNode();
    }
    if (bytesOf(sceneName) == nullptr) {
        addSceneNodeWithFile(sceneName);
    }
    const std::string& bytes = *bytesOf(sceneName);
    // A missing file was reported when its empty bytes were kept.
    eng::Node* node = bytes.empty() ? eng::Node::create()
                                    : eng::SceneReader::createNodeWithContent(bytes, scenePath(sceneName));
    processSpriteFramesOnNode(node);
    reloadSpriteFramesOnNode(node);
    themeTimeline(dynamic_cast<eng::Timeline*>(node->getActionByTag(eng::TimelineActionTag)));
    return node;
}

eng::Timeline* SceneFileCache::createTimeline(const std::string& sceneName)
{
    if (bytesOf(sceneName) == nullptr) {
        addSceneNodeWithFile(sceneName);
    }
    return createTimelineWithFileContent(sceneName, *bytesOf(sceneName));
}

eng::Timeline* SceneFileCache::createTimelineWithFileContent(
    const std::string& sceneName, std::string_view bytes)
{
    if (bytes.empty()) {
        return nullptr;
    }
    eng::Timeline* kept = eng::TimelineCache::getInstance()->getTimelineWithContent(sceneName, bytes);
    if (kept == nullptr) {
        return nullptr;
    }
    // Theming rewrites the frame names in the keys, so it is done on a clone and not on the
    // timeline that the cache keeps for later calls.
    eng::Timeline* clone = kept->clone();
    themeTimeline(clone);
    return clone;
}

// Sprites of a pooled node just lose the default folder from their names here; their themed frames
// come with reloadCachedSceneNodes. The new instance goes to the back of the free list, where
// callers pick it up to add its timelines.
void SceneFileCache::addInstance(const std::string& sceneName, eng::Node* root, bool themeDependent)
{
    processSpriteFramesOnNode(root);
    freeNodes[keyOf(sceneName)].emplace_back(eng::createAutoreleased<CachedSceneNode>(root, themeDependent));
}

void SceneFileCache::addCachedSceneNodes(const std::string& sceneName, int count, bool themeDependent)
{
    addSceneNodeWithFile(sceneName);
    addCachedSceneNodesWithFileContent(sceneName, *bytesOf(sceneName), count, themeDependent);
}

// Adds to the instances already pooled: two calls with a count of 3 leave 6 free ones. The bytes
// are used but not stored, so containsSceneFile does not change. Empty bytes give plain empty
// nodes without a timeline.
void SceneFileCache::addCachedSceneNodesWithFileContent(
    const std::string& sceneName, std::string_view bytes, int count, bool themeDependent)
{
    for (int i = 0; i < count; ++i) {
        eng::Node* root = bytes.empty()
            ? eng::Node::create()
            : eng::SceneReader::createNodeWithContent(bytes, scenePath(sceneName));
        eng::RefPtr<eng::Timeline> timeline = detachTimeline(root);
        addInstance(sceneName, root, themeDependent);
        if (timeline) {
            themeTimeline(timeline.get());
            freeNodes[keyOf(sceneName)].back()->getTimelines().push_back({root, timeline});
        }
    }
}

void SceneFileCache::addCachedComplexSceneNodes(
    const std::string& sceneName, const std::vector<Part>& parts, int count, bool themeDependent)
{
    for (int i = 0; i < count; ++i) {
        eng::Node* container = eng::Node::create();
        std::vector<CachedSceneNode::Animation> animations;
        for (const Part& part : parts) {
            addSceneNodeWithFile(part.name);
            const std::string& bytes = *bytesOf(part.name);
            if (bytes.empty()) {
                continue;
            }
            eng::Node* partNode = eng::SceneReader::createNodeWithContent(bytes, scenePath(part.name));
            eng::RefPtr<eng::Timeline> timeline = detachTimeline(partNode);
            partNode->setName(part.name);
            container->addChild(partNode, part.zOrder);
            // The timeline's target is the part, not the container, so each part plays its own
            // animation when createNode attaches them. Parts without bytes were skipped above and
            // leave no child.
            if (timeline) {
                themeTimeline(timeline.get());
                animations.push_back({partNode, timeline});
            }
        }
        addInstance(sceneName, container, themeDependent);
        freeNodes[keyOf(sceneName)].back()->getTimelines() = std::move(animations);
    }
}

bool SceneFileCache::containsSceneFile(const std::string& sceneName) const
{
    return bytesOf(sceneName) != nullptr;
}

// An empty list does not count, because createNode and update leave such lists behind in the maps.
bool SceneFileCache::containsCachedSceneFile(const std::string& sceneName) const
{
    auto holds = [&](const std::map<Key, Instances>& lists) {
        auto found = lists.find(keyOf(sceneName));
        return found != lists.end() && !found->second.empty();
    };
    return holds(freeNodes) || holds(usedNodes);
}

// Free instances come first, then used ones. The returned references raise the counts, so update
// does not reclaim a used node while the caller keeps the result.
std::vector<eng::RefPtr<eng::Node>> SceneFileCache::getCachedSceneNodes(const std::string& sceneName) const
{
    std::vector<eng::RefPtr<eng::Node>> roots;
    for (const auto* lists : {&freeNodes, &usedNodes}) {
        if (auto found = lists->find(keyOf(sceneName)); found != lists->end()) {
            for (const auto& instance : found->second) {
                roots.emplace_back(instance->getNode());
            }
        }
    }
    return roots;
}

std::size_t SceneFileCache::freeCount(const std::string& sceneName) const
{
    auto found = freeNodes.find(keyOf(sceneName));
    return found == freeNodes.end() ? 0 : found->second.size();
}

void SceneFileCache::remove(const std::string& sceneName)
{
    fileData.erase(keyOf(sceneName));
}

// Drops the pool's references, also to instances in use. A node held elsewhere lives on through
// its holder but no longer comes back to the pool.
void SceneFileCache::removeCached(const std::string& sceneName)
{
    freeNodes.erase(keyOf(sceneName));
    usedNodes.erase(keyOf(sceneName));
}

// Empties the stored bytes; both pools stay as they are.
void SceneFileCache::removeSceneNodes()
{
    fileData = {};
}

// Covers nodes in use too, so a theme change shows on the ones already handed out. With themeOnly,
// instances added as not theme dependent keep their art.
void SceneFileCache::reloadCachedSceneNodes(bool themeOnly)
{
    for (auto* lists : {&freeNodes, &usedNodes}) {
        for (auto& [key, instances] : *lists) {
            for (auto& instance : instances) {
                if (!themeOnly || instance->isThemeDependent()) {
                    reloadSpriteFramesOnNode(instance->getNode());
                    reloadAnimationsSpriteFramesOnCachedNode(instance.get());
                }
            }
        }
    }
}

void SceneFileCache::update()
{
    for (auto& [key, used] : usedNodes) {
        // A count of 1 is the pool's own reference. Instances still held move to the front in
        // their old order: with counts 2, 1 and 3, the first and third stay and the second is
        // freed.
        auto released = std::stable_partition(
            used.begin(), used.end(), [](const eng::RefPtr<CachedSceneNode>& instance) {
                return instance->getNode()->referenceCount() != 1;
            });
        Instances& free = freeNodes[key];
        for (auto next = released; next != used.end(); ++next) {
            eng::Node* root = (*next)->getNode();
            root->setScale(1.0f);
            root->setOpacity(OpaqueAlpha);
            root->setPosition(0.0f, 0.0f);
            root->setRotation(0.0f);
            root->stopAllActions();
            // Stopping the root's actions does not reach timelines that run on a child, as in
            // nodes built from parts. The instance still holds each timeline, so createNode can
            // attach it again.
            for (CachedSceneNode::Animation& animation : (*next)->getTimelines()) {
                animation.target->stopAction(animation.timeline.get());
            }
            free.push_back(*next);
        }
        used.erase(released, used.end());
    }
}

void SceneFileCache::processSpriteFramesOnNode(eng::Node* node)
{
    forEachSprite(node, [](eng::Sprite& sprite) {
        eng::SpriteFrame* frame = sprite.getSpriteFrame();
        std::string stripped;
        if (frame != nullptr && stripDefaultFolder(frame->getName(), stripped)) {
            frame->setName(stripped);
        }
    });
}

void SceneFileCache::reloadSpriteFramesOnNode(eng::Node* node)
{
    forEachSprite(node, [](eng::Sprite& sprite) {
        eng::SpriteFrame* frame = sprite.getSpriteFrame();
        if (frame == nullptr) {
            return;
        }
        const std::string name = frame->getName();
        if (!resourceHelper::containsSpriteFrameForTheme(name.c_str(), false)) {
            return;
        }
        if (eng::SpriteFrame* themed = resourceHelper::getSpriteFrameForTheme(name.c_str())) {
            // The themed frame takes over the old name, so the next reload, perhaps under another
            // theme, starts from the same name. Without this the lookup would depend on the theme
            // applied before.
            themed->setName(name);
            sprite.setSpriteFrame(themed);
        }
    });
}

void SceneFileCache::processAnimationsSpriteFrames(eng::Timeline* timeline)
{
    forEachFrameKey(timeline, [](eng::Keyframe& key) {
        std::string stripped;
        if (stripDefaultFolder(key.frameName, stripped)) {
            key.baseName = stripped;
        }
    });
}

// Reads the base name and writes the frame name, so the source survives and repeated theme changes
// do not build on each other. A key whose base name has no frame for the theme keeps its present
// frame name.
void SceneFileCache::reloadAnimationsSpriteFrames(eng::Timeline* timeline)
{
    forEachFrameKey(timeline, [](eng::Keyframe& key) {
        if (resourceHelper::containsSpriteFrameForTheme(key.baseName.c_str(), true)) {
            key.frameName = resourceHelper::getSpriteNameForTheme(key.baseName.c_str());
        }
    });
}

// Pooled timelines are held apart from their nodes, so a walk over the node's sprites does not
// reach them.
void SceneFileCache::reloadAnimationsSpriteFramesOnCachedNode(CachedSceneNode* instance)
{
    for (CachedSceneNode::Animation& animation : instance->getTimelines()) {
        reloadAnimationsSpriteFrames(animation.timeline.get());
    }
}

} // namespace kz2
