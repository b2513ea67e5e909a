/*
 * Turns projectile contacts into lost health and shows the result on the monster.
 * ProjectileDamageComponent answers a collision by sending a health change to its own entity,
 * where HealthComponent adds it up and either shows a hit or runs the zero-health steps. The two
 * also meet in the IsNeutralized and IsCrushable properties, which zeroHealth writes and takeShot
 * reads. On the way out, destruct puts the sprites back before it drops the nodes and shader
 * states it needs for that.
 */
#include "Components/Monsters/Health.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Base/Report.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/ComponentPool.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/GLProgram.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Timeline/TimelineTrack.h"
#include "Utils/NodeFunctions.h"

#include <glm/vec4.hpp>

namespace kz2 {
namespace {

constexpr std::uint8_t FlashOpacity = 125;
constexpr std::uint8_t Opaque = 255;
constexpr float FlashFadeSeconds = 0.007f;
constexpr float FlashHoldSeconds = 0.065f;
constexpr float ShaderHitSeconds = 0.075f;
constexpr const char* BodyNodeName = "Node_M";
constexpr const char* SkinNodeName = "Node_Sk";
constexpr const char* ColorUniform = "u_colorizator";
constexpr glm::vec4 HitColor {1.0f, 20.0f / 255, 20.0f / 255, 1.0f};
constexpr glm::vec4 HitSkinColor {235.0f / 255, 140.0f / 255, 140.0f / 255, 1.0f};

// The hit variant of a frame name: "/hit/" before the part after the last separator.
std::string hitFrameName(const std::string& name)
{
    // The folder goes in front of the last part: "bat/wing" gives "bat/hit/wing". A name with no
    // separator stands on both sides, so "wing" gives "wing/hit/wing".
    const std::size_t cut = name.find_last_of("/\\");
    return cut == std::string::npos ? name + "/hit/" + name
                                    : name.substr(0, cut) + "/hit/" + name.substr(cut + 1);
}

eng::GLProgram* hitProgram()
{
    // A missing shader is reported once; later monsters go without the tint.
    return cachedGLProgram(HealthComponent::HitProgramName, HealthComponent::HitVertexShader,
        HealthComponent::HitFragmentShader);
}

} // namespace

void HealthComponent::setReferenceNode(eng::Node* node)
{
    referenceNode = node;
}

void HealthComponent::handleMessage(Message& message)
{
    const auto* change = message.id == Msg_Change_Health ? message.as<MsgChangeHealth>() : nullptr;
    if (!change) {
        return;
    }
    if (actionOnHealthModify) {
        actionOnHealthModify();
    }
    // The field already holds the new total when setHealthPoints reads it as the previous one.
    // With 3 points and a delta of -1 it compares 2 with 2, and its >= test is what lets the hit
    // show.
    healthPoints += change->delta;
    setHealthPoints(healthPoints);
}

void HealthComponent::setHealthPoints(std::int32_t points)
{
    const std::int32_t previous = healthPoints;
    healthPoints = points;
    // Zero or less comes first, so the final hit shows no flash. A direct call that raises the
    // points, say from 2 to 5, shows nothing either.
    if (points <= 0) {
        zeroHealth();
    } else if (previous >= points && referenceNode) {
        showHit();
    }
}

void HealthComponent::showHit()
{
    if (!useHitShader) {
        // The three steps last 0.007 + 0.065 + 0.007 = 0.079 seconds and end at full opacity,
        // whatever the node's opacity was before.
        referenceNode->runAction(eng::Sequence::create({eng::FadeTo::create(FlashFadeSeconds, FlashOpacity),
            eng::DelayTime::create(FlashHoldSeconds), eng::FadeTo::create(FlashFadeSeconds, Opaque)}));
        return;
    }
    showHitShader();
}

void HealthComponent::showHitShader()
{
    // The states are made here if awake did not make them, for example because useHitShader was
    // set later. Without the shader program the hit shows nothing.
    if (!makeHitStates()) {
        return;
    }
    isShowingHit = true;
    if (eng::Node* body = findFirstNodeWithName(BodyNodeName, referenceNode.get())) {
        assignGLProgramStateToNode(hitColorState.get(), savedProgramState, body);
        programStateSaved = true;
    }
    // The skin is kept in a member because endHitShader has to hide it again; the body needs no
    // such handle, as the restore starts from the reference node.
    skinNode = findFirstNodeWithName(SkinNodeName, referenceNode.get());
    if (skinNode) {
        skinNode->setVisible(true);
        assignGLProgramStateToNode(hitSkinState.get(), savedProgramState, skinNode.get());
        programStateSaved = true;
    }
    if (!programStateSaved) {
        eng::reportOnce(
            "monster: a tinted hit found no \"Node_M\" or \"Node_Sk\" in its scene; the hit shows nothing");
    }
    referenceNode->runAction(eng::Sequence::create({eng::DelayTime::create(ShaderHitSeconds),
        eng::CallFunc::create(componentCallback(*this, &HealthComponent::endHitShader))}));
}

void HealthComponent::endHitShader()
{
    isShowingHit = false;
    if (skinNode) {
        skinNode->setVisible(false);
    }
    // Only a hit that tinted something has a state to give back; restoring one that was never saved
    // would strip every sprite of its own program.
    if (programStateSaved && referenceNode) {
        eng::RefPtr<eng::GLProgramState> ignored;
        assignGLProgramStateToNode(savedProgramState.get(), ignored, referenceNode.get());
    }
}

// The properties change before the action runs, so the action already sees a neutralised monster
// and takeShot passes over later shots. destroySelfOnZeroHealth is read after the action, which
// can therefore still change it.
void HealthComponent::zeroHealth()
{
    setBoolProperty(Key::IsNeutralized, true);
    setBoolProperty(Key::IsCrushable, false);
    if (actionOnZeroHealth) {
        actionOnZeroHealth();
    }
    eng::Node* root = destroySelfOnZeroHealth ? entityNode(_owner) : nullptr;
    if (!root) {
        return;
    }
    // Opacity has to cascade for the fade to reach the child sprites as well. With the default
    // times the removal request goes out 0.05 + 0.1 = 0.15 seconds from here.
    root->setCascadeOpacityEnabled(true);
    root->runAction(
        eng::Sequence::create({eng::DelayTime::create(fadeOutDelay), eng::FadeOut::create(fadeOutDuration),
            eng::CallFunc::create(componentCallback(*this, &HealthComponent::requestRemoval))}));
}

void HealthComponent::requestRemoval()
{
    MsgWithEntity remove(Msg_Remove_Entity_From_Scene, _owner);
    sendMessage(remove);
}

// Makes both states on first need and keeps them until destruct. A failed try leaves them null, so
// the next hit asks again. They share one program and differ only in the colour uniform.
bool HealthComponent::makeHitStates()
{
    if (hitColorState && hitSkinState) {
        return true;
    }
    eng::GLProgram* program = hitProgram();
    if (!program) {
        return false;
    }
    hitColorState = eng::GLProgramState::create(program);
    hitColorState->setUniformVec4(ColorUniform, HitColor);
    hitSkinState = eng::GLProgramState::create(program);
    hitSkinState->setUniformVec4(ColorUniform, HitSkinColor);
    return true;
}

void HealthComponent::awake()
{
    isShowingHit = false;
    // A node given through setReferenceNode before awake wins over the entity's own. destruct
    // clears it, so it has to be given again if the component is woken anew.
    if (!referenceNode) {
        referenceNode = entityNode(_owner);
    }
    // Only the tinting display needs the shader; the flashing monsters never load it.
    if (useHitShader) {
        makeHitStates();
    }
}

void HealthComponent::destruct()
{
    if (programStateSaved && referenceNode) {
        eng::RefPtr<eng::GLProgramState> ignored;
        assignGLProgramStateToNode(savedProgramState.get(), ignored, referenceNode.get());
    }
    // Still set when a tint was cut short before endHitShader ran; the subtree's frames are then
    // looked up again under their normal names.
    if (isShowingHit && referenceNode) {
        isShowingHit = false;
        reloadSpriteFramesOnNode(referenceNode.get(), false);
    }
    referenceNode = nullptr;
    skinNode = nullptr;
    hitColorState = nullptr;
    hitSkinState = nullptr;
    savedProgramState = nullptr;
    programStateSaved = false;
}

void HealthComponent::reloadSpriteFramesOnNode(eng::Node* node, bool useHitFrames)
{
    if (!node) {
        return;
    }
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    if (eng::SpriteFrame* current = sprite ? sprite->getSpriteFrame() : nullptr) {
        const std::string name = current->getName();
        const std::string wanted = useHitFrames ? hitFrameName(name) : name;
        // A sprite whose variant is absent keeps the frame it has, so a scene may have hit frames
        // for just some of its parts.
        if (resourceHelper::containsSpriteFrameForTheme(wanted.c_str(), false)) {
            eng::RefPtr<eng::SpriteFrame> frame = resourceHelper::getSpriteFrameForTheme(wanted.c_str());
            // The hit frame carries the normal name. The way back then finds "bat/wing" again, and
            // a second switch to hit frames does not build "bat/hit/hit/wing".
            frame->setName(name);
            sprite->setSpriteFrame(frame.get());
        }
    }
    for (eng::Node* child : node->getChildren()) {
        reloadSpriteFramesOnNode(child, useHitFrames);
    }
}

void HealthComponent::reloadAnimationsSpriteFrames(eng::Timeline* timeline, bool useHitFrames)
{
    forEachFrameKey(timeline, [useHitFrames](eng::Keyframe& key) {
        // Keys of themed timelines keep the frame's bare name beside the one they show.
        const std::string& bare = key.baseName.empty() ? key.frameName : key.baseName;
        const std::string wanted = useHitFrames ? hitFrameName(bare) : bare;
        if (resourceHelper::containsSpriteFrameForTheme(wanted.c_str(), true)) {
            key.frameName = resourceHelper::getSpriteNameForTheme(wanted.c_str());
        }
    });
}

void ProjectileDamageComponent::setReduceHealthOnContactBy(std::int32_t damage)
{
    // takeShot negates this value, so a negative one would heal; it is ignored and the earlier
    // damage stays. Zero is accepted.
    if (damage >= 0) {
        reduceHealthOnContactBy = damage;
    }
}

void ProjectileDamageComponent::handleMessage(Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (collision && Entity::getIntegerProperty(collision->other, Key::Class) == EntityClass::Projectile) {
        takeShot(collision->other);
    }
}

void ProjectileDamageComponent::takeShot(EntityId projectile)
{
    const bool neutral = getBoolProperty(Key::IsNeutralized);
    const bool used = Entity::getBoolProperty(projectile, Key::IsContactDisabled);
    const bool crushable = getBoolProperty(Key::IsCrushable);
    const std::int32_t projectileType = Entity::getIntegerProperty(projectile, Key::Type);
    // The rebound test comes before the neutral one, so a shot can bounce off a neutralised
    // monster too. The draw has 101 outcomes: a chance of 30 rebounds on 30 of them, a chance of 0
    // on none.
    if (projectileType == reboundProjectileType && !used && eng::randomInt(0, 100) < reboundChance) {
        playSoundNamed(reboundAudioFilename);
        // The bounced projectile stays in the scene but is marked, so its later contacts do no
        // damage here.
        Entity::setBoolProperty(projectile, Key::IsContactDisabled, true);
        return;
    }
    // Besides used shots, this drops those at a monster that is neutralised and not crushable. One
    // that is neutralised but still crushable takes damage.
    if (used || !(crushable || !neutral)) {
        return;
    }
    playSoundNamed(damageAudioFilename);
    MsgChangeHealth damage(-reduceHealthOnContactBy);
    sendMessage(_owner, damage);
    MsgWithEntity remove(Msg_Remove_Entity_From_Scene, projectile);
    sendMessage(remove);
    // Marks the shot as spent, so that another contact before it leaves the scene does not count
    // twice.
    Entity::setBoolProperty(projectile, Key::IsContactDisabled, true);
}

} // namespace kz2
