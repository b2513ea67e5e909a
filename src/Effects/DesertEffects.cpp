/*
 * Turns a run into a desert: it draws hills and a blurred copy into textures, fades them together
 * with a sandstorm, and supplies or restyles platforms and pick-ups. Suit messages move the state
 * through enter and leave, and while it is idle neither scrolling nor new entities are touched.
 * awake has to run first, since it builds the node and sound lists the other methods use. One
 * opacity value drives hills and storm, and scrolling also counts down the distance to the next
 * scene coin.
 */
#include "Effects/DesertEffects.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/BrokenPlatform.h"
#include "Components/Platforms/FusePlatforms.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Platforms/SandyPlatforms.h"
#include "Components/Player/PlayerShootComponent.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/TextureBlur.h"
#include "Factory/CollectibleRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Game/BackgroundScroller.h"
#include "Game/HighlightSpriteComponent.h"
#include "Recipes/DesertRecipes.h"
#include "Recipes/MinerRecipes.h"
#include "Render/RenderTexture.h"
#include "Render/Sprite.h"
#include "Render/Texture2D.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Director.h"
#include "Scene/Layer.h"
#include "Scene/Node.h"
#include "Utils/Hash.h"
#include "Utils/NodeFunctions.h"
#include "Utils/SceneQueries.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace kz2 {
namespace {

constexpr const char* ShotSounds[] = {"projectile/caveman_shot_1", "projectile/caveman_shot_2"};
constexpr const char* BrokenPlatformSounds[] = {"audio-ogg/platform/ot_wood_crack_1.ogg",
    "audio-ogg/platform/ot_wood_crack_2.ogg", "audio-ogg/platform/ot_wood_crack_3.ogg"};
constexpr const char* SandPlatformSounds[] = {"audio-ogg/platform/pl_sand_1.ogg",
    "audio-ogg/platform/pl_sand_2.ogg", "audio-ogg/platform/pl_sand_3.ogg"};
constexpr const char* TrapSnapSound = "audio-ogg/platform/ob_desert_bear_trap_snap_2.ogg";
constexpr const char* ExplodingFrame = "platforms/exploding/white-platform.png";
constexpr const char* DetailsNodeName = "detailsNode";
constexpr int FadeTag = ThemeOverlay::FadeActionTag;

// The sand hills: drawn faintly over the paper's colour, stretched to the screen's width.
constexpr float SandHillsWidth = 640.0f; // points
constexpr std::int32_t SandHillsOpacity = 30;
constexpr eng::Color4F PaperClear {250.0f / 255.0f, 243.0f / 255.0f, 225.0f / 255.0f, 1.0f};
constexpr int BlurRadius = 20; // pixels
constexpr int BlurStep = 3;
constexpr float BlurOpacityFactor = 0.14f; // fully shown from about 7 points of climb in a frame
constexpr float Opaque = 255.0f;

// The paper gives way to the hills under a warm, faint grid.
constexpr BackgroundLook DunesLook {
    static_cast<std::int32_t>(BackgroundState::DetailsAndGrid), {241, 232, 215, 70}, 0.0f};

constexpr float SpringLean = 15.0f; // degrees either way
constexpr eng::Color3B SpikesColour {206, 116, 81};
constexpr eng::Color3B JawsTrapColour {234, 233, 218};
constexpr glm::vec4 PuffFlash {0.6666667f, 0.8f, 0.7607843f, 0.9f};
constexpr float PuffFlashSeconds = 1.0f;
constexpr float Percent = 100.0f;
constexpr float SceneGemSpread = 5.0f; // points either way along the platform
constexpr float SceneGemHeight = 19.0f; // points above it

bool duringPlay()
{
    return getSceneMode() == static_cast<std::int32_t>(GameSceneMode::Gameplay);
}

template<std::size_t N> std::vector<std::string> listOf(const char* const (&names)[N])
{
    return {std::begin(names), std::end(names)};
}

// Clamping comes before narrowing: 285.6 becomes 285 and then 255, whereas a bare cast of 285 to
// eight bits would wrap round to 29. Negative values end at 0.
std::uint8_t opacityOf(float value)
{
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value), 0, static_cast<int>(Opaque)));
}

// Applies to both the fuse and the timer platform. One without the fuse component is left as its
// recipe made it.
void setFuseShots(EntityId platform)
{
    if (auto* fuse = Entity::getComponent<FuseExplodingPlatformComponent>(platform)) {
        fuse->_hitsToExplode = DesertEffects::FuseShots;
    }
}

