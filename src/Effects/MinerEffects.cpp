/*
 * Runs the mine theme as a small state machine: a suit message takes it from Idle through Entering
 * to Active, and another through Leaving back to Idle. The end of the background's fade makes the
 * second step of each change, so fadeBackground must call its callback even without a cave.
 * Climbing drives the rest through moveWithOffset, which scrolls the cave, feeds the rocks and
 * counts down the distances that createObject and onEntityCreated consult before placing lanterns,
 * centipedes and nuggets. Work that runs later goes mostly through guarded callbacks, which
 * destruct revokes before it takes the nodes apart.
 */
#include "Effects/MinerEffects.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Player/MinerAddOns.h"
#include "Components/Player/MinerShoot.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/EntityBroadcast.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/ParticleSystemQuadCustom.h"
#include "Factory/CollectibleRecipes.h"
#include "Factory/HeroRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Game/BackgroundScroller.h"
#include "Recipes/MinerMonsterRecipes.h"
#include "Recipes/MinerRecipes.h"
#include "Render/RenderTexture.h"
#include "Render/Sprite.h"
#include "Render/Texture2D.h"
#include "Resources/ResourceLibrary.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Scene/Scheduler.h"
#include "Utils/Hash.h"
#include "Utils/NodeFunctions.h"
#include "Utils/SceneQueries.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kz2 {
namespace {

constexpr const char* ShotSounds[] = {"projectile/caveman_shot_1", "projectile/caveman_shot_2"};
constexpr const char* CaveSounds[] = {"audio-ogg/platform/caveman/pl_default_1.ogg",
    "audio-ogg/platform/caveman/pl_default_2.ogg", "audio-ogg/platform/caveman/pl_default_3.ogg"};
constexpr const char* DetailsNodeName = "detailsNode";
constexpr const char* ColourLayerName = "layerColorNode";
constexpr const char* PuffScene = "monsterpuff";
constexpr const char* PuffNode = "puffanim";
constexpr const char* CoalSystemName = "coal";
constexpr const char* JawsTrapFrame = "platforms/jawstrap/jawstrap-platform.png";
constexpr int FadeTag = ThemeOverlay::FadeActionTag;

// The cave: drawn dimmed over a dark clear, and its right-hand pieces kept at the right edge of a
// wide screen.
constexpr float DesignWidth = 640.0f; // points
constexpr float RightHalf = 320.0f; // points
constexpr eng::Color4F CaveClear {45.0f / 255.0f, 44.0f / 255.0f, 45.0f / 255.0f, 1.0f};
constexpr eng::Color3B CaveTint {40, 39, 40};
constexpr std::uint8_t CaveOpacity = 135;
// A reported limit of 512 is ignored and the cave keeps its 4096; one of 2048 cuts the cave to
// 2048.
constexpr int SmallestTextureLimit = 1024; // pixels below which a reported limit is not believed
constexpr float WrapMargin = 40.0f; // points beyond the screen before the cave wraps
constexpr float CaveScroll = 0.5f; // of the climb

// The paper dims to a faint grey grid over the cave while the colour layer covers the change.
constexpr BackgroundLook CaveLook {
    static_cast<std::int32_t>(BackgroundState::DetailsAndGrid), {81, 81, 81, 25}, 180.0f};
constexpr float LoadingFadeShare = 0.4f; // of the suit change time, when a run opens in the mine

constexpr eng::Color3B PuffColour {173, 171, 170};

// Stand-ins for plain platforms, each kept apart from the last by a climb.
constexpr float Percent = 100.0f;
constexpr float LanternChance = 20.0f; // percent of plain platforms, once far enough from the last
constexpr float CentipedeChance = 10.0f;
constexpr float NuggetChance = 6.5f;
constexpr float AfterLantern = 50.0f; // points above a screen's height
constexpr float AfterNugget = 50.0f;
// On a screen 960 high the next centipede waits 960 plus 400 to 960, so 1360 to 1920 points of
// climb.
constexpr float CentipedeGapLeast = 400.0f; // points, up to a screen's height
constexpr float NuggetSpread = 5.0f; // points either way along the platform
constexpr float NuggetHeight = 15.0f; // points above it

// Where the head-lamp sits for the hero facing left, right and to the front.
constexpr std::uint32_t WideLampSuit = 0x8b361ac4u;
struct LampPlaces {
    eng::Vec2 left, right, front;
};
constexpr LampPlaces WideLamp {{35, 94}, {89, 94}, {61, 72}};
constexpr LampPlaces UsualLamp {{45, 87}, {79, 87}, {61, 72}};

constexpr std::int32_t GeneratorPlacesScene = 2; // the world generator's states that lay out a scene
constexpr std::int32_t GeneratorFills = 3;

bool duringPlay()
{
    return getSceneMode() == static_cast<std::int32_t>(GameSceneMode::Gameplay);
}

void broadcastBonuses(std::int32_t id)
{
    MsgWithInt message(id, MinerEffects::BonusesOff);
    sendMessage(message);
}

// The colour layer that covers the background's change goes back to white and hides.
void settleColourLayer(const eng::RefPtr<eng::Node>& layer)
{
    if (layer) {
        layer->setColor(eng::Color3B::White);
        layer->setVisible(false);
    }
}

// Moves the right-hand pieces of the cave to the right edge of a screen of that width.
void spreadToWidth(eng::Node* cave, float visibleWidth)
{
    if (cave == nullptr) {
        return;
    }
    // On a screen 800 wide, a piece at x 500 moves to 500 + 800 - 640 = 660 and stays 140 from the
    // right edge, as in the 640-wide design. Pieces at 320 or less keep their place. The shift is
    // added to the current position, so it must run once per loaded cave; generateBackground asks
    // for a new node each time.
    for (eng::Node* child : cave->getChildren()) {
        if (child->getPositionX() > RightHalf) {
            child->setPositionX(child->getPositionX() + visibleWidth - DesignWidth);
        }
    }
}

} // namespace

