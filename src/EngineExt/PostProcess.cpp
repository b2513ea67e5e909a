/*
 * Renders nodes into an off-screen texture the size of the visible area and shows it through a
 * sprite that uses a shader program. `init` builds program, state, texture and sprite once; later
 * draws only refill the texture between `beginWithClear` and `end`. Scene layers are not held
 * here: `visitSceneLayer` asks for each by message and lends it another camera mask while it is
 * drawn. `DebugLayer` works apart from this and queues a renderer command that broadcasts the
 * matrices for debug drawing.
 */
#include "EngineExt/PostProcess.h"

#include "Core/CommonPayloads.h"
#include "Core/NotificationCenter.h"
#include "Render/GLProgram.h"
#include "Render/RenderTexture.h"
#include "Render/Renderer.h"
#include "Render/Sprite.h"
#include "Render/Texture2D.h"
#include "Scene/Director.h"

#include <utility>
#include <vector>

namespace kz2 {
namespace {

constexpr std::uint16_t RenderTextureCameraMask = 8;

// Lists the node before its children, down the whole tree. The strong references keep every listed
// node alive until its mask has been put back.
void collectMasks(eng::Node* node, std::vector<std::pair<eng::RefPtr<eng::Node>, std::uint16_t>>& masks)
{
    masks.emplace_back(node, node->getCameraMask());
    for (eng::Node* child : node->getChildren()) {
        collectMasks(child, masks);
    }
}

} // namespace

PostProcess* PostProcess::create(std::string_view vertexFile, std::string_view fragmentFile)
{
    return eng::createAutoreleased<PostProcess>(vertexFile, fragmentFile);
}

bool PostProcess::init(std::string_view vertexFile, std::string_view fragmentFile)
{
    if (!Layer::init()) {
        return false;
    }
    // The engine binds position, colour and texture coordinates to attributes 0, 1 and 2 itself.
    _program = eng::GLProgram::createWithFilenames(vertexFile, fragmentFile);
    if (!_program) {
        return false;
    }
    _state = eng::GLProgramState::create(_program);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    _target = eng::RenderTexture::create(static_cast<int>(visible.width), static_cast<int>(visible.height));
    if (!_target) {
        return false;
    }
    eng::Texture2D* texture = _target->getTexture();
    _sprite = eng::Sprite::createWithTexture(texture, {{0, 0}, texture->getContentSize()});
    _sprite->setAnchorPoint({0, 0});
    _sprite->setPosition({0, 0});
    // OpenGL stores a rendered texture bottom row first, so without the flip the picture would
    // stand upside down.
    _sprite->setFlippedY(true);
    _sprite->setGLProgramState(_state);
    addChild(_sprite);
    return true;
}

void PostProcess::draw(eng::Node* layer)
{
    // Clearing to transparent drops the previous picture, so a null layer leaves the texture
    // blank.
    _target->beginWithClear(0, 0, 0, 0);
    if (layer) {
        _target->visitNode(layer);
    }
    _target->end();
}

void PostProcess::drawScene()
{
    _target->beginWithClear(0, 0, 0, 0);
    for (std::int32_t index : SceneLayers) {
        visitSceneLayer(_target, index);
    }
    _target->end();
}

bool visitSceneLayer(eng::RenderTexture* target, std::int32_t layerIndex)
{
    MsgGetNode query(Msg_Get_Layer_Node, layerIndex);
    sendMessage(query);
    if (!query.node || !target) {
        return false;
    }
    eng::RefPtr<eng::Node> layer = query.node;
    // Children may carry masks of their own: each gets its own back.
    std::vector<std::pair<eng::RefPtr<eng::Node>, std::uint16_t>> masks;
    collectMasks(layer, masks);
    // The flag passes the mask on to all descendants and overwrites theirs, so the masks have to
    // be collected before this and are restored without the flag, node by node.
    layer->setCameraMask(RenderTextureCameraMask, true);
    target->visitNode(layer);
    for (auto& [node, mask] : masks) {
        node->setCameraMask(mask, false);
    }
    return true;
}

MsgDebugDraw::MsgDebugDraw(const eng::AffineTransform& transform, const glm::mat4& projection)
    : Payload(Msg_Debug_Draw)
    , modelView(transform)
    , viewProjection(projection)
{
}

DebugLayer* DebugLayer::create()
{
    return eng::createAutoreleased<DebugLayer>();
}

bool DebugLayer::init()
{
    if (!Layer::init()) {
        return false;
    }
    _instance = this;
    return true;
}

DebugLayer::~DebugLayer()
{
    // A newer layer may have taken the slot since, and the older one must not clear it.
    if (_instance == this) {
        _instance = nullptr;
    }
}

void DebugLayer::draw(eng::Renderer& renderer, const eng::AffineTransform& worldTransform)
{
    Layer::draw(renderer, worldTransform);
    // The renderer outlives the pass that runs the command.
    renderer.addCustomCommand({getGlobalZOrder(), [&renderer, worldTransform] {
                                   // The transform was copied when the command was queued; the
                                   // view-projection matrix is read only now, when the command
                                   // runs.
                                   MsgDebugDraw message(worldTransform, renderer.viewProjection());
                                   sendMessage(message);
                               }});
}

} // namespace kz2
