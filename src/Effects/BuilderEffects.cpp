#include "Effects/BuilderEffects.h"

#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Physics/PhysicsComponent.h"
#include "kz2/ShapeNames.h"

namespace kz2 {

void BuilderEffects::handleMessage(Message& message)
{
    const SuitCall call = readSuitCall(message, ThemeKey);
    if (call == SuitCall::NotASuitChange) {
        return;
    }
    if (_state == ThemeState::Active) {
        leave();
    } else if (call == SuitCall::OwnKey) {
        enter(suitChangeSeconds(message));
    }
}

void BuilderEffects::enter(float seconds)
{
    _heroId = Globals::getPlayerEntityId();
    _state = ThemeState::Active;
    // The site is built on the classic paper: a world before it that changed the paper would
    // otherwise leave its own under the builder.
    transitBackground({}, seconds);
    auto* body = createComponent<PhysicsComponent>(_heroId);
    if (!body) {
        return;
    }
    body->configureForCollisions(shapes::builderHeadShape, CollisionType::Dynamic, false, false, false);
    _bodyId = body->getComponentId();
}

void BuilderEffects::leave()
{
    _state = ThemeState::Idle;
    if (_bodyId.resolve()) {
        Entity::removeComponent(_heroId, _bodyId);
    }
    _bodyId = {};
}

} // namespace kz2
