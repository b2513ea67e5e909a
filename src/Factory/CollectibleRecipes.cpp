/*
 * Builds pick-ups, riders on platforms, best-score labels, list widgets and editor markers as
 * entities. A builder opens a Recipe with a type, a class and a layer, gives it a sprite, a scene
 * node or a ready-made node where it needs one, adds components and bodies, and answers the
 * entity's id. Riders are then tied to a host through attachToHost or placeOnHostSprite, at points
 * measured in the host sprite. The letter source is the one piece of state kept here between
 * calls; it has to be set before a platform letter is made for that letter to be filled.
 * addCollectibleRows hands some of the argument-free builders to EntityFactory under short names.
 */
#include "Factory/CollectibleRecipes.h"

#include "Base/Random.h"
#include "Components/Boosters/ChasingObjects.h"
#include "Components/Boosters/PlushAndEgg.h"
#include "Components/Boosters/SceneCollectibles.h"
#include "Components/Boosters/SecretCrate.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Core/Globals.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/SimpleLayout.h"
#include "EngineExt/SmoothListView.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Game/AnimationComponents.h"
#include "Game/BackgroundSpeedLinesComponent.h"
#include "Game/StartupAnimationComponents.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "UI/SceneScoreMarkComponent.h"
#include "UI/SceneScoreNameEditComponent.h"
#include "UI/ScoreNameText.h"
#include "Widgets/Text.h"
#include "kz2/ShapeNames.h"

#include <algorithm>
#include <optional>

