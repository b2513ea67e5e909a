#pragma once

namespace eng {

// The GL context current on this thread, or null when the game runs without drawing. GL names
// remember it, so that one is deleted only while its own context is current.
void* currentGLContext();
inline bool hasGLContext()
{
    return currentGLContext() != nullptr;
}

} // namespace eng