// The sprite node of a platform, when it has a sprite component.
eng::Sprite* platformSprite(EntityId platform)
{
    const auto* sprite = Entity::getComponent<SpriteComponent>(platform);
    return sprite ? sprite->getSprite() : nullptr;
}

void addSandyTop(EntityId platform)
{
    eng::Sprite* sprite = platformSprite(platform);
    eng::Sprite* top = sprite ? createSandyTop() : nullptr;
    if (top != nullptr) {
        sprite->addChild(top);
    }
}

// The shared monster puff flashes a sandy green as it bursts.
void flashPuff(EntityId puff)
{
    const Transform* transform = Entity::getTransform(puff);
    eng::Node* root = transform ? transform->getNode() : nullptr;
    if (root == nullptr) {
        return;
    }
    auto* highlight = createComponent<HighlightSpriteComponent>(puff);
    if (highlight == nullptr) {
        return;
    }
    // Only sprites directly under the root are collected; their own children are not searched.
    // They are all handed over before the highlight wakes and starts.
    for (eng::Node* child : root->getChildren()) {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) {
            highlight->addNode(sprite, PuffFlash);
        }
    }
    highlight->awake();
    highlight->highlightSprites(PuffFlashSeconds, 1);
}

void putSceneCoin(EntityId platform)
{
    const EntityId coin = createSceneCoinOnPlatform(platform, SceneGemSpread, SceneGemHeight);
    Entity::setBoolProperty(platform, Key::HasCollectible, true);
    // The platform is in the scene already, so its new coin enters on its own.
    if (Entity::isValid(coin)) {
        MsgWithEntity add(Msg_Add_Entity_To_Scene, coin);
        sendMessage(add);
    }
}

// Scene coins asked for by name do not come in the desert: the scene takes an empty entity in the
// coin's place, which leaves again at the next update so that none piles up in a long stay.
EntityId createNoCoin()
{
    const EntityId none = Entity::create();
    // The id is captured by value and tested again later, because the entity may already have left
    // by the next update. A valid id is needed here, as an invalid one stands for a name the theme
    // does not replace.
    runOnNextUpdate([none] {
        if (Entity::isValid(none)) {
            MsgWithEntity removal(Msg_Remove_Entity_From_Scene, none);
            sendMessage(removal);
        }
    });
    return none;
}

} // namespace

// Picks one of the numbered tops at random and gives null when the frame yields no sprite, so
// callers have to test it. With its anchor in the lower left corner and no position set, it lines
// up with the lower left corner of the sprite it is added to.
eng::Sprite* createSandyTop()
{
    const std::string frame
        = fmt::format(DesertEffects::SandyTopFormat, eng::randomInt(1, DesertEffects::SandyTopCount));
    eng::Sprite* top = resourceHelper::getSpriteForTheme(frame.c_str());
    if (top != nullptr) {
        top->setAnchorPoint({0.0f, 0.0f});
    }
    return top;
}

void DesertEffects::awake()
{
    _brokenPlatformSounds = listOf(BrokenPlatformSounds);
    _sandPlatformSounds = listOf(SandPlatformSounds);
    // The node has to exist before the background is generated, since generateBackground returns
    // at once without it. Cascading opacity then lets this one node hide and fade the sprites
    // inside it, starting from fully hidden.
    _backgroundNode = eng::Node::create();
    generateBackground();
    _backgroundNode->setCascadeOpacityEnabled(true);
    _backgroundNode->setOpacity(0);
    _blurOpacityFactor = BlurOpacityFactor;
    if (duringPlay() && Globals::DevicePerformance > 1) {
        _sandstorm.generateSandstorm(false);
    }
}

// The storm's layer leaves the scene before the storm goes, so nothing of it is left drawing.
void DesertEffects::destruct()
{
    // Revoking comes first so that no guarded end of a transition or fade can still change this
    // theme while its parts are taken down.
    _callbacks.revoke();
    _sandstorm.release();
    if (_backgroundNode) {
        // Its fades call back into this theme.
        _backgroundNode->stopAllActions();
        _backgroundNode->removeFromParent();
    }
    _backgroundSprite = nullptr;
    _blurredBackgroundSprite = nullptr;
    _backgroundNode = nullptr;
}

