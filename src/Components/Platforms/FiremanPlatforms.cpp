/*
 * Two one-shot reactions to Msg_Jumped_On: a wooden slab crumbles and opens to later landings, and
 * a ladder slides up. Each keeps a flag that makes further landings do nothing.
 */
#include "Components/Platforms/FiremanPlatforms.h"

#include "Actions/Animate.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Platforms/SplashSprites.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/MessageIds.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

#include <vector>

namespace kz2 {

void DisappearingWoodPlatformComponent::handleMessage(Message& message)
{
    eng::Sprite* sprite = entitySprite(_owner);
    if (message.id != Msg_Jumped_On || _disappeared || !sprite) {
        return;
    }
    std::vector<eng::SpriteFrame*> frames = themedFrameSeries(FrameFormat, 1, CrumbleFrames);
    if (eng::SpriteFrame* ash = resourceHelper::getSpriteFrameForTheme(AshFrame)) {
        frames.push_back(ash);
    }
    if (!frames.empty()) {
        sprite->runAction(eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, FrameSeconds)));
    }
    // Set even when the theme has no crumble frames: the slab then opens without the animation. A
    // landing that finds no sprite has returned above and leaves the flag down.
    _disappeared = true;
    playSoundFile(CrumbleSound);
    // The landing fixtures let everything through from now on; the slab still stops what falls.
    MsgWithShape passThrough(Msg_Disable_Shape_Collisions, shapes::platformTopShape);
    sendMessage(_owner, passThrough);
}

void FiremansBackLadderBehaviorComponent::handleMessage(Message& message)
{
    if (message.id != Msg_Jumped_On || _raised) {
        return;
    }
    _raised = true;
    if (eng::Node* root = getEntityRootNode(_owner)) {
        // The move is relative: the ladder ends 250 points above wherever it stood, so a second
        // run would raise it further; the flag prevents that.
        root->runAction(eng::MoveBy::create(SlideSeconds, {0.0f, SlideHeight}));
    }
}

} // namespace kz2
