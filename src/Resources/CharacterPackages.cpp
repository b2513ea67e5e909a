/*
 * Turns tables of names into ResourcePackage objects. The recipes pass a package name and
 * brace-filled lists to makePackage, which adds sheets, textures, scenes and sounds in that order
 * and hands back the owning pointer. World packages carry pictures and a few sounds; the larger
 * sound sets sit in ThemeSoundsByWorld and are added by createThemeSoundsResourcePackage. That
 * recipe depends on shared state: it reads Globals::ActiveCharacter when called, so the character
 * has to be set first. createUnwornThemePackage picks a recipe by theme name and answers null for
 * a name outside its table.
 */
#include "Core/Globals.h"
#include "Resources/ResourceLibrary.h"

#include <initializer_list>
#include <string_view>

namespace kz2 {
namespace {

// A sound name ending in this marker is preloaded with the flag set (the looping sounds).
constexpr char FlagMarker = '*';

// Sounds of one folder below the sound root, in loading order.
struct SoundGroup {
    // Joined to the sound name with no separator, so a subfolder must bring its own trailing
    // slash: "ui/" and "ui_star" give audio-ogg/ui/ui_star.ogg.
    std::string_view folder;
    // Written without extension. The list only points at an array made by the caller's braces, so
    // the names are copied into std::string before addSounds returns.
    std::initializer_list<std::string_view> names;
};

// What a recipe puts into its package. The recipes fill it by position with bare braces, so
// reordering or inserting a field would silently turn, say, textures into scenes. An empty pair of
// braces leaves a kind out.
struct PackageContents {
    // Bare sheet names without extension, such as "rainy".
    std::initializer_list<std::string_view> sheets;
    // File names with their extension and, where there is one, their folder: "rope.png", but
    // "background/sandhills.png".
    std::initializer_list<std::string_view> textures;
    // Bare scene names without extension; the spelling and the mixed case are passed on unchanged.
    std::initializer_list<std::string_view> scenes;
    // The groups may name the same folder more than once, since their order is the order of
    // loading and not a lookup by folder.
    std::initializer_list<SoundGroup> sounds;
};

// Adds one audio file for each listed name, repeats included. The group {Powerup,
// {"propellerhat_rainy_loop*"}} becomes audio-ogg/powerup/propellerhat_rainy_loop.ogg with the
// flag set; without the star it would be the same path with the flag clear.
void addSounds(ResourcePackage& package, std::initializer_list<SoundGroup> groups)
{
    // The groups come by value, but copying an initializer_list copies only its reference to the
    // array, not the names.
    for (const SoundGroup& group : groups) {
        for (std::string_view name : group.names) {
            // The emptiness test has to come first, because back() on an empty view is undefined.
            const bool flag = !name.empty() && name.back() == FlagMarker;
            if (flag) {
                // The loop variable is a copy of the view, so trimming the marker leaves the table
                // intact for the next package built from it. Left in place, the star would end up
                // in the file name.
                name.remove_suffix(1);
            }
            package.addAudio("audio-ogg/" + std::string(group.folder) + std::string(name) + ".ogg", flag);
        }
    }
}

// Builds a fresh package on each call and gives the caller sole ownership. The name given here
// need not last: ResourceCache renames a package to the theme or key it was asked for before
// holding it.
PackagePtr makePackage(std::string_view packageName, const PackageContents& contents)
{
    // A string_view does not convert to std::string implicitly, hence the explicit copies here and
    // in the loops below.
    auto package = std::make_unique<ResourcePackage>(std::string(packageName));
    for (std::string_view sheet : contents.sheets) {
        package->addSpriteSheet(std::string(sheet));
    }
    for (std::string_view texture : contents.textures) {
        package->addTexture(std::string(texture));
    }
    for (std::string_view scene : contents.scenes) {
        package->addSceneFile(std::string(scene));
    }
    // Sounds go through addSounds rather than straight to the package because their paths and
    // flags are still to be worked out.
    addSounds(*package, contents.sounds);
    return package;
}

// These prefixes fill SoundGroup::folder. Deeper folders, such as "platform/aviator/", are written
// out in the tables that use them.
constexpr std::string_view Root = "";
constexpr std::string_view Platform = "platform/";
constexpr std::string_view Powerup = "powerup/";
constexpr std::string_view Monster = "monster/";
constexpr std::string_view Projectile = "projectile/";
constexpr std::string_view Object = "object/";
constexpr std::string_view Character = "character/";

} // namespace

// Yields a real package with nothing in it, not null, so ResourceCache can hold the default theme
// by name like the others.
PackagePtr createOriginalResourcePackage()
{
    return makePackage("original", {});
}
// Serves the suit "disco" as well as "headphones": both are registered with this recipe, and
// ResourceCache holds the result under the theme name "headphones".
PackagePtr createHeadphonesResourcePackage()
{
    return makePackage("headphones", {{"headphones"}, {"headphones-bck.png"}, {"musicnote"}, {}});
}
// Also the recipe of the suit "umbrella". The rainy sounds are not here but in the "rainy" row of
// ThemeSoundsByWorld.
PackagePtr createRainyResourcePackage()
{
    return makePackage("rainy", {{"rainy"}, {}, {}, {}});
}
PackagePtr createSleepyResourcePackage()
{
    return makePackage("sleepy", {{"sleepy"}, {}, {}, {}});
}
// Registered for "aviator", "pilot" and "jetace". The two suits carry the theme "aviator", so
// loading one after the other through loadPackageForCharacter keeps a single package.
PackagePtr createAviatorResourcePackage()
{
    return makePackage("aviator", {{"aviator"}, {"aviator-bck.png"}, {}, {}});
}
// The background lies in a subfolder here, unlike the aviator's, so the texture name has to
// include "background/".
PackagePtr createStoneAgeResourcePackage()
{
    return makePackage("stoneage", {{"stoneage"}, {"background/stoneage-bck.png"}, {}, {}});
}
// The mad-scientist package lists the same two teleporter sounds, so the two packages can overlap
// when both are held.
PackagePtr createSpaceResourcePackage()
{
    // The teleporter's two sounds come with the world whose pads the player meets.
    return makePackage("space", {{"space"}, {}, {}, {{Root, {"teleporter-in", "teleporter-out"}}}});
}
// Empty on purpose of the registry: the key "whatsnew" still resolves to a package instead of a
// report and a null.
PackagePtr createWhatsNewResourcePackage()
{
    return makePackage("whatsnew", {});
}

// Only the whistle comes with the pictures; throws, passes and scores belong to the "basketball"
// row of the theme sounds.
PackagePtr createBasketballResourcePackage()
{
    return makePackage(
        "basketball", {{"basketball"}, {"background/basketball-bck.png"}, {}, {{Root, {"whistle"}}}});
}

// Not among the characters that ResourceLibrary::registerCharacters enters, so this recipe is
// reached by theme name through createUnwornThemePackage.
PackagePtr createBunnyResourcePackage()
{
    return makePackage("bunny",
        {{"bunny"}, {},
            {"bunnyleaves_noegg", "bunnyleaves_withegg", "bunnyEGG_01", "bunnyEGG_02", "bunnyEGG_03",
                "bunnyEGG_04", "bunnyEGG_05", "bunnyEGG_06", "springshoesup", "springshoesleft"},
            {{Root, {"springshoes", "bunny-leaves"}}}});
}

// Looks the theme up by exact, case-sensitive name and builds a new package on each call. "bunny"
// runs createBunnyResourcePackage; "space" is not in the table and gives null, so the caller has
// to test the result.
PackagePtr createUnwornThemePackage(std::string_view theme)
{
    // A plain function pointer keeps the row a literal type, which lets the table be constexpr; a
    // std::function member would not.
    struct Row {
        std::string_view theme;
        PackagePtr (*recipe)();
    };
    // Several recipes named here are defined further down, so they need their declarations from a
    // header. A theme is added with one row, and its key must match the name callers ask for.
    constexpr Row Rows[] = {
        {"bunny", createBunnyResourcePackage},
        {"football", createFootballResourcePackage},
        {"southbeach", createSouthBeachResourcePackage},
        {"mad-scientist", createMadScientistResourcePackage},
        {"runner", createRunnerResourcePackage},
        {"diver", createDiverResourcePackage},
        {"punk", createPunkResourcePackage},
        {"lumber", createLumberResourcePackage},
        {"fireman", createFiremanResourcePackage},
        {"mech", createMechResourcePackage},
        {"climber", createClimberResourcePackage},
        {"pirate", createPirateResourcePackage},
        {"builder", createBuilderResourcePackage},
        {"tondrel", createTondrelResourcePackage},
    };
    // Only the matching recipe is called, so the packages of the other rows are never built during
    // a lookup.
    for (const Row& row : Rows) {
        if (row.theme == theme) {
            return row.recipe();
        }
    }
    return nullptr;
}

PackagePtr createFootballResourcePackage()
{
    return makePackage("football", {{"football"}, {"football-bck.png"}, {}, {{Root, {"whistle"}}}});
}

// Brings the helmet scenes with the sounds they sit beside, and repeats the teleporter pair so
// that the package does not depend on the space package being held.
PackagePtr createMadScientistResourcePackage()
{
    return makePackage("mad-scientist",
        {{"mad-scientist"}, {}, {"madscientisthelmetlightleft", "madscientisthelmetlightpuca"},
            {{Root,
                {"electricity", "teleporter-in", "teleporter-out", "helmet-blink-1", "helmet-blink-2"}}}});
}

// Three scenes and three sounds accompany the sheet; nothing in the theme sound tables has a
// "lumber" row to add more.
PackagePtr createLumberResourcePackage()
{
    return makePackage("lumber",
        {{"lumber"}, {}, {"nutsbeaver", "beaverknocktail", "beaverknock"},
            {{Root, {"nuts-collision", "beaver-laugh", "beaver-arms-open"}}}});
}

// The scene names use underscores or none at all, as in "fireman_kitty" and "fireburningplatform";
// they must match the scene files exactly.
PackagePtr createFiremanResourcePackage()
{
    return makePackage("fireman",
        {{"fireman"}, {}, {"fireman_kitty", "fireburningplatform"},
            {{Root, {"wood-burning", "ash-disappearing"}}}});
}

PackagePtr createSouthBeachResourcePackage()
{
    return makePackage("southbeach", {{"southbeach"}, {}, {}, {{Root, {"rustle"}}}});
}

PackagePtr createPirateResourcePackage()
{
    return makePackage("pirate", {{"pirate"}, {}, {}, {}});
}

PackagePtr createBuilderResourcePackage()
{
    return makePackage("builder", {{"builder"}, {}, {}, {{Root, {"block-explode"}}}});
}

// The melodies' notes are not loaded with the sheet: each plays from its file when it comes.
PackagePtr createTondrelResourcePackage()
{
    return makePackage("tondrel", {{"tondrel"}, {}, {}, {}});
}

// The puddle sounds are also in the "rainy" row of the theme sounds, listed again here because a
// plumber theme gets no row of its own.
PackagePtr createPlumberResourcePackage()
{
    return makePackage("plumber",
        {{"plumber"}, {}, {"exploding-water-platform"},
            {{Root,
                {"water-filling", "water-spray-1", "valve-1", "valve-2", "valve-3", "blackhole-door-close",
                    "plumber-explode", "puddle-1", "puddle-2"}}}});
}

PackagePtr createMinerResourcePackage()
{
    // The cave is preloaded under the name that the theme opens it by.
    return makePackage("miner", {{"miner"}, {}, {"minermonster-wagon_2", "minerbck_0"}, {}});
}

// Holds only pictures. The desert's sounds, down to the genie's jumps, come from its row in
// ThemeSoundsByWorld.
PackagePtr createDesertResourcePackage()
{
    return makePackage("desert", {{"desert"}, {"background/sandhills.png"}, {}, {}});
}

// The card appears twice under different spellings because one is a texture, "diver-card.png", and
// the other a scene, "divercard".
PackagePtr createDiverResourcePackage()
{
    return makePackage("diver",
        {{"diver"}, {"diver-card.png"},
            {"divercard", "diverBigFishGroup1", "diverBigFishGroup2", "diverBigFishGroup3",
                "diverSmallFishGroup1", "diverSmallFishGroup2"},
            {{Root, {"bubbles-1", "bubbles-2"}}}});
}

PackagePtr createPunkResourcePackage()
{
    return makePackage("punk", {{"punk"}, {}, {"graffitibck"}, {}});
}

// Repeats two projectile sounds that the "space" row also lists, since that row is added only
// while the active character's theme is "space".
PackagePtr createMechResourcePackage()
{
    return makePackage("mech",
        {{"mech"}, {}, {"mechleftsmoothreverse3", "mechpucasmoothreverse3", "mechshootingplat"},
            {{Root,
                {"space-projectile1", "space-projectile2", "mech-monster-open", "mech-jump", "mech-lands",
                    "mech-projectile-01", "mech-projectile-02"}}}});
}

PackagePtr createClimberResourcePackage()
{
    return makePackage(
        "climber", {{"climber"}, {"rope.png"}, {}, {{Root, {"skyhook-contact", "skyhook-launch"}}}});
}

// The storm's snow caps are drawn in the default world's sheet, which the start-up loads: the package
// brings only the flake that the storm blows and the storm's howl, which loops.
PackagePtr createBlizzardResourcePackage()
{
    // The star is the flag marker, not part of the file: this adds audio-ogg/blizzard.ogg with the
    // flag set.
    return makePackage("blizzard", {{}, {"snow.png"}, {}, {{Root, {"blizzard*"}}}});
}

// Several loops here recur in the theme sounds. ResourceCache unloads the one sound package before
// it builds the other, so a sound needed on both sides has to be listed on both sides.
PackagePtr createMenuSoundsResourcePackage()
{
    return makePackage("menuSounds",
        {{}, {}, {},
            {{"ui/",
                 {"ui_button", "ui_ch_change_v2", "ui_ch_unlock", "ui_ch_carousel_transition_in_v3",
                     "ui_ch_carousel_transition_out_v3", "ui_counter_shine", "ui_platforms_transition_in_v2",
                     "ui_platforms_transition_v2", "ui_progress_bar_counter", "ui_star", "ui_stars_flying",
                     "ui_changing_outfit_v2"}},
                // The menu worlds of the stone-age and desert characters add their loops here when
                // those worlds arrive.
                {Monster, {"mo_big_green_stomping_loop_v3*", "mo_blue_with_hands_loop_v3*"}},
                // Space's menu world: its alien at the console and its small ship.
                {Monster,
                    {"mo_pink_alien_keyboard_loop*", "mo_pink_alien_computer_loop*",
                        "mo_micro_spaceship_loop*"}}}});
}

namespace {

// Added for whichever theme is active, before the world's own row. A sound belongs here only if
// worlds without a row, such as "whatsnew", should preload it too.
const std::initializer_list<SoundGroup> CommonThemeSounds = {
    {Root,
        {"spring", "fall_stars_spinning", "fall_slide_whistle_v2", "fall_impact_v3", "collect", "collect2",
            "monster-damage", "monster-bounce", "monster-crash", "new-high-score"}},
    {Platform, {"pl_dissappearing_platform", "pl_movement"}},
    {Root, {"explode-1", "explode-2", "black-hole", "ufoabduction"}},
    {Platform,
        {"pl_spike_1_v2", "pl_spike_2_v2", "pl_spike_3_v2", "pl_spike_1_v3", "pl_spike_2_v3",
            "pl_spike_3_v3"}},
    {Monster, {"mo_big_green_stomping_loop_v3*", "mo_blue_with_hands_loop_v3*"}},
};

// A world's own sounds, by its theme key, so that every suit of the world preloads them.
struct WorldSounds {
    // Compared with a theme, not with a suit: the flying world's row is "aviator", and a row
    // called "pilot" would never match.
    std::string_view theme;
    // These groups are appended to CommonThemeSounds and do not replace them.
    std::initializer_list<SoundGroup> groups;
};

// There is no fallback from one row to another: "po_magnet" is spelled out in each world that
// wants it, and leaving it out of a row means that world's package lacks it. A theme without a row
// gets the common sounds alone.
const std::initializer_list<WorldSounds> ThemeSoundsByWorld = {
    {"original",
        {{Root, {"projectile-1", "projectile-2", "platform-break", "trampoline"}},
            {Platform, {"pl_boost", "pl_blinking_appear", "ob_bear_trap_snap_v2"}},
            {Powerup,
                {"po_magnet", "po_magnet_platform_shift", "shield_off", "propellerhat_collect",
                    "propellerhat_off"}}}},
    {"headphones",
        {{Root, {"projectile-1", "projectile-2", "platform-break", "trampoline"}},
            {Platform,
                {"pl_boost", "pl_blinking_appear", "ob_bear_trap_snap_v2", "ob_music_bear_trap_snap_v2"}},
            {Powerup,
                {"po_magnet", "po_magnet_platform_shift", "shield_off", "propellerhat_headphones_loop*",
                    "propellerhat_headphones_collect", "propellerhat_headphones_off"}}}},
    {"rainy",
        {{Root, {"projectile-1", "projectile-2", "platform-break", "trampoline", "puddle-1", "puddle-2"}},
            {Platform,
                {"pl_boost", "pl_blinking_appear", "ob_bear_trap_snap_v2", "ch_mud_bouce_1", "ch_mud_bouce_2",
                    "ch_mud_bouce_3"}},
            {Powerup,
                {"po_magnet", "po_magnet_platform_shift", "shield_off", "propellerhat_rainy_loop*",
                    "propellerhat_rainy_collect", "propellerhat_rainy_off"}}}},
    {"sleepy",
        {{Platform,
             {"pl_boost", "pl_blinking_appear", "pl_pillow_1", "pl_pillow_2", "pl_pillow_3",
                 "ot_feather_crack_1", "ot_feather_crack_2", "ot_feather_crack_3",
                 "ob_sleepy_bear_trap_snap_v2"}},
            {Powerup,
                {"po_magnet", "po_magnet_platform_shift", "shield_off", "propellerhat_sleepy_loop*",
                    "propellerhat_sleepy_collect", "propellerhat_sleepy_off", "shield_sleepy_collect",
                    "po_trampoline_teddy_bear_v2"}},
            {Monster,
                {"mo_sheep_voice_1", "mo_sheep_voice_2", "mo_sheep_voice_3", "mo_sheep_voice_4",
                    "mo_pillow_monster_suction"}},
            {Projectile, {"sleepy_shot_1", "sleepy_shot_2"}}}},
    {"basketball",
        {{Projectile,
             {"ch_basketball_shoot_v2_loud_01", "ch_basketball_shoot_v2_loud_02",
                 "ch_basketball_shoot_v2_loud_03", "ch_basketball_shoot_v2_loud_04",
                 "ch_basketball_shoot_v2_loud_05", "ch_basketball_shoot_v2_loud_06",
                 "ch_basketball_shoot_v2_loud_07", "ch_basketball_shoot_v2_loud_08"}},
            {"platform/basketball/", {"pl_net_break_1", "pl_net_break_2", "pl_net_break_3"}},
            {"monster/basketball/",
                {"mo_basketball_pass_1", "mo_basketball_pass_2", "mo_basketball_pass_3",
                    "mo_basketball_pass_4", "mo_basketball_rebound"}},
            {"object/basketball/",
                {"ch_ball_miss_rim_hit_1", "ch_ball_miss_rim_hit_2", "ch_ball_miss_rim_hit_3",
                    "ch_score_3-pointer_1", "ch_score_3-pointer_2", "ch_score_3-pointer_3",
                    "ch_score_deafult_1", "ch_score_deafult_2", "ch_score_deafult_3", "ch_score_3-applause",
                    "ch_ball_blackhole"}}}},
    {"aviator",
        {{Platform,
             {"pl_boost", "pl_blinking_appear", "pl_rocket", "pl_rocket_bounce_1", "pl_rocket_bounce_2",
                 "pl_rocket_bounce_3", "pl_propeller_bounce", "pl_propeller_loop*"}},
            {Powerup,
                {"po_magnet", "po_magnet_platform_shift", "shield_off", "propellerhat_aviator_loop*",
                    "propellerhat_aviator_collect", "propellerhat_aviator_off", "shield_aviator_collect"}},
            {Root, {"trampoline"}},
            {"platform/aviator/", {"pl_default_metal_1", "pl_default_metal_2", "pl_default_metal_3"}}}},
    {"stoneage",
        {{Platform,
             {"pl_boost", "pl_blinking_appear", "ot_bone_crack_1", "ot_bone_crack_2", "ot_bone_crack_3",
                 "ob_caveman_bear_trap_snap_2"}},
            {Powerup,
                {"po_magnet", "po_magnet_platform_shift", "shield_off", "propellerhat_caveman_collect",
                    "shield_caveman_collect", "propellerhat_caveman_off", "propellerhat_caveman_loop*"}},
            {Root, {"trampoline", "throw-1", "throw-2"}}, {Projectile, {"caveman_shot_1", "caveman_shot_2"}},
            {"platform/caveman/",
                {"pl_default_1", "pl_default_2", "pl_default_3", "pl_default_wood_1", "pl_default_stone_1",
                    "pl_default_wood_2", "pl_default_wood_3", "pl_default_stone_2", "pl_default_stone_3"}},
            {Monster,
                {"mo_dino_trex_stomp_1_v4", "mo_dino_trex_stomp_2_v4", "mo_dino_turtle_down_v2",
                    "mo_dino_turtle_up_v2", "mo_dino_triceratops_walk_loop*", "mo_minicopter_destroy",
                    "mo_minicopter_touch", "mo_minicopter_death_puff_v2"}}}},
    {"space",
        {{Root, {"platform-break", "trampoline", "space-projectile1", "space-projectile2", "disappear"}},
            {Platform,
                {"pl_boost", "pl_blinking_appear", "ob_bear_trap_snap_v2", "pl_cheese_1", "pl_cheese_2",
                    "ot_space_rock_crack_1", "ot_space_rock_crack_2", "ot_space_rock_crack_3"}},
            {Powerup,
                {"po_magnet", "po_magnet_platform_shift", "shield_off", "propellerhat_space_loop*",
                    "propellerhat_space_collect", "propellerhat_space_off", "shield_space_collect"}},
            {Projectile, {"ch_space_shot_3"}},
            {Monster,
                {"mo_pink_alien_shot", "mo_pink_alien_keyboard_loop*", "mo_pink_alien_computer_loop*",
                    "mo_red_alien_loop*", "mo_micro_spaceship_loop*", "mo_platform_eating_eating",
                    "mo_platform_eating_loop*", "ot_meteor_flight", "ot_meteor_hit",
                    "mo_rocket_cyclope_loop*"}}}},
    {"miner",
        {{Monster, {"mo_drilling_loop*", "mo_swing_loop*"}},
            {Object,
                {"ob_mining_cart_loop*", "ob_mining_cart_coal_drop", "ot_chain_break", "ot_lift_collision_3",
                    "ot_mine_screenshake_explosion", "ot_mine_shake_falling_rocks"}},
            {Powerup, {"po_lift_start", "po_lift_end", "po_lift_chain_loop*"}},
            {"platform/miner/", {"pl_bulb_switch", "pl_fuse_hiss", "pl_fuse", "pl_fuse_extinguish"}},
            {"platform/caveman/", {"pl_default_1", "pl_default_2", "pl_default_3"}},
            {Projectile, {"caveman_shot_1", "caveman_shot_2"}}, {Root, {"tnt-switch"}}}},
    {"desert",
        {{Root, {"projectile-1", "projectile-2", "trampoline"}},
            {Platform,
                {"pl_boost", "pl_blinking_appear", "pl_quick_sand_bounce_1", "pl_quick_sand_bounce_2",
                    "pl_quick_sand_bounce_3", "ot_wood_crack_1", "ot_wood_crack_2", "ot_wood_crack_3",
                    "pl_sand_1", "pl_sand_2", "pl_sand_3", "ob_desert_bear_trap_snap_2"}},
            {Powerup,
                {"po_magnet", "po_magnet_platform_shift", "shield_off", "propellerhat_desert_loop*",
                    "propellerhat_desert_collect", "propellerhat_desert_off", "shield_desert_collect"}},
            {Monster,
                {"mo_appearing_scorpion_in", "mo_appearing_scorpion_out", "mo_appearing_scorpion_tail_loop*",
                    "mo_scorpion_buzz_short", "mo_genie_attack_v3"}},
            {Character,
                {"mo_genie_balerina_jump_1", "mo_genie_balerina_jump_2", "mo_genie_balerina_jump_3",
                    "mo_genie_bull_jump_1", "mo_genie_bull_jump_2", "mo_genie_bull_jump_3",
                    "mo_genie_monkey_jump_1_v2", "mo_genie_monkey_jump_2_v2", "mo_genie_monkey_jump_3_v2",
                    "mo_genie_carrot_jump_1_v2", "mo_genie_carrot_jump_2_v2", "mo_genie_carrot_jump_3_v2",
                    "mo_genie_cow_jump_1", "mo_genie_cow_jump_2", "mo_genie_cow_jump_3",
                    "mo_genie_mouse_jump_1", "mo_genie_mouse_jump_2", "mo_genie_mouse_jump_3"}}}},
};

// The theme of the active character, whether it is held by a suit's name or its category; an
// unregistered name keeps its own, which has no sounds.
std::string activeWorldTheme()
{
    // The registration test matters because getCharacterDesc answers an unknown name with the
    // default character, which would bring in the "original" row. "disco" becomes "headphones"
    // here, while an unregistered "mech" stays "mech" and matches no row.
    return ResourceLibrary::isPackageExist(Globals::ActiveCharacter)
        ? ResourceLibrary::getCharacterDesc(Globals::ActiveCharacter).theme
        : Globals::ActiveCharacter;
}

} // namespace

// Starts from the common sounds and adds the active world's row. The choice is fixed when the
// package is built: changing Globals::ActiveCharacter afterwards does not alter it, and a new
// package is needed. With "jetace" active, the theme is "aviator" and that row's groups follow the
// common ones.
PackagePtr createThemeSoundsResourcePackage()
{
    PackagePtr package = makePackage("themeSounds", {{}, {}, {}, CommonThemeSounds});
    const std::string theme = activeWorldTheme();
    // The search does not stop at a match, so two rows with one theme would both be added.
    for (const WorldSounds& row : ThemeSoundsByWorld) {
        if (row.theme == theme) {
            addSounds(*package, row.groups);
        }
    }
    return package;
}

PackagePtr createRunnerResourcePackage()
{
    // The race's rivals land with the boot package's jump sound: the world adds only its sheet.
    return makePackage("runner", {{"runner"}, {}, {}, {}});
}

} // namespace kz2
