/*
 * Dresses the game as a basketball world while its suit is on: the hero gets a number, a helmet
 * and a shooter, a court fades in over the paper, and new platforms and hoops are changed as they
 * are created. `awake` builds the court once, unseen; suit messages then drive `enter` and
 * `leave`, and the fades' callbacks complete the state changes. `moveWithOffset` scrolls the court
 * with the climb. The generator's messages tell whether a scene is being laid out, which decides
 * when a new hoop position is drawn and what `createObject` gives for a hoop.
 */
#include "Effects/BasketballEffects.h"

#include "Base/Random.h"
#include "Base/Report.h"
#include "Components/Platforms/BrokenPlatform.h"
#include "Components/Platforms/EntityPlacement.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/BasketballHelmet.h"
#include "Components/Player/BasketballShoot.h"
#include "Components/Player/SportsNumberComponent.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/HeroRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/SceneUtilityRecipes.h"
#include "Game/GameOverFadeComponents.h"
#include "Game/StartupAnimationComponents.h"
#include "Recipes/BasketballMonsterRecipes.h"
#include "Recipes/BasketballRecipes.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Director.h"
#include "Utils/Hash.h"
#include "Utils/NodeFunctions.h"
#include "Utils/SceneQueries.h"

#include <iterator>

namespace kz2 {
namespace {

constexpr const char* NetBreaks[] = {"audio-ogg/platform/basketball/pl_net_break_1.ogg",
    "audio-ogg/platform/basketball/pl_net_break_2.ogg", "audio-ogg/platform/basketball/pl_net_break_3.ogg"};
constexpr const char* ShotSounds[]
    = {"projectile/ch_basketball_shoot_v2_loud_01", "projectile/ch_basketball_shoot_v2_loud_02",
        "projectile/ch_basketball_shoot_v2_loud_03", "projectile/ch_basketball_shoot_v2_loud_04",
        "projectile/ch_basketball_shoot_v2_loud_05", "projectile/ch_basketball_shoot_v2_loud_06",
        "projectile/ch_basketball_shoot_v2_loud_07", "projectile/ch_basketball_shoot_v2_loud_08"};

constexpr float CourtTextureWidth = 960.0f; // points; the court's middle stays on the screen's
constexpr float CourtBand = 320.0f; // points either side of the screen's middle to the side lines
constexpr const char* SideLines[] = {"hoop/field/side-line-1.png", "hoop/field/side-line-2.png"};
constexpr eng::Vec2 SideLinesPlace {0.0f, -10.0f}; // points in the court background
constexpr float LinesReturnShare = 1.5f; // of the visible height: the side lines come back this often
constexpr float LinesNextShare = 3.0f;
constexpr float LinesMargin = 40.0f; // points beyond the screen's edges before the lines jump
// The paper takes the warm floor colour, and the theme's details show over it.
constexpr BackgroundLook Court {3, {243, 186, 112, 50}, 0};

constexpr const char* NumberFrame = "number.png";
// The same set is sent when the theme enters and when it leaves, so that leaving enables just what
// entering disabled.
constexpr int BonusesOff = PowerUpBit::PropellerHat | PowerUpBit::Jetpack | PowerUpBit::Shield;

constexpr const char* PuffScene = "monsterpuff";
constexpr const char* PuffSprite = "puffanim";
constexpr const char* PuffProgram = "colorizator";
constexpr const char* PuffVertexShader = "res/shaders/colorize.vsh";
constexpr const char* PuffFragmentShader = "res/shaders/colorizef.fsh";
constexpr const char* PuffUniform = "u_colorizator";
// The shader takes shares of one, not bytes: 246 becomes about 0.965. The `.0f` matters, since 246
// / 255 in whole numbers would be 0.
constexpr glm::vec4 PuffColour {246.0f / 255, 239.0f / 255, 221.0f / 255, 1.0f};

constexpr const char* CustomPlatformFrame = "platforms/custom-platform.png";
constexpr eng::Color3B CustomPlatformTint {238, 153, 79};
constexpr const char* MovingPlatformFrame = "platforms/moving-platform.png";
constexpr eng::Color3B SpikesColour {212, 92, 39};

constexpr const char* ThreePointLines = "hoop/field/3point-lines-2.1.png";
// The point 92.5% of the way up the picture lies on the hoop's position. Of a picture 200 points
// high, 185 hang below the hoop and 15 stand above it.
constexpr eng::Vec2 ThreePointAnchor {0.5f, 0.925f};
constexpr std::uint8_t ThreePointOpacity = 217;
constexpr float HoopWander = 10.0f; // points either side of the screen's middle, hoop by hoop

// Court-field sequence: distances in points of climb.
constexpr float FieldApproach = 700.0f;
constexpr float FieldClearing = 300.0f;
constexpr float FieldAfterHoop = -200.0f;
constexpr int FieldHoopVariant = 2;
// The generator's states that lay out a designed scene or a fill.
constexpr std::int32_t GeneratorPlacesScene = 2;
// Both states count as laying out a scene, see `handleMessage`; any other state clears the flag.
constexpr std::int32_t GeneratorFills = 3;

void addToScene(EntityId entity)
{
    MsgWithEntity add(Msg_Add_Entity_To_Scene, entity);
    sendMessage(add);
}

// Also false without a game scene, as the mode is then -1, which is no value of the enum.
bool duringPlay()
{
    return getSceneMode() == static_cast<std::int32_t>(GameSceneMode::Gameplay);
}

void courtPlatform(EntityId platform)
{
    auto* sprite = Entity::getComponent<SpriteComponent>(platform);
    // The tint is made for the theme's own picture. If that is lacking, the platform keeps both
    // its picture and its colour.
    if (sprite == nullptr || sprite->getSprite() == nullptr
        || !resourceHelper::containsSpriteFrameForTheme(CustomPlatformFrame, false)) {
        return;
    }
    updateSpriteWithFrameForTheme(sprite->getSprite(), CustomPlatformFrame);
    sprite->getSprite()->setColor(CustomPlatformTint);
}

void courtMovingPlatform(EntityId platform)
{
    if (resourceHelper::containsSpriteFrameForTheme(MovingPlatformFrame, false)) {
        showThemedFrame(platform, MovingPlatformFrame);
    }
}

const ReskinRow PlatformReskins[] = {
    {ClassTest::Is, EntityClass::Platform, EntityType::StaticPlatform, courtPlatform},
    {ClassTest::Is, EntityClass::Platform, EntityType::MovingPlatform, courtMovingPlatform},
    {ClassTest::Is, EntityClass::Platform, EntityType::MovingLoopPlatform, courtMovingPlatform},
    {ClassTest::Is, EntityClass::Platform, EntityType::StaticSpikesPlatform,
        [](EntityId platform) { tintSpikes(platform, SpikesColour); }},
};

// Every "puffanim" of the cached monster puffs.
template<class F> void forEachPuff(F apply)
{
    // Works on the nodes held in the cache, not on puffs already copied from them or loaded later.
    // A puff without the named sprite is passed over.
    for (const eng::RefPtr<eng::Node>& puff : SceneFileCache::getInstance().getCachedSceneNodes(PuffScene)) {
        if (eng::Node* sprite = findFirstNodeWithName(PuffSprite, puff.get())) {
            apply(sprite);
        }
    }
}

} // namespace

void BasketballEffects::awake()
{
    _netBreakSounds.assign(std::begin(NetBreaks), std::end(NetBreaks));
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    _visibleWidth = visible.width;
    _visibleHeight = visible.height;
    _hoopX = visible.width * 0.5f;
    _nextLinesY = LinesReturnShare * visible.height;
    _background = ScrollableTextureSprite::create(CourtTexture);
    // Without a court texture the theme still runs: the side lines are not built either, and the
    // methods that use the two nodes test them for null.
    if (!_background) {
        return;
    }
    _background->setAnchorPoint({0.0f, 0.0f});
    _background->setSpriteSize(visible);
    // Shifts the texture by half of what does not fit. On a screen 640 points wide, (960 - 640) /
    // 2 = 160 points are cut from each side, so the court's middle stays in the middle.
    _background->moveOrigin({(CourtTextureWidth - visible.width) * 0.5f, 0.0f});
    _background->setOpacity(0);
    _background->scrollDownFactor = 1.0f;
    // The side lines are children of the court, so the one fade of the court's opacity has to
    // reach them too. The court starts at opacity 0 and stays unseen until `enter`.
    _background->setCascadeOpacityEnabled(true);
    _fieldLinesNode = eng::Node::create();
    _fieldLinesNode->setCascadeOpacityEnabled(true);
    const float middle = visible.width * 0.5f;
    const float sides[] = {-1.0f, 1.0f};
    for (std::size_t i = 0; i < std::size(SideLines); ++i) {
        eng::Sprite* line = resourceHelper::getSpriteForTheme(SideLines[i]);
        // A missing picture costs only its own side; the other line is still placed.
        if (!line) {
            continue;
        }
        // The lines' outer edges lie on the edges of the court band.
        const float half = line->getContentSize().width * 0.5f;
        line->setPosition({middle + sides[i] * (CourtBand - half), 0.0f});
        _fieldLinesNode->addChild(line);
    }
    _fieldLinesNode->setPosition(SideLinesPlace);
    addNodeToLayerWithCameraMask(_fieldLinesNode.get(), _background.get(), 0);
}

void BasketballEffects::destruct()
{
    // The fade callbacks write to `_state` through `this`, so they are revoked before the overlay
    // is released.
    _callbacks.revoke();
    _overlay.release();
    // Has to come before the saved state is dropped. The cached puffs belong to the scene file
    // cache and can outlast this object, and they would otherwise keep the theme's colour.
    restorePuffs();
    _savedPuffProgramState = nullptr;
    _puffStateSaved = false;
    _background = nullptr;
    _fieldLinesNode = nullptr;
}

void BasketballEffects::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Generation_State:
        // A message with another payload leaves the flag as it was.
        if (const auto* generator = message.as<MsgWithInt>()) {
            _sceneEmitting = generator->value == GeneratorPlacesScene || generator->value == GeneratorFills;
        }
        break;
    case Msg_Game_Finished:
        _fieldPhase = FieldPhase::Idle;
        break;
    case Msg_Transition_Suit:
        // Its own key again while it is coming in or in sends it away.
        followUsualSuitStep(
            message, ThemeKey, _state, [this](float seconds) { enter(seconds); }, [this] { leave(); },
            OwnKeyAgain::Leaves);
        break;
    default:
        break;
    }
}

