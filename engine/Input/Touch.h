#pragma once

#include "Base/Ref.h"
#include "Math/Geometry.h"

namespace eng {

// One finger (or the mouse) from touch-down to lift-off. Locations are in design points, y up;
// locations in view are the window pixels (y down) that the host reported.
class Touch : public Ref {
public:
    static Touch* create(int id, Vec2 location, Vec2 locationInView = {});
    bool initWithLocation(int id, Vec2 location, Vec2 locationInView);

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previousLocation; }
    Vec2 getStartLocation() const { return _startLocation; }
    Vec2 getDelta() const { return _location - _previousLocation; }
    Vec2 getLocationInView() const { return _view; }
    Vec2 getPreviousLocationInView() const { return _previousView; }
    Vec2 getStartLocationInView() const { return _startView; }

    // The dispatcher moves the touch; the previous location is where it was before this move.
    void moveTo(Vec2 location, Vec2 locationInView)
    {
        _previousLocation = _location;
        _location = location;
        _previousView = _view;
        _view = locationInView;
    }

private:
    int _id = 0;
    Vec2 _location;
    Vec2 _previousLocation;
    Vec2 _startLocation;
    Vec2 _view;
    Vec2 _previousView;
    Vec2 _startView;
};

} // namespace eng
