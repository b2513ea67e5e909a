#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Effects/BuilderEffects.h"
#include "Effects/EffectsSystem.h"
#include "Effects/TintThemeEffects.h"
#include "Effects/TondrelEffects.h"
#include "Game/GameScene.h"

#include "ThemeVisit.h"

#include <gtest/gtest.h>

#include <string>

namespace kz2 {
namespace {

using themevisit::ThemeRow;
using themevisit::ThemeVisits;
using themevisit::Visit;

template<class Theme> ThemeState stageOf(const Effects& theme)
{
    return static_cast<const Theme&>(theme).state();
}

// The music theme has no stages of its own: it is in while it is the scene's active theme.
ThemeState musicStage(const Effects& theme)
{
    auto* game = dynamic_cast<GameScene*>(Globals::getActiveScene());
    return game && game->effectsSystem().getActiveEffect() == &theme ? ThemeState::Active : ThemeState::Idle;
}

const ThemeRow Deck {PirateEffects::ThemeKey, PirateEffects::TypeId, stageOf<PirateEffects>};
const ThemeRow Site {BuilderEffects::ThemeKey, BuilderEffects::TypeId, stageOf<BuilderEffects>};
const ThemeRow Music {TondrelEffects::ThemeKey, TondrelEffects::TypeId, musicStage};

using PirateRun = ThemeVisits;
using BuilderRun = ThemeVisits;

TEST_P(PirateRun, TheDuskComesAndGoesAndLeavesNothingBehind)
{
    visitAndCount(Deck, GetParam());
}

TEST_P(BuilderRun, TheHelmetComesAndGoesAndLeavesNothingBehind)
{
    visitAndCount(Site, GetParam(), themevisit::instantVisits().front());
}

// The melody plays on through the visit: a note for every platform, as the platforms send them.
class TondrelRun : public ThemeVisits {
protected:
    void play() override
    {
        if (++frames % NoteEveryFrames == 0) {
            Message note(Msg_Play_Note);
            sendMessage(note);
        }
        ThemeVisits::play();
    }
    static constexpr int NoteEveryFrames = 25;
    int frames = 0;
};

TEST_P(TondrelRun, TheMelodyComesAndGoesAndLeavesNothingBehind)
{
    visitAndCount(Music, GetParam(), themevisit::instantVisits().front());
}

std::string visitName(const ::testing::TestParamInfo<Visit>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Visits, PirateRun, ::testing::ValuesIn(themevisit::visits()), visitName);
INSTANTIATE_TEST_SUITE_P(Visits, BuilderRun, ::testing::ValuesIn(themevisit::instantVisits()), visitName);
// Its own key again keeps it in: only the visit that sends it away fits.
INSTANTIATE_TEST_SUITE_P(
    Visits, TondrelRun, ::testing::Values(themevisit::instantVisits().front()), visitName);

} // namespace
} // namespace kz2
