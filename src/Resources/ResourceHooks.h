#pragma once

#include "Core/EntityId.h"

#include <functional>
#include <string_view>

namespace kz2 {

// The calls that resources make upward, into layers that are built on top of them. The game installs
// them at start-up; until then each has a harmless answer.
namespace ResourceHooks {

// Makes an entity by its registry name; the invalid id for a name nobody knows.
using EntityCreator = std::function<EntityId(std::string_view name)>;
// Asks the platform for its processor cores; 0 when it does not answer.
using CoreCountQuery = std::function<int()>;
// Told the theme name whenever the active theme changes, so the tuning values follow it.
using ThemeListener = std::function<void(std::string_view theme)>;

void setEntityCreator(EntityCreator creator);
void setCoreCountQuery(CoreCountQuery query);
void setThemeListener(ThemeListener listener);

EntityId createEntity(std::string_view name);
int queryCoreCount();
void themeChanged(std::string_view theme);

} // namespace ResourceHooks

} // namespace kz2
