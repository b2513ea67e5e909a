/*
 * Handles two objects that react once to the hero's touch and then ask the scene to remove them.
 * Both filter messages through touchedByHero and set a flag before doing anything else, so
 * repeated contacts have no effect. The plush announces its touch, while the egg raises a stored
 * counter that decides on banners and gold.
 */
#include "Components/Boosters/PlushAndEgg.h"

#include "Components/Platforms/ObjectSound.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Node.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/UserInterfaceManager.h"

#include <fmt/format.h>

namespace kz2 {
namespace {

constexpr const char* SwooshSound = "audio-ogg/swoosh-2.ogg";
constexpr const char* EggSound = "audio-ogg/collect2.ogg";
constexpr const char* EggIcon = "bunny/eggs/egg-5.png";
constexpr int EggsPerBanner = 5;
constexpr int EggsPerGold = 10;
constexpr std::int32_t GoldPerTenEggs = 1;

bool touchedByHero(Message& message)
{
    // The id is checked before the payload is read as a collision; other messages give null and
    // count as no touch.
    const auto* touch = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    return touch && Entity::getIntegerProperty(touch->other, Key::Type) == EntityType::Player;
}

void removeFromScene(EntityId id)
{
    MsgWithEntity remove(Msg_Remove_Entity_From_Scene, id);
    sendMessage(remove);
}

} // namespace

void ZombiePlushListenerComponent::handleMessage(Message& message)
{
    if (touched || !touchedByHero(message)) {
        return;
    }
    // Set before the announcement, so a contact arriving while it is handled cannot announce
    // twice.
    touched = true;
    Message announce(Msg_Zombie_Plush_Touched);
    sendMessage(announce);
    playSoundFile(SwooshSound);
    removeFromScene(_owner);
}

void EasterEggComponent::handleMessage(Message& message)
{
    // The egg leaves at the scene's next update: contacts until then must not count it again.
    if (taken || !touchedByHero(message)) {
        return;
    }
    taken = true;
    if (auto* held = Entity::getComponent<MonoNodeComponent>(_owner); held && held->getNode()) {
        // Hides the egg at once, since its removal comes later.
        held->getNode()->setVisible(false);
    }
    removeFromScene(_owner);
    playSoundFile(EggSound);
    UserSettings& settings = UserSettings::getInstance();
    // A missing count reads as 0, so the first egg stores 1.
    const int eggs = settings.getIntegerForKey(CounterKey, 0) + 1;
    settings.setIntegerForKey(CounterKey, eggs);
    // Tested on the new total: going from 4 to 5 shows a banner, and from 9 to 10 shows a banner
    // and adds gold.
    if (eggs % EggsPerBanner == 0) {
        UserInterfaceManager::getInstance().postLiveNotification(
            {EggIcon, fmt::format("eggs {}", eggs), "", 0});
    }
    if (eggs % EggsPerGold == 0) {
        MsgWithInt gold(Msg_Add_Gold, GoldPerTenEggs);
        sendMessage(gold);
    }
}

} // namespace kz2
