#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Widgets/Text.h"

#include <cstdint>
#include <string>

namespace kz2 {

// The player's place on the online leaderboard in the menu world: the name over a line and the rank
// with a trophy beside it. It waits out of sight at the right edge until the score server has told
// the rank, then slides in; a rank that arrives during a pause waits for the game to resume.
class SceneScoreMarkComponent : public ComponentType<SceneScoreMarkComponent, "SceneScoreMarkComponent"> {
public:
    void awake() override;
    void handleMessage(Message& message) override;
    void destruct() override;

    // The player's name, and the rank when the character on show is at the player's level.
    void updateLabel(std::int32_t rank);
    void updateName(const std::string& name);
    // Puts the mark at the right edge and, for a character at the player's level, slides it in.
    void moveObjectIn();
    void colorifyUIComponentsForTheme(const std::string& theme);
    static void removeEntityFromScene(EntityId entity);

    eng::ui::Text* getNameLabel() const { return _nameLabel.get(); }
    eng::ui::Text* getRankLabel() const { return _rankLabel.get(); }
    bool isPaused() const { return _paused; }
    std::int32_t getPendingRank() const { return _pendingRank; }

private:
    void buildRankLabel();
    void takeRank(std::int32_t rank);

    bool _paused = false;
    std::int32_t _pendingRank = 0; // a rank received while paused; 0 for none
    eng::RefPtr<eng::ui::Text> _nameLabel;
    eng::RefPtr<eng::ui::Text> _rankLabel;
};

// Whether the character on show is at the player's current level, where the player's rank applies.
bool isShownCharacterAtPlayerLevel();

} // namespace kz2
