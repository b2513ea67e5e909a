#pragma once

#include "Render/Renderer.h"
#include "Scene/Node.h"

#include <array>
#include <string_view>

namespace eng {

class GLProgram;
class GLProgramState;
class SpriteFrame;

// A frame drawn at any size. Sliced, its corners keep their size, its edges stretch one way and
// its centre both; simple, the whole frame stretches. The cap insets are the centre rectangle in
// the frame's points from its top-left; empty insets take the middle third each way.
class Scale9Sprite : public Node {
public:
    enum class RenderingType { Simple, Sliced };
    enum class State { Normal, Gray };

    Scale9Sprite();
    static Scale9Sprite* create();
    static Scale9Sprite* create(std::string_view imageFile, const Rect& capInsets = {});
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = {});
    static Scale9Sprite* createWithSpriteFrameName(std::string_view name, const Rect& capInsets = {});
    bool initWithFile(std::string_view imageFile, const Rect& capInsets);
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    // Keeps the preferred size once one was set; a null frame changes nothing.
    void setSpriteFrame(SpriteFrame* frame, const Rect& capInsets = {});
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    void setRenderingType(RenderingType type);
    RenderingType getRenderingType() const { return _renderingType; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return _capInsets; }
    // The drawn size: the content size.
    void setPreferredSize(Size size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    Size getOriginalSize() const;
    void setState(State state);
    State getState() const { return _state; }
    // The program drawn with in the normal state; gray always draws in grayscale. Null restores the default.
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const;
    void setGLProgram(GLProgram* program);
    void setBlendFunc(BlendFunc blend) { _blend = blend; }
    BlendFunc getBlendFunc() const { return _blend; }

    void setContentSize(Size size) override;
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

protected:
    ~Scale9Sprite() override;

private:
    void rebuild();

    RefPtr<SpriteFrame> _frame;
    RefPtr<GLProgramState> _programState;
    RefPtr<GLProgramState> _normalProgramState;
    RenderingType _renderingType = RenderingType::Sliced;
    State _state = State::Normal;
    Rect _capInsets;
    BlendFunc _blend;
    bool _sizeSet = false;
    std::array<Quad, 9> _quads {};
    std::size_t _quadCount = 0;
};

// The four stops (edges and cap ends) along one axis of `length` points, for a frame of `original`
// points whose caps are `before` and `after`: caps shrink alike when the length cannot hold them.
std::array<float, 4> sliceStops(float length, float original, float before, float after);

} // namespace eng
