/*
 * Puts a cave wall into the background and gives platforms, boosters and the hero's throw their
 * stone age look and sounds. awake() builds the wall in one of two forms, as scrolls() decides:
 * two stacked copies that moveWithOffset() slides and wraps, or one picture drawn in advance,
 * joined during play by a blurred copy that shows with the climb. Either form hangs on
 * _backgroundNode, which stays transparent until enter() attaches it through the overlay and fades
 * it in. Suit messages drive _state, and new entities are restyled in any state but Idle.
 */
#include "Effects/StoneageEffects.h"

#include "Components/Platforms/BrokenPlatform.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Player/ParabolaShoot.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/ScrollingBackgrounds.h"
#include "EngineExt/TextureBlur.h"
#include "Game/BackgroundScroller.h"
#include "Game/SoundComponents.h"
#include "Generation/GeneratorValuesManager.h"
#include "Recipes/LumberRecipes.h"
#include "Render/RenderTexture.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrameCache.h"
#include "Render/Texture2D.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Utils/NodeFunctions.h"
#include "Utils/SceneQueries.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kz2 {
namespace {

constexpr const char* ShotSounds[] = {"projectile/caveman_shot_1", "projectile/caveman_shot_2"};
constexpr const char* BoneCrackSounds[] = {"audio-ogg/platform/ot_bone_crack_1.ogg",
    "audio-ogg/platform/ot_bone_crack_2.ogg", "audio-ogg/platform/ot_bone_crack_3.ogg"};
constexpr const char* DefaultPlatformSounds[] = {"audio-ogg/platform/caveman/pl_default_1.ogg",
    "audio-ogg/platform/caveman/pl_default_2.ogg", "audio-ogg/platform/caveman/pl_default_3.ogg"};
constexpr const char* WoodPlatformSounds[] = {"audio-ogg/platform/caveman/pl_default_wood_1.ogg",
    "audio-ogg/platform/caveman/pl_default_wood_2.ogg", "audio-ogg/platform/caveman/pl_default_wood_3.ogg"};
constexpr const char* StonePlatformSounds[] = {"audio-ogg/platform/caveman/pl_default_stone_1.ogg",
    "audio-ogg/platform/caveman/pl_default_stone_2.ogg", "audio-ogg/platform/caveman/pl_default_stone_3.ogg"};
constexpr const char* TrapSnapSound = "audio-ogg/platform/ob_caveman_bear_trap_snap_2.ogg";

// The tuning keys, spelled as the tuning file spells them.
constexpr const char* ScrollFactorKey = "bckScrollFactorStonegae";
constexpr const char* BlurFactorKey = "bckBlurFactorStoneage";
constexpr const char* StaticPlatformIndexKey = "staticPlatformIndex";
constexpr const char* BackgroundIndexKey = "backgroundIndex";
// The wall has two opacities: the first is for the scrolling form, the second for the static one.
constexpr const char* ScrollingOpacityKey = "bckOpacity";
constexpr const char* StaticOpacityKey = "bckObjectsOpacity";
constexpr const char* GridOpacityKey = "bckGridOpacityStoneage";

constexpr std::uint8_t GridGrey = 180;
constexpr const char* DetailsNodeName = "detailsNode";
constexpr float WrapMargin = 40.0f; // points beyond the screen before the wall wraps
constexpr int BlurRadius = 32; // pixels
constexpr int BlurStep = 3;
constexpr float Opaque = 255.0f;
constexpr const char* WarpFrame = "platforms/warp-platform.png";
constexpr const char* DisappearingFrame = "platforms/disappearing-platform.png";
constexpr const char* ClassicWarpFrame = "original/platforms/warp-platform.png";
constexpr const char* StaticFrame = "platforms/static-platform.png";

// Reads the value at the time of the call. awake() keeps the factors needed on camera moves in
// members, while the opacities are read when the wall is built or the world entered.
float tuning(const char* key)
{
    return GeneratorValuesManager::getInstance().getValueForKey(key);
}

// The fraction is cut off and the result held to 0 to 255: 76.9 gives 76, -3 gives 0 and 400 gives
// 255. The clamp has to come before the narrowing, since 256 in eight bits would wrap round to 0.
std::uint8_t opacityOf(float value)
{
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value), 0, static_cast<int>(Opaque)));
}

// Taking the array by reference keeps its length N, which std::end needs; a plain pointer would
// have lost it.
template<std::size_t N> std::vector<std::string> listOf(const char* const (&names)[N])
{
    return {std::begin(names), std::end(names)};
}