// Draws paper and hills once into a texture the size of the screen, then shows that texture
// through a sprite. During play a blurred version of the same texture lies ready for fast climbs.
void DesertEffects::generateBackground()
{
    if (!_backgroundNode) {
        return;
    }
    _sandHillsOpacity = SandHillsOpacity;
    // Sized from the visible size, so that a window of any shape shows the hills from edge to edge.
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    eng::Sprite* hills = eng::Sprite::create(SandHills);
    auto* target
        = eng::RenderTexture::create(static_cast<int>(visible.width), static_cast<int>(visible.height));
    // Leaving here keeps any sprites from an earlier call, because they are removed only after the
    // new texture has been drawn.
    if (hills == nullptr || target == nullptr) {
        return;
    }
    hills->setOpacity(static_cast<std::uint8_t>(_sandHillsOpacity));
    target->beginWithClear(PaperClear.r, PaperClear.g, PaperClear.b, PaperClear.a);
    // Only the width is stretched: a visible width of 1280 gives a scale of 2, while the height
    // stays as it is. Placing the centre at half the height rests the hills on the bottom edge.
    hills->setScaleX(visible.width / SandHillsWidth);
    hills->setPosition({visible.width * 0.5f, hills->getContentSize().height * 0.5f});
    target->visitNode(hills);
    target->end();
    for (eng::RefPtr<eng::Sprite>* sprite : {&_backgroundSprite, &_blurredBackgroundSprite}) {
        if (*sprite) {
            (*sprite)->removeFromParent();
            *sprite = nullptr;
        }
    }
    eng::Texture2D* texture = target->getTexture();
    const eng::Size size = texture->getContentSize();
    eng::Sprite* drawn = eng::Sprite::createWithTexture(texture, {0.0f, 0.0f, size.width, size.height});
    drawn->setAnchorPoint({0.0f, 0.0f});
    drawn->setPosition({0.0f, 0.0f});
    // A render texture holds its rows bottom up, so without the flip the hills would hang upside
    // down.
    drawn->setFlippedY(true);
    addNodeToLayerWithCameraMask(drawn, _backgroundNode.get(), 1);
    _backgroundSprite = drawn;
    // Outside play the blurred sprite stays null, which is why moveWithOffset tests it before use.
    if (!duringPlay()) {
        return;
    }
    // The blur's own sprite belongs to its render texture; the copy shows the texture anew.
    if (eng::Sprite* blurred = TextureBlur::create(texture, BlurRadius, BlurStep)) {
        eng::Sprite* copy = eng::Sprite::createWithTexture(blurred->getTexture());
        copy->setFlippedY(blurred->isFlippedY());
        copy->setAnchorPoint({0.0f, 0.0f});
        copy->setPosition({0.0f, 0.0f});
        addNodeToLayerWithCameraMask(copy, _backgroundNode.get(), 2);
        // Hidden until moveWithOffset sees an upward scroll; the sharp hills show through until
        // then.
        copy->setOpacity(0);
        _blurredBackgroundSprite = copy;
    }
}

void DesertEffects::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Transition_Suit:
        followUsualSuitStep(
            message, ThemeKey, _state, [this](float seconds) { enter(seconds); }, [this] { leave(); });
        break;
    case Msg_Fall_To_Menu_Started:
    case Msg_Player_Caught:
        // Only the storm fades when the run ends this way. The state and the hills stay, so a
        // later suit change still goes through the usual leave.
        if (_state == ThemeState::Entering || _state == ThemeState::Active) {
            _sandstorm.fadeAway();
        }
        break;
    default:
        break;
    }
}

void DesertEffects::enter(float seconds)
{
    _state = ThemeState::Entering;
    const EntityId hero = Globals::getPlayerEntityId();
    // The shot sounds are added before the component wakes, and it takes over as the hero's
    // shooter only once it is complete.
    if (auto* shooter = createComponent<PlayerShootComponent>(hero)) {
        for (const char* sound : ShotSounds) {
            shooter->addAudioEffect(sound);
        }
        shooter->awake();
        swapInShooter(hero, shooter);
    }
    if (duringPlay()) {
        eng::RefPtr<eng::Node> front = fetchLayer(SceneLayerIndex::WorldFront);
        _sandstorm.enter(front.get());
        // A run opens in the desert's look at once.
        _themeOpacity = FullOpacity;
    }
    // The hills may still hang under this node if they were on their way out, so they are moved
    // only when the parent differs. Adding a node that already has a parent is an error in the
    // scene graph.
    if (eng::Node* details = backgroundNodeNamed(DetailsNodeName); details && _backgroundNode) {
        if (_backgroundNode->getParent() != details) {
            _backgroundNode->removeFromParent();
            addNodeToLayerWithCameraMask(_backgroundNode.get(), details, 0);
        }
    }
    // The end of the paper's transition makes the theme active; the opacity fade below has no end
    // step of its own. During play that fade runs from full to full, so the hills do not dip.
    transitBackground(DunesLook, seconds, _callbacks.guard([this] { _state = ThemeState::Active; }));
    fadeTo(FullOpacity, seconds, {});
    startThemeMusic(Music, 1.0f);
}

