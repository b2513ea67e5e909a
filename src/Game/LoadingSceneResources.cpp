#include "Game/LoadingScene.h"

#include "Core/Physics/PhysicsShapeCache.h"
#include "Generation/SceneLookup.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"

#include <future>
#include <memory>

// What the start-up loads: the sheets, scenes, sounds and textures that the boot screen waits for.
namespace kz2 {
namespace {

struct CachedScene {
    const char* name;
    int count;
    bool themeDependent;
};

// The classic world's editor scenes, built as free instances at once. Worlds other than the classic
// one add their rows when their content arrives.
// Still to come with their objects and screens: "explodingplatform" (15), "pausescreen2",
// "gemsetcard" and "leaderboardcard" (1 each) and "scenegem" (10).
constexpr CachedScene FirstCachedScenes[] = {{"livenotification2", 5, false}, {"highscorelabel", 15, false},
    {"highscorelabel_dot", 3, false}, {"speedlines", 1, false}};
constexpr CachedScene SecondCachedScenes[] = {{"spring", 15, false}, {"ufo_object", 3, false},
    {"wigglemonster", 3, true}, {"bluetoothmonster", 3, true}, {"biggreenmonster", 3, true},
    {"flyingcyclops", 3, true}, {"knuckledragger", 3, true}, {"genthreeheadmonster", 3, true},
    {"flyingorangegenmonster", 3, false}, {"monsterpuff", 10, false}};
constexpr CachedScene ThirdCachedScenes[] = {{"minicopter_1", 5, false}, {"minicopter_bonus_1", 5, false},
    {"minicopter_2", 5, false}, {"minicopter_bonus_2", 5, false}, {"balloon", 5, false},
    {"balloon_bonus", 5, false}, {"airbubbles", 5, false}};
// The headphones' and the rain's loops join when their worlds arrive.
constexpr const char* LoopedSounds[] = {"audio-ogg/monsters-nearby.ogg", "audio-ogg/propellerhat.ogg",
    "audio-ogg/jetpack.ogg", "audio-ogg/ufo.ogg", "audio-ogg/monster/mo_big_green_stomping_loop_v3.ogg",
    "audio-ogg/monster/mo_blue_with_hands_loop_v3.ogg", "audio-ogg/monster/mo_minicopter_loop.ogg",
    "audio-ogg/platform/pl_air_duct_loop_v2.ogg", "audio-ogg/platform/pl_blinking_loop.ogg",
    "audio-ogg/powerup/shield_loop.ogg", "audio-ogg/powerup/propellerhat_loop.ogg",
    "audio-ogg/monster/mo_blue_wing_loop.ogg", "audio-ogg/helicopter-loop.ogg",
    "audio-ogg/night-ambiance.ogg", "audio-ogg/background/am_desert_loop.ogg",
    "audio-ogg/background/am_mine_loop_v3.ogg"};
// The stone age's creatures, with the free instances their platforms take.
constexpr CachedScene StoneageScenes[]
    = {{"triceratops", 4, false}, {"turtle", 3, false}, {"trex", 2, false}};
// The desert's creatures, with the free instances its scorpions, lamps and genies take.
constexpr CachedScene DesertScenes[]
    = {{"desertmonsterscorpion", 2, false}, {"desertmonstergreen", 2, false}, {"mini-scorpion", 10, false},
        {"desertgenie_lamp", 2, false}, {"desertgenie_body", 2, false}, {"desertgenie_sparkle", 2, false}};
// The night world's editor scenes, with the free instances its monsters and swarms take.
constexpr CachedScene SleepyScenes[]
    = {{"sleepy-pillow-monster", 3, false}, {"sleepysheep_3", 5, false}, {"fireflies", 1, false}};
// Space's platform monsters and cyclopses, its passing cars and its planet's rocket; its star field is
// built as the world wakes.
constexpr CachedScene SpaceScenes[] = {{"spaceplatformdestroyingmonster", 2, false},
    {"platformeatingmonster", 2, false}, {"thrustercyclops", 3, false}, {"spacecar-ufo", 1, false},
    {"spacecar", 1, false}, {"marsrocket", 1, false}};
// The mine's creatures and the monsters it hangs in wagons and on wires, with the free instances they
// take.
constexpr CachedScene MinerScenes[] = {{"miner_hammer", 3, false}, {"minermonster-rockmonster", 2, false},
    {"minermonster-centipede", 3, false}, {"minermonster-bat", 3, false}, {"minermonster-wagon_2", 2, false},
    {"miner_pulley-wire_flip", 2, false}};
constexpr const char* Textures[]
    = {"tears/bck-micro-tint.png", "tears/bck-dots.png", "tears/bck-micro-darker.png", "tears/bck-micro.png",
        "tears/bck-multi-dots.png", "tears/paper-tear-dots-a.png", "tears/paper-tear-dots-b.png",
        "tears/paper-tear-bottom-b.png", "tears/paper-tear-top-b.png", "bck.png", "tears/bck-empty.png"};
constexpr const char* ShapeFiles[] = {"res/duzud-tiles-physics.plist", "res/zibbet-physics.plist"};

template<std::size_t N> void buildCached(const CachedScene (&rows)[N])
{
    for (const CachedScene& row : rows) {
        SceneFileCache::getInstance().addCachedSceneNodes(row.name, row.count, row.themeDependent);
    }
}

// A loader job whose engine work must run on the main thread: the worker hands it over and waits.
ResourcePackage::Loader onMainThread(std::function<void()> work)
{
    return [work = std::move(work)] {
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> finished = done->get_future();
        eng::Director::getInstance()->getScheduler()->performFunctionInMainThread([work, done] {
            work();
            done->set_value();
        });
        finished.wait();
        return ResourcePackage::Resource {};
    };
}

} // namespace

const std::vector<std::string>& LoadingScene::everyWorldSheets()
{
    // The objects that a world deals in other worlds too, in their default look: the flying, night,
    // court, pitch, beach, stone-age, space, mine and desert worlds' objects, the leaf platforms with
    // their eggs, the teleporter pads, the race's courses, the sea's urchins, the woodland's wood and
    // creatures, the mountains' ledges, rocks and gear, the fire station's wood, kitten and fire, and
    // the yard's pick-up, bolt and target. All are read here rather than when a theme first deals
    // them, so that no sheet is decoded on the main thread in play: together they are a fraction of
    // the default world's sheet. One a line, so that each world adds its own.
    static const std::vector<std::string> sheets {
        "aviator-objects",
        "sleepy-objects",
        "basketball-objects",
        "football-objects",
        "southbeach-objects",
        "stoneage-objects",
        "space-objects",
        "miner-objects",
        "desert-objects",
        "bunny-objects",
        "teleporter-objects",
        "runner-objects",
        "diver-objects",
        "lumber-objects",
        "climber-objects",
        "fireman-objects",
        "mech-objects",
    };
    return sheets;
}

const std::vector<std::string>& LoadingScene::startupSheets()
{
    static const std::vector<std::string> sheets = [] {
        // The paper's ends, the default world's sheet and the plumber's, then every world's objects.
        std::vector<std::string> all {"start-end-tiles", "original", "plumber"};
        all.insert(all.end(), everyWorldSheets().begin(), everyWorldSheets().end());
        return all;
    }();
    return sheets;
}

const std::vector<std::string>& LoadingScene::everyWorldScenes()
{
    static const std::vector<std::string> scenes {"bunnyleaves_noegg", "bunnyleaves_withegg", "bunnyEGG_01",
        "bunnyEGG_02", "bunnyEGG_03", "bunnyEGG_04", "bunnyEGG_05", "bunnyEGG_06"};
    return scenes;
}

std::vector<std::string> LoadingScene::worldPooledScenes()
{
    std::vector<std::string> names;
    const auto add = [&names](const auto& rows) {
        for (const CachedScene& row : rows) {
            names.emplace_back(row.name);
        }
    };
    add(StoneageScenes);
    add(DesertScenes);
    add(SleepyScenes);
    add(SpaceScenes);
    add(MinerScenes);
    return names;
}

void LoadingScene::loadResources()
{
    if (_resourceState != ResourceState::NotStarted) {
        return;
    }
    for (const std::string& sheet : startupSheets()) {
        _package.addSpriteSheet(sheet);
    }
    for (const std::string& scene : everyWorldScenes()) {
        _package.addSceneFile(scene);
    }
    _package.addSceneFile("gameoverbuttons_vert");
    _package.addSceneFile("jetpack");
    buildCached(FirstCachedScenes);
    for (const char* scene :
        {"charactercard", "wordcard", "characterselectpanel_detached", "characterselectnode_base"}) {
        _package.addSceneFile(scene);
    }
    buildCached(SecondCachedScenes);
    SceneFileCache::getInstance().addCachedComplexSceneNodes(
        "chasingstar", {{"star-chase", 1}, {"star-shine", 0}, {"star-shoot-end", 1}}, 2, false);
    buildCached(ThirdCachedScenes);
    _package.addSceneFile("unlock-shine");
    _package.addSceneFile("unlock-sparkles");
    _package.addAudio("audio-ogg/jump.ogg", false);
    for (const char* sound : LoopedSounds) {
        _package.addAudio(sound, true);
    }
    _package.addTexture("droplet.png");
    for (const CachedScene& scene : StoneageScenes) {
        _package.addCachedSceneFile(scene.name, scene.count);
    }
    for (const CachedScene& scene : DesertScenes) {
        _package.addCachedSceneFile(scene.name, scene.count);
    }
    _package.addSceneFile("sleepystars");
    for (const CachedScene& scene : SleepyScenes) {
        _package.addCachedSceneFile(scene.name, scene.count);
    }
    _package.addSceneFile("spacebck");
    for (const CachedScene& scene : SpaceScenes) {
        _package.addCachedSceneFile(scene.name, scene.count);
    }
    for (const CachedScene& scene : MinerScenes) {
        _package.addCachedSceneFile(scene.name, scene.count);
    }
    for (const char* texture : Textures) {
        _package.addTexture(texture);
    }
    _package.addUnmangedResource(onMainThread(loadPrebuiltScenes));
    _package.addUnmangedResource(onMainThread([] {
        for (const char* file : ShapeFiles) {
            physics::PhysicsShapeCache::getInstance().addShapesWithFile(file);
        }
    }));
    _resourceState = ResourceState::Loading;
}

} // namespace kz2
