/*
 * Clips children by the stencil buffer, giving each nested level one bit. `visit` draws nothing
 * itself: it queues custom commands around the stencil's and the children's drawing, and the GL
 * state changes when the renderer runs them. They must run in the order begin stencil, begin
 * content, end, since each relies on the layer stack left by the one before. The stack is shared
 * by all clipping nodes, which is how an inner node learns of the levels around it.
 */
#include "Render/ClippingNode.h"

#include "Base/Ref.h"
#include "Render/GLProgram.h"
#include "Render/Renderer.h"

#include <GLES2/gl2.h>

#include <vector>

namespace eng {
namespace {

constexpr unsigned StencilBits = 8;
constexpr GLuint AllStencilBits = 0xFF;
constexpr const char* AlphaValueUniform = "u_alphaValue";

// The stencil tests in force, innermost last; the stack lives while a pass runs its commands.
struct Layer {
    GLint reference = 0;
    GLuint mask = 0;
    bool active = false; // false when nesting ran out of bits: this level clips nothing
};
std::vector<Layer>& layers()
{
    static std::vector<Layer> stack;
    return stack;
}

// Combines the bits of the active levels on the stack, so the answer depends on when it is called.
// `beginStencil` asks before its push and gets the outer levels only, `beginContent` includes its
// own, and `endClipping` asks after its pop. Two active levels give 1 | 2 = 3.
GLuint enclosingMask()
{
    GLuint mask = 0;
    for (const Layer& layer : layers()) {
        mask |= layer.active ? layer.mask : 0;
    }
    return mask;
}

} // namespace

ClippingNode* ClippingNode::create()
{
    return createAutoreleased<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil)
{
    return createWith<ClippingNode>([&](ClippingNode& node) { return node.initWithStencil(stencil); });
}

bool ClippingNode::initWithStencil(Node* stencil)
{
    if (!init()) {
        return false;
    }
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil)
{
    // Setting the same node again must not remove it, as removal is done with cleanup.
    if (stencil == _stencil.get()) {
        return;
    }
    if (_stencil) {
        removeProtectedChild(_stencil, true);
    }
    _stencil = stencil;
    // A protected child: placed, entered and run like a child, but outside the child list.
    if (_stencil) {
        addProtectedChild(_stencil);
    }
}

void ClippingNode::setAlphaThreshold(float threshold)
{
    _alphaThreshold = threshold;
    // The program state is made on the first threshold below 1 and then kept. Going back to 1
    // leaves it unused, because `beginStencil` checks the threshold itself.
    if (threshold < 1 && !_alphaTest) {
        _alphaTest = GLProgramState::create(
            GLProgramCache::getInstance()->getGLProgram(GLProgram::ShaderPositionTextureColorAlphaTest));
    }
    if (_alphaTest) {
        _alphaTest->setUniformFloat(AlphaValueUniform, threshold);
    }
}

void ClippingNode::visit(Renderer& renderer)
{
    if (!isVisible()) {
        return;
    }
    if (!_stencil) {
        Node::visit(renderer);
        return;
    }
    sortAllChildren();
    float z = getGlobalZOrder();
    // The commands hold plain references to this node and the renderer, so both must still exist
    // when the pass runs.
    renderer.addCustomCommand({z, [this, &renderer] { beginStencil(renderer); }});
    _stencil->visit(renderer);
    renderer.addCustomCommand({z, [this, &renderer] { beginContent(renderer); }});
    const auto& children = getChildren();
    std::size_t i = 0;
    // Relies on the sort above: children of negative local z come first and are drawn behind this
    // node's own drawing.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        children[i]->visit(renderer);
    }
    if (isVisitableByCamera(renderer)) {
        draw(renderer, getNodeToWorldTransform());
    }
    for (; i < children.size(); ++i) {
        children[i]->visit(renderer);
    }
    renderer.addCustomCommand({z, [this, &renderer] { endClipping(renderer); }});
}

void ClippingNode::beginStencil(Renderer& renderer)
{
    auto depth = static_cast<unsigned>(layers().size());
    Layer layer;
    layer.active = depth < StencilBits;
    // Depth counts from 0, so the third level gets 1 << 2 = 4. From the ninth level on the mask is
    // 0.
    layer.mask = layer.active ? (1u << depth) : 0;
    GLuint outer = enclosingMask();
    layer.reference = static_cast<GLint>(_inverted ? outer : (outer | layer.mask));
    // Pushed even when inactive, so that the pop in `endClipping` always has its match.
    layers().push_back(layer);
    if (!layer.active) {
        return;
    }
    glEnable(GL_STENCIL_TEST);
    // The write mask also limits `glClear`, so only this level's bit is cleared and the outer
    // levels keep theirs.
    glStencilMask(layer.mask);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // The stencil's pixels set this level's bit and leave no colour.
    glStencilFunc(GL_NEVER, static_cast<GLint>(layer.mask), layer.mask);
    // `GL_NEVER` fails every fragment, which keeps colour out, and the first operation, the one
    // for a failed test, writes the bit.
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    if (_alphaThreshold < 1) {
        renderer.setProgramOverride(_alphaTest);
    }
}

void ClippingNode::beginContent(Renderer& renderer)
{
    renderer.setProgramOverride(nullptr);
    const Layer& layer = layers().back();
    if (!layer.active) {
        return;
    }
    // Content is tested against the stencil but must not alter it.
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, layer.reference, enclosingMask());
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void ClippingNode::endClipping(Renderer& /*renderer*/)
{
    layers().pop_back();
    GLuint mask = enclosingMask();
    if (mask == 0) {
        // No level is left. The full write mask is restored, as a later stencil clear would
        // otherwise touch no bits.
        glStencilMask(AllStencilBits);
        glDisable(GL_STENCIL_TEST);
        return;
    }
    const Layer& outer = layers().back();
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, outer.reference, mask);
}

} // namespace eng