// Puts the theme on. What it gives the hero and the cached puffs is taken back by `leave`, so an
// addition here needs its counterpart there.
void BasketballEffects::enter(float seconds)
{
    playSoundFile(Whistle);
    const EntityId hero = Globals::getPlayerEntityId();
    attachNumber(hero);
    // The sounds are added before `awake` is called, and only then does the finished shooter take
    // over from the hero's present one. `leave` gives the place back with `handBackShooter`.
    if (auto* shooter = createComponent<BasketballShootComponent>(hero)) {
        for (const char* sound : ShotSounds) {
            shooter->addAudioEffect(sound);
        }
        shooter->awake();
        swapInShooter(hero, shooter);
    }
    // On a return while the court is still fading out, the overlay already holds it. The test
    // keeps the court from being added to the layer twice.
    if (_background && _overlay.empty()) {
        if (eng::RefPtr<eng::Node> back = fetchLayer(SceneLayerIndex::Background)) {
            _overlay.add(_background.get(), back.get(), 0);
        }
    }
    if (_background) {
        _background->scrollBy(0.0f);
    }
    transitBackground(Court, seconds);
    // Without a court to fade in, the fade ends at once and the court is on.
    _state = ThemeState::Entering;
    // The order counts: when there is nothing to fade, the callback runs inside this call, and
    // setting Entering afterwards would leave the theme stuck short of Active.
    _overlay.fadeIn(seconds, _callbacks.guard([this] { _state = ThemeState::Active; }));
    addHelmet();
    warmPuffs();
    MsgWithInt disable(Msg_Disable_Bonuses, BonusesOff);
    sendMessage(disable);
}

