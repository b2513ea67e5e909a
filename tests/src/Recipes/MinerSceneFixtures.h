/*
 * Keeps six scene texts in one table and puts them into, or takes them out of, the shared
 * SceneFileCache by name. Both functions walk the same table, so a row added there is registered
 * and removed with no other edit. The cache is reached through getInstance(), so what is added
 * does not end with the test that added it, and each add needs its matching removal. In each row
 * the first string repeats the root node's name in the JSON, and the clips and events stay within
 * the timeline's duration; a new row should keep to both.
 */
#pragma once

#include "Resources/SceneFileCache.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace kz2::testing {

// Small stand-ins for the mine creatures' editor scenes: the named nodes their code looks up, and
// clips and events of known lengths. Lumps of coal carry the names of their shapes.
inline const std::pair<const char*, const char*> MinerScenes[] = {
    {"minermonster-bat", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "minermonster-bat", "children": [
    {"type": "node", "name": "bat", "children": [
      {"type": "sprite", "name": "body", "children": [{"type": "sprite", "name": "eyes"}]},
      {"type": "sprite", "name": "right-wing"}, {"type": "sprite", "name": "left-wing"}]}]},
  "timeline": {"duration": 30, "clips": [{"name": "idle", "start": 0, "end": 30}]}})"},
    {"minermonster-centipede", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "minermonster-centipede", "children": [
    {"type": "node", "name": "centipede"}]},
  "timeline": {"duration": 120, "clips": [{"name": "leftheadshow", "start": 0, "end": 10},
    {"name": "leftwalk", "start": 10, "end": 40}, {"name": "leftheadhide", "start": 40, "end": 60},
    {"name": "rightheadshow", "start": 60, "end": 70}, {"name": "rightwalk", "start": 70, "end": 100},
    {"name": "rightheadhide", "start": 100, "end": 120}]}})"},
    {"miner_hammer", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "miner_hammer", "children": [
    {"type": "node", "name": "Node_1-hammer-monster", "children": [
      {"type": "sprite", "name": "miner_monsters_hammer_body_2", "position": [0, 40]},
      {"type": "sprite", "name": "miner_monsters_hammer_hammer_1", "position": [20, 10]}]}]},
  "timeline": {"duration": 20, "clips": [{"name": "loop", "start": 0, "end": 20}]}})"},
    {"minermonster-rockmonster", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "minermonster-rockmonster", "children": [
    {"type": "node", "name": "rock-monster"}]},
  "timeline": {"duration": 60, "events": [{"frame": 10, "name": "left-leg-stomp"},
    {"frame": 25, "name": "blink"}, {"frame": 40, "name": "right-leg-stomp"}]}})"},
    {"minermonster-wagon_2", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "minermonster-wagon_2", "children": [
    {"type": "node", "name": "wire"}, {"type": "node", "name": "monster"}]},
  "timeline": {"duration": 60, "clips": [{"name": "idle", "start": 0, "end": 30},
    {"name": "swingloop", "start": 30, "end": 60}]}})"},
    {"miner_cart_withcoal_3", R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "miner_cart_withcoal_3", "children": [
    {"type": "node", "name": "cart", "position": [0, 40]},
    {"type": "node", "name": "platforms", "children": [
      {"type": "node", "name": "platform", "position": [-70, 90]},
      {"type": "node", "name": "platform_0", "position": [70, 90]}]},
    {"type": "node", "name": "coal_1", "position": [0, 60], "children": [
      {"type": "node", "name": "coal-lump-1", "position": [-30, 0]}, {"type": "node", "name": "coal-lump-2", "position": [-20, 0]},
      {"type": "node", "name": "coal-lump-3", "position": [-10, 0]}, {"type": "node", "name": "coal-lump-4", "position": [0, 0]},
      {"type": "node", "name": "coal-lump-1", "position": [10, 0]}, {"type": "node", "name": "coal-lump-2", "position": [20, 0]},
      {"type": "node", "name": "coal-lump-3", "position": [30, 0]}, {"type": "node", "name": "coal-lump-4", "position": [40, 0]},
      {"type": "node", "name": "coal-lump-1", "position": [-30, 10]}, {"type": "node", "name": "coal-lump-2", "position": [30, 10]}]},
    {"type": "node", "name": "coal_2", "position": [0, 70], "children": [
      {"type": "node", "name": "coal-lump-3", "position": [-10, 0]}, {"type": "node", "name": "coal-lump-4", "position": [10, 0]}]}]},
  "timeline": {"duration": 200, "clips": [{"name": "animation0", "start": 0, "end": 200}]}})"},
};

// Must run before code asks the cache for one of these scenes by name. It is inline, as the table
// is, so that several test sources can include this header without clashing definitions.
inline void addMinerScenes()
{
    // The pairs are bound by reference and hold pointers to string literals, which live as long as
    // the program, so the pointers handed over stay valid after the loop.
    for (const auto& [name, bytes] : MinerScenes) {
        SceneFileCache::getInstance().addSceneNodeWithFileContent(name, bytes);
    }
}

// The counterpart of addMinerScenes, for when a test is done with the scenes. It goes by name
// alone and does not look at the texts.
inline void removeMinerScenes()
{
    // Takes every name in the table, whether or not a test loaded that scene.
    for (const auto& [name, bytes] : MinerScenes) {
        // The cache has two separate removal calls, and each name goes through both, removeCached
        // first.
        SceneFileCache::getInstance().removeCached(name);
        SceneFileCache::getInstance().remove(name);
    }
}

} // namespace kz2::testing