// The header writes the bonuses as a plain number, 1037. This ties it to the four bits, so that a
// renumbered power-up stops the build instead of switching off the wrong bonus.
static_assert((PowerUpBit::PropellerHat | PowerUpBit::Jetpack | PowerUpBit::Shield | PowerUpBit::Trampoline)
    == MinerEffects::BonusesOff);

void MinerEffects::awake()
{
    _caveSounds.assign(std::begin(CaveSounds), std::end(CaveSounds));
    _visibleHeight = eng::Director::getInstance()->getVisibleSize().height;
    if (const int limit = eng::Texture2D::maxTextureSize(); limit >= SmallestTextureLimit) {
        _backgroundTextureHeight = std::min(_backgroundTextureHeight, limit);
    }
    // The node has to exist before generateBackground, which returns at once without it.
    _backgroundNode = eng::Node::create();
    generateBackground();
    _maxBackgroundOpacity = FullOpacity;
    // With cascading on, the one opacity set on the node fades both cave sprites together.
    _backgroundNode->setCascadeOpacityEnabled(true);
    _themeOpacity = 0;
    _backgroundNode->setOpacity(0);
}

void MinerEffects::destruct()
{
    // Callbacks waiting on the scheduler, on actions or for the next update must find themselves
    // revoked before the members they use are gone.
    _callbacks.revoke();
    _rocks.release();
    _darkness.release();
    eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    if (_backgroundNode) {
        // Its fades call back into this theme.
        _backgroundNode->stopAllActions();
        _backgroundNode->removeFromParent();
    }
    _backgroundSprite = nullptr;
    _secondBackgroundSprite = nullptr;
    _backgroundNode = nullptr;
}

