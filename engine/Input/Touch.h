#pragma once

#include "Base/Ref.h"
#include "Math/Geometry.h"

namespace eng {

// One finger (or the mouse) from touch-down to lift-off. Locations are in design points, y up.
class Touch : public Ref {
public:
    static Touch* create(int id, Vec2 location);
    bool initWithLocation(int id, Vec2 location);

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previousLocation; }
    Vec2 getStartLocation() const { return _startLocation; }
    Vec2 getDelta() const { return _location - _previousLocation; }

    // The dispatcher moves the touch; the previous location is where it was before this move.
    void moveTo(Vec2 location)
    {
        _previousLocation = _location;
        _location = location;
    }

private:
    int _id = 0;
    Vec2 _location;
    Vec2 _previousLocation;
    Vec2 _startLocation;
};

} // namespace eng
