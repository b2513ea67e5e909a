/*
 * Construction registers the object as current; destroying an older one leaves a newer one
 * registered.
 */
#include "Base/Application.h"

namespace eng {
namespace {

Application* current = nullptr;

} // namespace

Application::Application()
{
    current = this;
}

Application::~Application()
{
    if (current == this) {
        current = nullptr;
    }
}

Application* Application::getInstance()
{
    return current;
}

} // namespace eng
