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

std::vector<Camera*> Scene::getCameras() const
{
    std::vector<Camera*> cameras;
    for (Node* child : getChildren()) {
        if (auto* camera = dynamic_cast<Camera*>(child)) {
            cameras.push_back(camera);
        }
    }
    // User cameras by flag (2, 4, 8), a user camera with the default flag after them.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        auto rank = [](const Camera* camera) {
            auto flag = static_cast<unsigned>(camera->getCameraFlag());
            return flag == static_cast<unsigned>(CameraFlag::Default) ? 0x10000u : flag;
        };
        return rank(a) < rank(b);
    });
    if (_defaultCamera) {
        cameras.push_back(_defaultCamera.get());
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
    // Cameras hold themselves for the frame: a draw may remove one.
    std::vector<RefPtr<Camera>> cameras;
    for (Camera* camera : getCameras()) {
        cameras.emplace_back(camera);
    }
    for (const auto& camera : cameras) {
        passFor(*camera);
    }
}

} // namespace eng
