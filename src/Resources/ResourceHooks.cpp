/*
 * Keeps three replaceable callbacks in function-local statics and forwards calls to them, giving a
 * neutral answer while one is unset. Setting a callback again replaces the earlier one.
 */
#include "Resources/ResourceHooks.h"

#include <utility>

namespace kz2::ResourceHooks {
namespace {

EntityCreator& entityCreator()
{
    static EntityCreator creator;
    return creator;
}

CoreCountQuery& coreCountQuery()
{
    static CoreCountQuery query;
    return query;
}

ThemeListener& themeListener()
{
    static ThemeListener listener;
    return listener;
}

} // namespace

void setEntityCreator(EntityCreator creator)
{
    entityCreator() = std::move(creator);
}
void setCoreCountQuery(CoreCountQuery query)
{
    coreCountQuery() = std::move(query);
}
void setThemeListener(ThemeListener listener)
{
    themeListener() = std::move(listener);
}

EntityId createEntity(std::string_view name)
{
    // Calling an empty std::function throws std::bad_function_call, so each forwarder tests its
    // callback first.
    return entityCreator() ? entityCreator()(name) : EntityId::invalid();
}

int queryCoreCount()
{
    return coreCountQuery() ? coreCountQuery()() : 0;
}

void themeChanged(std::string_view theme)
{
    if (themeListener()) {
        themeListener()(theme);
    }
}

} // namespace kz2::ResourceHooks
