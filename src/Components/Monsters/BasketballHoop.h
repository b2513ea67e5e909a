#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Render/Sprite.h"

#include <algorithm>
#include <vector>

namespace kz2 {

struct MsgOnCollision;

// The rim and net of a hoop. A hero's ball scores when it drops through the entry, middle and score
// sensors in that order, a rival's whenever it reaches the score sensor; each ball scores once on
// any hoop. The hero's first basket on a hoop pays a coin, three for a throw from afar.
class BasketballHoopPostBehaviorComponent : public ComponentType<BasketballHoopPostBehaviorComponent,
                                                "BasketballHoopPostBehaviorComponent", BehaviorComponent> {
public:
    void destruct() override;
    void handleMessage(Message& message) override;
    void performBehavior() { }

    void setNetSprite(eng::Sprite* net) { _netSprite = net; }
    void setSemaphoreSprite(eng::Sprite* semaphore) { _semaphoreSprite = semaphore; }
    void addThreePointProjectile(EntityId ball) { _threePointBalls.push_back(ball); }
    void addTargetingProjectile(EntityId ball) { _targetingBalls.push_back(ball); }

    bool hasScoredOnce() const { return _scoredOnce; }
    bool isThreePointProjectile(EntityId ball) const
    {
        return std::find(_threePointBalls.begin(), _threePointBalls.end(), ball) != _threePointBalls.end();
    }

private:
    void enter(EntityId ball);
    void score(EntityId ball, bool heroBall, bool carriedScore);
    void squashNet();
    void tiltOnFirstHeroBasket();
    static void steerDown(EntityId ball);

    eng::RefPtr<eng::Sprite> _netSprite;
    eng::RefPtr<eng::Sprite> _semaphoreSprite;
    std::vector<EntityId> _threePointBalls;
    std::vector<EntityId> _targetingBalls;
    std::vector<EntityId> _passedBalls;
    bool _scoredOnce = false;
};

} // namespace kz2
