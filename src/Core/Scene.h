#pragma once

#include "Base/Ref.h"
#include "Core/EntityId.h"
#include "Core/FixedVector.h"
#include "Core/Message.h"
#include "Core/MessageHandler.h"

#include <cstddef>
#include <vector>

namespace eng {
class Node;
}

namespace kz2 {

// A button of the scene's interface was clicked; handlers compare the sender's name.
struct MsgButtonClicked : Payload<MsgButtonClicked, "MsgButtonClicked"> {
    eng::Ref* sender = nullptr;

    explicit MsgButtonClicked(eng::Ref* clicked)
        : Payload(Msg_Button_Clicked)
        , sender(clicked)
    {
    }
    // The sender as a node, or null when it is none.
    eng::Node* senderNode() const;
};

// Base of the game's scenes. It owns the active entities, those that take part in play and hear the
// scene's messages, and changes that set only in evaluateActiveEntities(): queued additions are woken
// and announced, then queued removals are destroyed.
class Scene : public MessageHandler {
public:
    static constexpr std::size_t ReservedActiveEntities = 100;

    ~Scene() override;

    // Delivers to every component of every active entity, in activation order.
    void handleMessage(Message& message) override;
    // Queues the entity and, depth first, its children.
    virtual void addEntityToScene(EntityId id);
    // Queues the entity alone; its children are not touched.
    virtual void removeEntityFromScene(EntityId id);
    virtual void onButtonClickEvent(eng::Ref* sender);
    virtual void evaluateActiveEntities();
    virtual void update() = 0;
    virtual void load() = 0;
    virtual void unload() = 0;
    virtual bool isLoaded() = 0;

    // Activates what is queued, then destroys every active entity.
    void destroyAllEntities();

    eng::Node* getSceneNode() const { return _sceneNode.get(); }
    const std::vector<EntityId>& getActiveEntities() const { return _activeEntities; }

protected:
    Scene();
    void setSceneNode(eng::Node* node);

private:
    using Queue = fixed_vector<EntityId, 8>;

    eng::RefPtr<eng::Node> _sceneNode;
    std::vector<EntityId> _activeEntities;
    Queue _pendingAdditions;
    Queue _pendingRemovals;
    // One reused copy of the active list per nesting level, so deliveries allocate nothing.
    std::vector<std::vector<EntityId>> _deliverySnapshots;
    std::size_t _deliveryDepth = 0;
};

} // namespace kz2
