#pragma once

#include "Files/Value.h"
#include "Resources/ResourceLibrary.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kz2::sim {

// Brings a theme into every run of a headless game the way the game changes worlds: by the suit
// message, naming the worn character and the theme's key. So a theme that no world of the character
// screen wears yet is played, soaked and measured like the offered ones.
class ThemeVisit {
public:
    explicit ThemeVisit(std::optional<std::string> theme)
        : _theme(std::move(theme))
    {
    }

    // Called after each stepped frame with the runs begun so far: a run that began in the frame is
    // given the theme before its first frame of play.
    void afterFrame(std::int32_t runs);

private:
    // A theme that no character wears brings its own package and suit, as a character of it would.
    void putOnUnwornTheme();

    std::optional<std::string> _theme; // none: every run keeps its suit's own theme
    std::int32_t _themedRuns = 0;
    PackagePtr _unwornPackage;
    bool _unworn = false;
};

// Why `key` cannot be played, naming the registered themes; empty when it is registered.
std::string refuseTheme(const std::string& key);

// The keys of the registered themes; with `unofferedOnly`, only those that no world of the character
// screen wears. The theme registry and the characters must be registered first.
std::vector<std::string> themeKeys(const eng::ValueMap& characters, bool unofferedOnly);

} // namespace kz2::sim
