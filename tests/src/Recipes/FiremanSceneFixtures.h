#pragma once

#include "Resources/SceneFileCache.h"

#include <utility>

namespace kz2::testing {

// Small stand-ins for the fireman's editor scenes: the named nodes the code looks up, and clips of
// known lengths (frames at 60 a second).
inline const std::pair<const char*, const char*> FiremanScenes[] = {
    {"fireburningplatform", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "fireburningplatform", "children": [
    {"type": "node", "name": "BurningPlatformNode", "children": [
      {"type": "sprite", "name": "platform"}]}]},
  "timeline": {"duration": 60, "clips": [{"name": "startfire", "start": 0, "end": 20},
    {"name": "fireloop", "start": 20, "end": 40}, {"name": "endfire", "start": 40, "end": 60}]}})"},
    {"fireman_kitty", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "fireman_kitty", "children": [
    {"type": "sprite", "name": "fireman_kitty_body_1", "position": [0, 30]}]},
  "timeline": {"duration": 60, "clips": [{"name": "idle", "start": 0, "end": 30},
    {"name": "happy", "start": 30, "end": 60}]}})"},
    {"firesmoke", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "firesmoke"},
  "timeline": {"duration": 30, "clips": [{"name": "smokeloop", "start": 0, "end": 30}]}})"},
};

// The burning platform's scene as a slip of the content leaves it: no named node and no timeline.
inline constexpr const char* BareBurningScene = R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "fireburningplatform"}})";

inline void addFiremanScenes()
{
    for (const auto& [name, bytes] : FiremanScenes) {
        SceneFileCache::getInstance().addSceneNodeWithFileContent(name, bytes);
    }
}

inline void removeFiremanScenes()
{
    for (const auto& [name, bytes] : FiremanScenes) {
        SceneFileCache::getInstance().removeCached(name);
        SceneFileCache::getInstance().remove(name);
    }
}

inline void useBareBurningScene()
{
    removeFiremanScenes();
    SceneFileCache::getInstance().addSceneNodeWithFileContent("fireburningplatform", BareBurningScene);
}

} // namespace kz2::testing
