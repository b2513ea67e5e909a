/*
 * Puts a fixed table of JSON scene texts into the shared scene file cache under their scene names,
 * and takes the same names out again. The lumber scenario fixture adds them in SetUp, before a
 * test builds its creatures, and removes them in TearDown, after the scene's entities are
 * destroyed. Clip lengths and event frames here are matched by constants in that test:
 * walkFromKnock runs from 60 to 109, giving WalkFromKnockFrames = 49, and platform_down at 30 is
 * DropFrame. A change to one side needs the same change to the other.
 */
#pragma once

#include "Resources/SceneFileCache.h"

#include <utility>

namespace kz2::testing {

// Small stand-ins for the woodland creatures' editor scenes: the named nodes their code looks up,
// and clips and events of known lengths (frames at 60 a second). The knocking beaver's two walks
// take 109 frames together: 120 points at 1.1 a frame.
inline const std::pair<const char*, const char*> LumberScenes[] = {
    {"beaverknocktail", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "beaverknocktail", "children": [
    {"type": "node", "name": "beaverBody", "position": [0, 20]}]},
  "timeline": {"duration": 139, "clips": [{"name": "walkToKnock", "start": 0, "end": 60},
    {"name": "walkFromKnock", "start": 60, "end": 109}, {"name": "idle", "start": 109, "end": 139}]}})"},
    {"beaverknock", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "beaverknock", "children": [
    {"type": "node", "name": "beaverBody", "position": [0, 20]},
    {"type": "node", "name": "platformNode", "position": [60, -20]},
    {"type": "node", "name": "platformplaceholder", "position": [40, 30]}]},
  "timeline": {"duration": 90, "clips": [{"name": "walkAndDrop", "start": 0, "end": 60},
    {"name": "idle", "start": 60, "end": 90}],
    "events": [{"frame": 10, "name": "platform_up"}, {"frame": 30, "name": "platform_down"}]}})"},
    {"nutsbeaver", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "nutsbeaver", "children": [
    {"type": "node", "name": "body", "position": [0, 40], "children": [
      {"type": "node", "name": "acorn 1", "position": [-30, 30], "rotation": 10, "tag": 11},
      {"type": "node", "name": "acorn 2", "position": [-18, 34], "tag": 12},
      {"type": "node", "name": "acorn 3", "position": [-6, 36], "tag": 13},
      {"type": "node", "name": "acorn 4", "position": [6, 36], "tag": 14},
      {"type": "node", "name": "acorn 5", "position": [18, 34], "tag": 15},
      {"type": "node", "name": "acorn 6", "position": [30, 30], "rotation": -10, "tag": 16}]}]},
  "timeline": {"duration": 80, "clips": [{"name": "idle", "start": 0, "end": 30},
    {"name": "openarms", "start": 30, "end": 50}, {"name": "giggle", "start": 50, "end": 80}]}})"},
    {"buffalo", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "buffalo", "children": [
    {"type": "node", "name": "body", "position": [0, 30]},
    {"type": "node", "name": "head", "position": [40, 40]}]},
  "timeline": {"duration": 100, "clips": [{"name": "idle", "start": 0, "end": 30},
    {"name": "beginwalk", "start": 30, "end": 40}, {"name": "animation0", "start": 40, "end": 70},
    {"name": "endwalk", "start": 70, "end": 80}]}})"},
};

// Call this before creating entities whose recipes load these scenes by name; each call goes
// through the whole table.
inline void addLumberScenes()
{
    for (const auto& [name, bytes] : LumberScenes) {
        // The texts are string literals with static storage, so these pointers stay valid until
        // the program ends.
        SceneFileCache::getInstance().addSceneNodeWithFileContent(name, bytes);
    }
}

inline void removeLumberScenes()
{
    // Looping over the same table means a scene added to it is also removed, with no second list
    // to maintain.
    for (const auto& [name, bytes] : LumberScenes) {
        SceneFileCache::getInstance().removeCached(name);
        SceneFileCache::getInstance().remove(name);
    }
}

} // namespace kz2::testing
