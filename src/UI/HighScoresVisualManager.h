#pragma once

#include "Base/Ref.h"
#include "Components/Player/AINameGenerator.h"
#include "Core/EntityId.h"
#include "Core/Message.h"
#include "Managers/ScoreServerProtocol.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kz2 {

// Chances and counts of score labels by the number of runs played, each rounded to a whole number.
std::int32_t getMaxAvailableLabels(std::int32_t runs);
std::int32_t getLabelProbability(std::int32_t runs);
std::int32_t getOnlineLabelProbability(std::int32_t runs);

// The score markers up the world during a run: a label for each score of the server's marker list,
// standing at the height where that score is reached, equal scores stacked 30 points apart. The
// labels are entities of the scene; the manager lets go of each once it has passed below the screen.
class HighScoresVisualManager {
public:
    static constexpr float StackStep = 30; // points between stacked labels
    static constexpr float LabelInset = 136; // points left of the right edge where a label rests

    HighScoresVisualManager();

    void setParentNode(eng::Node* layer) { _parent = layer; }
    eng::Node* getParentNode() const { return _parent.get(); }
    void handleMessage(Message& message);
    void colorifyUIComponentsForTheme(const std::string& theme);

    void fillScoresToScreenUntilHeight(float scoreLimit);
    void processFillingScoresChunk(const std::vector<GlobalHighScore>& chunk, float scoreLimit);
    // False when the label's name cannot be drawn.
    bool addHighScoreLabelToScreen(const GlobalHighScore* entry, float screenHeight);
    // A label with a made-up name beside a platform.
    bool addHighScoreLabelToScreen(std::int32_t runs, EntityId platform);
    bool addHighScoreLabelToScreen(std::int32_t runs, const std::string& name, EntityId platform);
    void updateHighScoreLabelOnScreen(
        std::int32_t rank, const std::string& name, std::int32_t score, EntityId label, bool own);
    bool isValidToPlaceLabel(EntityId platform) const;
    static bool isShowRank() { return false; }
    void checkForInvalidEntities();
    void emptyScoresForHeight(float score);

    const std::vector<GlobalHighScore>& getPendingScores() const { return _pending; }
    std::vector<EntityId> getPlacedLabels() const;
    float getStackCarry() const { return _stackCarry; }
    std::int32_t getVisibleScoreHeight() const { return _visibleScoreHeight; }

private:
    struct Placed {
        EntityId entity;
        eng::RefPtr<eng::Node> node;
    };

    void openingCheck();
    void releasePassedLabels();
    void takeMarkers(const Message& message);
    float raisedAboveLast(float y) const;
    void place(EntityId label, eng::Node* node);
    void slideIn(eng::Node* node, float delay);
    float visibleFill() const;

    eng::RefPtr<eng::Node> _parent;
    std::vector<Placed> _placed; // oldest first
    std::vector<GlobalHighScore> _pending; // in reply order
    AINameGenerator _names;
    std::int32_t _visibleScoreHeight = 0; // the visible height as a score
    std::int32_t _currentScore = 0;
    std::int32_t _sinceSlideIn = 0; // labels placed since the last one that slid in
    float _stackCarry = 0; // points
    std::vector<eng::Color3B> _lineColours;
    eng::Color4B _textColour {0, 0, 0, 255};
    eng::Color4B _shadowColour {0, 0, 0, 255};
};

} // namespace kz2
