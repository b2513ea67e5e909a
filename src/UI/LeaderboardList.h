#pragma once

#include "Base/Ref.h"
#include "Core/EntityId.h"
#include "EngineExt/SmoothListView.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kz2 {

struct GlobalHighScore;

// The colours of the leaderboard's rows for a theme: random line colours for other players' rows and
// for the player's own, and the text and shadow colours of both.
struct LeaderboardColours {
    std::vector<eng::Color3B> otherLines;
    std::vector<eng::Color3B> ownLines;
    eng::Color4B otherText;
    eng::Color4B otherShadow;
    eng::Color4B ownText;
    eng::Color4B ownShadow;
};
LeaderboardColours leaderboardColoursForTheme(const std::string& theme);

// A row's label: a line and the texts "TextIndex", "TextName" and "TextScore" in "TextNode".
eng::Node* createHighScoreLabelNode();

// How long a row of the leaderboard is, from its place among the received entries.
struct RowPlan {
    enum class Kind { Gap, Entry };
    Kind kind = Kind::Entry;
    float height = 0; // points; a gap's three dot rows have their own height
};

// The leaderboard in the world: the rows of the score server's list, built a few a frame with a
// slide-in, only the rows in view drawn, and the player's own row made into the editable name.
// The score service owns one and hands it its messages.
class LeaderboardList {
public:
    static constexpr const char* FillKey = "fillingLeaderboard";
    static constexpr std::size_t RowsPerStep = 5;
    static constexpr float SlideOutBy = 640; // points a tab switch moves the rows aside

    ~LeaderboardList();

    // Takes the list of the scene's leaderboard entity, if one stands in the world.
    void addScoresSliderElement();
    void releaseList();
    eng::ui::ListView* getList() const { return _list.get(); }
    // Builds the rows from the entries, `playerName` on the player's own.
    void fillGlobalScoresToLeaderboard(
        const std::vector<GlobalHighScore>& scores, const std::string& playerName);
    void fillEmptyList();
    void fillLocalScoresToList();
    void addDefaultItemToList();
    // A card holding a list of its own, offered for the column of end-of-run cards.
    void addScoresCard();
    void clipInvisibleItems();
    void updateSceneScroller();
    void colorifyUIComponentsForTheme(const std::string& theme);
    const LeaderboardColours& getColours() const { return _colours; }

    void setTouchEnabled(bool enabled);
    // The own row's name stays in its row; only the entity that edits it goes.
    void removeScoreName();
    // A tab switch: the rows slide off the side the list stands on.
    void slideRowsOut();
    void scrollByController(float axis);
    // The own row's name restyled for what the player types.
    void restyleScoreName(const std::string& text);

    EntityId getScoreNameEntity() const { return _scoreName; }
    long getOwnRowIndex() const { return _ownRow; }
    long getFirstVisibleIndex() const { return _firstVisible; }
    long getLastVisibleIndex() const { return _lastVisible; }
    bool isFilling() const { return _filling; }

private:
    void fillStep();
    void finishFill();
    void buildEntryRow(const GlobalHighScore& entry, std::size_t index);
    float fillEntryTexts(eng::Node* label, const GlobalHighScore& entry);
    void slideLabelIn(eng::Node* label, float textsWidth, float rowHeight, std::size_t index);
    void buildGapRows();
    void addRowNode(eng::Node* row);
    void listViewCallback(eng::Ref* sender, eng::ui::ScrollView::EventType type);
    void listenToScrolling();
    // Lowers the list's top under the score card, should the world have put it higher.
    void keepUnderScoreCard();

    eng::RefPtr<eng::ui::ListView> _list; // the world's smooth list, or a card's plain one
    long _firstVisible = -1;
    long _lastVisible = -1;
    EntityId _scoreName = EntityId::invalid();
    eng::Node* _lastLabel = nullptr; // the label of the row built last; held by its row
    long _ownRow = -1;
    std::size_t _nextEntry = 0;
    std::vector<eng::RefPtr<eng::Node>> _waitingLabels;
    LeaderboardColours _colours = leaderboardColoursForTheme({});

    // What a running fill works from.
    std::vector<GlobalHighScore> _entries;
    std::string _playerName;
    long _ownEntry = -1;
    bool _onRight = false;
    std::uint16_t _cameraMask = 0;
    bool _filling = false;
};

} // namespace kz2
