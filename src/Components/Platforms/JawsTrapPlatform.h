#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"

#include <string>

namespace kz2 {

// What a contact of the hero's feet with open jaws does, from how the hero moves and where it is.
enum class JawsReaction { Nothing, MarkEnteredFromBelow, SnapEmpty, Catch };
JawsReaction jawsReaction(bool comingDown, bool enteredFromBelow, float dx, float dy);

// A platform with an open bear trap. A hero coming down onto its middle is caught: the trap snaps,
// the world jolts, the hero is knocked out and the closed trap tumbles away. A hero touching it
// off-centre, or high while rising, makes it snap shut empty.
class JawsTrapPlatformBehaviorComponent
    : public ComponentType<JawsTrapPlatformBehaviorComponent, "JawsTrapPlatformBehaviorComponent"> {
public:
    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void clampJawsTrap(bool catchHero);
    bool isClosed() const { return _closed; }

    std::string _snapSound = "audio-ogg/platform/ob_bear_trap_snap_v2.ogg"; // themes replace it

private:
    void removeOpenJaws();

    bool _closed = false;
    bool _enteredFromBelow = false;
    eng::RefPtr<eng::Node> _jawsNode;
};

} // namespace kz2
