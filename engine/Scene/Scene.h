#pragma once

#include "Scene/Node.h"

#include <vector>

namespace eng {

// A camera is a node that runs actions and rests at (0, 0); its position and scale move what it
// draws. It draws the nodes whose mask holds its flag and never clears.
class Camera : public Node {
public:
    static Camera* create(CameraFlag flag);
    bool initWithFlag(CameraFlag flag);

    CameraFlag getCameraFlag() const { return _flag; }
    // World points to the design points of the screen.
    AffineTransform getViewTransform() const;

private:
    CameraFlag _flag = CameraFlag::Default;
};

// The root of what the director shows. It ignores the anchor for position, owns a default
// camera, and draws its user cameras in the order 2, 4, 8, then the default camera.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    Camera* getDefaultCamera() const { return _defaultCamera.get(); }
    // Cameras added as children, in drawing order.
    std::vector<Camera*> getCameras() const;
    void addChild(Node* child, int localZOrder = 0, int tag = InvalidTag) override;
    using Node::addChild;

    // One pass per camera. During a fade only the default camera draws.
    virtual void render(Renderer& renderer, bool defaultCameraOnly = false);
    // A transition enters and exits the scenes on either side of it itself.
    virtual bool isTransition() const { return false; }

private:
    RefPtr<Camera> _defaultCamera;
};

} // namespace eng