// Takes the theme off. The number, the shooter, the puffs' colour and the bonuses are dealt with
// at once, the helmet on the next update, and the state becomes Idle only when the court has faded
// out.
void BasketballEffects::leave()
{
    const EntityId hero = Globals::getPlayerEntityId();
    Entity::removeComponent<SportsNumberComponent>(hero);
    _state = ThemeState::Leaving;
    _overlay.fadeOut(Globals::SuitTransitionTime, _callbacks.guard([this] { _state = ThemeState::Idle; }));
    restorePuffs();
    handBackShooter<BasketballShootComponent>(hero);
    // The helmet of this leave goes, not one that a return within the same update puts on.
    runOnNextUpdate([helmet = _helmetId] { removeHelmet(helmet); });
    MsgWithInt enable(Msg_Enable_Bonuses, BonusesOff);
    sendMessage(enable);
}

// Prefers a number drawn for the active suit: for a suit called "abc" it looks for
// "abc/number.png" first and falls back to "number.png".
void BasketballEffects::attachNumber(EntityId hero)
{
    const std::string suitNumber = Globals::ActiveCharacterSuit + "/" + NumberFrame;
    const bool ofSuit = resourceHelper::containsSpriteFrameForTheme(suitNumber.c_str(), true);
    // A missing number frame is reported by the lookup; the suit then goes without a number.
    eng::Sprite* number = resourceHelper::getSpriteForTheme(ofSuit ? suitNumber.c_str() : NumberFrame);
    if (number == nullptr) {
        return;
    }
    if (auto* jersey = createComponent<SportsNumberComponent>(hero)) {
        jersey->configure(number, NumberOffset);
    }
}

