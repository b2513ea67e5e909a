/*
 * Owns a texture with a framebuffer around it and redirects the renderer there while a pass is
 * open. `begin` switches the scissor off, pushes the target and opens a camera pass; `end` undoes
 * these in reverse order, and `_begun` makes an unmatched call of either do nothing. Without a GL
 * name for the texture the node still has its sizes and sprite, but `_framebuffer` stays 0, which
 * turns drawing and reading into no-ops. Code that binds the framebuffer directly puts the earlier
 * binding back.
 */
#include "Render/RenderTexture.h"

#include "Base/Ref.h"
#include "Base/Report.h"
#include "Render/GLContext.h"
#include "Render/GLRenderer.h"
#include "Render/ScreenCapture.h"
#include "Render/Sprite.h"
#include "Render/Texture2D.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>
#include <string>

namespace eng {
namespace {

// Has each of the 16 flag bits set, so that a node's non-zero camera mask shares a bit with it.
constexpr std::uint16_t AllCameras = 0xFFFF;

bool hasPackedDepthStencil()
{
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_OES_packed_depth_stencil");
}

} // namespace

RenderTexture* RenderTexture::create(int width, int height)
{
    return createWith<RenderTexture>(
        [&](RenderTexture& texture) { return texture.initWithSize(width, height); });
}

bool RenderTexture::initWithSize(int width, int height)
{
    if (!init()) {
        return false;
    }
    auto* texture = new Texture2D();
    bool made = texture->initEmpty(width, height);
    _texture = texture;
    // `_texture` has its own reference by now, so the creator's can go. Releasing before the
    // assignment would destroy the texture.
    texture->release();
    if (!made) {
        reportf("render texture: cannot make a {} x {} texture", width, height);
        return false;
    }
    _width = width;
    _height = height;
    setContentSize(_texture->getContentSize());
    _sprite = Sprite::createWithTexture(_texture);
    // GL stores the drawn image bottom row first; the flip shows it upright.
    _sprite->setFlippedY(true);
    _sprite->setAnchorPoint({0, 0});
    addChild(_sprite);
    if (_texture->getName() == 0) {
        return true; // headless: sizes only
    }
    // The texture may be made while another target is bound, so that binding is saved here and
    // restored on success and failure alike.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
    glGenRenderbuffers(1, &_depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil);
    // One packed renderbuffer serves both attachments. Without the extension it holds stencil
    // alone and no depth is attached.
    if (hasPackedDepthStencil()) {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
    // Asks about the bound framebuffer, so it must come before the old binding returns.
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        reportf("render texture: the {} x {} framebuffer is incomplete (0x{:x})", width, height, status);
        return false;
    }
    return true;
}

RenderTexture::~RenderTexture()
{
    // Closes an open pass first, so the renderer pops this target before its framebuffer is
    // deleted.
    if (_begun) {
        end();
    }
    if (hasGLContext()) {
        if (_framebuffer) {
            glDeleteFramebuffers(1, &_framebuffer);
        }
        if (_depthStencil) {
            glDeleteRenderbuffers(1, &_depthStencil);
        }
    }
}

void RenderTexture::begin()
{
    GLRenderer* renderer = GLRenderer::current();
    if (_begun || !renderer || !_framebuffer) {
        return;
    }
    _begun = true;
    // The scissor box belongs to the outer target and would cut the picture here. Its on/off state
    // is kept for `end`.
    _scissorWasOn = renderer->isScissorEnabled();
    if (_scissorWasOn) {
        renderer->setScissorEnabled(false);
    }
    renderer->pushRenderTarget(_framebuffer, _width, _height);
    // The view scales alone: at a draw scale of 2 the point (10, 5) lands on pixel (20, 10).
    renderer->beginCameraPass(AllCameras, {_drawScale, 0, 0, _drawScale, 0, 0});
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    begin();
    // False here means `begin` found no renderer or no framebuffer, so there is nothing to clear.
    if (_begun) {
        GLRenderer::current()->clear({r, g, b, a});
    }
}

void RenderTexture::visitNode(Node* node)
{
    GLRenderer* renderer = GLRenderer::current();
    if (_begun && node && renderer) {
        node->visit(*renderer);
    }
}

void RenderTexture::end()
{
    GLRenderer* renderer = GLRenderer::current();
    if (!_begun || !renderer) {
        return;
    }
    _begun = false;
    // The pass submits its commands here, so the target must still be pushed; popping first would
    // send them to the outer one.
    renderer->endCameraPass();
    renderer->popRenderTarget();
    if (_scissorWasOn) {
        renderer->setScissorEnabled(true);
    }
}

void RenderTexture::clear(float r, float g, float b, float a)
{
    if (_begun) {
        // In its place among what was drawn so far: the pass submits at `end`.
        GLRenderer* renderer = GLRenderer::current();
        // The colour is captured by value because the callback runs after this call has returned.
        // Its global z of 0 sorts it after commands with a negative z and before those with a
        // positive one.
        renderer->addCustomCommand({0, [renderer, r, g, b, a] { renderer->clear({r, g, b, a}); }});
        return;
    }
    begin();
    if (_begun) {
        GLRenderer::current()->clear({r, g, b, a});
        end();
    }
}

// Sees what has been submitted: commands added since `begin` reach the framebuffer at `end`.
std::vector<std::uint8_t> RenderTexture::readPixels() const
{
    if (!_framebuffer) {
        return {};
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    std::vector<std::uint8_t> pixels = readFramebufferPixels(0, 0, _width, _height);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return pixels;
}

bool RenderTexture::saveToFile(std::string_view path) const
{
    std::vector<std::uint8_t> pixels = readPixels();
    if (pixels.empty()) {
        reportf("{}: nothing to save without a GL context", path);
        return false;
    }
    return savePixelsToPng(pixels, _width, _height, path);
}

} // namespace eng
