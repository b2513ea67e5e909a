#pragma once

#include "Base/Ref.h"

namespace eng {

// `createAutoreleased` for objects whose initialisers have distinct names: null when `init`
// fails (the object is then destroyed once).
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

} // namespace eng