// The cave wall repeated over the visible width and over whole tiles at least as high as the screen,
// so that it covers a window of any size and two of them stack without a seam.
ScrollableTextureSprite* wallPicture(float visibleHeight)
{
    ScrollableTextureSprite* wall = ScrollableTextureSprite::create(StoneageEffects::BackdropTexture);
    if (wall == nullptr) {
        return nullptr;
    }
    const eng::Texture2D* texture = wall->getTexture();
    // Without a texture, or with one of no height, the default wrap height stands in, so the
    // division below never has a zero divisor from the texture.
    const float tile = texture && texture->getContentSize().height > 0 ? texture->getContentSize().height
                                                                       : ScrollableTextureSprite::WrapHeight;
    const float width = eng::Director::getInstance()->getVisibleSize().width;
    // The height is rounded up to whole tiles: for a screen of 960 points and a tile of 256, 960 /
    // 256 is 3.75, so four tiles make a wall 1024 high. Taking at least one point keeps a tile
    // even when the visible height is zero.
    wall->setSpriteSize({width, std::ceil(std::max(visibleHeight, 1.0f) / tile) * tile});
    return wall;
}

} // namespace

// The order matters: generateBackground() returns at once without _backgroundNode, and the
// scrolling wall reads _visibleHeight, so both are set before the call.
void StoneageEffects::awake()
{
    _boneCrackSounds = listOf(BoneCrackSounds);
    _defaultPlatformSounds = listOf(DefaultPlatformSounds);
    _woodPlatformSounds = listOf(WoodPlatformSounds);
    _stonePlatformSounds = listOf(StonePlatformSounds);
    _visibleHeight = eng::Director::getInstance()->getVisibleSize().height;
    _backgroundScrollFactor = tuning(ScrollFactorKey);
    _backgroundNode = eng::Node::create();
    generateBackground();
    _backgroundNode->setCascadeOpacityEnabled(true);
    // The wall is complete from here on but cannot be seen; enter() brings it in through the
    // overlay.
    _backgroundNode->setOpacity(0);
    _blurOpacityFactor = tuning(BlurFactorKey);
    _staticPlatformIndex = static_cast<std::int32_t>(tuning(StaticPlatformIndexKey));
}

// The callbacks go first, so that a fade still under way cannot change _state while the nodes are
// being released.
void StoneageEffects::destruct()
{
    _callbacks.revoke();
    _overlay.release();
    _backgroundNode = nullptr;
    _backgroundSprite = nullptr;
    _secondBackgroundSprite = nullptr;
}

// Can be called again: the old wall is taken off the node and both references are cleared before a
// new one is built, so walls do not pile up. A build that fails leaves them null.
void StoneageEffects::generateBackground()
{
    if (!_backgroundNode) {
        return;
    }
    // Which picture the index picks is open; the world has one wall.
    tuning(BackgroundIndexKey);
    // The loop goes over the addresses of the two members, so clearing *sprite clears the member
    // and not a copy.
    for (eng::RefPtr<eng::Sprite>* sprite : {&_backgroundSprite, &_secondBackgroundSprite}) {
        if (*sprite) {
            (*sprite)->removeFromParent();
            *sprite = nullptr;
        }
    }
    if (scrolls()) {
        generateScrollingBackground();
    } else {
        generateStaticBackground();
    }
}

void StoneageEffects::generateScrollingBackground()
{
    const std::uint8_t opacity = opacityOf(tuning(ScrollingOpacityKey));
    ScrollableTextureSprite* lower = wallPicture(_visibleHeight);
    ScrollableTextureSprite* upper = wallPicture(_visibleHeight);
    // Wrapping needs both copies, so if either is missing none is attached and the node stays
    // empty.
    if (!lower || !upper) {
        return;
    }
    // This one height is both the place of the upper copy and the distance of a wrap in
    // moveWithOffset(). The two have to agree, or the picture would jump when it wraps.
    _backgroundHeight = static_cast<std::int32_t>(lower->getContentSize().height);
    lower->setAnchorPoint({0.0f, 0.0f});
    lower->setPosition({0.0f, 0.0f});
    upper->setAnchorPoint({0.0f, 0.0f});
    upper->setPosition({0.0f, static_cast<float>(_backgroundHeight)});
    for (eng::Sprite* wall : {static_cast<eng::Sprite*>(lower), static_cast<eng::Sprite*>(upper)}) {
        addNodeToLayerWithCameraMask(wall, _backgroundNode.get(), 0);
        // The tuned opacity sits on each copy, while the fade in and out works on the parent node
        // and reaches them by cascading.
        wall->setOpacity(opacity);
    }
    _backgroundNode->setCascadeOpacityEnabled(true);
    _backgroundSprite = lower;
    _secondBackgroundSprite = upper;
}

