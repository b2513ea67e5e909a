#include "Effects/HeadphonesEffects.h"
#include "Effects/OriginalEffects.h"
#include "Factory/EntityFactory.h"
#include "Factory/RecipeRows.h"

namespace kz2 {

void addThemeRows()
{
    EntityFactory::addEffectsToMap(OriginalEffects::ThemeKey, createEffect<OriginalEffects>);
    EntityFactory::addEffectsToMap(HeadphonesEffects::ThemeKey, createEffect<HeadphonesEffects>);
}

} // namespace kz2
