#pragma once

#include "Math/Geometry.h"

#include <cstdint>

namespace eng {

// Collects the frame's draw commands and submits them in batches. The base does nothing, so the
// game runs headless; the GLES2 back-end derives from it. The scene calls one pass per camera.
class Renderer {
public:
    virtual ~Renderer() = default;

    // `view` maps world points to the camera's design-space points.
    virtual void beginCameraPass(std::uint16_t cameraFlag, const AffineTransform& view)
    {
        _visitingCameraFlag = cameraFlag;
        _view = view;
    }
    // Sorts the pass's commands by global z (stably) and submits them.
    virtual void endCameraPass() { }

    std::uint16_t visitingCameraFlag() const { return _visitingCameraFlag; }
    const AffineTransform& viewTransform() const { return _view; }

private:
    std::uint16_t _visitingCameraFlag = 1;
    AffineTransform _view;
};

} // namespace eng
