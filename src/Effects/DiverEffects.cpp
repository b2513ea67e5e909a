/*
 * Floods the screen for a dive: water slides up in front of the world, bubbles follow the hero,
 * and faint fish groups cross the background. A suit message sets the wish in _selected, while
 * _waterState goes None, Rising, On, Sinking and back to None as the move actions end. The scroll
 * drives bubbles and fish only while the water is On. Fish nodes are made once in awake and then
 * pass between the spare and the swimming list, so awake has to run before a message or scroll
 * arrives.
 */
#include "Effects/DiverEffects.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Core/Globals.h"
#include "EngineExt/NodeHelpers.h"
#include "Platform/AudioManager.h"
#include "Render/LayerColor.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Layer.h"
#include "Utils/NodeFunctions.h"

#include <algorithm>
#include <cstdlib>

namespace kz2 {
namespace {

constexpr const char* SurfaceFrame = "water-top-20.png";
constexpr float SurfaceHeight = 44; // the strip above the screen-sized water
// The last number is the alpha: 51 of 255 is a fifth, so the world stays visible through the
// water.
constexpr eng::Color4B WaterColour {51, 102, 153, 51};
constexpr float RiseEaseRate = 1.0f;
constexpr float BubbleFadeTimes = 1.5f; // suit transitions
constexpr float SunkBelow = 20; // points under the screen's bottom edge once down
constexpr float FishDrift = 0.2f; // of the camera's climb
constexpr float FishGoneBelow = -60;
constexpr float FishGoneAbove = 20; // over the screen's top edge when the water goes
constexpr float FishOffSide = 30; // points past the screen's edge at the start
constexpr int FaintestFish = 20;
constexpr int BoldestFish = 50;
constexpr float CRandRange = 2147483648.0f; // the C library's draws lie below 2^31
constexpr int WaterMoveTag = 0xd17e;

// Each scene gives one node that is used again and again, so at most five groups swim at a time.
constexpr const char* FishScenes[] = {"diverBigFishGroup1", "diverBigFishGroup2", "diverBigFishGroup3",
    "diverSmallFishGroup1", "diverSmallFishGroup2"};
// All are started together when the water comes; the first is listed twice and so plays twice.
constexpr const char* EnteringSounds[]
    = {"audio-ogg/bubbles-1.ogg", "audio-ogg/bubbles-1.ogg", "audio-ogg/bubbles-2.ogg"};

eng::Size visibleSize()
{
    return eng::Director::getInstance()->getVisibleSize();
}

void playEffect(const char* path)
{
    if (AudioManager* audio = AudioManager::getInstance()) {
        audio->playEffect(path);
    }
}

// Lowest first, so back() is the highest group, which addFishesIfAvailable relies on for both
// spacing and side.
void sortByHeight(std::vector<eng::RefPtr<eng::Node>>& groups)
{
    std::stable_sort(groups.begin(), groups.end(),
        [](const auto& a, const auto& b) { return a->getPositionY() < b->getPositionY(); });
}

} // namespace

DiverEffects::DiverEffects() = default;
DiverEffects::~DiverEffects() = default;

// The water layer is built here but joins the scene only in waterComes; the reference held here
// keeps it alive between dives.
void DiverEffects::awake()
{
    _frontLayer = fetchLayer(SceneLayerIndex::WorldFront);
    _backLayer = fetchLayer(SceneLayerIndex::Background);
    const eng::Size visible = visibleSize();
    _waterLayer = eng::Layer::create();
    _waterLayer->setContentSize({visible.width, visible.height + SurfaceHeight});
    _waterLayer->setCascadeOpacityEnabled(true);
    // Without this frame the water simply has no surface strip.
    if (eng::Sprite* surface = resourceHelper::getSpriteForTheme(SurfaceFrame)) {
        surface->setPosition({visible.width / 2, visible.height + SurfaceHeight / 2});
        _waterLayer->addChild(surface, 0);
    }
    eng::LayerColor* water = eng::LayerColor::create(WaterColour, visible.width, visible.height);
    water->setPosition({0, 0});
    _waterLayer->addChild(water, 0);
    _heroId = Globals::getPlayerEntityId();
    for (const char* scene : FishScenes) {
        _spareFish.emplace_back(SceneFileCache::getInstance().createNode(scene));
    }
    _fishGap = visible.height / 3;
}

void DiverEffects::destruct()
{
    // Comes first, because the callbacks of running moves capture this and use the layers and
    // lists taken down below.
    _callbacks.revoke();
    _frontLayer = nullptr;
    _backLayer = nullptr;
    if (_waterLayer) {
        _waterLayer->removeFromParent();
        _waterLayer = nullptr;
    }
    if (eng::Layer* bubbleLayer = _bubbles.getLayer()) {
        bubbleLayer->removeFromParent();
    }
    _spareFish.clear();
    for (const eng::RefPtr<eng::Node>& group : _swimmingFish) {
        group->removeFromParent();
    }
    _swimmingFish.clear();
}

void DiverEffects::handleMessage(Message& message)
{
    const SuitCall call = readSuitCall(message, ThemeKey);
    if (call == SuitCall::NotASuitChange) {
        return;
    }
    // Once selected, a further suit call ends the dive, its own key included. While the water
    // sinks, only the wish changes here, and onWaterDown acts on it.
    if (call == SuitCall::OwnKey && !_selected) {
        _selected = true;
        // Water on its way down comes back once it is down.
        if (_waterState == WaterState::None) {
            waterComes();
        }
        return;
    }
    if (!_selected) {
        return;
    }
    _selected = false;
    if (_waterState == WaterState::On || _waterState == WaterState::Rising) {
        waterGoes();
    }
}

void DiverEffects::waterComes()
{
    _waterState = WaterState::Rising;
    // A new run has a new hero.
    _heroId = Globals::getPlayerEntityId();
    for (const char* sound : EnteringSounds) {
        playEffect(sound);
    }
    // One bubble layer for the whole scene: the bubbles of an earlier dive finish in it.
    if (!_bubbles.getLayer()) {
        _bubbles.initWithMaxParticles(BubbleCapacity);
    } else {
        _bubbles.resetParticles();
    }
    // The layer may still carry the fade of the last dive, which would go on dimming the new
    // bubbles.
    _bubbles.getLayer()->stopAllActions();
    _bubbles.getLayer()->setOpacity(255);
    const float height = visibleSize().height;
    _waterLayer->stopAllActions();
    if (!_waterLayer->getParent() && _frontLayer) {
        addNodeToLayerWithCameraMask(_waterLayer.get(), _frontLayer.get(), 0);
    }
    _waterLayer->setPosition({0, -height});
    eng::Action* rise = eng::Sequence::create(
        {eng::EaseOut::create(eng::MoveTo::create(Globals::SuitTransitionTime, {0, 0}), RiseEaseRate),
            eng::CallFunc::create(_callbacks.guard([this] {
                // Bubbles join once the water is fully up, at -1 so that they draw behind it.
                // Setting On lets moveWithOffset begin.
                if (_frontLayer && !_bubbles.getLayer()->getParent()) {
                    addNodeToLayerWithCameraMask(_bubbles.getLayer(), _frontLayer.get(), -1);
                }
                _waterState = WaterState::On;
            }))});
    rise->setTag(WaterMoveTag);
    _waterLayer->runAction(rise);
}

// Also while the water rises: the sink starts from where the rise got to.
void DiverEffects::waterGoes()
{
    _waterState = WaterState::Sinking;
    const float seconds = Globals::SuitTransitionTime;
    _bubbles.getLayer()->stopAllActions();
    _bubbles.getLayer()->runAction(eng::FadeOut::create(BubbleFadeTimes * seconds));
    // Also drops the callback of an unfinished rise, which would otherwise set the state to On
    // during the sink.
    _waterLayer->stopAllActions();
    eng::Action* sink
        = eng::Sequence::create({eng::MoveTo::create(seconds, {0, -SunkBelow - visibleSize().height}),
            eng::CallFunc::create(_callbacks.guard([this] { onWaterDown(); }))});
    sink->setTag(WaterMoveTag);
    _waterLayer->runAction(sink);
    fishLeave();
}

void DiverEffects::onWaterDown()
{
    _waterLayer->removeFromParent();
    _bubbles.getLayer()->removeFromParent();
    // Set before waterComes, which moves the state on to Rising; the other way round would
    // overwrite it.
    _waterState = WaterState::None;
    if (_selected) {
        waterComes();
    }
}

// Groups above the screen go back at once; the others swim on two screens and sink out of sight.
void DiverEffects::fishLeave()
{
    const eng::Size visible = visibleSize();
    // Counts down because backToSpare erases from the list, which then shifts only entries already
    // looked at.
    for (std::size_t i = _swimmingFish.size(); i-- > 0;) {
        if (_swimmingFish[i]->getPositionY() > visible.height + FishGoneAbove) {
            backToSpare(i);
        }
    }
    for (const eng::RefPtr<eng::Node>& group : _swimmingFish) {
        eng::Node* node = group.get();
        // scaleX carries the swimming direction, 1 for rightwards and -1 for leftwards. The height
        // part cancels the present one, so every group ends at minus half the gap: on a 960-point
        // screen the gap is 320 and the end is -160.
        const eng::Vec2 way {visible.width * 2 * node->getScaleX(), -_fishGap / 2 - node->getPositionY()};
        node->runAction(eng::Sequence::create({eng::MoveBy::create(Globals::SuitTransitionTime, way),
            eng::CallFunc::create(_callbacks.guard([this, node] { onFishOut(node); }))}));
    }
}

void DiverEffects::moveWithOffset(float offset)
{
    if (_waterState != WaterState::On) {
        return;
    }
    const eng::Node* hero = getEntityRootNode(_heroId);
    // With no hero node the bubbles rest for this frame, but the fish still move.
    if (hero) {
        _bubbles.updateParticlesWithOffset(offset, hero->getPositionX(), hero->getPositionY());
    }
    for (std::size_t i = _swimmingFish.size(); i-- > 0;) {
        eng::Node* group = _swimmingFish[i].get();
        // A climb of 100 points lowers the fish by 20, which makes them seem far away.
        group->setPositionY(group->getPositionY() - offset * FishDrift);
        if (group->getPositionY() < FishGoneBelow) {
            backToSpare(i);
        }
    }
    addFishesIfAvailable();
}

void DiverEffects::addFishesIfAvailable()
{
    const eng::Size visible = visibleSize();
    // A new group waits until the highest one has dropped below the screen's top edge. On a
    // 960-point screen groups start at 1280, so the next comes after a fall of 320, which is 1600
    // points of climb at a fifth of its speed.
    if ((!_swimmingFish.empty() && _swimmingFish.back()->getPositionY() >= visible.height)
        || _spareFish.empty() || !_backLayer) {
        return;
    }
    const auto slot = static_cast<std::size_t>(eng::randomInt(0, static_cast<int>(_spareFish.size()) - 1));
    eng::RefPtr<eng::Node> group = _spareFish[slot];
    // A scene that gave no node stays in the list as null; picking it adds nothing now, and the
    // next call draws again.
    if (!group) {
        return;
    }
    bool right = false;
    float side = -1;
    if (_swimmingFish.empty()) {
        // The first group picks its side by chance: the draw is scaled to -1..1 and a positive
        // result means right.
        right
            = static_cast<float>(std::rand()) / CRandRange * 2 - 1 > 0; // NOLINT(cert-msc30-c,cert-msc50-cpp)
    } else {
        // Later groups alternate. One from the left has scaleX 1, so the next comes from the right
        // and gets -1; after that, the negative scale sends the following one left again.
        const float lastScale = _swimmingFish.back()->getScaleX();
        right = lastScale >= 0;
        side = lastScale < 0 ? lastScale : -1;
    }
    const float half = group->getCascadeBoundingBox().size.width / 2;
    const float u = eng::randomReal(0, 1);
    float x = 0;
    if (right) {
        side = 1;
        // With a width of 640 and a half of 100, x falls between 570 and 670 on the right, and
        // between -30 and 70 on the left.
        x = visible.width - half + u * half + FishOffSide;
    } else {
        x = u * half - FishOffSide;
    }
    group->setPosition({x, visible.height + _fishGap});
    group->setOpacity(static_cast<std::uint8_t>(eng::randomInt(FaintestFish, BoldestFish)));
    group->setScaleX(-side);
    addNodeToLayerWithCameraMask(group.get(), _backLayer.get(), 0);
    // Moves away from the starting side by about the screen's width plus half the group: with 640
    // and 100, 739 points leftwards or 741 rightwards.
    group->runAction(eng::MoveBy::create(FishSwimSeconds, {-side * (half + visible.width - side), 0}));
    _swimmingFish.push_back(group);
    sortByHeight(_swimmingFish);
    _spareFish.erase(_spareFish.begin() + static_cast<std::ptrdiff_t>(slot));
}

// Looks the node up instead of keeping an index, since groups returned earlier shift the places;
// one no longer swimming is ignored.
void DiverEffects::onFishOut(eng::Node* group)
{
    auto found = std::find_if(_swimmingFish.begin(), _swimmingFish.end(),
        [group](const eng::RefPtr<eng::Node>& swimming) { return swimming.get() == group; });
    if (found != _swimmingFish.end()) {
        backToSpare(static_cast<std::size_t>(found - _swimmingFish.begin()));
    }
}

void DiverEffects::backToSpare(std::size_t swimmingIndex)
{
    // A copy of the reference, not an alias into the list, so it stays valid after the erase.
    // Erasing in place keeps the remaining groups sorted by height.
    eng::RefPtr<eng::Node> group = _swimmingFish[swimmingIndex];
    _spareFish.push_back(group);
    group->removeFromParent();
    _swimmingFish.erase(_swimmingFish.begin() + static_cast<std::ptrdiff_t>(swimmingIndex));
}

} // namespace kz2
