/*
 * Lays a motion streak on the items layer and keeps its head at the hero while the trail is
 * active. Suit messages change its width, height and colours, and a trampoline jump changes the
 * anchor that its head eases toward. The scroll pass in moveWithOffset does the placing, from the
 * hero's node, the anchor and the sideways shift gathered over screen wraps. The streak is missing
 * when its texture did not load, so the methods check for it first.
 */
#include "Components/Player/PlayerTrailComponent.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Player/PlayerMessages.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/TextureCache.h"
#include "Resources/ResourceLibrary.h"
#include "Utils/Hash.h"
#include "Utils/NodeFunctions.h"

#include <cmath>

namespace kz2 {
namespace {

constexpr const char* TrailTexture = "res/trails/tria.png";
constexpr float FadeSeconds = 0.2f;
constexpr float MinimumSegmentFrames = 5.0f; // points of segment per reference frame of motion
constexpr float StrokeWidth = 60.0f; // points
constexpr float NarrowStrokeWidth = 40.0f;
constexpr float TrailOpacity = 0.7f;
constexpr float MinerTrailOpacity = 0.9f;
constexpr float AnchorEasing = 0.2f; // share of the gap closed per reference frame
constexpr eng::Color3B HeadColour {248, 228, 103};
constexpr eng::Color3B TailColour {251, 246, 149};
constexpr eng::Color3B MinerHeadColour {80, 79, 67};
constexpr eng::Color3B MinerMiddleColour {63, 62, 57};
constexpr eng::Color3B MinerTailColour {50, 50, 50};

struct TrailShape {
    float width;
    float offsetY; // points
};

// Width of the ribbon and how far its head sits above the hero's position; a negative offset
// lowers it. A creature not listed gets the full width and no offset.
TrailShape trailShapeFor(std::uint64_t creature)
{
    switch (creature) {
    case creatures::Ballerina:
        return {StrokeWidth, 10.0f};
    case creatures::Mouse:
        return {NarrowStrokeWidth, -16.0f};
    case creatures::Carrot:
        return {NarrowStrokeWidth, 16.0f};
    default:
        return {StrokeWidth, 0.0f};
    }
}

} // namespace

void PlayerTrailComponent::awake()
{
    if (eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(TrailTexture)) {
        _textures.emplace_back(texture);
    }
    if (!_textures.empty()) {
        // The minimum segment is fixed here from the average frame factor: a factor of 2 gives
        // segments of 10 points.
        _streak = MotionStreakCustom::create(FadeSeconds, CoreTime::averageFpsFactor * MinimumSegmentFrames,
            StrokeWidth, HeadColour, _textures.front().get());
    }
    if (_streak) {
        _streak->setFastMode(true);
        _streak->opacityFactor = TrailOpacity;
        _streak->setColors(HeadColour, TailColour, TailColour);
        if (eng::Node* layer = getSceneLayerNode(SceneLayerIndex::Items)) {
            addNodeToLayerWithCameraMask(_streak.get(), layer, 0);
        }
        _streak->setPosition(0.0f, 0.0f);
    }
    eng::Node* root = getEntityRootNode(_owner);
    // Either node may be missing. The ribbon then still scrolls with the world, but its head is
    // not placed at the hero.
    _bodyRootNode = root ? findFirstNodeWithName(heroNodes::BodyRoot, root) : nullptr;
    _leftNode = root ? findFirstNodeWithName(heroNodes::Left, root) : nullptr;
}

void PlayerTrailComponent::destruct()
{
    if (_streak) {
        // The layer holds the ribbon too, so dropping the reference alone would leave it on screen
        // after the component has gone.
        _streak->removeFromParent();
    }
    _streak = nullptr;
    _textures.clear();
    _bodyRootNode = nullptr;
    _leftNode = nullptr;
}

void PlayerTrailComponent::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Trampoline_Jump:
        if (const auto* jump = message.as<MsgTrampolineJump>()) {
            // Only the target changes; moveWithOffset brings the current anchor there over several
            // frames, so the ribbon does not jump.
            _targetAnchor = jump->anchor;
        }
        break;
    case Msg_Change_Player_Suit:
        if (const auto* suit = message.as<MsgChangePlayerSuit>()) {
            assignParams(suit->creatureHash);
        }
        break;
    case Msg_Transition_Suit:
        if (const auto* suit = message.as<MsgTranstionSuit>()) {
            // The theme arrives as a name and is hashed with the same function that assignColors
            // uses for its comparison.
            assignColors(constexpr_sdbm(suit->suit.theme.c_str()));
        }
        break;
    default:
        break;
    }
}

