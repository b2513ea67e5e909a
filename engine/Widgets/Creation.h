#pragma once

#include "Base/Ref.h"

namespace eng::ui::detail {

// `createAutoreleased` for objects whose initialisers have names of their own: null when the
// initialiser fails (the object is then destroyed).
template<class T, class Init> T* createWith(Init&& init)
{
    auto* object = new T();
    if (!init(*object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace eng::ui::detail
