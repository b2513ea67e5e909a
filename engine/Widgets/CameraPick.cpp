/*
 * Matches a node's camera mask against the cameras of its scene, and undoes a camera's view
 * transform to turn a screen point into a world point.
 */
#include "Widgets/CameraPick.h"

#include "Scene/Scene.h"

namespace eng {

std::vector<const Camera*> camerasShowing(const Node& node)
{
    std::vector<const Camera*> cameras;
    Scene* scene = node.getScene();
    if (!scene) {
        return cameras;
    }
    std::uint16_t mask = node.getCameraMask();
    auto shows = [mask](const Camera* camera) {
        return (mask & static_cast<std::uint16_t>(camera->getCameraFlag())) != 0;
    };
    if (Camera* camera = scene->getDefaultCamera(); camera && shows(camera)) {
        cameras.push_back(camera);
    }
    // Walked backwards, so the camera at the end of the scene's list comes right after the default
    // one, which was already considered above.
    std::vector<Camera*> user = scene->getCameras();
    for (auto it = user.rbegin(); it != user.rend(); ++it) {
        if (*it != scene->getDefaultCamera() && shows(*it)) {
            cameras.push_back(*it);
        }
    }
    return cameras;
}

Vec2 screenToWorld(Vec2 screenPoint, const Camera* camera)
{
    return camera ? camera->getViewTransform().inverse().apply(screenPoint) : screenPoint;
}

} // namespace eng
