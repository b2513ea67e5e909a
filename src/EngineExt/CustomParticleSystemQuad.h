#pragma once

#include "Render/Renderer.h"
#include "Scene/Node.h"

#include <string>
#include <vector>

namespace eng {
class SpriteFrame;
class Texture2D;
} // namespace eng

namespace kz2 {

// One particle as a writer hands it to the renderer; the renderer reads position, colour, size
// and rotation.
struct ParticleRecord {
    eng::Vec2 position; // node space, points
    eng::Color4F color; // 0 to 1
    eng::Color4F deltaColor;
    float size = 0; // points, the quad's edge
    float deltaSize = 0;
    float rotation = 0; // degrees
    float deltaRotation = 0;
    unsigned atlasIndex = 0;
};

// Computes the particles that a renderer draws each frame.
class ParticleWriter {
public:
    virtual ~ParticleWriter() = default;
    // Writes up to capacity records from the start, mapping its world positions by worldToNode,
    // and answers how many it wrote.
    virtual int updateParticles(
        ParticleRecord* particles, int capacity, const eng::AffineTransform& worldToNode, float dt)
        = 0;
};

// Draws textured quads for particles that a writer computes. The writer is not owned: it owns the
// layer that holds this node and outlives it.
class CustomParticleSystemQuad : public eng::Node {
public:
    static CustomParticleSystemQuad* createWithTotalParticles(int count);
    bool initWithTotalParticles(int count);

    void setParticleWriter(ParticleWriter* writer) { _writer = writer; }
    void setTexture(eng::Texture2D* texture);
    void setTextureWithRect(eng::Texture2D* texture, const eng::Rect& rect);
    void setDisplayFrame(eng::SpriteFrame* frame);
    eng::Texture2D* getTexture() const { return _texture.get(); }

    void setBlendFunc(eng::BlendFunc blend);
    eng::BlendFunc getBlendFunc() const { return _blend; }
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const;
    bool opacityModifiesColor() const { return _opacityModifiesColor; }

    // Grows the arrays only when the count exceeds what they hold.
    void setTotalParticles(int count);
    int getTotalParticles() const { return _totalParticles; }
    int getAllocatedParticles() const { return static_cast<int>(_particles.size()); }
    int getWrittenParticles() const { return _written; }
    const eng::Quad& getQuad(int index) const { return _quads[static_cast<std::size_t>(index)]; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(eng::Renderer& renderer, const eng::AffineTransform& worldTransform) override;
    std::string getDescription() const;

private:
    void updateBlendFunc();
    void initTexCoordsWithRect(const eng::Rect& rect);
    void buildQuad(int index, const ParticleRecord& particle);

    std::vector<eng::Quad> _quads;
    std::vector<ParticleRecord> _particles;
    eng::RefPtr<eng::Texture2D> _texture;
    eng::BlendFunc _blend = eng::BlendFunc::AlphaPremultiplied;
    int _totalParticles = 0;
    bool _opacityModifiesColor = true;
    ParticleWriter* _writer = nullptr;
    int _written = 0;
    float _texLeft = 0, _texTop = 0, _texRight = 1, _texBottom = 1;
};

} // namespace kz2