// Drawn once on white into a picture of the visible size, whatever the window's pixels; during play a
// blurred copy shows while the camera climbs fast.
void StoneageEffects::generateStaticBackground()
{
    // The picture is fixed at the visible size of this moment, so moving the camera later costs no
    // redrawing of the tiles.
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    ScrollableTextureSprite* wall = wallPicture(visible.height);
    auto* target
        = eng::RenderTexture::create(static_cast<int>(visible.width), static_cast<int>(visible.height));
    if (!wall || !target) {
        return;
    }
    // The target is cleared to opaque white, so a partly transparent wall is blended with white
    // once and the finished picture is itself opaque. At an opacity of 51, a fifth of 255, the
    // result is one part wall to four parts white.
    target->beginWithClear(1.0f, 1.0f, 1.0f, 1.0f);
    wall->setOpacity(opacityOf(tuning(StaticOpacityKey)));
    // The wall still has a sprite's default centred anchor, so half its width and half its own
    // height put its lower left corner on that of the picture. Whatever rises above the visible
    // height is cut off.
    wall->setPosition({visible.width * 0.5f, wall->getContentSize().height * 0.5f});
    target->visitNode(wall);
    target->end();
    eng::Texture2D* texture = target->getTexture();
    const eng::Size size = texture->getContentSize();
    eng::Sprite* drawn = eng::Sprite::createWithTexture(texture, {0.0f, 0.0f, size.width, size.height});
    drawn->setAnchorPoint({0.0f, 0.0f});
    drawn->setPosition({0.0f, 0.0f});
    // A render texture holds its rows upside down compared with a loaded picture, so the sprite is
    // flipped to stand upright.
    drawn->setFlippedY(true);
    _backgroundSprite = drawn;
    addNodeToLayerWithCameraMask(drawn, _backgroundNode.get(), 0);
    // The blurred copy is made only if the game is already in play when the wall is built.
    // Otherwise _secondBackgroundSprite stays null, and moveWithOffset() has nothing to fade.
    if (getSceneMode() != static_cast<std::int32_t>(GameSceneMode::Gameplay)) {
        return;
    }
    // The blur's own sprite belongs to its render texture; the wall shows the texture anew.
    if (eng::Sprite* blurred = TextureBlur::create(texture, BlurRadius, BlurStep)) {
        eng::Sprite* copy = eng::Sprite::createWithTexture(blurred->getTexture());
        copy->setFlippedY(blurred->isFlippedY());
        copy->setAnchorPoint({0.0f, 0.0f});
        copy->setPosition({0.0f, 0.0f});
        // Transparent at first; moveWithOffset() raises the opacity. It is added after the sharp
        // picture in the same order, so it is drawn over it.
        copy->setOpacity(0);
        _secondBackgroundSprite = copy;
        addNodeToLayerWithCameraMask(copy, _backgroundNode.get(), 0);
    }
}

void StoneageEffects::moveWithOffset(float offset)
{
    if (_state == ThemeState::Idle || !_backgroundNode) {
        return;
    }
    if (!scrolls()) {
        if (_secondBackgroundSprite) {
            // The blur depends on this step alone and not on the height reached. With a factor of
            // 0.05, a climb of 10 gives 0.05 * 10 * 255 = 127.5, cut to 127; standing still or
            // going down gives 0.
            const float blur = offset <= 0.0f ? 0.0f : _blurOpacityFactor * offset * Opaque;
            _secondBackgroundSprite->setOpacity(opacityOf(blur));
        }
        return;
    }
    eng::Node& node = *_backgroundNode;
    // The wall sinks by a share of the climb, so it seems further away than the platforms when the
    // factor is below one.
    node.setPositionY(node.getPositionY() - _backgroundScrollFactor * offset);
    const auto height = static_cast<float>(_backgroundHeight);
    // The two copies cover the node's y up to y + 2 * height. With a height of 1024 and a screen
    // of 960, the limit is 1000: at y = -1050 the top edge is at 998, so the node moves up to -26.
    // The copies are alike, so the jump of one height does not show.
    if (offset > 0.0f && node.getPositionY() + 2.0f * height < _visibleHeight + WrapMargin) {
        node.setPositionY(node.getPositionY() + height);
    } else if (offset < 0.0f && node.getPositionY() > -WrapMargin) {
        // Going down, the lower edge is the one that would come into view: y = -30 moves to -1054,
        // which leaves the top at 994, still above a screen of 960. That is already inside the
        // climbing limit, so the sign of the offset has to choose the test, or the two would undo
        // each other.
        node.setPositionY(node.getPositionY() - height);
    }
}

void StoneageEffects::handleMessage(Message& message)
{
    followUsualSuitStep(
        message, ThemeKey, _state, [this](float seconds) { enter(seconds); }, [this] { leave(); });
}