void DesertEffects::leave()
{
    _state = ThemeState::Leaving;
    // The state turns idle only when the fade has ended. Until then scrolling still moves the
    // storm, and new platforms still get their sand, so the look does not break off halfway.
    fadeTo(0, Globals::SuitTransitionTime, _callbacks.guard([this] {
        _state = ThemeState::Idle;
        if (_backgroundNode) {
            _backgroundNode->removeFromParent();
        }
        if (eng::Layer* storm = _sandstorm.layer()) {
            storm->removeFromParent();
        }
    }));
    stopThemeMusic();
    // The hero keeps the desert's throw: it is the plain one with other sounds.
}

// The hills and the storm fade together from where they stand.
void DesertEffects::fadeTo(std::uint32_t to, float seconds, std::function<void()> done)
{
    // Writes the stored value to the nodes before the first step of the tween. enter relies on
    // this when it sets the value directly for a run.
    setThemeOpacity(_themeOpacity);
    // Without a node there is nothing to carry the action, so the end step runs at once. Otherwise
    // leave would never get back to idle.
    if (!_backgroundNode) {
        if (done) {
            done();
        }
        return;
    }
    // Stopping the old fade also drops the end step in its sequence. A fade-out overtaken by an
    // enter can then no longer set the theme idle and unhook the hills.
    _backgroundNode->stopActionByTag(FadeTag);
    auto* tween = eng::ActionFloat::create(seconds, static_cast<float>(_themeOpacity), static_cast<float>(to),
        [this](float value) { setThemeOpacity(static_cast<std::uint32_t>(value)); });
    // The cubic ease starts slowly: halfway through the time the value has covered only an eighth
    // of the way, 0.5 cubed being 0.125.
    eng::FiniteTimeAction* fade = eng::EaseCubicIn::create(tween);
    if (done) {
        fade = eng::Sequence::create({fade, eng::CallFunc::create(std::move(done))});
    }
    // The tag goes on the outer action, so that the next fadeTo stops the tween and its end step
    // together.
    _backgroundNode->runAction(fade)->setTag(FadeTag);
}

// The one place that writes the shared opacity, which keeps hills and storm in step. The full
// value is stored, while the nodes get it capped before it is narrowed to eight bits.
void DesertEffects::setThemeOpacity(std::uint32_t opacity)
{
    _themeOpacity = opacity;
    const auto shown = static_cast<std::uint8_t>(std::min<std::uint32_t>(opacity, FullOpacity));
    if (_backgroundNode) {
        _backgroundNode->setOpacity(shown);
    }
    if (eng::Layer* storm = _sandstorm.layer()) {
        storm->setOpacity(shown);
    }
}

void DesertEffects::moveWithOffset(float offset)
{
    if (_state == ThemeState::Idle) {
        return;
    }
    _sandstorm.moveWithOffset(offset);
    // Climbing uses up the wait for the next scene coin, and createSceneGem holds back while any
    // of it is left. The count stands still while the theme is idle.
    _sceneGemDistance -= offset;
    if (_blurredBackgroundSprite) {
        // The blur follows the climb of this single frame: an offset of 3 gives 0.14 * 3 * 255,
        // about 107, and 8 gives 285, capped at 255. Standing still or falling shows the sharp
        // hills.
        _blurredBackgroundSprite->setOpacity(
            offset <= 0.0f ? 0 : opacityOf(_blurOpacityFactor * offset * Opaque));
    }
}

// Picks a replacement by the hash of the requested name. The state is not looked at here, unlike
// in onEntityCreated.
EntityId DesertEffects::createObject(std::uint64_t nameHash)
{
    switch (nameHash) {
    case constexpr_sdbm("boom"): {
        const EntityId fuse = createMinerFuseExplodingPlatform();
        setFuseShots(fuse);
        return fuse;
    }
    case constexpr_sdbm("timer"): {
        const EntityId fuse = createMinerTimerFuseExplodingPlatform();
        setFuseShots(fuse);
        return fuse;
    }
    case constexpr_sdbm("scoin"):
        return createNoCoin();
    case constexpr_sdbm("fade"):
    // Plain platforms share the recipe of the fading ones, so in the desert both requests give a
    // platform that disappears. Any scene coin for it is added later, in restylePlatform.
    case constexpr_sdbm("static"):
        return createSandyDisappearingPlatformEntity();
    case constexpr_sdbm("broken"): {
        const EntityId broken = createBrokenPlatform();
        if (auto* behaviour = Entity::getComponent<BrokenPlatformBehaviorComponent>(broken)) {
            // The list is filled in awake; before that it would be empty.
            behaviour->_breakSounds = _brokenPlatformSounds;
        }
        return broken;
    }
    default:
        return EntityId::invalid();
    }
}

