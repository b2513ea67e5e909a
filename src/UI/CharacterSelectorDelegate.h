#pragma once

namespace kz2 {

// Told by the character carousel whenever its selection moves.
class CharacterSelectorDelegate {
public:
    virtual ~CharacterSelectorDelegate() = default;
    virtual void onSelectorUpdate() { }
};

} // namespace kz2