// Loads the cave scene, spreads it to the screen's width, draws it once into a render texture and
// shows that one texture through two stacked sprites. From then on scrolling moves two sprites
// instead of a whole scene.
void MinerEffects::generateBackground()
{
    if (!_backgroundNode) {
        return;
    }
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    eng::RefPtr<eng::Node> cave = SceneFileCache::getInstance().createNode(CaveScene);
    // Sized from the visible size, so that a window of any shape shows the cave from edge to edge.
    const int width = static_cast<int>(std::ceil(visible.width));
    eng::RenderTexture* target = cave ? eng::RenderTexture::create(width, _backgroundTextureHeight) : nullptr;
    // Leaving here, before the old sprites are touched, keeps the earlier picture in place when
    // the scene or the texture can't be made.
    if (target == nullptr) {
        return;
    }
    spreadToWidth(findFirstNodeWithName(CaveNode, cave.get()), visible.width);
    target->beginWithClear(CaveClear.r, CaveClear.g, CaveClear.b, CaveClear.a);
    cave->setColor(CaveTint);
    // Dimmed at draw time over the dark clear, so the look is fixed in the picture and the node's
    // own opacity stays free for the fades.
    cave->setOpacity(CaveOpacity);
    target->visitNode(cave.get());
    target->end();
    for (eng::RefPtr<eng::Sprite>* sprite : {&_backgroundSprite, &_secondBackgroundSprite}) {
        if (*sprite) {
            (*sprite)->removeFromParent();
            *sprite = nullptr;
        }
    }
    eng::Texture2D* texture = target->getTexture();
    const eng::Size size = texture->getContentSize();
    const auto height = static_cast<float>(_backgroundTextureHeight);
    // The lower copy stands at 0 and the upper one directly on top of it, at 4096 for a
    // full-height picture. Since both show the same cave, moving the pair by one height can't be
    // seen.
    for (const float y : {0.0f, height}) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(texture, {0.0f, 0.0f, size.width, size.height});
        sprite->setAnchorPoint({0.0f, 0.0f});
        sprite->setPosition({0.0f, y});
        // Drawn from a render texture, the picture would otherwise stand on its head.
        sprite->setFlippedY(true);
        addNodeToLayerWithCameraMask(sprite, _backgroundNode.get(), 0);
        (y == 0.0f ? _backgroundSprite : _secondBackgroundSprite) = sprite;
    }
}

// Keeps the theme's opacity, 0 to 255, even when there is no node to show it, and scales it by the
// maximum for the node. The next fade starts from the kept value.
void MinerEffects::setBackgroundOpacity(std::uint32_t opacity)
{
    _themeOpacity = opacity;
    if (_backgroundNode) {
        _backgroundNode->setOpacity(static_cast<std::uint8_t>(
            static_cast<float>(opacity) / FullOpacity * static_cast<float>(_maxBackgroundOpacity)));
    }
}

void MinerEffects::handleMessage(Message& message)
{
    // The rocks see each message first and in whatever state the theme is, so their list follows
    // rocks that enter or leave the scene while the mine is fading out too.
    _rocks.handleMessage(message);
    const bool on = _state == ThemeState::Entering || _state == ThemeState::Active;
    switch (message.id) {
    case Msg_Transition_Suit:
        switch (usualSuitStep(message, ThemeKey, _state, OwnKeyAgain::Leaves)) {
        case SuitStep::Enter:
            enter(message);
            break;
        case SuitStep::Leave:
            leave();
            break;
        case SuitStep::None:
            break;
        }
        break;
    case Msg_Get_Cached_Particles:
        if (auto* query = message.as<MsgGetCachedParticles>()) {
            // Appended rather than assigned, so systems already in the query's list stay there.
            if (const auto found = _cachedParticles.find(query->name); found != _cachedParticles.end()) {
                query->systems.insert(query->systems.end(), found->second.begin(), found->second.end());
            }
        }
        break;
    case Msg_Generation_State:
        if (const auto* generator = message.as<MsgWithInt>()) {
            // Each generator message sets the flag anew: the two states block centipedes, and any
            // other value lets them in again.
            _centipedesBlocked
                = generator->value == GeneratorPlacesScene || generator->value == GeneratorFills;
        }
        break;
    case Msg_Game_Scene_Loaded:
        // A new scene needs the lamp and the coal systems again, and rocks remembered from the old
        // one would count against the limit on rocks in the scene.
        if (on) {
            putOnLamp();
            initCachedThemeParticles();
            _rocks.forgetRocks();
        }
        break;
    default:
        break;
    }
}

