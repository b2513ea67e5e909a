#pragma once

#include "Files/Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kz2 {

// (display name, scene name) pairs, sorted.
using SceneList = std::vector<std::pair<std::string, std::string>>;

// "big" on a window more than twice as tall as wide, else "small".
std::string getScenesSuffixByScreenSize();
std::string scenesSuffixForSize(float width, float height);
bool isTallScreenDetected();

// The start-up loading step: reads "res/scenes.plist", compiles the scene library, keeps the file in
// Globals::PrebuiltScenes and builds the name and theme indexes.
void loadPrebuiltScenes();

// Builds the name and theme indexes from Globals::PrebuiltScenes; only the first call that finds
// scenes counts.
void prepareSceneIndexes(const std::string& suffix);
// Forgets both indexes (tests).
void clearSceneIndexes();
// The scene's index in "scenes", or -1.
std::int32_t getSceneIndexByName(std::string_view name);
// The scene of that name, or null.
const eng::Value* getSceneByName(std::string_view name);
// A random scene of the theme whose "classification" is exactly `classification`, or null.
const eng::Value* selectRandomSceneForClassification(
    const std::string& theme, const std::string& classification);
// An easy or hard scene of the theme; with `fallBack`, one of "original" when the theme has none.
const eng::Value* selectRandomEasySceneForTheme(const std::string& theme, bool fallBack);
const eng::Value* selectRandomHardSceneForTheme(const std::string& theme, bool fallBack);
// The file's scenes of the character's theme (an empty name stands for the active character), by
// the lists of this screen and, with `includeEditor`, the editor's list; scenes exclusive to the
// active character are left out.
SceneList getPrebuiltScenesForSelectedCharacter(const std::string& name, bool includeEditor);
// Every named scene of the file.
SceneList getAllPrebuiltScenes();

// The "category" of the suit's characters record, else the suit name itself.
std::string getCategoryNameBySuitName(const std::string& suitName);

// The editor's saved scenes under the writable folder: all of them for an empty name, else those of
// that theme. Catalogue keys that are not plain file names are left out.
SceneList getEditorScenesForSelectedCharacter(const std::string& name);

} // namespace kz2
