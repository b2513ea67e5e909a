#pragma once

#include "Base/Ref.h"
#include "Effects/Effects.h"
#include "Effects/ThemeSteps.h"

#include <vector>

namespace eng {
class Node;
class Sprite;
class SpriteFrame;
} // namespace eng

namespace kz2 {

// A faint wall of graffiti behind the world that scrolls at half its speed and never runs out: each
// sprite that falls far enough below the screen moves up by the wall's height and shows another
// picture of its group. Its own key while the wall leaves brings the wall back above the screen.
class PunkEffects : public EffectsType<PunkEffects, "PunkEffects"> {
public:
    static constexpr const char* ThemeKey = "punk";
    static constexpr const char* WallScene = "graffitibck";
    static constexpr int SpriteOpacity = 25;

    void awake() override;
    // What `awake` does with the wall scene's instance, which is not kept: only its sprites are.
    void buildWall(eng::Node* wall);
    void destruct() override;
    void handleMessage(Message& message) override;
    void moveWithOffset(float offset) override;

    ThemeState state() const { return _state; }
    int blockHeight() const { return _blockHeight; }
    eng::Node* graffitiRoot() const { return _graffitiRoot.get(); }
    const std::vector<eng::RefPtr<eng::Sprite>>& graffitiSprites() const { return _graffitiSprites; }
    // The pictures of a group, empty for a name that is none of the six.
    const std::vector<eng::RefPtr<eng::SpriteFrame>>& groupFrames(const std::string& group) const;

    void processGraffitiChildNodes(eng::Node* node);
    void shuffleGraffitiGroup(eng::Sprite* sprite);

private:
    std::vector<eng::RefPtr<eng::SpriteFrame>>* framesOf(const std::string& group);
    void enter();
    void leave();

    ThemeState _state = ThemeState::Idle;
    int _blockHeight = 0;
    float _visibleHeight = 0;
    eng::RefPtr<eng::Node> _backLayer;
    eng::RefPtr<eng::Node> _graffitiRoot;
    std::vector<eng::RefPtr<eng::Sprite>> _graffitiSprites; // lowest first
    std::vector<eng::RefPtr<eng::SpriteFrame>> _bigGroupFrames;
    std::vector<eng::RefPtr<eng::SpriteFrame>> _mediumGroupFrames;
    std::vector<eng::RefPtr<eng::SpriteFrame>> _horizontalGroupFrames;
    std::vector<eng::RefPtr<eng::SpriteFrame>> _verticalGroupFrames;
    std::vector<eng::RefPtr<eng::SpriteFrame>> _rectGroupFrames;
    std::vector<eng::RefPtr<eng::SpriteFrame>> _squareGroupFrames;
};

static_assert(PunkEffects::TypeId == 0x8d5c5860u);

} // namespace kz2