void BasketballEffects::addHelmet()
{
    // The id is stored even if no helmet could be made. The later removal tests it, so an invalid
    // id does no harm there.
    _helmetId = createPlayerHelmet(Globals::getPlayerEntityId());
    if (!Entity::isValid(_helmetId)) {
        return;
    }
    createComponent<BasketballHelmetComponent>(_helmetId);
    addToScene(_helmetId);
}

// Needs no object: the call queued by `leave` carries only the helmet's id. The test covers a
// helmet that has gone by the time the queue runs.
void BasketballEffects::removeHelmet(EntityId helmet)
{
    if (Entity::isValid(helmet)) {
        MsgWithEntity remove(Msg_Remove_Entity_From_Scene, helmet);
        sendMessage(remove);
    }
}

void BasketballEffects::warmPuffs()
{
    eng::GLProgram* program = cachedGLProgram(PuffProgram, PuffVertexShader, PuffFragmentShader);
    if (program == nullptr) {
        return;
    }
    // Gives each cached puff its own program state with the warm colour. Only the state of the
    // first puff met is kept, and it later stands for all of them, so the puffs are expected to
    // share one state to begin with.
    forEachPuff([this, program](eng::Node* puff) {
        eng::GLProgramState* warm = eng::GLProgramState::create(program);
        warm->setUniformVec4(PuffUniform, PuffColour);
        // The puff's own state may be the default one, which is null: what counts is that it was kept.
        eng::RefPtr<eng::GLProgramState> own;
        assignGLProgramStateToNode(warm, own, puff);
        // The flag stays set after `restorePuffs`. On a second `enter` the first saved state
        // therefore still counts, and a warm state can never be saved as the original.
        if (!_puffStateSaved) {
            _savedPuffProgramState = own;
            _puffStateSaved = true;
        }
    });
}

// Puts the saved state back on each cached puff. It does nothing if no puff was ever recoloured
// and may run twice, as it does when `destruct` follows a `leave`. The saved state may be null, so
// the flag is what gets tested.
void BasketballEffects::restorePuffs()
{
    if (!_puffStateSaved) {
        return;
    }
    forEachPuff([this](eng::Node* puff) {
        eng::RefPtr<eng::GLProgramState> replaced;
        assignGLProgramStateToNode(_savedPuffProgramState.get(), replaced, puff);
    });
}

