/*
 * Plays two effects on the hero, each started by its own message: a flicker of two lamps and an
 * electric shock drawn over the poses. The lamp component creates its timelines in awake but looks
 * up the lamp nodes at each flicker, so they may be hung into the hero later. The shock component
 * builds its sprites hidden in awake, and its message then only reveals them and starts a blink.
 * Both drop what they hold in destruct.
 */
#include "Components/Player/MadScientistAddOns.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/Message.h"
#include "EngineExt/NodeHelpers.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Node.h"

namespace kz2 {
namespace {

constexpr const char* ShockSound = "electricity";
constexpr float ShockSeconds = 0.5f;
// Five blinks share the half second, so each takes 0.1 seconds.
constexpr int ShockBlinks = 5;

// Where each pose's two shock frames hang: the pose's node, the frames' stem and their place in it.
struct ShockRow {
    const char* poseNode;
    const char* frameStem;
    eng::Vec2 at;
};
constexpr std::array<ShockRow, MadScientistElectrocutedComponent::Poses> ShockRows = {{
    {heroNodes::Left, "electrocuted/left", {51.0f, 52.0f}},
    {heroNodes::LeftBounce, "electrocuted/left-odskok", {51.0f, 52.0f}},
    {heroNodes::Puca, "electrocuted/puca", {58.0f, 50.0f}},
    {heroNodes::PucaBounce, "electrocuted/puca-odskok", {58.0f, 50.0f}},
    {heroNodes::Nose, "electrocuted/njuska", {12.0f, 106.0f}},
}};

eng::Sprite* hiddenShockFrame(const ShockRow& row, int frame, eng::Node* pose)
{
    // The stem "electrocuted/left" with frame 1 gives "electrocuted/left-1.png".
    const std::string name = std::string(row.frameStem) + "-" + std::to_string(frame) + ".png";
    eng::Sprite* sprite = resourceHelper::getSpriteForTheme(name.c_str());
    if (!sprite) {
        return nullptr;
    }
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(row.at);
    sprite->setVisible(false);
    pose->addChild(sprite);
    return sprite;
}

void removeFromParent(eng::RefPtr<eng::Sprite>& sprite)
{
    // Poses that got no frame hold null here and are skipped, so destruct can pass every pair
    // without a check.
    if (sprite) {
        sprite->removeFromParent();
        sprite = nullptr;
    }
}

} // namespace

void MadScientistHelmetLightComponent::awake()
{
    SceneFileCache& scenes = SceneFileCache::getInstance();
    _sideTimeline = scenes.createTimeline(SideScene);
    _shootingTimeline = scenes.createTimeline(ShootingScene);
}

void MadScientistHelmetLightComponent::destruct()
{
    _sideTimeline = nullptr;
    _shootingTimeline = nullptr;
}

void MadScientistHelmetLightComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Helmet_Light) {
        flicker();
    }
}

void MadScientistHelmetLightComponent::flicker()
{
    eng::Node* side = findFirstNodeWithName(SideNode, _owner);
    eng::Node* shooting = findFirstNodeWithName(ShootingNode, _owner);
    // Both lamps are needed: with either one missing nothing lights up and no sound plays.
    if (!side || !shooting) {
        return;
    }
    // One draw serves both lamps and the sound, which keeps them in step: 2 plays "greenmotion" on
    // each lamp along with "helmet-blink-1".
    _animationIndex = eng::randomInt(0, Animations - 1);
    const std::pair<eng::Timeline*, eng::Node*> lamps[]
        = {{_sideTimeline.get(), side}, {_shootingTimeline.get(), shooting}};
    for (const auto& lamp : lamps) {
        eng::Timeline* timeline = lamp.first;
        eng::Node* node = lamp.second; // a plain name, which the flicker's callback can capture
        node->setVisible(true);
        if (!timeline) {
            continue;
        }
        // The lamp goes dark again when its flicker ends; the node outlives its timeline's run.
        timeline->setLastFrameCallFunc([node] { node->setVisible(false); });
        // The first flicker attaches the timeline to its lamp by running it as an action. Later
        // flickers find a target already set and only call play, so the same timeline is not run a
        // second time.
        if (!timeline->getTarget()) {
            node->runAction(timeline);
        }
        timeline->play(animationNames[_animationIndex], false);
    }
    playSoundNamed(animationSfx[_animationIndex]);
}

void MadScientistElectrocutedComponent::awake()
{
    for (std::size_t i = 0; i < ShockRows.size(); ++i) {
        eng::Node* pose = findFirstNodeWithName(ShockRows[i].poseNode, _owner);
        if (!pose) {
            // The pair stays null for a pose the hero lacks, and electrocute passes over it.
            continue;
        }
        // Added before the blinking frame, so that one, a later child of the same pose, is drawn
        // on top.
        _pairs[i].steady = hiddenShockFrame(ShockRows[i], 0, pose);
        _pairs[i].blinking = hiddenShockFrame(ShockRows[i], 1, pose);
    }
}

void MadScientistElectrocutedComponent::destruct()
{
    for (Pair& pair : _pairs) {
        removeFromParent(pair.steady);
        removeFromParent(pair.blinking);
    }
}

void MadScientistElectrocutedComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Electrocute_Player) {
        electrocute();
    }
}

void MadScientistElectrocutedComponent::electrocute()
{
    playSoundNamed(ShockSound);
    for (const Pair& pair : _pairs) {
        if (pair.steady) {
            pair.steady->setVisible(true);
        }
        if (!pair.blinking) {
            continue;
        }
        pair.blinking->setVisible(true);
        // Plain pointers for the callback to capture. The steady one may be null when only that
        // frame was not found, so the callback checks it; the blinking one was checked above.
        eng::Sprite* steady = pair.steady.get();
        eng::Sprite* blinking = pair.blinking.get();
        // Both frames are children of the pose, which outlives the blink; the component's destruct
        // takes them out, and that stops the blink.
        pair.blinking->runAction(eng::Sequence::create(
            {eng::Blink::create(ShockSeconds, ShockBlinks), eng::CallFunc::create([steady, blinking] {
                 if (steady) {
                     steady->setVisible(false);
                 }
                 blinking->setVisible(false);
             })}));
    }
}

} // namespace kz2
