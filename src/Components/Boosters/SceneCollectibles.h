#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/Message.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Scene/Node.h"

#include <cstdint>
#include <string>

namespace kz2 {

// `Msg_Item_Collected`, always broadcast: what was taken (its `type`), its name (a gem's name, the
// letter, nothing for a coin) and how many.
struct MsgItemCollected : Payload<MsgItemCollected, "MsgItemCollected"> {
    std::int32_t kind;
    std::string name;
    std::int32_t count;

    MsgItemCollected(std::int32_t itemKind, std::string itemName, std::int32_t itemCount = 1)
        : Payload(Msg_Item_Collected)
        , kind(itemKind)
        , name(std::move(itemName))
        , count(itemCount)
    {
    }
};

// Seconds an item stays in its present blink phase: shown items for 0.8 - h/200, hidden ones for
// 0.8 + h/200, with h the hiding chance in percent.
float blinkPhaseSeconds(float hidingChance, bool shown);

// What gems and letters share: taken through their chasing component (`Msg_Chased_Item_Taken`), they
// may blink, and dodge a hero who comes close by turning invisible and so untakeable.
class ChasedCollectible : public Component {
public:
    void startHiding(std::int32_t percent);
    void updateVisibility();
    void performBehavior();
    void handleMessage(Message& message) override;
    void destruct() override;

    bool isVisible() const { return visible; }
    bool isCollected() const { return collected; }
    bool isDodged() const { return dodged; }

protected:
    // The gem or letter node found at awake (`nodeName` names it in reports), and the report of a
    // taken item.
    void startWithItemNode(eng::Node* node, const char* nodeName);
    virtual MsgItemCollected report() const = 0;

    eng::RefPtr<eng::Node> itemNode;

private:
    bool visible = true;
    bool collected = false;
    bool dodged = false;
    bool rolledThisApproach = false;
    float hidingChance = 0.0f; // percent
    EntityId hero;
};

class SceneGemBehaviorComponent
    : public ComponentType<SceneGemBehaviorComponent, "SceneGemBehaviorComponent", ChasedCollectible> {
public:
    void setName(std::string gemName) { name = std::move(gemName); }
    void setFace(const std::string& frameName);
    void awake() override;
    void destruct() override;

private:
    MsgItemCollected report() const override;

    eng::RefPtr<eng::Sprite> gemSprite;
    std::string name;
    eng::RefPtr<eng::SpriteFrame> face;
};

class SceneLetterBehaviorComponent
    : public ComponentType<SceneLetterBehaviorComponent, "SceneLetterBehaviorComponent", ChasedCollectible> {
public:
    void setLetter(std::string text) { letter = std::move(text); }
    void awake() override;
    void evaluateCustomAction() override;

private:
    MsgItemCollected report() const override;

    std::string letter;
};

// A coin: taken on contact with the hero or a booster that carries it, and counted by the scene.
class SceneCoinBehaviorComponent
    : public ComponentType<SceneCoinBehaviorComponent, "SceneCoinBehaviorComponent"> {
public:
    // The shine cycle's phase and index, kept for the recipes and themes that set them.
    void setStartCycleCoeff(float coefficient) { startCycleCoefficient = coefficient; }
    void setStartCycleIndex(std::int32_t index) { startCycleIndex = index; }
    void setShineHidden() { }

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    bool isCollected() const { return collected; }

private:
    eng::RefPtr<eng::Node> rootNode;
    bool collected = false;
    float startCycleCoefficient = -1.0f;
    std::int32_t startCycleIndex = 0;
};

} // namespace kz2