// A positive offset is a climb: things on the screen move down by it. A negative one moves them
// back up. The counters run even without a court.
void BasketballEffects::moveWithOffset(float offset)
{
    _fieldDistance -= offset;
    _nextLinesY -= offset;
    if (_background) {
        _background->scrollBy(-offset);
    }
    if (!_fieldLinesNode) {
        return;
    }
    eng::Vec2 at = _fieldLinesNode->getPosition();
    at.y -= offset;
    if (offset > 0 && at.y < -LinesMargin) {
        // One pair of lines is used again and again. On a screen 1000 points high it starts at -10
        // with the next place at 1500; after a climb of 40 in steps of 10 it stands at -50, past
        // the margin, and jumps to 1460.
        at.y = _nextLinesY;
        // Three heights, because the lines first have to fall about one and a half before the next
        // jump. From 3000, a fall of 1510 leaves 1490, so the spacing stays near 1.5 heights.
        _nextLinesY = LinesNextShare * _visibleHeight;
    } else if (offset < 0 && at.y > _visibleHeight + LinesMargin) {
        // Moving back down, lines that leave over the top return from below: at a height of 1000,
        // 1050 becomes -450.
        at.y -= LinesReturnShare * _visibleHeight;
    }
    _fieldLinesNode->setPosition(at);
}

void BasketballEffects::onEntityCreated(EntityId entity)
{
    // The look is also given while the court fades in or out; only Idle leaves entities alone.
    if (_state == ThemeState::Idle) {
        return;
    }
    const EntityKind kind = kindOf(entity);
    if (kind.entityClass == EntityClass::Platform) {
        if (kind.type == EntityType::BrokenPlatform) {
            if (auto* broken = Entity::getComponent<BrokenPlatformBehaviorComponent>(entity)) {
                broken->_breakSounds = _netBreakSounds;
            }
            return;
        }
        applyReskinRows(entity, PlatformReskins);
    } else if (kind.type == EntityType::BasketballHoop) {
        decorateHoop(entity);
    } else if (kind.type == EntityType::SceneBasketballField) {
        centreFieldCircle(entity);
    }
}

// Lays the three-point lines under a hoop. During a run the hoop is moved to the court's current x
// and the lines follow it; elsewhere the hoop stays where it is and the lines fade in at its
// place.
void BasketballEffects::decorateHoop(EntityId hoop)
{
    const EntityId decal = createSpriteObject(ThreePointLines);
    eng::Node* lines = entityNode(decal);
    eng::Node* hoopNode = entityNode(hoop);
    if (!Entity::isValid(decal) || lines == nullptr || hoopNode == nullptr) {
        return;
    }
    Entity::setIntegerProperty(decal, Key::Class, EntityClass::FieldDecor);
    Entity::setIntegerProperty(decal, Key::Layer, EntityLayer::BackOverlay);
    lines->setAnchorPoint(ThreePointAnchor);
    lines->setOpacity(ThreePointOpacity);
    if (duringPlay()) {
        // A new x is drawn only while the generator lays out a scene; other hoops reuse the last
        // one. With a width of 640 it lies between 310 and 330.
        if (_sceneEmitting) {
            _hoopX = _visibleWidth * 0.5f + eng::randomReal(-HoopWander, HoopWander);
        }
        hoopNode->setPosition({_hoopX, hoopNode->getPositionY()});
        createComponent<MirrorPositionBehaviorComponent>(decal)->setEntityToMirror(hoop);
    } else {
        // The fade takes half the theme's transition time and starts without delay.
        auto* fader = createComponent<ObjectFaderComponent>(decal);
        fader->fadeIn = true;
        fader->delay = 0.0f;
        fader->fadeTime = Globals::ThemeTransitionTime * 0.5f;
        eng::Vec2 at = hoopNode->getPosition();
        if (Entity::getComponent<StartupMovingComponent>(hoop) != nullptr) {
            // A hoop with this component stands `startOffset` to one side, so the lines go to the
            // place without that shift: to the left for a positive x, to the right for zero or a
            // negative one.
            at.x -= at.x > 0 ? StartupMovingComponent::startOffset : -StartupMovingComponent::startOffset;
        }
        lines->setPosition(at);
    }
    addToScene(decal);
}

