/*
 * Builds the options card once from its scene, then lets it be put on a layer and taken off again
 * without rebuilding. Clicks on the card's widgets are wrapped in a message and passed to
 * handleMessage, which tells the buttons apart by node name and broadcasts what the rest of the
 * game should do.
 */
#include "UI/OptionsScreenController.h"

#include "Core/Broadcast.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "EngineExt/NodeHelpers.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Storage/EncryptedValueMap.h"
#include "Utils/NodeFunctions.h"
#include "Widgets/Button.h"
#include "Widgets/LayoutPass.h"
#include "Widgets/Text.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr auto InterfaceCamera = static_cast<std::uint16_t>(eng::CameraFlag::User3);
constexpr const char* PlayerNameKey = "PogolarkPlayerName";
// Where the card stands: centred in the height below the score card, kept clear of the top edge.
constexpr float ScoreCardHeight = 129.0f; // points
constexpr float CardRise = 360.5f + 89.0f; // points above the middle of the rest
constexpr float TopMargin = 24.0f;

} // namespace

OptionsScreenController::~OptionsScreenController()
{
    // The click listeners capture this controller, so a card left on its layer would call into a
    // destroyed object when tapped.
    if (_root) {
        _root->removeFromParent();
    }
}

void OptionsScreenController::loadAssets()
{
    _root = SceneFileCache::getInstance().createNode(CardScene);
    _root->setCameraMask(InterfaceCamera, true);
    eng::ui::layOutTree(_root.get());
    for (const char* name : {"EditorButton", "ValuesButton"}) {
        if (auto* button = dynamic_cast<eng::ui::Button*>(findFirstNodeWithName(name, _root.get()))) {
            button->setEnabled(false);
            button->setTitleText("");
        }
    }
    if (eng::Node* card = findFirstNodeWithName("OptionsCardNode", _root.get())) {
        const float height = eng::Director::getInstance()->getVisibleSize().height;
        // The smaller value wins, which keeps the card at least TopMargin below the top edge. At a
        // height of 1000 the centred place is 435.5 + 449.5 = 885, under the limit of 976; at 800
        // it is 785, so the limit of 776 applies. The two meet at 818.
        card->setPositionY(std::min((height - ScoreCardHeight) * 0.5f + CardRise, height - TopMargin));
    }
    listenToWidgets(_root.get());
}

void OptionsScreenController::listenToWidgets(eng::Node* node)
{
    if (auto* widget = dynamic_cast<eng::ui::Widget*>(node)) {
        // The card's widgets go with its root, which this controller owns.
        widget->addClickEventListener([this](eng::Ref* sender) { onButtonClickEvent(sender); });
    }
    // Children are visited even when the node itself is no widget, so buttons inside plain nodes
    // are found too.
    for (eng::Node* child : node->getChildren()) {
        listenToWidgets(child);
    }
}

void OptionsScreenController::addToParent(eng::Node* layer)
{
    if (!_root || layer == nullptr) {
        return;
    }
    // The name is read from the settings each time the card goes up, so a change made since the
    // last showing appears.
    if (auto* name = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("NameLabel", _root.get()))) {
        name->setString(UserSettings::getInstance().getStringForKey(PlayerNameKey, ""));
    }
    addNodeToLayerWithCameraMask(_root.get(), layer, 0);
}

void OptionsScreenController::removeFromParent()
{
    if (_root && _root->getParent() != nullptr) {
        _root->removeFromParentAndCleanup(false);
    }
}

void OptionsScreenController::onButtonClickEvent(eng::Ref* sender)
{
    MsgButtonClicked click(sender);
    // Called directly rather than sent, so a tap on this card reaches this controller alone.
    handleMessage(click);
}

void OptionsScreenController::handleMessage(Message& message)
{
    const auto* click = message.as<MsgButtonClicked>();
    if (message.id != Msg_Button_Clicked || click == nullptr || click->senderNode() == nullptr) {
        return;
    }
    const std::string& name = click->senderNode()->getName();
    if (name == "BackButton") {
        broadcast(Msg_Show_Main_Menu);
    } else if (name == "EditorButton") {
        broadcast(Msg_Open_Editor);
    }
}

} // namespace kz2
