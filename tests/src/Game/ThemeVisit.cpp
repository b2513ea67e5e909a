/*
 * Brings a theme into a running game by suit messages, sends it away again and compares what the
 * run holds before and after. `visitAndCount` boots, makes a first visit, measures at rest, makes
 * the visit under test and measures once more. `goThrough` carries out a visit's steps, with
 * `stage()` reading the visitor's progress and `play()` advancing the run a frame at a time.
 * `bringIn` sets the row and visitor that the stage checks depend on, so it comes before them.
 */
#include "ThemeVisit.h"

#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Effects/Effects.h"
#include "Effects/OriginalEffects.h"
#include "Game/GameScene.h"
#include "Managers/CharactersManager.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"
#include "Resources/ResourcePackage.h"
#include "Scene/Node.h"

#include <chrono>
#include <set>

namespace kz2::themevisit {
namespace {

// Counts the node itself too, so a node with two childless children gives 3.
std::size_t nodesIn(const eng::Node* node)
{
    std::size_t count = 1;
    for (const eng::Node* child : node->getChildren()) {
        count += nodesIn(child);
    }
    return count;
}

} // namespace

const std::vector<Visit>& visits()
{
    // The first entry doubles as the usual brief first visit, so reordering the list changes what
    // `visitAndCount` warms up with. The last step of a visit must send the theme away, because
    // `goThrough` ends by expecting the classic world.
    static const std::vector<Visit> all = {
        {"AwayWhileItComesIn", {{ThemeState::Entering, 20, false}}},
        {"AwayOnceIn", {{ThemeState::Active, InFrames, false}}},
        {"AnotherWorldWhileItGoes",
            {{ThemeState::Active, InFrames, false}, {ThemeState::Leaving, 30, false}}},
        {"BackWhileItGoesThenAway",
            {{ThemeState::Active, InFrames, false}, {ThemeState::Leaving, 30, true},
                {ThemeState::Active, 60, false}}},
    };
    return all;
}

const std::vector<Visit>& instantVisits()
{
    // In the second visit the theme's own key is sent while it is Active and the next step waits
    // for Idle: the same key sends it away, and sent again from Idle it brings it back.
    static const std::vector<Visit> all = {
        {"AwayOnceIn", {{ThemeState::Active, InFrames, false}}},
        {"AwayByItsOwnKeyThenBackThenAway",
            {{ThemeState::Active, InFrames, true}, {ThemeState::Idle, 30, true},
                {ThemeState::Active, 60, false}}},
    };
    return all;
}

const std::vector<Visit>& toggleVisits()
{
    // These themes count as in while they are Entering, so no step waits for Active. With 0 frames
    // the suit changes again as soon as that stage is seen.
    static const std::vector<Visit> all = {
        {"AwayAtOnce", {{ThemeState::Entering, 0, false}}},
        {"AwayOnceIn", {{ThemeState::Entering, InFrames, false}}},
        {"AnotherWorldOnceOut", {{ThemeState::Entering, InFrames, false}, {ThemeState::Idle, 30, false}}},
        {"BackOnceOutThenAway",
            {{ThemeState::Entering, InFrames, false}, {ThemeState::Idle, 30, true},
                {ThemeState::Entering, 60, false}}},
    };
    return all;
}

PackagePtr wearUnwornTheme(const char* theme)
{
    // A missing package is a non-fatal failure: the theme folder is still set and the caller
    // receives null.
    PackagePtr package = createUnwornThemePackage(theme);
    EXPECT_NE(package, nullptr) << theme;
    if (package) {
        ResourcePackage::finishLoads(std::chrono::seconds(60));
        package->isPackageLoaded();
    }
    resourceHelper::setThemeFolder(theme);
    return package;
}

void ThemeVisit::changeSuit(const char* theme)
{
    MsgTranstionSuit suit;
    suit.setCharacterSuit(CharactersManager::getInstance().getCurrentCharacterName());
    // Assigned last, so that the message carries the wanted theme whatever world the current
    // character belongs to.
    suit.suit.theme = theme;
    sendMessage(suit);
}

EntityId ThemeVisit::hero() const
{
    return scene()->getPlayerId();
}

ThemeState ThemeVisit::stage() const
{
    // Without a visitor the stage reads as Idle, so a wait for Idle would pass at once;
    // `goThrough` therefore asserts the visitor first.
    return _visitor != nullptr ? _row->stageOf(*_visitor) : ThemeState::Idle;
}

void ThemeVisit::keepClimbing() const
{
    const EntityId id = hero();
    Entity::setBoolProperty(id, Key::CollisionsDisabled, true);
    // A negative offset means the hero has begun to fall; giving it the full jump offset again
    // sends it back up.
    if (Entity::getFloatProperty(id, Key::JumpOffset) < 0) {
        Entity::setFloatProperty(id, Key::JumpOffset, Globals::JumpOffset);
    }
}

void ThemeVisit::play()
{
    keepClimbing();
    step();
}

void ThemeVisit::playUntil(ThemeState wanted, const char* what)
{
    // The stage is checked before each frame, so no frame is played if it is already reached.
    for (int frame = 0; frame < wholegame::MostFrames && stage() != wanted; ++frame) {
        play();
    }
    // A fatal assertion leaves this method only; callers that go on have to ask
    // `HasFatalFailure()`.
    ASSERT_EQ(stage(), wanted) << "waited in vain for " << what;
}

std::size_t ThemeVisit::layerNodes() const
{
    // An entity's node is left out together with its whole subtree, but just where it is a direct
    // child of one of the layers.
    std::set<const eng::Node*> world;
    for (EntityId id : scene()->getActiveEntities()) {
        if (const Transform* transform = Entity::getTransform(id)) {
            world.insert(transform->getNode());
        }
    }
    std::size_t count = 0;
    for (const SceneLayerIndex index : {SceneLayerIndex::Background, SceneLayerIndex::WorldFront}) {
        for (const eng::Node* node : fetchLayer(index)->getChildren()) {
            count += world.count(node) == 0 ? nodesIn(node) : 0;
        }
    }
    return count;
}

// Nodes are counted in the themes' layers only: a run deals the world and its mini-copters anew as it
// climbs.
Rest ThemeVisit::runAtRest()
{
    for (int frame = 0; frame < wholegame::SettleFrames; ++frame) {
        play();
    }
    Rest rest;
    rest.held = holdings();
    // Replaces the node count from `holdings()` with the narrower one, which the dealt world does
    // not disturb.
    rest.held.nodes = layerNodes();
    rest.heroComponents = Entity::getComponentSet(hero()).size();
    return rest;
}

void ThemeVisit::bringIn(const ThemeRow& row)
{
    // Keeps a pointer, so the row must outlive the visit.
    _row = &row;
    changeSuit(row.key);
    Effects* active = scene()->effectsSystem().getActiveEffect();
    // If another effect is active after the message, the visitor is null and the type cast in
    // `stageOf` is never reached.
    _visitor = active != nullptr && active->getTypeId() == row.typeId ? active : nullptr;
}

void ThemeVisit::goThrough(const ThemeRow& row, const Visit& visit)
{
    bringIn(row);
    ASSERT_NE(_visitor, nullptr) << "the suit change did not bring " << row.key;
    for (const Step& next : visit.steps) {
        playUntil(next.reached, "the theme's next stage");
        if (HasFatalFailure()) {
            return;
        }
        for (int frame = 0; frame < next.frames; ++frame) {
            play();
        }
        afterStep(next);
        // BackWhileItGoesThenAway, for example, plays 420 frames once Active and leaves, turns
        // back 30 frames into Leaving, then leaves for good 60 frames after it is Active again.
        changeSuit(next.backToTheTheme ? row.key : OriginalEffects::ThemeKey);
    }
    // The classic world is expected to be active right after the last message, while the visitor
    // may still be fading out.
    EXPECT_EQ(activeThemeId(), OriginalEffects::TypeId);
    playUntil(ThemeState::Idle, "the theme to leave");
}

void ThemeVisit::visitAndCount(const ThemeRow& row, const Visit& visit)
{
    visitAndCount(row, visit, visits().front());
}

void ThemeVisit::visitAndCount(const ThemeRow& row, const Visit& visit, const Visit& first)
{
    boot();
    afterBoot();
    // Taken before the first visit, so that the theme's own entry shows up as exactly one more.
    const std::size_t themes = scene()->effectsSystem().themeCount();
    // What the theme keeps for the scene's life it makes on its first visit, a short one as the run
    // gets going; what the visit under test then leaves behind is a leftover.
    goThrough(row, first);
    if (HasFatalFailure()) {
        return;
    }
    const Rest before = runAtRest();
    EXPECT_EQ(before.held.themes, themes + 1) << "the theme is kept, idle, for the scene's life";
    goThrough(row, visit);
    if (HasFatalFailure()) {
        return;
    }
    const Rest after = runAtRest();
    EXPECT_EQ(activeThemeId(), OriginalEffects::TypeId);
    EXPECT_EQ(after.held.nodes, before.held.nodes) << "stray nodes in the themes' layers";
    EXPECT_EQ(after.held.callbacks, before.held.callbacks) << "stray timers";
    // Fewer sounds than before are accepted; only a rise counts as a leftover.
    EXPECT_LE(after.held.sounds, before.held.sounds) << "stray sounds";
    EXPECT_EQ(after.held.entities, before.held.entities) << "stray entities";
    EXPECT_EQ(after.heroComponents, before.heroComponents) << "stray components on the hero";
    EXPECT_EQ(after.held.themes, before.held.themes);
    EXPECT_LT(after.held.heapBytes - before.held.heapBytes, HeapGrowthLimit)
        << "the heap grew from " << before.held.heapBytes << " to " << after.held.heapBytes << " bytes";
}

} // namespace kz2::themevisit
