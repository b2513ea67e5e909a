#pragma once

#include "Particles/ParticleSystem.h"
#include "Render/Renderer.h"

#include <vector>

namespace eng {

class GLProgramState;
class SpriteFrame;
class Texture2D;

// A particle system drawn as one textured quad a live particle, in one quad command. Textures are
// premultiplied, so by default the colour is multiplied by its alpha (opacity modifies RGB).
class ParticleSystemQuad : public ParticleSystem {
public:
    // Out of line, like the destructor: the held texture and program state are only declared here.
    ParticleSystemQuad();
    static ParticleSystemQuad* create(std::string_view file);
    static ParticleSystemQuad* createWithTotalParticles(int count);
    bool initWithDictionary(const ValueMap& dictionary, std::string_view folder) override;
    bool initWithTotalParticles(int count) override;
    void setTotalParticles(int count) override;

    // The whole texture is drawn on each particle.
    void setTexture(Texture2D* texture);
    // Only `rect` (points, from the texture's top-left) is drawn.
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    // The frame's texture and rectangle; null changes nothing.
    void setDisplayFrame(SpriteFrame* frame);
    Texture2D* getTexture() const { return _texture.get(); }

    void setBlendFunc(BlendFunc blend) { _blend = blend; }
    BlendFunc getBlendFunc() const { return _blend; }
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const { return _blend == BlendFunc::Additive; }
    void setOpacityModifyRGB(bool modifies) { _opacityModifyRGB = modifies; }
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return _programState.get(); }

    // The quads of the live particles as of the last step, in this node's space.
    const Quad* getQuads() const { return _quads.data(); }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

protected:
    ~ParticleSystemQuad() override;

    void postStep() override;
    void setBlendFactors(unsigned source, unsigned destination) override;

private:
    void buildQuad(Quad& quad, std::size_t particle, Vec2 position, float opacity) const;

    std::vector<Quad> _quads;
    RefPtr<Texture2D> _texture;
    RefPtr<GLProgramState> _programState;
    BlendFunc _blend = BlendFunc::AlphaPremultiplied;
    bool _opacityModifyRGB = true;
    // Texture coordinates of the drawn rectangle.
    float _left = 0, _top = 0, _right = 1, _bottom = 1;
};

} // namespace eng
