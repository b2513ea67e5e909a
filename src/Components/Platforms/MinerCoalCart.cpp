/*
 * Runs a coal cart from its waiting pose to its last loose rock, with the timeline's current frame
 * as the clock. awake sets the pose and the two empty rock lists; performBehavior first watches
 * the hero's height, then turns frame numbers into drops and releases. Flags record the finished
 * steps, so one that a long frame skipped over is caught up at the next call.
 */
#include "Components/Platforms/MinerCoalCart.h"

#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/Entity.h"
#include "Core/EntityBroadcast.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Recipes/RockRecipes.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <algorithm>

namespace kz2 {
namespace {

// The designed scenes of the menu worlds: start-up or theme change, game over or loading, game over
// with the leaderboard.
constexpr std::int32_t MenuSceneIds[] = {-1, -2, -4};

} // namespace

// Outside the menus the timeline is left unplayed at frame 100, and performBehavior reads that
// stopped state as waiting. Without a timeline the cart stays inert. Rock lists that already exist
// are kept.
void MinerCoalCartComponent::awake()
{
    const std::int32_t origin = Entity::getIntegerProperty(_owner, Key::OriginSceneId);
    if (std::find(std::begin(MenuSceneIds), std::end(MenuSceneIds), origin) != std::end(MenuSceneIds)) {
        setUserFlag(1);
    }
    if (!_firstCoal) {
        _firstCoal = std::make_unique<std::vector<EntityId>>();
    }
    if (!_secondCoal) {
        _secondCoal = std::make_unique<std::vector<EntityId>>();
    }
    resetDirection();
    eng::Node* root = getEntityRootNode(_owner);
    timeline = root ? SceneFileCache::getInstance().createTimeline(SceneName) : nullptr;
    if (!timeline) {
        return;
    }
    root->runAction(timeline.get());
    if (isInMenu()) {
        timeline->gotoFrameAndPause(MenuFrame);
    } else {
        timeline->setCurrentFrame(WaitingFrame);
    }
}

void MinerCoalCartComponent::destruct()
{
    timeline = nullptr;
    _firstCoal = nullptr;
    _secondCoal = nullptr;
}

// The cart faces the middle of the screen; its landing tops are not mirrored with it.
void MinerCoalCartComponent::resetDirection()
{
    eng::Node* root = getEntityRootNode(_owner);
    const eng::Node* own = entityNode(_owner);
    if (!root || !own) {
        return;
    }
    // On a screen 640 points wide a cart at x = 100 gets -1: the root is mirrored, and the
    // platforms node, flipped as well, comes out unmirrored. The factor multiplies the current
    // scale, so on the left half each further call flips again.
    const float facing
        = own->getPositionX() > eng::Director::getInstance()->getVisibleSize().width * 0.5f ? 1.0f : -1.0f;
    root->setScaleX(facing * root->getScaleX());
    if (eng::Node* platforms = findFirstNodeWithName(PlatformsName, root)) {
        platforms->setScaleX(facing * platforms->getScaleX());
    }
}

void MinerCoalCartComponent::performBehavior()
{
    if ((firstCoalReleased && secondCoalReleased) || !timeline || !_firstCoal || !_secondCoal) {
        return;
    }
    const eng::Node* hero = entityNode(Globals::getPlayerEntityId());
    const eng::Node* own = entityNode(_owner);
    if (!hero || !own) {
        return;
    }
    if (!timeline->isPlaying()) {
        // A hero above the cart gives a negative difference and tips it as well.
        if (own->convertToWorldSpaceAR({0, 0}).y - hero->getPositionY() < TipDistance) {
            timeline->play(TipClip, true);
            // Set after play, so that this frame is the one that holds.
            timeline->setCurrentFrame(TipStartFrame);
        }
        return;
    }
    const int frame = timeline->getCurrentFrame();
    if (frame < FirstLoadFrame) {
        return;
    }
    // The clip loops, so the flags, not the frame, keep a load from being made twice.
    if (!firstCoalDropped) {
        dropLoad(FirstLoadName, *_firstCoal);
        firstCoalDropped = true;
        playSoundFile(DropSound);
    }
    // Both drops must come before the releases below: releaseRocks answers true for an empty list,
    // so a load released before it was made would count as done. At a jump from frame 174 to 183
    // one call makes both loads and starts releasing both.
    if (frame > SecondLoadAfterFrame && !secondCoalDropped) {
        dropLoad(SecondLoadName, *_secondCoal);
        secondCoalDropped = true;
    }
    if (frame >= FirstReleaseFrame && !firstCoalReleased) {
        firstCoalReleased = releaseRocks(*_firstCoal);
    }
    if (frame >= SecondReleaseFrame && !secondCoalReleased) {
        secondCoalReleased = releaseRocks(*_secondCoal);
    }
}

// Each lump of the load becomes a rock that rides the cart until it is let go.
void MinerCoalCartComponent::dropLoad(const char* loadName, std::vector<EntityId>& rocks)
{
    eng::Node* load = findFirstNodeWithName(loadName, _owner);
    if (!load) {
        return;
    }
    const std::vector<eng::Node*> lumps = load->getChildren();
    for (eng::Node* lump : lumps) {
        const EntityId rock = createCoalRock(lump, _owner);
        broadcastEntityMessage(Msg_Add_Entity_To_Scene, rock);
        rocks.push_back(rock);
    }
}

// Lets go of up to six rocks from the front; answers whether the load is now empty.
bool MinerCoalCartComponent::releaseRocks(std::vector<EntityId>& rocks)
{
    // A load of 15 goes as 6, 6 and 3, and the third call answers true; an empty load answers true
    // at once.
    const std::size_t count = std::min(rocks.size(), RocksReleasedPerFrame);
    for (std::size_t i = 0; i < count; ++i) {
        broadcastEntityMessage(Msg_Detach_Entity, rocks[i]);
    }
    rocks.erase(rocks.begin(), rocks.begin() + static_cast<std::ptrdiff_t>(count));
    return rocks.empty();
}

} // namespace kz2