namespace kz2 {
namespace {

constexpr float CoinOnPlatformHeight = 40.0f; // points that a coin adds above its host
constexpr float PlushMargin = 30.0f; // points kept free at either end of the host
constexpr float PlushHeightFactor = 1.8f; // host heights above the host sprite's foot
constexpr float CrateMargin = 60.0f; // points
constexpr float CrateY = 68.0f; // points in the host sprite

constexpr std::int32_t StarEscapesFrom = 4, StarEscapesTo = 7;
constexpr float LetterAboveHost = 26.0f; // points above the host sprite's top
constexpr float StarAboveHost = 40.0f; // points
constexpr float StarHostHeight = 50.0f; // points a star adds above its host
constexpr float StarPlatformHeight = 20.0f; // what a star platform of the designed scenes adds
constexpr eng::Vec2 Centre {0.5f, 0.5f};

// Answers a reference to one function-local object, so the setter and the letter builder work on
// the same function. It is constructed at the first call and starts empty, which the builder tests
// for.
std::function<std::string()>& letterSource()
{
    static std::function<std::string()> source;
    return source;
}

// An editor-scene node placed by its centre.
eng::Node* centredSceneNode(Recipe& item, const char* sceneName)
{
    // A null node is handed on to the caller, which passes it to boundBody, where null is allowed
    // for.
    eng::Node* node = item.sceneNode(sceneName);
    if (node) {
        // A node that ignores its anchor is positioned by its bottom-left corner; the flag has to
        // be off for the centre anchor to count in placing.
        node->setIgnoreAnchorPointForPosition(false);
        node->setAnchorPoint(Centre);
    }
    return node;
}

// Adds one static body and ties it to the given node. Each call makes a further body, so calling
// it twice with different shapes gives one entity two contact areas on the same node. With a null
// node the body stays as Recipe made it.
void boundBody(Recipe& item, eng::Node* node, std::uint64_t shape)
{
    auto* body = item.body(shape, CollisionType::Static);
    if (node) {
        body->setNode(node);
    }
}

// A point over the host sprite's anchor, `rise` points above its top.
eng::Vec2 overHost(EntityId host, float rise)
{
    // The result is in the host node's own coordinates. A sprite 30 points high with its anchor at
    // x 45 and a rise of 26 gives (45, 56). A host without a sprite or a node gives the origin.
    const auto* hostSprite = Entity::getComponent<SpriteComponent>(host);
    const eng::Node* node = hostSprite ? hostSprite->getNode() : nullptr;
    return node ? eng::Vec2 {node->getAnchorPointInPoints().x, node->getContentSize().height + rise}
                : eng::Vec2 {};
}

Recipe startCoin()
{
    Recipe coin(EntityType::SceneCoin, EntityClass::SceneObject, EntityLayer::Items);
    coin.themedSprite("scene-coin.png");
    return coin;
}

// The callers use the result without a null check, which holds because createSceneCoin has just
// attached the component.
SceneCoinBehaviorComponent* coinBehaviour(EntityId coin)
{
    return Entity::getComponent<SceneCoinBehaviorComponent>(coin);
}

// Adds no node, component or body: the three kinds given to Recipe are all that a marker gets
// here. The Recipe is a temporary, so only the id is left after this line.
EntityId createMarker(std::int32_t type, std::int32_t entityClass)
{
    return Recipe(type, entityClass, EntityLayer::WorldFront).id();
}

} // namespace

EntityId createSceneCoin()
{
    Recipe coin = startCoin();
    coin.scrollable();
    coin.attach<SceneCoinBehaviorComponent>();
    // Visibility and contact use the same shape, so a change to that shape moves both limits
    // together.
    coin.visibilityFromShape(shapes::sceneCoinShape);
    coin.body(shapes::sceneCoinShape, CollisionType::Static, true);
    return coin.id();
}

// The argument's type chooses the meaning: createSceneCoin(1.0f) takes a fraction of the cycle,
// createSceneCoin(1) a frame index. A double literal such as 0.5 fits both overloads equally well
// and does not compile.
EntityId createSceneCoin(float startCycleCoefficient)
{
    const EntityId coin = createSceneCoin();
    coinBehaviour(coin)->setStartCycleCoeff(startCycleCoefficient);
    return coin;
}

EntityId createSceneCoin(std::int32_t startCycleIndex)
{
    const EntityId coin = createSceneCoin();
    coinBehaviour(coin)->setStartCycleIndex(startCycleIndex);
    return coin;
}

// Has a name without overloads, so it can be given to the registry as a plain function, which the
// overloaded createSceneCoin could not without a cast. The 0.0f picks the float overload.
EntityId createSceneSingleCoin()
{
    return createSceneCoin(0.0f);
}

EntityId createSceneCoinOnPlatform(EntityId host, float spread, float height)
{
    const EntityId coin = createSceneSingleCoin();
    // The host's node carries it.
    Entity::removeComponent<ScrollableComponent>(coin);
    const auto* hostSprite = Entity::getComponent<SpriteComponent>(host);
    const eng::Node* hostNode = hostSprite ? hostSprite->getNode() : nullptr;
    // A spread of zero or less draws no random number and keeps the coin over the anchor. With the
    // anchor at x 45, a host 30 points high, a spread of 10 and a height of 15, x lies between 35
    // and 55 and y is 45.
    const float offset = spread > 0 ? eng::randomReal(-spread, spread) : 0.0f;
    const eng::Vec2 at = hostNode ? eng::Vec2 {hostNode->getAnchorPointInPoints().x + offset,
                             hostNode->getContentSize().height + height}
                                  : eng::Vec2 {};
    // The height passed on here is the fixed 40 points, whatever `height` the caller chose for the
    // coin's position.
    attachToHost(host, coin, at, CoinOnPlatformHeight, false);
    return coin;
}

void setSceneLetterSource(std::function<std::string()> source)
{
    // Replaces the earlier source. Storing an empty function brings back the state in which
    // platform letters get an empty string.
    letterSource() = std::move(source);
}

EntityId createSceneGem()
{
    Recipe gem(EntityType::SceneGem, EntityClass::Bonus, EntityLayer::Items);
    eng::Node* node = centredSceneNode(gem, "scenegem");
    gem.attach<ChasingObjectBehaviorComponent>();
    gem.scrollable();
    gem.attach<SceneGemBehaviorComponent>();
    gem.visibilityFromShape(shapes::collectShape);
    // The gem gets just this collecting body; the letter and the star get a second one with
    // chaseSensorShape.
    boundBody(gem, node, shapes::collectShape);
    return gem.id();
}

EntityId createSceneLetter(const std::string& letter)
{
    Recipe item(EntityType::SceneLetter, EntityClass::Bonus, EntityLayer::Items);
    eng::Node* node = centredSceneNode(item, "sceneletter");
    item.attach<ChasingObjectBehaviorComponent>();
    item.scrollable();
    item.attach<SceneLetterBehaviorComponent>()->setLetter(letter);
    item.visibilityFromShape(shapes::collectShape);
    boundBody(item, node, shapes::collectShape);
    // A second static body on the same node, so that the wider business of chasing has a contact
    // shape apart from the one for collecting.
    boundBody(item, node, shapes::chaseSensorShape);
    return item.id();
}

EntityId createSceneLetterRandomOnStaticPlatform()
{
    // The first pair of parentheses fetches the stored function and the second calls it. The
    // source is therefore asked once for each platform built, and not at all while it is empty.
    const EntityId letter = createSceneLetter(letterSource() ? letterSource()() : std::string());
    // The host's node carries it.
    Entity::removeComponent<ScrollableComponent>(letter);
    const EntityId host = createStaticPlatform();
    placeOnHostSprite(host, letter, overHost(host, LetterAboveHost));
    // The platform is answered, not the letter, so whoever places the result moves both.
    return host;
}

EntityId createChasingStar()
{
    Recipe star(EntityType::ChasingStar, EntityClass::Bonus, EntityLayer::Items);
    eng::Node* node = centredSceneNode(star, "chasingstar");
    // Both ends of the range are handed over here, before the star is given to anyone. This
    // builder adds no ScrollableComponent, so the overload that puts the star on a host has none
    // to remove, unlike the letter's.
    star.attach<ChasingObjectBehaviorComponent>()->setProjectedChasesRange(StarEscapesFrom, StarEscapesTo);
    star.attach<ChasingStarAnimationBehaviorComponent>()->setNode(node);
    star.visibilityFromShape(shapes::collectShape);
    boundBody(star, node, shapes::collectShape);
    boundBody(star, node, shapes::chaseSensorShape);
    return star.id();
}

EntityId createChasingStar(EntityId host)
{
    const EntityId star = createChasingStar();
    placeOnHostSprite(host, star, overHost(host, StarAboveHost));
    // Written on the host, not on the star: the property describes how much taller the platform
    // has become with its rider.
    Entity::setFloatProperty(host, Key::OffsetHeight, StarHostHeight);
    return star;
}

EntityId createChasingStarOnStaticPlatform()
{
    const EntityId host = createStaticPlatform();
    createChasingStar(host);
    // Has to follow createChasingStar, which has just written 50 under the same key. In the other
    // order the platform would end up with 50 in place of 20.
    Entity::setFloatProperty(host, Key::OffsetHeight, StarPlatformHeight);
    return host;
}

EntityId createZombiePlush(EntityId host)
{
    Recipe plush(EntityType::ZombiePlush, EntityClass::PlatformCritter, EntityLayer::Monsters);
    plush.exactSprite("discovery/zombie-plush/kzchar_plush-doll-zombie.png");
    // The height grows with the host instead of being a fixed distance: a host height of 50 puts
    // the plush at y 90, one of 30 at y 54. The margin of 30 goes to alongHost, which picks the
    // place along the host.
    const eng::Vec2 at {alongHost(host, PlushMargin), PlushHeightFactor * hostHeight(host)};
    attachToHost(host, plush.id(), at, 0.0f);
    plush.body(shapes::zombiePlushShape, CollisionType::Static);
    plush.attach<ZombiePlushListenerComponent>();
    plush.attach<PlatformChildObjectBehaviorComponent>();
    // Contact and visibility use different shapes here, so changing the touch area leaves the
    // limits of visibility alone.
    plush.visibilityFromShape(shapes::zombiePlushVisibility);
    return plush.id();
}

EntityId createStaticPlatformWithZombiePlush()
{
    // The builder itself is passed, not its result, because the platform has to exist before the
    // plush can be given a host.
    return onNewStaticPlatform(createZombiePlush);
}

EntityId createSecretCrateOnPlatform(EntityId host, std::function<EntityId(EntityId host)> reward)
{
    Recipe crate(EntityType::SecretCrate, EntityClass::PlatformCritter, EntityLayer::Monsters);
    crate.exactSprite("discovery/crate/crate_0001.png");
    crate.body(shapes::secretCrateShape, CollisionType::Kinematic);
    // The property takes a signed 32-bit integer while the shape key is unsigned and 64 bits wide.
    // Only the low 32 bits are kept, and a key with bit 31 set is stored as a negative number.
    crate.setInteger(Key::CrateBounceShape, static_cast<std::int32_t>(shapes::secretCrateShape));
    crate.visibilityFromShape(shapes::secretCrateShape);
    // The reward is moved into the component and is not called here. Since it runs when the crate
    // is opened, whatever it captures by reference or pointer has to live until then.
    crate.attach<SecretCrateBehaviorComponent>()->prepare(host, std::move(reward));
    attachToHost(host, crate.id(), {alongHost(host, CrateMargin), CrateY}, 0.0f);
    crate.attach<PlatformChildObjectBehaviorComponent>();
    return crate.id();
}

EntityId createSpeedLine(float scale)
{
    // 51 of 255 is one fifth, so the line is mostly see-through.
    constexpr std::uint8_t LineOpacity = 51;
    constexpr eng::Color3B LineColour {102, 204, 204};
    Recipe line(EntityType::SpeedLine, EntityClass::Effect, EntityLayer::Background);
    line.themedSprite("speedlines/line-long.png");
    // Without a sprite the look is skipped and the entity is still made and answered.
    if (eng::Sprite* sprite = line.sprite()) {
        sprite->setOpacity(LineOpacity);
        sprite->setColor(LineColour);
        sprite->setScale(scale);
    }
    line.scrollable();
    return line.id();
}

EntityId createSpeedLines()
{
    // The whole group carries the same type, class and layer as a single line from
    // createSpeedLine, so a search by type meets both.
    Recipe lines(EntityType::SpeedLine, EntityClass::Effect, EntityLayer::Background);
    lines.sceneNode("speedlines");
    lines.attach<BackgroundSpeedLinesComponent>();
    lines.scrollable();
    return lines.id();
}

EntityId createTutorialTiltAnimation()
{
    // One name serves as the scene and as the timeline file, which keeps the animation matched to
    // the nodes it moves.
    constexpr const char* TiltScene = "tutorial-tilt";
    Recipe tilt(EntityType::TutorialTiltAnimation, EntityClass::UserInterface, EntityLayer::Background);
    eng::Node* node = tilt.sceneNode(TiltScene);
    auto* loop = tilt.attach<PlayLoopAnimationComponent>();
    loop->timelineFileName = TiltScene;
    loop->animationName = "animation0";
    tilt.scrollable();
    auto* opacity = tilt.attach<ObjectOpacityComponent>();
    opacity->delay = 0;
    opacity->fadeTime = 0;
    auto* visibility = tilt.attach<VisibilityComponent>();
    if (node) {
        // The cascade box takes in the node's children as well as the node. It is measured once,
        // at this moment, and later growth of the scene does not widen it here. Without a node the
        // component keeps its default box.
        visibility->setAABBRect(node->getCascadeBoundingBox());
    }
    return tilt.id();
}

namespace {

constexpr float LabelFontOversize = 1.7578125f; // the label fonts are drawn large and scaled down
constexpr float PercentScale = 100;
constexpr eng::Color4B Black {0, 0, 0, 255};

// How a best-score label's text is drawn.
struct LabelLook {
    const char* font;
    float fontSize; // points at scale 1
    // Without a value no shadow is enabled and shadowOffset is not read.
    std::optional<eng::Color4B> shadow;
    eng::Size shadowOffset;
};

// Turns the percentage into a factor: a coefficient of 150 gives 1.5. The divisor is a float, so
// the fraction survives whatever the coefficient's type.
float labelScale()
{
    return Globals::HighScoreScaleCoefficient / PercentScale;
}

// The "highscorelabel" scene with its text and line set up; the caller has decided on the look.
EntityId buildHighScoreLabel(const std::string& text, const LabelLook& look, eng::Color3B lineColour,
    eng::Color4B textColour, std::optional<bool> visible)
{
    constexpr eng::Vec2 TextPosition {132, 0}; // points in the label scene
    constexpr float LineReach = 100, LineMostX = 50; // points
    Recipe label(EntityType::HighScoreLabel, EntityClass::UserInterface, EntityLayer::BackOverlay);
    eng::Node* node = label.sceneNode("highscorelabel");
    label.scrollable();
    const float scale = labelScale();
    // Null when the scene has no node of that name or when it is not a text widget; the text steps
    // are then skipped and the line is placed as for a text of width zero.
    auto* textNode = node ? dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("LabelText", node)) : nullptr;
    // Tests whether a value was given, not whether it is true. A given false enters the branch and
    // hides the node, while nullopt leaves the scene's own setting.
    if (node && visible) {
        node->setVisible(*visible);
    }
    if (textNode) {
        // Clears the effects that came with the scene. It has to come before enableShadow, which
        // it would otherwise undo, and it leaves a look without a shadow truly plain.
        textNode->disableEffect();
        textNode->setFontName(look.font);
        // Enlarging the font here and shrinking the node below cancel out. At a coefficient of 100
        // a size of 26 is set as about 45.7 and then scaled by about 0.569, which shows 26 points
        // with finer glyphs.
        textNode->setFontSize(scale * look.fontSize * LabelFontOversize);
        if (look.shadow) {
            textNode->enableShadow(*look.shadow, look.shadowOffset, 0);
        }
        textNode->setScale(scale / LabelFontOversize);
        textNode->setString(text);
        textNode->setTextColor(textColour);
        // The right end of the text is pinned to TextPosition, so a longer text grows to the left,
        // towards the line.
        textNode->setAnchorPoint({1, 0});
        textNode->setPosition(TextPosition);
    }
    if (eng::Node* line = node ? findFirstNodeWithName("LabelLine", node) : nullptr) {
        // Has to be read after the font and the string are set, since both change the width. The
        // content size leaves out the node's own scale, hence the division by the oversize below.
        const float textWidth = textNode ? textNode->getContentSize().width : 0.0f;
        line->setColor(lineColour);
        // The line gives way to the text within 0 to 50 points. A width of 140.625 counts as 80
        // and puts the line at 20; one of 35.15625 counts as 20, would give 80 and is held at 50;
        // one of 351.5625 counts as 200 and is raised from -100 to 0.
        line->setPosition(
            {std::max(std::min(LineReach - textWidth / LabelFontOversize, LineMostX), 0.0f), 0});
        line->setScale(scale);
    }
    auto* visibility = label.attach<VisibilityComponent>();
    // Measured last, so that the box covers the final text and the moved line.
    if (node) {
        visibility->setAABBRect(node->getCascadeBoundingBox());
    }
    return label.id();
}

} // namespace

