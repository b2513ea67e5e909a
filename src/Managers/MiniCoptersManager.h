#pragma once

#include "Components/MiniCopters/MiniCopterTypes.h"
#include "Core/MessageHandler.h"
#include "Files/Value.h"

#include <cstdint>
#include <map>
#include <vector>

namespace kz2 {

// Keeps the flight-path templates for the life of the process, the formations made in the current
// world, and the order in which formations start teasing the hero so that the first one leads.
class MiniCoptersManager : public MessageHandler {
public:
    static constexpr const char* PathsFile = "res/configs/pathes-data.plist";

    static MiniCoptersManager& getInstance();
    ~MiniCoptersManager() override;

    void loadData();
    // Adds the templates of one template file's root dictionary; an entry needs "svg" and "id".
    void addTemplates(const eng::ValueMap& file);
    void handleMessage(Message&) override { }
    void update() { }
    void saveProgress() { }
    void loadProgress() { }

    // A zigzag formation of one copter around the position; null when no root could be made. The
    // pointer lasts until the next formation is made or the world is reset.
    MiniCopterDef* generateMiniCopter(eng::Vec2 position);
    // A steady formation of one to three copters on the template `pathIndex` (0, or an id that no
    // template carries: the fixed loop), flown at `speed`.
    MiniCopterDef* generateSimpleMiniCopters(
        eng::Vec2 position, std::int32_t pathIndex, float speed, std::int32_t copterCount);

    void reset();
    void enteredIntoTeaseMode(EntityId root);
    void wentFromTeaseMode(EntityId root);
    EntityId getTeaseLeader() const;

    const std::vector<MiniCopterDef>& getDefinitions() const { return _definitions; }
    const std::vector<EntityId>& getTeasingRoots() const { return _teasingRoots; }
    // The template under the id, or null.
    const CurvePath* findTemplate(std::int32_t id) const;

private:
    MiniCoptersManager();
    MiniCopterDef* store(MiniCopterDef definition);

    std::vector<MiniCopterDef> _definitions;
    std::vector<EntityId> _teasingRoots;
    std::map<std::int32_t, CurvePath> _pathTemplates;
};

// The slots of a steady formation of `count` copters (one to three).
std::vector<MiniCopterObject> simpleCopterPattern(std::int32_t count);

} // namespace kz2
