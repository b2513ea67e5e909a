/*
 * Builds a plain black scene the size of the visible area and keeps a flag that follows its node's
 * callbacks: set once the entering transition has finished, dropped on exit.
 */
#include "Game/TransitionScene.h"

#include "Render/LayerColor.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Scene/Scene.h"

namespace kz2 {

namespace {
constexpr unsigned char Opaque = 255;
}

TransitionScene::TransitionScene()
{
    auto* node = eng::Scene::create();
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    node->addChild(eng::LayerColor::create({0, 0, 0, Opaque}, visible.width, visible.height));
    node->setOnExitCallback([this] { onExitTransitionDidFinish(); });
    node->setOnEnterTransitionDidFinishCallback([this] { onEnterTransitionDidFinish(); });
    setSceneNode(node);
}

TransitionScene::~TransitionScene()
{
    unload();
}

void TransitionScene::unload()
{
    eng::Node* node = getSceneNode();
    if (node == nullptr) {
        return;
    }
    // The callbacks hold a bare pointer to this object, and the node may outlive it, so they are
    // cleared before the reference goes.
    node->setOnEnterCallback(nullptr);
    node->setOnExitCallback(nullptr);
    node->setOnEnterTransitionDidFinishCallback(nullptr);
    node->setOnExitTransitionDidStartCallback(nullptr);
    setSceneNode(nullptr);
}

} // namespace kz2