EntityId createHighScoreLabel(const std::string& text, eng::Color3B lineColour, eng::Color4B textColour,
    eng::Color4B shadowColour, bool visible)
{
    constexpr float LabelFontSize = 26; // points at scale 1
    // Refused before anything is built, so that a refused name leaves no entity behind.
    if (!isDrawableInGameFont(text)) {
        return EntityId::invalid();
    }
    // This look has a shadow in every case, one unit to the right and one down, in the caller's
    // colour.
    const LabelLook look {"fonts/pogolarkbold_v2.ttf", LabelFontSize, shadowColour, {1, -1}};
    return buildHighScoreLabel(text, look, lineColour, textColour, visible);
}

EntityId createHighScoreLabelTest(const std::string& text)
{
    constexpr float SystemFontSize = 22, GameFontSize = 30; // points at scale 1
    constexpr eng::Color4B SystemShadow {70, 70, 70, 255};
    // A text that createHighScoreLabel would refuse still gets a label here, with the other font,
    // so the text alone never leads to the invalid id.
    const LabelLook look = isDrawableInGameFont(text)
        ? LabelLook {"fonts/pogolarkbold_v3.ttf", GameFontSize, std::nullopt, {}}
        : LabelLook {SystemFont, SystemFontSize, SystemShadow, {0.5f, -0.5f}};
    return buildHighScoreLabel(text, look, {0, 0, 0}, Black, std::nullopt);
}

