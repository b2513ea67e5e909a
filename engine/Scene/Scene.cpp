#include "Scene/Scene.h"

#include "Render/Renderer.h"
#include "Scene/Director.h"

#include <algorithm>

namespace eng {

Camera* Camera::create(CameraFlag flag)
{
    auto* camera = new Camera();
    if (!camera->initWithFlag(flag)) {
        camera->release();
        return nullptr;
    }
    camera->autorelease();
    return camera;
}

bool Camera::initWithFlag(CameraFlag flag)
{
    _flag = flag;
    return true;
}

AffineTransform Camera::getViewTransform() const
{
    // Moving the camera right moves what it shows left. Only its own placement counts, so a
    // moved scene still shows moved.
    return getParentToNodeTransform();
}

Scene* Scene::create()
{
    return createAutoreleased<Scene>();
}

bool Scene::init()
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    _defaultCamera = Camera::create(CameraFlag::Default);
    // An inner child: it enters, exits and runs actions with the scene, but is not in the child list.
    addProtectedChild(_defaultCamera.get());
    return true;
}

void Scene::addChild(Node* child, int localZOrder, int tag)
{
    Node::addChild(child, localZOrder, tag);
}

namespace {

// The scene's cameras in drawing order, held.
void collectCameras(const Scene& scene, std::vector<RefPtr<Camera>>& cameras)
{
    // User cameras by flag (2, 4, 8), a user camera with the default flag after them.
    auto rank = [](const Camera* camera) {
        auto flag = static_cast<unsigned>(camera->getCameraFlag());
        return flag == static_cast<unsigned>(CameraFlag::Default) ? 0x10000u : flag;
    };
    cameras.clear();
    for (Node* child : scene.getChildren()) {
        if (auto* camera = dynamic_cast<Camera*>(child)) {
            // Placed after those of its rank, which keeps the order of the child list among equals.
            auto at = std::upper_bound(cameras.begin(), cameras.end(), rank(camera),
                [&](unsigned value, const RefPtr<Camera>& placed) { return value < rank(placed.get()); });
            cameras.emplace(at, camera);
        }
    }
    if (Camera* camera = scene.getDefaultCamera()) {
        cameras.emplace_back(camera);
    }
}

// Kept from frame to frame for its room; a scene rendered from inside a draw makes its own.
std::vector<RefPtr<Camera>> frameCameras;

} // namespace

std::vector<Camera*> Scene::getCameras() const
{
    std::vector<RefPtr<Camera>> held;
    collectCameras(*this, held);
    std::vector<Camera*> cameras;
    for (const auto& camera : held) {
        cameras.push_back(camera.get());
    }
    return cameras;
}

void Scene::render(Renderer& renderer, bool defaultCameraOnly)
{
    auto passFor = [&](const Camera& camera) {
        renderer.beginCameraPass(
            static_cast<std::uint16_t>(camera.getCameraFlag()), camera.getViewTransform());
        visit(renderer);
        renderer.endCameraPass();
    };
    if (defaultCameraOnly) {
        if (_defaultCamera) {
            passFor(*_defaultCamera);
        }
        return;
    }
    // Cameras are held for the frame: a draw may remove one.
    std::vector<RefPtr<Camera>> cameras = std::move(frameCameras);
    collectCameras(*this, cameras);
    for (const auto& camera : cameras) {
        passFor(*camera);
    }
    cameras.clear();
    frameCameras = std::move(cameras);
}

} // namespace eng
