#pragma once

#include "Core/Component.h"
#include "Math/Geometry.h"

namespace kz2 {

// Keeps an entity glued to another at a fixed offset, every frame of both passes; a follower of a
// gone entity stays where it was last put.
class MirrorPositionBehaviorComponent : public ComponentType<MirrorPositionBehaviorComponent,
                                            "MirrorPositionBehaviorComponent", BehaviorComponent> {
public:
    void setEntityToMirror(EntityId followed) { _entityToMirror = followed; }
    void awake() override { performBehavior(); }
    void performBehavior();

    eng::Vec2 mirrorOffset; // points added to the followed entity's position; recipes write it

private:
    EntityId _entityToMirror;
};

// Puts an entity on the vertical centre line of the visible area when it enters the scene.
class SetEntityPositionCentredVerticallyAtAwakeComponent
    : public ComponentType<SetEntityPositionCentredVerticallyAtAwakeComponent,
          "SetEntityPositionCentredVerticallyAtAwakeComponent"> {
public:
    void awake() override { resetPosition(); }
    void resetPosition();
};

// Places an entity once, when it enters the scene, at an offset from another.
class SetOffSetFormEntityAtAwakeComponent
    : public ComponentType<SetOffSetFormEntityAtAwakeComponent, "SetOffSetFormEntityAtAwakeComponent"> {
public:
    void setOffset(eng::Vec2 offset) { _offset = offset; }
    void setEntityToOffSetFrom(EntityId reference) { _entityToOffsetFrom = reference; }
    void awake() override;

private:
    EntityId _entityToOffsetFrom;
    eng::Vec2 _offset; // points
};

} // namespace kz2
