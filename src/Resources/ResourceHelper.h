#pragma once

#include "Render/SpriteFrameCache.h"

#include <string>

namespace eng {
class Sprite;
class SpriteFrame;
} // namespace eng

namespace kz2 {

// Frames by their bare name, in the active theme's folder, then the default art's, then the folder of
// the theme active before the last switch. Main thread only.
namespace resourceHelper {

eng::SpriteFrame* getSpriteFrameForTheme(const char* frameName);
std::string getSpriteNameForTheme(const char* frameName);
bool containsSpriteFrameForTheme(const char* frameName, bool alsoPrevious);
// Null when no candidate is held.
eng::Sprite* getSpriteForTheme(const char* frameName);

std::string getAudioFile(const std::string& soundName);
void loadSpriteSheetToCache(std::string sheetName);
void unloadSpriteSheetFromCache(const std::string& sheetName);

const std::string& currentThemeFolder();
const std::string& previousThemeFolder();
// The theme switch: the current folder becomes the previous one (both, on the first switch).
void setThemeFolder(const std::string& theme);
// Both folders empty and no missing frame reported yet, as at start (tests).
void clearThemeFolders();

// Makes the character's theme the active one.
void setThemeResourceFolder(const std::string& characterName);
bool isCharacterCompatibleWithResourceFolder(const std::string& characterName);

} // namespace resourceHelper

// Resolves "original/..." names through the active theme for the sprite-frame cache.
class SpriteDelegate : public eng::SpriteFrameDelegate {
public:
    eng::SpriteFrame* getSpriteFrameByName(std::string_view name) override;
};

// Installs the one delegate of the process and returns it.
SpriteDelegate* enableSceneSpriteReaderDelegate();

} // namespace kz2