void DesertEffects::onEntityCreated(EntityId entity)
{
    if (_state == ThemeState::Idle) {
        return;
    }
    const EntityKind kind = kindOf(entity);
    if (kind.entityClass == EntityClass::Platform) {
        restylePlatform(entity, kind.type);
        // Taken off every platform, sandy or not, after its restyling. Those with a sand block
        // have their own puff at landing instead.
        Entity::removeComponent<PlayerJumpContactDustComponent>(entity);
    } else {
        restyleOther(entity, kind.type);
    }
}

void DesertEffects::restyleOther(EntityId entity, std::int32_t type) const
{
    switch (type) {
    case EntityType::Spring:
        if (const Transform* transform = Entity::getTransform(entity); transform && transform->getNode()) {
            transform->getNode()->setRotation(eng::randomReal(-SpringLean, SpringLean));
        }
        break;
    case EntityType::PropellerHat:
    case EntityType::Shield:
        applyThemedBoosterSounds(entity, ThemeKey);
        break;
    case EntityType::MonsterPuff:
        flashPuff(entity);
        break;
    default:
        break;
    }
}

void DesertEffects::restylePlatform(EntityId platform, std::int32_t type)
{
    switch (type) {
    case EntityType::StaticPlatform:
    case EntityType::WarpPlatform:
        // Platforms marked as static keep their plain look and get neither a sandy top nor the
        // landing behaviour.
        if (!Entity::getBoolProperty(platform, Key::IsStatic)) {
            addSandyTop(platform);
            addSandBlock(platform);
        }
        break;
    case EntityType::MovingPlatform:
    case EntityType::MovingLoopPlatform:
        // The coin does not depend on the sand: a moving platform gets its top and landing puff
        // whether or not a coin is dealt.
        createSceneGem(platform);
        addSandyTop(platform);
        addSandBlock(platform);
        break;
    case EntityType::InvisiblePlatform:
        giveLandingSounds(platform, _sandPlatformSounds);
        break;
    case EntityType::StaticSpikesPlatform:
        tintSpikes(platform, SpikesColour);
        break;
    case EntityType::StaticJawsTrapPlatform:
        addSandyTop(platform);
        if (eng::Sprite* sprite = platformSprite(platform)) {
            sprite->setColor(JawsTrapColour);
        }
        setJawsSnapSound(platform, TrapSnapSound);
        addSandBlock(platform);
        break;
    case EntityType::ExplodingPlatform:
        showThemedFrame(platform, ExplodingFrame);
        break;
    case EntityType::SandyDisappearingPlatform:
        // Only the coin is dealt with here; no further top or sand block is added to this type.
        createSceneGem(platform);
        break;
    default:
        break;
    }
}

// Sand underfoot: its own landing sounds and a puff at every landing.
void DesertEffects::addSandBlock(EntityId platform) const
{
    giveLandingSounds(platform, _sandPlatformSounds);
    createComponent<SandyPlatformBehaviorComponent>(platform);
}

void DesertEffects::createSceneGem(EntityId platform)
{
    // A coin needs a platform with no height offset and no origin scene, and the wait since the
    // last one must be used up. Other platforms return before the draw and leave the wait as it
    // is.
    if (Entity::getFloatProperty(platform, Key::OffsetHeight) != 0.0f
        || Entity::getIntegerProperty(platform, Key::OriginSceneId) != 0 || _sceneGemDistance > 0.0f) {
        return;
    }
    // The draw is in percent. A lost one leaves the wait at or below zero, so the next suitable
    // platform draws again.
    if (eng::randomReal(0.0f, Percent) >= SceneGemChance) {
        return;
    }
    const float visibleHeight = eng::Director::getInstance()->getVisibleSize().height;
    const Transform* transform = Entity::getTransform(platform);
    const eng::Node* node = transform ? transform->getNode() : nullptr;
    // Coins go only on platforms still above the top edge, so that none pops up in plain view.
    if (node != nullptr && node->getPositionY() > visibleHeight) {
        putSceneCoin(platform);
    }
    // The wait restarts after each winning draw, even when the platform stood too low to take the
    // coin. With a visible height of 960 it is 960 points of climb plus the gap.
    _sceneGemDistance = visibleHeight + SceneGemGap;
}

} // namespace kz2
