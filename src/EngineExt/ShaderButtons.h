#pragma once

#include "Widgets/Button.h"

#include <string_view>

namespace eng {
class GLProgram;
class Sprite;
} // namespace eng

namespace kz2 {

// A touchable sprite that can be drawn in grey, and pulses when tapped.
class CharButton : public eng::ui::Widget {
public:
    // Null for a null sprite, or while the "grayscale" program is not registered.
    static CharButton* create(eng::Sprite* sprite);
    bool initWithSprite(eng::Sprite* sprite);

    void enableRenderGreyscale(bool enabled);
    // Fully opaque, or dimmed.
    void setFullyOpaque(bool opaque);
    eng::Sprite* getCharSprite() const { return _charSprite.get(); }

    CharButton();

protected:
    ~CharButton() override;

    void releaseUpEvent() override;

private:
    eng::RefPtr<eng::GLProgram> _greyscaleProgram;
    eng::RefPtr<eng::Sprite> _charSprite;
};

// A button whose three looks draw with one program of the caller's choice.
class GLProgramButton : public eng::ui::Button {
public:
    // Null for a null program or when the textures cannot be set up.
    static GLProgramButton* create(eng::GLProgram* program, std::string_view normal, std::string_view pressed,
        std::string_view disabled, eng::ui::TextureResType type = eng::ui::TextureResType::Local);

    eng::GLProgram* getButtonProgram() const { return _buttonProgram.get(); }

    GLProgramButton();

protected:
    ~GLProgramButton() override;

private:
    eng::RefPtr<eng::GLProgram> _buttonProgram;
};

} // namespace kz2
