#pragma once

#include <cstdint>

namespace kz2 {

// What the world generator asks the scene entity generators for; 0 asks for nothing.
struct DesiredObjectType {
    enum Value : std::int32_t {
        None = 0,
        ClassicBonus = 1,
        Spring = 2,
        Trampoline = 3,
        Jetpack = 4,
        PropellerHat = 5,
        Shield = 6,
        Letter = 7,
        Coins = 8,
        ChasingObject = 9,
        Gem = 10,
        MiniCopters = 11,
        Balloon = 12,
        CloudFog = 13,
    };
};

} // namespace kz2
