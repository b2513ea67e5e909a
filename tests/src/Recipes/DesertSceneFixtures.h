/*
 * Holds tiny JSON scenes for the desert creatures and puts them into the shared scene cache under
 * their names. One function registers the whole table before a test creates its entities, and the
 * other takes the same names out afterwards. The clips of a scene lie end to end on one timeline,
 * each starting at the frame where the one before it ends, so a longer clip shifts those after it
 * and can outgrow the frame limits that tests wait with.
 */
#pragma once

#include "Resources/SceneFileCache.h"

#include <utility>

namespace kz2::testing {

// Small stand-ins for the desert creatures' editor scenes: the named nodes their code looks up, and
// clips of known lengths (frames at 60 a second).
inline const std::pair<const char*, const char*> DesertScenes[] = {
    {"desertgenie_body", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "desertgenie_body", "children": [
    {"type": "node", "name": "Node_genie", "children": [
      {"type": "node", "name": "sparkle", "position": [10, 20]}]}]},
  "timeline": {"duration": 70, "clips": [{"name": "geniepop", "start": 0, "end": 10},
    {"name": "genieloop", "start": 10, "end": 40}, {"name": "sparklespell", "start": 40, "end": 55},
    {"name": "handsdown", "start": 55, "end": 70}]}})"},
    {"desertgenie_sparkle", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "desertgenie_sparkle"},
  "timeline": {"duration": 20, "clips": [{"name": "sparkle", "start": 0, "end": 20}]}})"},
    {"desertgenie_lamp", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "desertgenie_lamp"},
  "timeline": {"duration": 45, "clips": [{"name": "lampwiggle", "start": 0, "end": 12},
    {"name": "smoke", "start": 12, "end": 30}, {"name": "smokepop", "start": 30, "end": 45}]}})"},
    {"desertmonsterscorpion", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "desertmonsterscorpion", "children": [
    {"type": "node", "name": "body", "position": [0, 40]}]},
  "timeline": {"duration": 30, "clips": [{"name": "idle", "start": 0, "end": 30}]}})"},
    {"mini-scorpion", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "mini-scorpion"},
  "timeline": {"duration": 80, "clips": [{"name": "walk", "start": 0, "end": 20},
    {"name": "idle", "start": 20, "end": 40}, {"name": "crush1", "start": 40, "end": 50},
    {"name": "crush2", "start": 50, "end": 60}, {"name": "crush3", "start": 60, "end": 70},
    {"name": "crush4", "start": 70, "end": 80}]}})"},
    {"desertmonstergreen", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "desertmonstergreen", "children": [
    {"type": "node", "name": "body"}]},
  "timeline": {"duration": 30, "clips": [{"name": "idle", "start": 0, "end": 30}]}})"},
};

// Call it before a recipe runs, so that the creature finds its scene by name.
inline void addDesertScenes()
{
    for (const auto& [name, bytes] : DesertScenes) {
        SceneFileCache::getInstance().addSceneNodeWithFileContent(name, bytes);
    }
}

// Call it once the entities built from these scenes are gone. The cache is a singleton, so a scene
// left in it would still be there for later tests.
inline void removeDesertScenes()
{
    // Walks the same table as the registration, so a scene added there is also removed without a
    // change here.
    for (const auto& [name, bytes] : DesertScenes) {
        SceneFileCache::getInstance().removeCached(name);
        SceneFileCache::getInstance().remove(name);
    }
}

} // namespace kz2::testing