void MinerEffects::putOnLamp() const
{
    // The suit's name is the one enter stored, so a scene loaded later still gets the lamp places
    // of the suit in use.
    const LampPlaces& lamp = sdbm(_suitName) == WideLampSuit ? WideLamp : UsualLamp;
    createPlayerFlashlight(Globals::getPlayerEntityId(), lamp.left, lamp.right, lamp.front);
}

void MinerEffects::initCachedThemeParticles()
{
    std::vector<eng::RefPtr<eng::ParticleSystem>>& systems = _cachedParticles[CoalParticlesName];
    for (int i = 0; i < CoalSystemsPerScene; ++i) {
        // A system that can't be created is left out, so the list may hold fewer than asked for,
        // but no null.
        if (ParticleSystemQuadCustom* coal = ParticleSystemQuadCustom::create(CoalParticles)) {
            coal->setName(CoalSystemName);
            systems.emplace_back(coal);
        }
    }
}

std::size_t MinerEffects::cachedParticleCount() const
{
    // Looked up with find, because indexing the map would add an empty entry and this method is
    // const.
    const auto found = _cachedParticles.find(CoalParticlesName);
    return found == _cachedParticles.end() ? 0 : found->second.size();
}

// Brings the mine in: shooter, cave, darkness, helmet, puffs, rocks, music and bonuses. The suit
// may be null when the message has another type; the name is then empty and the change counts as
// one without scene loading.
void MinerEffects::enter(const Message& message)
{
    const auto* suit = message.as<MsgTranstionSuit>();
    _suitName = suit ? suit->suit.name : std::string();
    const EntityId hero = Globals::getPlayerEntityId();
    if (auto* shooter = createComponent<MinerShootComponent>(hero)) {
        for (const char* sound : ShotSounds) {
            shooter->addAudioEffect(sound);
        }
        // The shot sounds are in place before the shooter wakes, and it is awake before it takes
        // over from the hero's former shooter.
        shooter->awake();
        swapInShooter(hero, shooter);
    }
    // Set before the fade starts: without a cave node fadeBackground runs its callback at once,
    // and a later assignment would turn Active back into Entering for good.
    _state = ThemeState::Entering;
    const float seconds = Globals::SuitTransitionTime;
    float rise = seconds;
    eng::RefPtr<eng::Node> colourLayer;
    if (eng::Node* details = backgroundNodeNamed(DetailsNodeName); details && _backgroundNode) {
        // A return to the mine before the leaving fade has ended finds the node still in place and
        // keeps it there. Otherwise it must come off any former parent before it gets a new one.
        if (_backgroundNode->getParent() != details) {
            _backgroundNode->removeFromParent();
            addNodeToLayerWithCameraMask(_backgroundNode.get(), details, 0);
        }
    }
    if (transitBackground(CaveLook, suitChangeSeconds(message))) {
        colourLayer = backgroundNodeNamed(ColourLayerName);
    }
    if (colourLayer) {
        colourLayer->setVisible(true);
        colourLayer->setColor(eng::Color3B::Black);
        // A leave shortly before may still be fading this layer out, and two fades would fight
        // over its opacity.
        colourLayer->stopActionByTag(FadeTag);
        if (suit && suit->sceneLoading && duringPlay()) {
            colourLayer->setOpacity(FullOpacity);
            // The layer covers the view at once while a run loads, so the cave can rise sooner:
            // with a change of 2 seconds it rises for 0.8 and holds for 1.2. The hold is the
            // remainder, so the callback comes after the full change either way.
            rise = LoadingFadeShare * seconds;
        } else {
            colourLayer->setOpacity(0);
            colourLayer->runAction(eng::FadeIn::create(seconds))->setTag(FadeTag);
        }
    }
    // The callback holds its own reference to the colour layer, which keeps the layer alive until
    // it has been settled.
    fadeBackground(_maxBackgroundOpacity, rise, seconds - rise, _callbacks.guard([this, colourLayer] {
        settleColourLayer(colourLayer);
        _state = ThemeState::Active;
    }));
    if (duringPlay()) {
        _darkness.show(suitChangeSeconds(message));
    }
    addHelmet();
    tintPuffs(true);
    // The ticks call into the rocks with the state of that moment, so those that fall before the
    // cave is fully in do nothing. The schedule hangs on this theme as its target, which is how
    // leave and destruct cancel it.
    eng::Director::getInstance()->getScheduler()->schedule(
        this, MinerFallingRocks::ScheduleKey,
        [tick = _callbacks.guard([this] { _rocks.tick(_state); })](float) { tick(); },
        MinerFallingRocks::TickSeconds, MinerFallingRocks::TickRepeats, MinerFallingRocks::TickSeconds);
    startThemeMusic(Music, 1.0f);
    broadcastBonuses(Msg_Disable_Bonuses);
}