EntityId createSceneTextObject(const std::string& text)
{
    constexpr float TextSize = 20; // points
    constexpr float VisibilityOffset = 10; // points
    Recipe object(EntityType::SceneText, EntityClass::SceneObject, EntityLayer::Items);
    eng::ui::Text* widget = eng::ui::Text::create(text, "fonts/sans.ttf", TextSize);
    widget->setTextColor(Black);
    // The text starts at the entity's position and runs to the right, centred on it vertically, so
    // its length does not shift its start.
    widget->setAnchorPoint({0, 0.5f});
    widget->setTextHorizontalAlignment(eng::TextHAlignment::Center);
    widget->setTextVerticalAlignment(eng::TextVAlignment::Center);
    object.holdNode(widget);
    object.scrollable();
    object.visibility(VisibilityOffset);
    return object.id();
}

EntityId createScoreNameWithTouch(eng::Node* node)
{
    constexpr eng::Vec2 EditPoint {-3, 14}; // points beside the name in its row
    // Shares the type ScoreMark with createScoreMarkWithTouch; the class ScoreName is what tells
    // the two apart.
    Recipe name(EntityType::ScoreMark, EntityClass::ScoreName, EntityLayer::BackOverlay);
    name.holdNode(node);
    name.attach<SceneScoreNameEditComponent>()->editPoint = EditPoint;
    return name.id();
}

