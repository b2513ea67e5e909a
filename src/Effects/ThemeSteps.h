#pragma once

#include "Base/Ref.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/EntityId.h"
#include "Core/Message.h"
#include "Core/SceneMessages.h"
#include "EngineExt/ScrollingBackgrounds.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Node;
} // namespace eng

namespace kz2 {

// The steps that every world takes on entering and leaving, so that a theme reads as a short class
// over these and rows of a table. All main thread, inside the scene's message delivery.

// Where a theme stands. A theme with no fade of its own may stay Entering until it leaves.
enum class ThemeState : std::int32_t { Idle = 0, Entering = 1, Active = 2, Leaving = 3 };

// What a message means to the theme of `ownKey`: a suit change to it, to another world, or neither.
// Keys match exactly: a key of another case or length is another world's.
enum class SuitCall { NotASuitChange, OwnKey, OtherKey };
SuitCall readSuitCall(const Message& message, std::string_view ownKey);

// What a suit change asks of a theme that follows the usual rule: its own key brings in a theme that
// is out or on its way out, and another world's key sends away one that is coming in or in. Its own
// key arriving while it is coming in or in changes nothing, or sends it away as another key would.
enum class SuitStep { None, Enter, Leave };
enum class OwnKeyAgain { Stays, Leaves };
SuitStep usualSuitStep(const Message& message, std::string_view ownKey, ThemeState state,
    OwnKeyAgain again = OwnKeyAgain::Stays);

// How long a suit change takes the world's look: the suit change time, or none when the scene puts on
// its world as it loads (the change is not animated), so that each run opens in its world's look.
float suitChangeSeconds(const Message& message);

// Enters or leaves as the usual rule asks: `enter` is handed the change's seconds.
template<class Enter, class Leave>
void followUsualSuitStep(const Message& message, std::string_view ownKey, ThemeState state, Enter enter,
    Leave leave, OwnKeyAgain again = OwnKeyAgain::Stays)
{
    switch (usualSuitStep(message, ownKey, state, again)) {
    case SuitStep::Enter:
        enter(suitChangeSeconds(message));
        break;
    case SuitStep::Leave:
        leave();
        break;
    case SuitStep::None:
        break;
    }
}

// A layer of the game scene (`SceneLayerIndex::Background` is the back layer, `WorldFront` the front
// one), held for as long as the theme keeps the reference; null outside a game scene. From `awake` the
// active scene is asked directly, later the question is broadcast.
enum class LayerQuery { AskScene, Broadcast };
eng::RefPtr<eng::Node> fetchLayer(SceneLayerIndex index, LayerQuery how = LayerQuery::Broadcast);

// The background's change of look on entering: the scroller's state, the paper's colour (its alpha the
// final opacity) and the grid threshold. The classic look suits most worlds.
struct BackgroundLook {
    std::int32_t state = 0;
    eng::Color4B colour {255, 255, 255, 255};
    float gridThreshold = 0.0f;
};
// Starts the background's transition over `seconds`; false, and `done` never runs, when the scene has
// no background scroller.
bool transitBackground(const BackgroundLook& look, float seconds, std::function<void()> done = {});

// A looping background sound made and handed to the scene; the invalid id when nothing was made.
EntityId startThemeMusic(const char* soundName, float volume);
// Ends every background sound, the theme's own included.
void stopThemeMusic();

// Hands a callback to the scene, which runs it at the start of its next update.
void runOnNextUpdate(std::function<void()> function);

// A theme's own nodes (colour layers, backdrops, particle layers) that fade in over their layers on
// entering and fade out and leave them on leaving. A new fade replaces the one running.
class ThemeOverlay {
public:
    static constexpr int FadeActionTag = 100011;

    ThemeOverlay() = default;
    ThemeOverlay(const ThemeOverlay&) = delete;
    ThemeOverlay& operator=(const ThemeOverlay&) = delete;
    ~ThemeOverlay();

    // What a faded-out node does: leave its layer, or stay there hidden and keep its place among the
    // layer's other nodes of its z-order.
    enum class AfterFadeOut { LeaveLayer, StayHidden };

    // Kept until `release`; shown on `layer` at `zOrder` at `opacity` once faded in.
    void add(eng::Node* node, eng::Node* layer, int zOrder, std::uint8_t opacity = 255,
        AfterFadeOut after = AfterFadeOut::LeaveLayer);
    bool empty() const { return _pieces.empty(); }
    // From 0 (or from where a fade out left it) to each node's opacity; `done` runs once when the
    // fade ends (at once without nodes).
    void fadeIn(float seconds, std::function<void()> done);
    // To 0, then every node leaves its layer or hides; `done` runs once after that.
    void fadeOut(float seconds, std::function<void()> done);
    // Stops the fades and lets the nodes go: the theme's `destruct`.
    void release();

private:
    struct Piece {
        eng::RefPtr<eng::Node> node;
        eng::RefPtr<eng::Node> layer;
        int zOrder = 0;
        std::uint8_t opacity = 255;
        AfterFadeOut after = AfterFadeOut::LeaveLayer;
    };
    void fade(float seconds, bool in, std::function<void()> done);
    void settleFadedOut();