void BasketballEffects::centreFieldCircle(EntityId field) const
{
    // The circle is to lie under the hoop, so the field depends on the `_hoopX` of the last hoop
    // decorated during a run. Before any such hoop it is the screen's middle and the circle goes
    // to 0.
    eng::Node* circle = findFirstNodeWithName(FieldCircleNode, field);
    if (circle == nullptr) {
        // The court scene lacks its centre circle: the field shows as it was drawn.
        eng::reportfOnce("basketball_field: no node {} to centre", FieldCircleNode);
        return;
    }
    // The circle's x is measured from the middle of the court: for a hoop at 325 on a screen 640
    // wide it is 325 - 320 = 5. Its height is kept.
    circle->setPosition({_hoopX - _visibleWidth * 0.5f, circle->getPositionY()});
}

// Offers the theme's own object for a hashed name. An invalid id means that it has none and the
// default object is used. The names are hashed at compile time to serve as case labels, so two
// names with the same hash would not compile.
EntityId BasketballEffects::createObject(std::uint64_t nameHash)
{
    switch (nameHash) {
    case constexpr_sdbm("static"):
    case constexpr_sdbm("moving"):
        return duringPlay() ? generateField() : EntityId::invalid();
    case constexpr_sdbm("hoop"):
        // A hoop is made only while a scene is being laid out and the field phase is Idle.
        // Otherwise a plain static platform takes its place, so the caller still gets something to
        // stand on.
        return _sceneEmitting && _fieldPhase == FieldPhase::Idle ? createBasketballHoop(FieldHoopVariant)
                                                                 : createStaticPlatform();
    case constexpr_sdbm("bluetoothm"): {
        const EntityId walker = createBasketballOrangeSideWobbleMonster();
        // The cast keeps the hash's 32 bits but may turn it negative; see `Key::Ident`.
        Entity::setIntegerProperty(
            walker, Key::Ident, static_cast<std::int32_t>(constexpr_sdbm("borangewlk")));
        return walker;
    }
    default:
        return EntityId::invalid();
    }
}

EntityId BasketballEffects::generateField()
{
    // Nothing starts the court-field sequence yet: it stays idle, and the default objects are used.
    if (_fieldPhase == FieldPhase::Idle || _sceneEmitting) {
        // In the Idle phase, and while a scene is being laid out, "static" and "moving" are thus
        // answered like a name the theme does not know.
        return EntityId::invalid();
    }
    if (_fieldPhase == FieldPhase::Approaching && _fieldDistance < FieldApproach) {
        _fieldPhase = FieldPhase::Clearing;
        Globals::_properties[Key::MovingPlatformsDisabled].setBool(false);
    } else if (_fieldPhase == FieldPhase::Clearing && _fieldDistance >= 0 && _fieldDistance < FieldClearing) {
        Globals::_properties[Key::MovingPlatformsDisabled].setBool(true);
    } else if (_fieldPhase == FieldPhase::Clearing && _fieldDistance < 0) {
        _fieldPhase = FieldPhase::Hoop;
        const EntityId hoop = createBasketballHoop(FieldHoopVariant);
        Entity::setIntegerProperty(hoop, Key::Ident, static_cast<std::int32_t>(constexpr_sdbm("hoop")));
        return hoop;
    } else if (_fieldPhase == FieldPhase::Hoop && _fieldDistance < FieldAfterHoop) {
        Globals::_properties[Key::MovingPlatformsDisabled].setBool(false);
        Globals::_properties[Key::ScenesEnabled].setFloat(1.0f);
        _fieldDistance = std::numeric_limits<float>::max();
        _fieldPhase = FieldPhase::Idle;
    }
    return EntityId::invalid();
}

} // namespace kz2
