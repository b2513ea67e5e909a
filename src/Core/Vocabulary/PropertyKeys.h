#pragma once

#include "Utils/Hash.h"

#include <cstdint>

namespace kz2 {

// Property keys: the name hash of each property's lowerCamelCase name. Each constant is the property
// name with its first letter raised, so `collisionsDisabled` is Key::CollisionsDisabled.
namespace Key {

#define KZ2_PROPERTY_KEY(Constant, name) inline constexpr std::uint32_t Constant = constexpr_sdbm(name);

KZ2_PROPERTY_KEY(Type, "type")
KZ2_PROPERTY_KEY(Class, "class")
KZ2_PROPERTY_KEY(Layer, "layer")
KZ2_PROPERTY_KEY(ProxyForType, "proxyForType")
KZ2_PROPERTY_KEY(ProxyForClass, "proxyForClass")

#undef KZ2_PROPERTY_KEY

} // namespace Key
} // namespace kz2
