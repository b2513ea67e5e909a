#pragma once

#include "Base/Ref.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace eng {

class SpriteFrame;
class Texture2D;

// The game's hook for names that the cache does not resolve itself (themed folders).
class SpriteFrameDelegate {
public:
    virtual ~SpriteFrameDelegate() = default;
    virtual SpriteFrame* getSpriteFrameByName(std::string_view name) = 0;
};

// Frames by name. Sheets come from the property lists that the content builder writes.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads the list and the image it names (beside it) synchronously. Reports and adds nothing
    // on a bad list or image. Loading the same sheet again is harmless.
    bool addSpriteFramesWithFile(std::string_view plistPath);
    // The list's text, already read (by a worker, say), with its texture.
    bool addSpriteFramesWithFileContent(
        std::string_view plistText, Texture2D* texture, std::string_view source = {});
    void addSpriteFrame(SpriteFrame* frame, std::string_view name);
    bool isSpriteFramesWithFileLoaded(std::string_view plistPath) const;

    // Asks the delegate first when there is one; falls back to the exact look-up.
    SpriteFrame* getSpriteFrameByName(std::string_view name) const;
    // Exactly the frame of that name; never asks the delegate.
    SpriteFrame* findSpriteFrame(std::string_view name) const;

    void removeSpriteFrameByName(std::string_view name);
    void removeSpriteFramesFromFile(std::string_view plistPath);
    void removeSpriteFramesFromTexture(Texture2D* texture);
    void removeSpriteFrames();

    // Not owned: the game installs one for the life of the process.
    void setDelegate(SpriteFrameDelegate* delegate) { _delegate = delegate; }
    SpriteFrameDelegate* getDelegate() const { return _delegate; }

private:
    SpriteFrameCache() = default;

    std::map<std::string, RefPtr<SpriteFrame>, std::less<>> _frames;
    std::map<std::string, std::set<std::string>, std::less<>> _framesOfFile;
    SpriteFrameDelegate* _delegate = nullptr;
};

} // namespace eng
