/*
 * Builds two touchable widgets whose look depends on a shader program. The first adopts a sprite,
 * switches it between the grey program and the ordinary texture program, and makes it pulse when a
 * touch is released. The second is a button that hands one program from the caller to its
 * renderers. Both are made through a static create function that gives null when the set-up fails,
 * and both hold their program by a RefPtr.
 */
#include "EngineExt/ShaderButtons.h"

#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Ref.h"
#include "Render/GLProgram.h"
#include "Render/Scale9Sprite.h"
#include "Render/Sprite.h"

namespace kz2 {
namespace {

constexpr float PulseScale = 1.5f;
constexpr float PulseHalfSeconds = 0.1f;
constexpr std::uint8_t OpaqueAlpha = 255;
constexpr std::uint8_t DimmedAlpha = 120;

} // namespace

CharButton::CharButton() = default;
CharButton::~CharButton() = default;

CharButton* CharButton::create(eng::Sprite* sprite)
{
    return eng::createWith<CharButton>([&](CharButton& button) { return button.initWithSprite(sprite); });
}

bool CharButton::initWithSprite(eng::Sprite* sprite)
{
    // Looked up first, so that a missing program fails the set-up before the sprite is adopted.
    eng::GLProgram* grey = eng::GLProgramCache::getInstance()->getGLProgram(eng::GLProgram::ShaderGrayscale);
    if (!sprite || !grey || !Widget::init()) {
        return false;
    }
    _charSprite = sprite;
    _greyscaleProgram = grey;
    setTouchEnabled(true);
    addChild(sprite);
    eng::Size size = sprite->getContentSize();
    setContentSize(size);
    // The button is placed by its top left corner, but the sprite by its centre, so the pulse
    // grows evenly to all sides. A 40 by 60 sprite sits at (20, 30).
    setAnchorPoint({0, 1});
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(size.width / 2, size.height / 2);
    return true;
}

void CharButton::enableRenderGreyscale(bool enabled)
{
    _charSprite->setGLProgramState(enabled
            ? eng::GLProgramState::getOrCreateWithGLProgram(_greyscaleProgram.get())
            : eng::GLProgramState::getOrCreateWithGLProgramName(eng::GLProgram::ShaderPositionTextureColor));
}

void CharButton::setFullyOpaque(bool opaque)
{
    _charSprite->setOpacity(opaque ? OpaqueAlpha : DimmedAlpha);
}

void CharButton::releaseUpEvent()
{
    // A click listener may drop the last other hold on this button.
    eng::RefPtr<CharButton> keep(this);
    Widget::releaseUpEvent();
    // A tap while any action still runs on the sprite starts no second pulse, so two scalings
    // never compete. A pulse lasts 0.2 seconds and ends at scale 1.
    if (_charSprite->getNumberOfRunningActions() == 0) {
        _charSprite->runAction(eng::Sequence::create({eng::ScaleTo::create(PulseHalfSeconds, PulseScale),
            eng::ScaleTo::create(PulseHalfSeconds, 1.0f)}));
    }
}

GLProgramButton::GLProgramButton() = default;
GLProgramButton::~GLProgramButton() = default;

GLProgramButton* GLProgramButton::create(eng::GLProgram* program, std::string_view normal,
    std::string_view pressed, std::string_view disabled, eng::ui::TextureResType type)
{
    GLProgramButton* button = eng::createWith<GLProgramButton>([&](GLProgramButton& made) {
        // A null program fails here, so the code after the null check can use it freely.
        return program && made.initWithTextures(normal, pressed, disabled, type);
    });
    if (!button) {
        return nullptr;
    }
    button->_buttonProgram = program;
    for (eng::Scale9Sprite* renderer :
        {button->getRendererNormal(), button->getRendererClicked(), button->getRendererDisabled()}) {
        if (renderer) {
            renderer->setGLProgram(program);
        }
    }
    return button;
}

} // namespace kz2
