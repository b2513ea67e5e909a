#pragma once

#include "Scene/Node.h"

namespace eng {

class GLProgramState;

// Draws its children only where its stencil node draws (or, inverted, only where it does not).
// With an alpha threshold below 1, only stencil pixels of alpha above the threshold count.
// The stencil is placed like a child but drawn only into the stencil buffer. Up to 8 nest.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool initWithStencil(Node* stencil);

    void setStencil(Node* stencil);
    void setAlphaThreshold(float threshold);
    void setInverted(bool inverted) { _inverted = inverted; }

    void visit(Renderer& renderer) override;

protected:
    ~ClippingNode() override = default;

private:
    void beginStencil(Renderer& renderer);
    void beginContent(Renderer& renderer);
    void endClipping(Renderer& renderer);

    RefPtr<Node> _stencil;
    RefPtr<GLProgramState> _alphaTest;
    float _alphaThreshold = 1;
    bool _inverted = false;
};

} // namespace eng
