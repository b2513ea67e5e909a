#pragma once

#include "Core/SceneMessages.h"
#include "Generation/CoinFormations.h"
#include "Generation/SceneEntityGenerator.h"

#include <vector>

namespace kz2 {

// Coin groups above the newest platforms: a trail that leaps between two or three free static
// platforms spaced for it, otherwise a shape or a line above the newest one. The coins are queued
// for the game scene, and the height they cover is kept free of obstacles.
class SceneCoinsGenerator : public SceneEntityGenerator {
public:
    SceneCoinsGenerator();

    // Answers `DesiredObjectType::Coins`; always the invalid id, as the coins come later.
    EntityId generateRandomObject(std::int32_t type, Scene& scene, bool springsOnly) override;

    bool createCoinsOnTwoPlatforms(eng::Vec2 a, eng::Vec2 b);
    // The three platforms' positions in x order.
    bool createCoinsOnThreePlatforms(const std::vector<eng::Vec2>& points);
    void createCoinsLine(eng::Vec2 origin);
    void createCoinsByTemplate(const std::vector<eng::Vec2>& points, eng::Vec2 origin);
    void createCoinsArc(
        float startAngle, float endAngle, std::int32_t count, float width, float height, eng::Vec2 origin);
    void createCoinsCircle(eng::Vec2 origin);
    void createCoinsLeftArc(eng::Vec2 origin);
    void createCoinsRightArc(eng::Vec2 origin);
    void createCoinsTopArc(eng::Vec2 origin);
    void createCoinsBottomArc(eng::Vec2 origin);
    void generateCoinsBetweenEntities(
        eng::Vec2 from, eng::Vec2 to, std::vector<PendingEntity>& records, eng::Rect& bounds, bool skipFirst);
    void generateSafeAreaForDistance(float length, float base);

    const CoinTemplates templates;

private:
    // Positions of the unbroken run of free static platforms at the very end of the scene's list.
    static std::vector<eng::Vec2> freePlatformRun(const Scene& scene);
    void fallBackAbove(EntityId platform);
    void queueShape(const std::vector<eng::Vec2>& points, eng::Vec2 origin);
};

} // namespace kz2
