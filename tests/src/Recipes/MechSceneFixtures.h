/*
 * Feeds five hand-written JSON scenes to the shared SceneFileCache, so that tests can build mech
 * objects without the real scene files. One table of name and content pairs drives both functions:
 * the first registers each row, the second takes the same rows out again. Registration has to come
 * before a recipe looks a scene up by name, and removal belongs in the teardown, once the objects
 * built from the scenes are gone.
 */
#pragma once

#include "Resources/SceneFileCache.h"

#include <utility>

namespace kz2::testing {

// Small stand-ins for the mech world's editor scenes: the named nodes the code looks up, and clips
// of known lengths. The turret's muzzle lies straight above its 20-point head's pivot. The side legs' "jump"
// launches the suit at its frame 20.
inline const std::pair<const char*, const char*> MechScenes[] = {
    {"mechleftsmoothreverse3", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "mechleftsmoothreverse3", "children": [
    {"type": "sprite", "name": "zibbet", "position": [0, 90]},
    {"type": "node", "name": "toeReference", "position": [0, 0]}]},
  "timeline": {"duration": 40, "clips": [{"name": "jump", "start": 0, "end": 30},
    {"name": "contact", "start": 30, "end": 40}], "events": [{"frame": 20, "name": "launch_player"}]}})"},
    {"mechpucasmoothreverse3", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "mechpucasmoothreverse3", "children": [
    {"type": "sprite", "name": "zibbet", "position": [0, 90]},
    {"type": "node", "name": "footupReference", "position": [0, 0]}]},
  "timeline": {"duration": 40, "clips": [{"name": "jump", "start": 0, "end": 30},
    {"name": "contact", "start": 30, "end": 40}]}})"},
    {"mechgraymonster", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "mechgraymonster", "children": [{"type": "node", "name": "head"}]},
  "timeline": {"duration": 30, "clips": [{"name": "closed", "start": 0, "end": 10},
    {"name": "opening", "start": 10, "end": 20}, {"name": "idle", "start": 20, "end": 30}]}})"},
    {"mechgreenmonster", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "mechgreenmonster", "children": [{"type": "node", "name": "head_0"}]},
  "timeline": {"duration": 30, "clips": [{"name": "idle", "start": 0, "end": 30}]}})"},
    {"mechshootingplat", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "mechshootingplat", "children": [
    {"type": "node", "name": "handle", "position": [0, 20], "children": [
      {"type": "sprite", "name": "head", "position": [0, 30], "children": [
        {"type": "node", "name": "headTip", "position": [10, 30]}]}]}]},
  "timeline": {"duration": 10, "clips": [{"name": "on", "start": 0, "end": 10}]}})"},
};

// Each key equals the name of its scene's root node, so a renamed scene needs both changed
// together.
inline void addMechScenes()
{
    for (const auto& [name, bytes] : MechScenes) {
        SceneFileCache::getInstance().addSceneNodeWithFileContent(name, bytes);
    }
}

// The cache is reached through getInstance and outlasts a single test, so rows left in it would
// still be there for later tests in the same process.
inline void removeMechScenes()
{
    // Only the name is used here; bytes is bound because a structured binding must name both
    // halves of the pair.
    for (const auto& [name, bytes] : MechScenes) {
        SceneFileCache::getInstance().removeCached(name);
        SceneFileCache::getInstance().remove(name);
    }
}

} // namespace kz2::testing
