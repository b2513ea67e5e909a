/*
 * Fills the entity factory's effects map, pairing each theme's ThemeKey with a function that can
 * make that theme's effects. Nothing is created here: createEffect is handed over uncalled, once
 * for each type. The keys stay in the theme classes, so this code spells none of them and a
 * changed ThemeKey follows through by itself.
 */
#include "Effects/AviatorEffects.h"
#include "Effects/BasketballEffects.h"
#include "Effects/BlizzardEffects.h"
#include "Effects/BuilderEffects.h"
#include "Effects/ClimberEffects.h"
#include "Effects/DesertEffects.h"
#include "Effects/DiverEffects.h"
#include "Effects/EasterEffects.h"
#include "Effects/FiremanEffects.h"
#include "Effects/FootballEffects.h"
#include "Effects/HeadphonesEffects.h"
#include "Effects/LumberEffects.h"
#include "Effects/MadScientistEffects.h"
#include "Effects/MechEffects.h"
#include "Effects/MinerEffects.h"
#include "Effects/OriginalEffects.h"
#include "Effects/PunkEffects.h"
#include "Effects/RainyEffects.h"
#include "Effects/RunnerEffects.h"
#include "Effects/SleepyEffects.h"
#include "Effects/SpaceEffects.h"
#include "Effects/StoneageEffects.h"
#include "Effects/TintThemeEffects.h"
#include "Effects/TondrelEffects.h"
#include "Factory/EntityFactory.h"
#include "Factory/RecipeRows.h"

namespace kz2 {

// Must run before a theme is looked up by its key in the map. A new theme needs its header above
// and one row here; without the row its class still compiles, but this function gives the factory
// no way to reach it by key.
void addThemeRows()
{
    EntityFactory::addEffectsToMap(OriginalEffects::ThemeKey, createEffect<OriginalEffects>);
    EntityFactory::addEffectsToMap(HeadphonesEffects::ThemeKey, createEffect<HeadphonesEffects>);
    EntityFactory::addEffectsToMap(RainyEffects::ThemeKey, createEffect<RainyEffects>);
    EntityFactory::addEffectsToMap(BlizzardEffects::ThemeKey, createEffect<BlizzardEffects>);
    EntityFactory::addEffectsToMap(AviatorEffects::ThemeKey, createEffect<AviatorEffects>);
    EntityFactory::addEffectsToMap(SleepyEffects::ThemeKey, createEffect<SleepyEffects>);
    EntityFactory::addEffectsToMap(BasketballEffects::ThemeKey, createEffect<BasketballEffects>);
    EntityFactory::addEffectsToMap(FootballEffects::ThemeKey, createEffect<FootballEffects>);
    // No include bears this type's name: its declaration arrives through another of the headers
    // above, so a header that looks needless may still be needed.
    EntityFactory::addEffectsToMap(SouthBeachEffects::ThemeKey, createEffect<SouthBeachEffects>);
    EntityFactory::addEffectsToMap(EasterEffects::ThemeKey, createEffect<EasterEffects>);
    // The key here is "stoneage", which also heads a row of booster sounds in ThemeSteps.cpp; a
    // lookup by ThemeKey finds that row while both spellings agree.
    EntityFactory::addEffectsToMap(StoneageEffects::ThemeKey, createEffect<StoneageEffects>);
    EntityFactory::addEffectsToMap(SpaceEffects::ThemeKey, createEffect<SpaceEffects>);
    EntityFactory::addEffectsToMap(MadScientistEffects::ThemeKey, createEffect<MadScientistEffects>);
    EntityFactory::addEffectsToMap(MinerEffects::ThemeKey, createEffect<MinerEffects>);
    EntityFactory::addEffectsToMap(DesertEffects::ThemeKey, createEffect<DesertEffects>);
    EntityFactory::addEffectsToMap(RunnerEffects::ThemeKey, createEffect<RunnerEffects>);
    EntityFactory::addEffectsToMap(DiverEffects::ThemeKey, createEffect<DiverEffects>);
    EntityFactory::addEffectsToMap(PunkEffects::ThemeKey, createEffect<PunkEffects>);
    EntityFactory::addEffectsToMap(LumberEffects::ThemeKey, createEffect<LumberEffects>);
    EntityFactory::addEffectsToMap(FiremanEffects::ThemeKey, createEffect<FiremanEffects>);
    EntityFactory::addEffectsToMap(MechEffects::ThemeKey, createEffect<MechEffects>);
    EntityFactory::addEffectsToMap(ClimberEffects::ThemeKey, createEffect<ClimberEffects>);
    EntityFactory::addEffectsToMap(PirateEffects::ThemeKey, createEffect<PirateEffects>);
    EntityFactory::addEffectsToMap(BuilderEffects::ThemeKey, createEffect<BuilderEffects>);
    EntityFactory::addEffectsToMap(TondrelEffects::ThemeKey, createEffect<TondrelEffects>);
}

} // namespace kz2