void StoneageEffects::enter(float seconds)
{
    _state = ThemeState::Entering;
    const EntityId hero = Globals::getPlayerEntityId();
    if (auto* shooter = createComponent<ParabolaShootComponent>(hero)) {
        // Kept for the shooter's list; the lobbed throw plays its own whoosh.
        for (const char* sound : ShotSounds) {
            shooter->addAudioEffect(sound);
        }
        shooter->setMinVerticalSpeed(MinThrowSpeed);
        shooter->awake();
        shooter->setProjectileFactoryFunction(createAxeProjectile);
        swapInShooter(hero, shooter);
    }
    // The grid's opacity is read from the tuning on each entry, while its grey is fixed.
    const BackgroundLook cave {static_cast<std::int32_t>(BackgroundState::DetailsAndGrid),
        {GridGrey, GridGrey, GridGrey, opacityOf(tuning(GridOpacityKey))}, 0.0f};
    // The wall goes into the details node, which is told not to pass its own opacity down;
    // otherwise the wall would be dimmed by that as well as by its own fade. Without that node the
    // overlay stays empty, and the next entry tries again.
    if (_overlay.empty() && _backgroundNode) {
        if (eng::Node* details = backgroundNodeNamed(DetailsNodeName)) {
            details->setCascadeOpacityEnabled(false);
            _overlay.add(_backgroundNode.get(), details, 0);
        }
    }
    // The paper's transition, not the overlay's fade, makes the world Active, so the fade on the
    // next line is given an empty callback.
    transitBackground(cave, seconds, _callbacks.guard([this] { _state = ThemeState::Active; }));
    _overlay.fadeIn(seconds, {});
}

void StoneageEffects::leave()
{
    _state = ThemeState::Leaving;
    _overlay.fadeOut(Globals::SuitTransitionTime, _callbacks.guard([this] {
        // If the world has been entered again before the fade ends, _state is no longer Leaving
        // and must not fall back to Idle.
        if (_state == ThemeState::Leaving) {
            _state = ThemeState::Idle;
        }
    }));
    // The world has no music of its own, but whatever background sound is on ends with it.
    stopThemeMusic();
}

void StoneageEffects::onEntityCreated(EntityId entity)
{
    if (_state == ThemeState::Idle) {
        return;
    }
    const EntityKind kind = kindOf(entity);
    // A platform is finished here, so the booster test below is reached only by entities of other
    // classes.
    if (kind.entityClass == EntityClass::Platform) {
        restylePlatform(entity, kind.type);
        return;
    }
    if (kind.type == EntityType::Shield || kind.type == EntityType::PropellerHat) {
        applyThemedBoosterSounds(entity, ThemeKey);
    }
}

// Works by type; a platform type without a case keeps the sounds and the look it was made with.
void StoneageEffects::restylePlatform(EntityId platform, std::int32_t type) const
{
    switch (type) {
    case EntityType::StaticPlatform:
        giveLandingSounds(platform, _defaultPlatformSounds);
        // The index was cut from a tuning number to a whole one in awake(), so 2.9 picks case 2.
        // Zero, negative and larger values fall to the theme's own static picture.
        switch (_staticPlatformIndex) {
        case 1:
            showThemedFrame(platform, WarpFrame);
            break;
        case 2:
            showThemedFrame(platform, DisappearingFrame);
            break;
        case 3:
            // The classic warp frame by its full name, past the theme folders.
            if (eng::Sprite* sprite = entitySprite(platform)) {
                // If the cache has no such frame, the platform keeps the picture it has.
                if (eng::SpriteFrame* frame
                    = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(ClassicWarpFrame)) {
                    sprite->setSpriteFrame(frame);
                }
            }
            break;
        default:
            showThemedFrame(platform, StaticFrame);
            break;
        }
        break;
    case EntityType::MovingPlatform:
    case EntityType::MovingLoopPlatform:
        giveLandingSounds(platform, _woodPlatformSounds);
        break;
    case EntityType::WarpPlatform:
    case EntityType::DisappearingPlatform:
        giveLandingSounds(platform, _stonePlatformSounds);
        break;
    case EntityType::BrokenPlatform:
        // A broken platform gets no landing sounds, only the bone cracks for when it breaks.
        if (auto* broken = Entity::getComponent<BrokenPlatformBehaviorComponent>(platform)) {
            broken->_breakSounds = _boneCrackSounds;
        }
        break;
    // Spikes and jaws traps land with the same sounds as a static platform; the tint and the snap
    // sound set them apart.
    case EntityType::StaticSpikesPlatform:
        giveLandingSounds(platform, _defaultPlatformSounds);
        tintSpikes(platform, SpikesColour);
        break;
    case EntityType::StaticJawsTrapPlatform:
        giveLandingSounds(platform, _defaultPlatformSounds);
        setJawsSnapSound(platform, TrapSnapSound);
        break;
    default:
        break;
    }
}

} // namespace kz2
