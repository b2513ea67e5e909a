#pragma once

#include "Render/Renderer.h"
#include "Scene/Node.h"

#include <string_view>
#include <vector>

namespace eng {

class GLProgramState;
class Texture2D;

// A ribbon left behind a moving node: each step the node's position becomes a new point (when it
// has moved at least the minimum segment), every point fades over the fade time and is dropped
// when faded. The ribbon lies in the parent's space, so moving the node leaves it behind. Drawn as
// one triangle strip by a custom render command.
class MotionStreak : public Node {
public:
    // Out of line, like the destructor: the held texture and program state are only declared here.
    MotionStreak();
    static constexpr float AssumedFramesPerSecond = 60.0f;

    static MotionStreak* create(
        float fadeSeconds, float minSegment, float strokeWidth, Color3B color, Texture2D* texture);
    static MotionStreak* create(
        float fadeSeconds, float minSegment, float strokeWidth, Color3B color, std::string_view imageFile);
    bool initWithFade(
        float fadeSeconds, float minSegment, float strokeWidth, Color3B color, Texture2D* texture);

    // Drops every point.
    void reset();
    // The colour of new points, and of the existing ones.
    void tintWithColor(Color3B color);
    void setColor(Color3B color) override;

    // In fast mode only the newest point's edges are built; older ones keep theirs.
    void setFastMode(bool fast) { _fastMode = fast; }
    void setStroke(float width) { _stroke = width; }
    float getStroke() const { return _stroke; }
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture.get(); }
    void setBlendFunc(BlendFunc blend) { _blend = blend; }
    BlendFunc getBlendFunc() const { return _blend; }
    void setGLProgramState(GLProgramState* state);

    int getPointCount() const { return _nuPoints; }
    int getMaxPoints() const { return _maxPoints; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

protected:
    ~MotionStreak() override;

    // Sizes the point arrays anew for that many points; the existing points go.
    void setMaxPoints(int count);
    // Rebuilds the edges of points `from` to the newest.
    void buildVertices(int from);
    // What the strip is drawn with: the parent's world transform, as the points lie in its space.
    AffineTransform stripTransform(const AffineTransform& worldTransform) const;
    // Draws the strip at once, as one draw; for custom commands, which may call it again to draw
    // a shifted copy.
    void drawStrip(Renderer& renderer, const AffineTransform& stripWorld) const;

    bool _fastMode = false;
    RefPtr<Texture2D> _texture;
    RefPtr<GLProgramState> _programState;
    BlendFunc _blend = BlendFunc::AlphaPremultiplied;
    float _stroke = 0; // points
    float _fadeDelta = 0; // state lost per second
    float _minSeg = 0; // points
    int _maxPoints = 0;
    int _nuPoints = 0;
    // Per point: position (parent space), state (1 new, 0 faded).
    std::vector<Vec2> _pointVertexes;
    std::vector<float> _pointState;
    // Per point two vertices, the ribbon's edges, with their colours and texture coordinates.
    std::vector<Vec2> _vertices;
    std::vector<Color4B> _colorPointer; // straight alpha
    std::vector<Vec2> _texCoords;

private:
    mutable std::vector<Color4B> _premultipliedColors;

    void fadePoints(float dt);
    void addPoint(Vec2 position);
};

} // namespace eng
