/*
 * Places and tints the node that holds the speed lines, moves it during the fall and retires it
 * afterwards. Each movement during the fall records its step, and the drift after the fall plays
 * that last step backwards. Breaking the bottom lines has to come before the drift, because it
 * sets the height at which the drift ends.
 */
#include "Game/BackgroundSpeedLinesComponent.h"

#include "Base/Report.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"
#include "Utils/Hash.h"

#include <utility>

namespace kz2 {
namespace {

constexpr std::uint8_t Opaque = 255;

struct LineTint {
    std::uint32_t character; // name hash; 0 is every other character
    std::uint8_t opacity;
    eng::Color3B colour;
};

// Looked up by name hash. An opacity of 0, as in the first entry, makes the lines invisible for
// that character.
constexpr LineTint LineTints[] = {
    {constexpr_sdbm("basketball"), 0, {255, 229, 160}},
    {constexpr_sdbm("sleepy"), 51, {27, 88, 112}},
    {constexpr_sdbm("space"), 51, {27, 88, 112}},
    {constexpr_sdbm("miner"), 51, {84, 81, 84}},
    {constexpr_sdbm("desert"), 102, {221, 217, 204}},
};
constexpr LineTint OtherCharacters {0, 51, {102, 204, 204}};

const LineTint& tintFor(const std::string& character)
{
    const std::uint32_t hash = sdbm(character);
    for (const LineTint& tint : LineTints) {
        if (tint.character == hash) {
            return tint;
        }
    }
    return OtherCharacters;
}

} // namespace

void BackgroundSpeedLinesComponent::awake()
{
    const Transform* transform = Entity::getTransform(_owner);
    _root = transform ? transform->getNode() : nullptr;
    if (_root == nullptr) {
        return;
    }
    const float visibleWidth = eng::Director::getInstance()->getVisibleSize().width;
    _root->setPosition({visibleWidth * 0.5f, StartY});
    // Without cascading, the tint and opacity set on the root below would not reach the line nodes
    // under it.
    _root->setCascadeColorEnabled(true);
    _root->setCascadeOpacityEnabled(true);
    if (auto* timeline = dynamic_cast<eng::Timeline*>(_root->getActionByTag(eng::TimelineActionTag))) {
        timeline->gotoFrameAndPlay(0, true);
    } else {
        // The flag is shared by all instances, so the report appears once per process.
        static bool reported = false;
        if (!std::exchange(reported, true)) {
            eng::report("speedlines: the lines carry no timeline; they are moved without their own motion");
        }
    }
    const LineTint& tint = tintFor(Globals::ActiveCharacter);
    _root->setOpacity(tint.opacity);
    _root->setColor(tint.colour);
}

void BackgroundSpeedLinesComponent::destruct()
{
    // Undoes the tint's opacity, or the zero left by a finished drift, before the node is let go.
    if (_root != nullptr) {
        _root->setOpacity(Opaque);
    }
    _root = nullptr;
}

void BackgroundSpeedLinesComponent::moveWithOffset(float offset)
{
    // An offset of -10 gives a step of 4.2 upwards. The step is recorded even when there is no
    // node.
    _lastOffset = {0.0f, -LineSpeedShare * offset};
    if (_root != nullptr) {
        _root->setPosition(_root->getPosition() + _lastOffset);
    }
}

void BackgroundSpeedLinesComponent::breakBottomLines()
{
    if (_root == nullptr) {
        return;
    }
    for (eng::Node* group : _root->getChildren()) {
        for (eng::Node* line : group->getChildren()) {
            // Lines whose upper half is already below the screen would be cut off by its edge.
            if (line->convertToWorldSpace({0.0f, 0.0f}).y + line->getContentSize().height * 0.5f <= 0.0f) {
                line->setOpacity(0);
            }
        }
    }
    // The drift may cover one visible height from here: a root at y = 100 on a view 960 high stops
    // at 1060.
    _stopHeight = _root->getPositionY() + eng::Director::getInstance()->getVisibleSize().height;
}

void BackgroundSpeedLinesComponent::moveWithLastOffset()
{
    if (_stopped || _root == nullptr) {
        return;
    }
    // Subtracting reverses the recorded step: a last step of -4.2 raises the root by 4.2 on each
    // call, until the stop height hides it for good.
    _root->setPosition(_root->getPosition() - _lastOffset);
    if (_root->getPositionY() >= _stopHeight) {
        _stopped = true;
        _root->setOpacity(0);
    }
}

} // namespace kz2