    std::vector<Piece> _pieces;
};

// A world's own backdrop: a repeating texture that fills the screen over the paper in the back layer
// and under the world, and drifts by a share of the camera's climb.
struct BackdropRow {
    const char* texture = nullptr;
    float parallax = 0.0f; // of the camera's climb
};
// Made on the first `show`; faded in with the world and out with it, then kept hidden in its place.
class ThemeBackdrop {
public:
    explicit ThemeBackdrop(BackdropRow row)
        : _row(row)
    {
    }

    void show(float seconds);
    void hide();
    // Only a backdrop on screen drifts.
    void moveWithOffset(float offset);
    void release();
    ScrollableTextureSprite* node() const { return _sprite.get(); }

private:
    BackdropRow _row;
    eng::RefPtr<ScrollableTextureSprite> _sprite;
    ThemeOverlay _overlay;
};

// Callbacks that a theme hands to actions and to the background find the theme gone after its
// `destruct` and then do nothing, whoever still holds them.
class ThemeCallbacks {
public:
    template<class F> std::function<void()> guard(F function) const
    {
        return [alive = std::weak_ptr<const bool>(_alive), function]() {
            if (!alive.expired()) {
                function();
            }
        };
    }
    void revoke() { _alive.reset(); }

private:
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

// Components a theme hangs on the hero or on an entity already in the scene: attached and woken at once.
template<class T> T* attachAndWake(EntityId entity)
{
    T* component = createComponent<T>(entity);
    if (component != nullptr) {
        component->awake();
    }
    return component;
}

// The theme's own shooting in place of the hero's, and the default back.
void swapInShooter(EntityId hero, Component* shooter);
void handBackShooter(EntityId hero, Component* shooter);
template<class T> T* swapInShooter(EntityId hero)
{
    T* shooter = attachAndWake<T>(hero);
    swapInShooter(hero, shooter);
    return shooter;
}
template<class T> void handBackShooter(EntityId hero)
{
    handBackShooter(hero, Entity::getComponent<T>(hero));
}

// The booster sounds of a world: a propeller hat's collect, loop and off sounds and a shield's collect
// sound (empty when the world keeps the shield's own).
struct ThemedBoosterSounds {
    std::string_view themeKey;
    std::string_view hatCollect;
    std::string_view hatLoop;
    std::string_view hatOff;
    std::string_view shieldCollect;
};
// Null for a world whose boosters keep their own sounds.
const ThemedBoosterSounds* themedBoosterSounds(std::string_view themeKey);
// Gives a propeller hat or a shield entering the scene the world's sounds; false for anything else.
bool applyThemedBoosterSounds(EntityId entity, std::string_view themeKey);

// What a re-skin reads of an entering entity: its `class` and `type` (0 when missing).
struct EntityKind {
    std::int32_t entityClass = 0;
    std::int32_t type = 0;
};
EntityKind kindOf(EntityId entity);

// One row of a theme's re-skins: entities of that `type` whose `class` passes the test.
enum class ClassTest { Any, Is, IsNot };
struct ReskinRow {
    ClassTest classTest = ClassTest::Any;
    std::int32_t entityClass = 0;
    std::int32_t type = 0;
    std::function<void(EntityId)> apply;

    bool matches(const EntityKind& kind) const;
};
// The first row that matches the entity changes it; false when none does.
bool applyReskinRows(EntityId entity, std::span<const ReskinRow> rows);

// Re-skins that several worlds share; each does nothing to an entity without the component.
void tintSpikes(EntityId platform, eng::Color3B colour);
void setJawsSnapSound(EntityId platform, std::string soundPath);
// A scene coin or a copter's star is asked to hide its shine.
void hideCoinShine(EntityId coin);
// The entity's sprite shows the frame through the theme folders, when the frame exists.
void showThemedFrame(EntityId entity, const char* frameName);
// The entity's landings play one of the sounds in place of the hero's jump sound.
void giveLandingSounds(EntityId entity, const std::vector<std::string>& sounds);
// The named node of the scene's background (its "detailsNode" under the grid, its "layerColorNode"),
// or null without a background scroller.
eng::Node* backgroundNodeNamed(const char* name);

} // namespace kz2