EntityId createHighScoresArea(eng::Node* node)
{
    Recipe area(EntityType::HighScoresArea, EntityClass::UserInterface, EntityLayer::Background);
    // The caller's node is taken as it is; nothing here positions it or makes it scroll.
    area.holdNode(node);
    return area.id();
}

EntityId createEditorScoreLabel()
{
    constexpr eng::Color3B LineColour {192, 217, 219};
    return createHighScoreLabel("", LineColour, Black, Black, false);
}

EntityId createSceneLeaderboard()
{
    constexpr eng::Size ListSize {290, 650}; // points
    constexpr float RowHeight = 58; // points
    constexpr float BarWidth = 4; // points
    constexpr eng::Vec2 BarFromCorner {7, 0}; // points
    Recipe board(EntityType::SceneLeaderboard, EntityClass::UserInterface, EntityLayer::BackOverlay);
    SmoothListView* list = SmoothListView::create();
    list->setContentSize(ListSize);
    list->setAnchorPoint({0.5f, 0.5f});
    list->setDirection(eng::ui::ScrollView::Direction::Vertical);
    list->setBounceEnabled(true);
    // Rows beyond the 290 by 650 area stay drawn instead of being cut off at its edge.
    list->setClippingEnabled(false);
    // The bar is made invisible by its opacity alone; its width and place below are still set and
    // would show if the opacity were raised.
    list->setScrollBarOpacity(0);
    list->setScrollBarWidth(BarWidth);
    list->setScrollBarPositionFromCornerForVertical(BarFromCorner);
    SimpleLayout* row = SimpleLayout::create();
    row->setContentSize({ListSize.width, RowHeight});
    row->setBackGroundColorType(SimpleLayout::BackGroundColorType::NONE);
    // The list clones this layout when it makes a default row, so its size and lack of background
    // have to be set before rows are made. At 58 points each, eleven rows fit in the 650 points
    // before any gaps.
    list->setItemModel(row);
    list->setGravity(eng::ui::ListView::Gravity::CenterVertical);
    // The list puts off its layout until it is asked or drawn. Forcing it here gives jumpToTop
    // up-to-date sizes to work with.
    list->forceDoLayout();
    list->jumpToTop();
    board.holdNode(list);
    board.scrollable();
    return board.id();
}