void MinerEffects::leave()
{
    // Stops the rock ticks. The guarded fades run as actions on nodes and are not touched by this.
    eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    const EntityId hero = Globals::getPlayerEntityId();
    handBackShooter<MinerShootComponent>(hero);
    // As on entering, the state comes before the fade: without a cave node the callback sets Idle
    // at once, and that has to be the last word.
    _state = ThemeState::Leaving;
    eng::RefPtr<eng::Node> colourLayer(backgroundNodeNamed(ColourLayerName));
    if (colourLayer) {
        colourLayer->stopActionByTag(FadeTag);
        colourLayer->runAction(eng::FadeOut::create(Globals::SuitTransitionTime))->setTag(FadeTag);
    }
    // The cave stays in the scene and keeps scrolling until it is invisible, and only then leaves
    // its parent. The node itself is kept for the next entry.
    fadeBackground(0, Globals::SuitTransitionTime, 0.0f, _callbacks.guard([this, colourLayer] {
        _state = ThemeState::Idle;
        if (_backgroundNode) {
            _backgroundNode->removeFromParent();
        }
        settleColourLayer(colourLayer);
    }));
    _darkness.hide(Globals::SuitTransitionTime);
    tintPuffs(false);
    // The helmet of this leave goes, not one that a return within the same update puts on; and the
    // lamp stays on a hero whose mine is back by then.
    runOnNextUpdate([helmet = _helmetId] {
        if (Entity::isValid(helmet)) {
            broadcastEntityMessage(Msg_Remove_Entity_From_Scene, helmet);
        }
    });
    // This callback reads the theme's state and so needs the guard. The helmet's callback above
    // carries nothing but an id, and still removes the helmet if the theme is destroyed before the
    // next update.
    runOnNextUpdate(_callbacks.guard([this, hero] {
        if (_state != ThemeState::Entering && _state != ThemeState::Active) {
            removePlayerFlashlight(hero);
        }
    }));
    stopThemeMusic();
    broadcastBonuses(Msg_Enable_Bonuses);
}

// Fades the cave from its present opacity to the target, waits for the hold and then calls done,
// which is where enter and leave finish their change of state.
void MinerEffects::fadeBackground(std::uint32_t to, float seconds, float hold, std::function<void()> done)
{
    if (!_backgroundNode) {
        // Without a cave the change still ends.
        done();
        return;
    }
    setBackgroundOpacity(_themeOpacity);
    // Stopping the old sequence also drops its callback. Otherwise a leave halfway through the
    // entry would have the entry's callback set Active over Leaving.
    _backgroundNode->stopActionByTag(FadeTag);
    // Starts from the kept opacity, not from 0 or 255, so a change turned round at 100 goes back
    // from 100 without a jump.
    auto* tween = eng::ActionFloat::create(seconds, static_cast<float>(_themeOpacity), static_cast<float>(to),
        [this](float value) { setBackgroundOpacity(static_cast<std::uint32_t>(value)); });
    _backgroundNode
        ->runAction(eng::Sequence::create({eng::EaseCubicIn::create(tween), eng::DelayTime::create(hold),
            eng::CallFunc::create(std::move(done))}))
        ->setTag(FadeTag);
}