void PlayerTrailComponent::assignParams(unsigned long creatureHash)
{
    const TrailShape shape = trailShapeFor(creatureHash);
    if (_streak) {
        _streak->setStroke(shape.width);
    }
    // Stored even without a ribbon, since only the width needs one.
    _offsetY = shape.offsetY;
}

void PlayerTrailComponent::assignColors(unsigned long themeHash)
{
    // Only the miner's dark trail differs; other themes keep the colours that the ribbon has.
    if (_streak && themeHash == constexpr_sdbm("miner")) {
        _streak->setColors(MinerHeadColour, MinerMiddleColour, MinerTailColour);
        _streak->opacityFactor = MinerTrailOpacity;
    }
}

void PlayerTrailComponent::updateFade(float factor)
{
    if (_streak) {
        _streak->updateFadeDelta(factor);
    }
}

void PlayerTrailComponent::switchTrailTexture()
{
    if (_textures.empty()) {
        return;
    }
    // Steps round the list: with three textures 2 is followed by 0. With the single one that awake
    // loads, the index stays 0.
    _textureIndex = (_textureIndex + 1) % static_cast<std::int32_t>(_textures.size());
    if (_streak) {
        _streak->setTexture(_textures[static_cast<std::size_t>(_textureIndex)].get());
    }
}

void PlayerTrailComponent::autoSwitchTrailTexture()
{
    if (!_trailActive || !_streak) {
        return;
    }
    // Each step schedules the next through an action on the ribbon. The chain ends at the first
    // step that finds the trail inactive, and must then be started by a new call.
    switchTrailTexture();
    _streak->runAction(eng::Sequence::create({eng::DelayTime::create(TextureSwitchSeconds),
        eng::CallFunc::create(componentCallback(*this, &PlayerTrailComponent::autoSwitchTrailTexture))}));
}

void PlayerTrailComponent::setActive(bool on)
{
    // A call made while the trail is off clears the old points and the side shift, so a new ribbon
    // does not join the end of the last one. Switching off keeps the points, which lets the rest
    // fade out.
    if (!_trailActive && _streak) {
        _streak->resetSystem();
        _sideOffsetX = 0;
    }
    _trailActive = on;
}

void PlayerTrailComponent::updateOpacity(float opacity)
{
    if (_streak) {
        // Clamped before the cast, because a float outside the byte's range has no defined result:
        // 300 becomes 255 and -5 becomes 0.
        _streak->updateOpacity(static_cast<std::uint8_t>(std::clamp(opacity, 0.0f, 255.0f)));
    }
}

void PlayerTrailComponent::moveWithOffset(float offset)
{
    if (!_streak) {
        return;
    }
    // Comes before the early return so that the points left by an inactive trail still move with
    // the world.
    _streak->moveWithOffset(offset);
    Transform* hero = Entity::getTransform(_owner);
    if (!_trailActive || !_bodyRootNode || !_leftNode || !hero || !hero->getNode()) {
        return;
    }
    // Twice the switch distance is the full sideways jump. A distance of 100 gives 200: the shift
    // goes from 0 to -200 and the head stays 200 points left of the hero, until a wrap of -100
    // brings it back to 0.
    const auto side
        = static_cast<std::int32_t>(2 * Entity::getIntegerProperty(_owner, Key::SideSwitchDistance));
    if (side != 0) {
        // After a wrap the ribbon stays on the side that the hero left.
        _streak->setSidePartOffset(side);
        _sideOffsetX -= side;
    }
    // At a frame factor of 1 a fifth of the gap closes each time: from 0.5 toward 1.0 the anchor
    // goes to 0.6, then 0.68.
    _currentAnchor = _currentAnchor + (_targetAnchor - _currentAnchor) * (CoreTime::fpsFactor * AnchorEasing);
    const eng::Size size = _leftNode->getContentSize();
    // The centre anchor gives no shift. An anchor height of 0 on a node 80 points high raises the
    // head by 40.
    const eng::Vec2 shift = eng::Vec2 {0.5f, 0.5f} - _currentAnchor;
    _streak->setPosition(eng::Vec2 {size.width * shift.x, size.height * shift.y}
        + hero->getNode()->getPosition()
        + eng::Vec2 {static_cast<float>(_sideOffsetX), static_cast<float>(emitterOffsetY) + _offsetY});
}

} // namespace kz2