EntityId createScoreMarkWithTouch()
{
    constexpr eng::Vec2 EditPoint {131, 14}; // points beside the name in the label scene
    Recipe mark(EntityType::ScoreMark, EntityClass::UserInterface, EntityLayer::BackOverlay);
    // Uses the same scene as the best-score labels but not buildHighScoreLabel: the font, the
    // string and the line stay as the scene has them, and only the colour of the text changes.
    eng::Node* node = mark.sceneNode("highscorelabel");
    if (node) {
        // Set outright, so that the mark shows even if the scene is saved as hidden.
        node->setVisible(true);
    }
    if (auto* text
        = node ? dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("LabelText", node)) : nullptr) {
        text->setTextColor(Black);
    }
    auto* visibility = mark.attach<VisibilityComponent>();
    if (node) {
        visibility->setAABBRect(node->getCascadeBoundingBox());
    }
    mark.scrollable();
    mark.attach<SceneScoreMarkComponent>();
    mark.attach<SceneScoreNameEditComponent>()->editPoint = EditPoint;
    return mark.id();
}

EntityId createEditorClassicGenerator()
{
    return createMarker(EntityType::EditorClassicGenerator, EntityClass::UserInterface);
}

EntityId createEditorBasketballSceneGenerator()
{
    return createMarker(EntityType::EditorBasketballSceneGenerator, EntityClass::UserInterface);
}

