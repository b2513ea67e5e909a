/*
 * Asks SDL anew on each call, so nothing here goes stale.
 */
#include "Render/GLContext.h"

#include <SDL.h>

namespace eng {

void* currentGLContext()
{
    return SDL_GL_GetCurrentContext();
}

} // namespace eng