void MinerEffects::addHelmet()
{
    _helmetId = createPlayerHelmet(Globals::getPlayerEntityId());
    if (!Entity::isValid(_helmetId)) {
        return;
    }
    // The helmet gets its component before it is announced to the scene, so receivers of the
    // message find it complete.
    createComponent<MinerHelmetComponent>(_helmetId);
    broadcastEntityMessage(Msg_Add_Entity_To_Scene, _helmetId);
}

void MinerEffects::removeHelmet()
{
    if (Entity::isValid(_helmetId)) {
        broadcastEntityMessage(Msg_Remove_Entity_From_Scene, _helmetId);
    }
}

// The shared puff takes the cave's grey with plain blending, and its own look back on leaving.
void MinerEffects::tintPuffs(bool miner) const
{
    const eng::BlendFunc blend
        = miner ? eng::BlendFunc::AlphaNonPremultiplied : eng::BlendFunc::AlphaPremultiplied;
    // These nodes are cached and shared with the rest of the game, so a tint given on entering
    // lasts until leave calls this again with false.
    for (const eng::RefPtr<eng::Node>& puff : SceneFileCache::getInstance().getCachedSceneNodes(PuffScene)) {
        eng::Node* node = findFirstNodeWithName(PuffNode, puff.get());
        if (node == nullptr) {
            continue;
        }
        node->setColor(miner ? PuffColour : eng::Color3B::White);
        if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) {
            sprite->setBlendFunc(blend);
        }
    }
}

// Takes the climb since the last call, positive upwards. It works in Leaving as well, so the
// fading cave doesn't freeze behind the world.
void MinerEffects::moveWithOffset(float offset)
{
    if (_state == ThemeState::Idle) {
        return;
    }
    // The distances count down as the hero climbs and grow again if the offset is negative, so
    // ground covered twice isn't counted twice.
    _lightPlatformDistance -= offset;
    _centipedeDistance -= offset;
    _nuggetDistance -= offset;
    // Rocks advance one step per call, so a burst's rocks come out over successive movements and
    // not in a single heap.
    _rocks.generateRocks(_state);
    if (!_backgroundNode) {
        return;
    }
    eng::Node& node = *_backgroundNode;
    node.setPositionY(node.getPositionY() - CaveScroll * offset);
    const auto height = static_cast<float>(_backgroundTextureHeight);
    // With a height of 4096 and a screen of 960, the pair's top sinks below 1000 once y is under
    // -7192. Adding 4096 puts y near -3096, where the same part of the cave shows. The picture
    // must be at least as tall as the screen plus the margin, or the jump would bare the bottom
    // edge.
    if (offset > 0.0f && node.getPositionY() + 2.0f * height < _visibleHeight + WrapMargin) {
        node.setPositionY(node.getPositionY() + height);
    } else if (offset < 0.0f && node.getPositionY() > -WrapMargin) {
        // The way down mirrors this: at y = -30 the pair's bottom is about to rise into view, so
        // it moves to -4126 and the upper copy takes the lower one's place.
        node.setPositionY(node.getPositionY() - height);
    }
}

// Answers with the mine's own object for a name, or with an invalid id where it has none to offer.
EntityId MinerEffects::createObject(std::uint64_t nameHash)
{
    switch (nameHash) {
    case constexpr_sdbm("boom"):
        return createMinerFuseExplodingPlatform();
    case constexpr_sdbm("timer"):
        return createMinerTimerFuseExplodingPlatform();
    case constexpr_sdbm("jawstrappl"): {
        const EntityId trap = createStaticJawsTrapPlatform();
        showThemedFrame(trap, JawsTrapFrame);
        return trap;
    }
    case constexpr_sdbm("static"):
        // Outside a run plain platforms are left alone, so the distances are not used up there.
        return duringPlay() ? substituteStatic() : EntityId::invalid();
    default:
        return EntityId::invalid();
    }
}