EntityId createEditorMoverAbove()
{
    return createMarker(EntityType::EditorMover, EntityClass::SceneObject);
}

// Makes the same entity as createEditorMoverAbove. Only the registered names, ed_above and
// ed_under, tell the two apart, and an id by itself does not.
EntityId createEditorMoverUnder()
{
    return createMarker(EntityType::EditorMover, EntityClass::SceneObject);
}

// Each short name is hashed into the lookup key, so renaming one cuts off whatever asks for the
// old name. The entries chasestar, sletter and zplush answer a platform that carries the item, not
// the item itself.
void addCollectibleRows()
{
    EntityFactory::addEntryToMap("scoin", "original/scene-coin.png", createSceneSingleCoin);
    EntityFactory::addEntryToMap("chasestar", "original/star/star.png", createChasingStarOnStaticPlatform);
    EntityFactory::addEntryToMap(
        "sletter", "original/editor/letter-object.png", createSceneLetterRandomOnStaticPlatform);
    EntityFactory::addEntryToMap(
        "zplush", "discovery/zombie-plush/kzchar_plush-doll-zombie.png", createStaticPlatformWithZombiePlush);
    EntityFactory::addEntryToMap("ed_hoopscene", "basketball/editor/new-hoop-scene-generation-icon.png",
        createEditorBasketballSceneGenerator);
    EntityFactory::addEntryToMap(
        "ed_classicgen", "editor/classic-generator.png", createEditorClassicGenerator);
    EntityFactory::addEntryToMap("ed_above", "editor/load-icon.png", createEditorMoverAbove);
    EntityFactory::addEntryToMap("ed_under", "editor/load-icon.png", createEditorMoverUnder);
    EntityFactory::addEntryToMap(
        "tutortilt", "startendtiles/tutorial/phone.png", createTutorialTiltAnimation);
    EntityFactory::addEntryToMap("scorel", "original/editor/scorelabel-object.png", createEditorScoreLabel);
    EntityFactory::addEntryToMap("leaderb", "original/editor/leaderboard-object.png", createSceneLeaderboard);
    EntityFactory::addEntryToMap(
        "scoremark", "original/editor/scoremark-object.png", createScoreMarkWithTouch);
}

} // namespace kz2
