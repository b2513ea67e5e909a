#include "Components/Platforms/FiremansKitty.h"

#include "Base/Report.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/MessageIds.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/Sprite.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"

namespace kz2 {

void PlatformFuseFireBehaviorComponent::configure(EntityId kitty, eng::Sprite* ashes, eng::Sprite* fuse)
{
    _kitty = kitty;
    _ashesSprite = ashes;
    _fuseSprite = fuse;
    _burning = true;
}

// The fuse hangs from its top, so a shorter strip lifts its lower end with the fire and the ashes on
// it. A fuse burnt down keeps its last length.
void PlatformFuseFireBehaviorComponent::burnFuse()
{
    if (!_burning || !_fuseSprite) {
        return;
    }
    const float height = _fuseSprite->getContentSize().height - BurnPerFrame * CoreTime::fpsFactor;
    if (height >= 0.0f) {
        _fuseSprite->setTextureRect({0.0f, 0.0f, FuseWidth, height});
    }
}

void PlatformFuseFireBehaviorComponent::handleMessage(Message& message)
{
    if (message.id != Msg_Change_Health) {
        return;
    }
    if (_ashesSprite) {
        _ashesSprite->setVisible(false);
    }
    Message putOut(Msg_Fire_Put_Out);
    sendMessage(_kitty, putOut);
}

void PlatformFuseFireBehaviorComponent::destruct()
{
    _fuseSprite = nullptr;
    _ashesSprite = nullptr;
}

void FiremansKittyBehaviorComponent::awake()
{
    eng::Node* root = getEntityRootNode(_owner);
    _timeline = SceneFileCache::getInstance().createTimeline(SceneName);
    if (!root || !_timeline) {
        // Without its scene the kitten is only still: the fire and the rescue go on.
        eng::reportfOnce("skeno/{}.scene: the kitty has no node or no timeline", SceneName);
        _timeline = nullptr;
        return;
    }
    root->runAction(_timeline.get());
    _timeline->play(IdleClip, true);
}

void FiremansKittyBehaviorComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Fire_Put_Out && _timeline) {
        _timeline->play(HappyClip, true);
    }
}

void FiremansKittyBehaviorComponent::destruct()
{
    _timeline = nullptr;
}

} // namespace kz2