EntityId MinerEffects::substituteStatic()
{
    // Both tests must pass: a draw below 20 and a lantern distance already climbed off. On a
    // screen 960 high the next lantern then waits 1010 points.
    if (eng::randomReal(0.0f, Percent) < LanternChance && _lightPlatformDistance < 0.0f) {
        _lightPlatformDistance = _visibleHeight + AfterLantern;
        return createMinerLightPlatform();
    }
    // Tried when no lantern was placed. With both distances climbed off and centipedes allowed,
    // that makes 10 percent of the remaining 80, about 8 in 100 plain platforms.
    if (!_centipedesBlocked && eng::randomReal(0.0f, Percent) < CentipedeChance
        && _centipedeDistance < 0.0f) {
        _centipedeDistance = _visibleHeight + eng::randomReal(CentipedeGapLeast, _visibleHeight);
        return createMinerCentipedeOnStaticPlatforms();
    }
    return EntityId::invalid();
}

void MinerEffects::onEntityCreated(EntityId entity)
{
    if (_state == ThemeState::Idle) {
        return;
    }
    const EntityKind kind = kindOf(entity);
    if (kind.entityClass == EntityClass::Platform) {
        if (kind.type == EntityType::StaticPlatform || kind.type == EntityType::MovingPlatform
            || kind.type == EntityType::MovingLoopPlatform) {
            maybeGoldNugget(entity);
        } else if (kind.type == EntityType::StaticSpikesPlatform) {
            tintSpikes(entity, eng::Color3B::White);
        }
        // The mine's platforms lose the dust of a jump, whatever their type, before they get the
        // hollow landing sounds.
        Entity::removeComponent<PlayerJumpContactDustComponent>(entity);
        giveCaveSounds(entity);
    } else if ((kind.entityClass == EntityClass::Monster && kind.type == EntityType::MinerPulleyWireMonster)
        || (kind.entityClass == EntityClass::SceneObject && kind.type == EntityType::MinerCoalCart)) {
        giveCaveSounds(entity);
    }
}

void MinerEffects::giveCaveSounds(EntityId entity) const
{
    giveLandingSounds(entity, _caveSounds);
}

// Only platforms of the random climb, bare and far enough from the last nugget, may carry one.
void MinerEffects::maybeGoldNugget(EntityId platform)
{
    // A height offset or an origin scene rules the platform out before any draw is made, so such
    // platforms don't use up the nugget's distance.
    if (Entity::getFloatProperty(platform, Key::OffsetHeight) != 0.0f
        || Entity::getIntegerProperty(platform, Key::OriginSceneId) != 0 || _nuggetDistance > 0.0f) {
        return;
    }
    if (eng::randomReal(0.0f, Percent) < NuggetChance) {
        createGoldNugget(platform);
        // On a screen 960 high the next draw for a nugget comes after 1010 points of climb.
        _nuggetDistance = _visibleHeight + AfterNugget;
    }
}

void createGoldNugget(EntityId platform)
{
    const Transform* transform = Entity::getTransform(platform);
    const eng::Node* node = transform ? transform->getNode() : nullptr;
    // A platform at or below the screen's height may already be in view, where a coin would pop up
    // before the player's eyes.
    if (node == nullptr || node->getPositionY() <= eng::Director::getInstance()->getVisibleSize().height) {
        return;
    }
    const EntityId nugget = createSceneCoinOnPlatform(platform, NuggetSpread, NuggetHeight);
    Entity::setBoolProperty(platform, Key::HasCollectible, true);
    // The platform is in the scene already, so its new coin enters on its own.
    if (Entity::isValid(nugget)) {
        broadcastEntityMessage(Msg_Add_Entity_To_Scene, nugget);
    }
}

} // namespace kz2
