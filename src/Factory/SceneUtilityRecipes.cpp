/*
 * Builds small scene objects that need little more than a picture or one component: sprites,
 * marker lines, tears, debug rectangles, background music, a camera keeper and the puff of a dying
 * monster. The builders open a Recipe with a type, class and layer, give it a node or component,
 * and return the id of an entity that is in no scene yet. The exception is the zero-health action
 * at the end, which builds a puff and then sends the messages that put it in the scene and report
 * the death.
 */
#include "Factory/SceneUtilityRecipes.h"

#include "Core/NotificationCenter.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/ScrollingBackgrounds.h"
#include "Factory/EntityFactory.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Game/AnimationComponents.h"
#include "Game/BackgroundMusic.h"
#include "Game/SceneCameraThresholdComponent.h"
#include "Render/DrawNode.h"
#include "Scene/Node.h"

namespace kz2 {
namespace {

constexpr float MarkerLineOffset = 7.0f; // points: the lines' art is a thin strip

// The marker lines differ in type and frame alone, so they share this builder. Visibility takes
// the fixed offset here, where createSpriteObject derives it from the frame.
EntityId createMarkerLine(std::int32_t type, const char* frameName)
{
    Recipe line(type, EntityClass::SceneObject, EntityLayer::Background);
    line.exactSprite(frameName);
    line.scrollable();
    line.visibility(MarkerLineOffset);
    return line.id();
}

} // namespace

EntityId createSpriteObject(const char* frameName)
{
    Recipe object(EntityType::SpriteObject, EntityClass::SceneObject, EntityLayer::WorldFront);
    object.themedSprite(frameName);
    object.scrollable();
    object.visibilityFromFrame();
    return object.id();
}

// The sprite builder has already put the object in the front layer, so the layer property is
// overwritten afterwards to move it behind the world.
EntityId createCustomSpriteObject()
{
    const EntityId object = createSpriteObject("editor/custom-object.png");
    Entity::setIntegerProperty(object, Key::Layer, EntityLayer::BackOverlay);
    return object;
}

EntityId createSkenoObject(const char* sceneName, std::int32_t layer)
{
    Recipe object(EntityType::SpriteObject, EntityClass::SceneObject, layer);
    eng::Node* node = object.sceneNode(sceneName);
    object.scrollable();
    // The cascade box takes in the children as well, since the root of a scene may have no size of
    // its own. A scene that gives no node still yields an entity, with a visibility of 0.
    object.visibility(node ? node->getCascadeBoundingBox().size.height : 0.0f);
    return object.id();
}

EntityId createPaperTear(eng::Size size, eng::Color4F colour)
{
    Recipe tear(EntityType::MarkerLine, EntityClass::SceneObject, EntityLayer::Background);
    if (ScrollableTearSprite* strip = ScrollableTearSprite::create("res/tears/bck-empty.png")) {
        strip->setSpriteSize(size);
        strip->scrollDownFactor = 1;
        strip->setBackgroundColor(colour);
        tear.holdNode(strip);
    } else {
        // The missing texture was reported; the strip's place is kept.
        tear.holdNode(eng::Node::create());
    }
    // Both branches come through here, and the height is the requested one rather than the node's,
    // so a tear without its texture scrolls and counts as visible like a drawn one.
    tear.scrollable();
    tear.visibility(size.height);
    return tear.id();
}

// The holder is anchored at its bottom middle, while the polygon keeps the origin of `rect`: an
// origin of (10, 20) with a size of 100 by 50 is drawn from (10, 20) to (110, 70) inside the
// holder.
EntityId createDebugRect(eng::Rect rect, eng::Color4F colour)
{
    constexpr float LineWidth = 2, BorderWidth = 1; // points
    Recipe debug(EntityType::MarkerLine, EntityClass::SceneObject, EntityLayer::Background);
    auto* holder = eng::Node::create();
    holder->setAnchorPoint({0.5f, 0});
    holder->setContentSize(rect.size);
    auto* drawing = eng::DrawNode::create();
    drawing->setLineWidth(LineWidth);
    // The corners go round the rectangle, so that neighbours in the array share a side; in another
    // order the sides would cross.
    const eng::Vec2 corners[] = {{rect.minX(), rect.minY()}, {rect.maxX(), rect.minY()},
        {rect.maxX(), rect.maxY()}, {rect.minX(), rect.maxY()}};
    drawing->drawPolygon(corners, std::size(corners), colour, BorderWidth, colour);
    holder->addChild(drawing);
    debug.holdNode(holder);
    debug.scrollable();
    debug.visibility(rect.size.height);
    return debug.id();
}

EntityId createBackgroundMusicEntity(const char* soundName, float volume)
{
    Recipe music(EntityType::BackgroundMusic, EntityClass::Effect, EntityLayer::Background);
    auto* component = music.attach<BackgroundMusicComponent>();
    // A null name reaches the component as empty text, not as a null pointer.
    component->setAudioEffectName(soundName == nullptr ? "" : soundName);
    component->setEffectVolume(volume);
    return music.id();
}

EntityId createSceneCameraThresholdKeeperEntity(float height)
{
    Recipe keeper(EntityType::SceneCameraThresholdKeeper, EntityClass::Effect, EntityLayer::Background);
    keeper.scrollable();
    keeper.attach<SceneCameraThresholdComponent>()->triggerHeight = height;
    return keeper.id();
}

void addExtraValuesForLeftRightWalkComponent(EntityId /*walker*/) { }

// The type is shared with createPaperTear and createDebugRect, so the type alone does not tell
// these three apart.
EntityId createSafeAreaEndLine()
{
    return createMarkerLine(EntityType::MarkerLine, "editor/safe-area-end.png");
}

EntityId createNoSceneLine()
{
    return createMarkerLine(EntityType::NoSceneLine, "editor/no-end-scene.png");
}

EntityId createSceneLimitEndLine()
{
    return createMarkerLine(EntityType::SceneLimitEndLine, "editor/limited-scene-end.png");
}

EntityId createEndLine()
{
    return createMarkerLine(EntityType::EndLine, "editor/end-line.png");
}

// Works out the place in steps: the monster's world position, or the origin without a transform;
// then, if it has a visibility component, either the reference node's anchor point in world space,
// which replaces that position, or the reference offset, which is added to it. A monster at (100,
// 300) with an offset of (0, 20) and no reference node gets its puff at (100, 320).
EntityId createMonsterPuffOnZeroHealth(EntityId monster)
{
    constexpr const char* PuffScene = "monsterpuff";
    Recipe puff(EntityType::MonsterPuff, EntityClass::Effect, EntityLayer::Items);
    puff.sceneNode(PuffScene);
    puff.scrollable();
    auto* play = puff.attach<PlayOnceAnimationComponent>();
    // These fields must be set before the component's `awake`, which reads them to find and start
    // the timeline. With one play left, the end of that play has the puff removed, so nobody else
    // needs to clear it away.
    play->timelineFileName = PuffScene;
    play->animationName = "play";
    play->remainingPlays = 1;
    auto* visibility = puff.attach<VisibilityComponent>();
    const auto* monsterVisibility = Entity::getComponent<VisibilityComponent>(monster);
    const Transform* monsterTransform = Entity::getTransform(monster);
    eng::Vec2 at = monsterTransform ? monsterTransform->getWorldPosition() : eng::Vec2 {};
    // A monster without a visibility box still gets its puff where it stood, with an empty box.
    if (monsterVisibility) {
        visibility->setAABBRect(monsterVisibility->getAABBRect());
        if (const eng::Node* reference = monsterVisibility->getReferenceNode()) {
            at = reference->convertToWorldSpace(reference->getAnchorPointInPoints());
        } else {
            at += monsterVisibility->getReferenceNodeOffset();
        }
    }
    puff.node()->setPosition(at);
    return puff.id();
}

void createAndAddPuffOnZeroHealth(EntityId monster)
{
    // The puff comes first because its builder reads the monster's transform and visibility box,
    // which a handler of the messages below may change or take away.
    const EntityId puff = createMonsterPuffOnZeroHealth(monster);
    MsgWithEntity add(Msg_Add_Entity_To_Scene, puff);
    sendMessage(add);
    MsgWithEntity zero(Msg_Zero_Health, monster);
    sendMessage(monster, zero);
    // This message carries no entity: listeners learn that a monster died, not which one.
    Message killed(Msg_Monster_Killed);
    sendMessage(killed);
}

// The registered builder takes no arguments; createCustomSpriteObject fits because it fixes the
// frame name that createSpriteObject asks for.
void addSceneUtilityRows()
{
    EntityFactory::addEntryToMap("csprite", "original/editor/custom-object.png", createCustomSpriteObject);
}

} // namespace kz2
