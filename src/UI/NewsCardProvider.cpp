/*
 * Holds at most one chosen news panel, with _ident as the mark that a choice stands. Choosing
 * starts the picture load, getNextCard hands out a button only once the texture is cached, and
 * handing it out clears the mark so that selectNextCard can choose again.
 */
#include "UI/NewsCardProvider.h"

#include "Base/Random.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Platform/PlatformMessages.h"
#include "Render/TextureCache.h"
#include "Resources/ResourcePackage.h"
#include "Widgets/Button.h"

namespace kz2 {

NewsCardProvider::NewsCardProvider() = default;
NewsCardProvider::~NewsCardProvider() = default;

void NewsCardProvider::prepare()
{
    _ident.reset();
    selectNextCard();
}

void NewsCardProvider::selectNextCard()
{
    if (_ident || Globals::NewsPanels.empty()) {
        return;
    }
    // The bounds are indices, so three panels draw from 0 to 2. The empty list has to return
    // first, since it would give -1 here.
    const int last = static_cast<int>(Globals::NewsPanels.size()) - 1;
    const NewsPanelDesc& panel = Globals::NewsPanels[static_cast<std::size_t>(eng::randomInt(0, last))];
    _ident = panel.ident;
    _picturePath = panel.picturePath;
    _link = panel.link;
    _package = std::make_shared<ResourcePackage>();
    _package->addTextureWithPath(_picturePath, {});
}

void NewsCardProvider::handleMessage(Message& message)
{
    if (message.id == Msg_Next_News_Card) {
        selectNextCard();
    }
}

eng::ui::Button* NewsCardProvider::getNextCard()
{
    if (!_ident || eng::TextureCache::getInstance()->getTextureForKey(_picturePath) == nullptr) {
        return nullptr;
    }
    eng::ui::Button* card = eng::ui::Button::create(_picturePath, _picturePath, _picturePath);
    // The link is copied into the listener, so a later choice that overwrites _link leaves this
    // card's target alone.
    card->addClickEventListener([link = _link](eng::Ref*) {
        MsgPlatformText open(Msg_Open_News_Link, link);
        sendMessage(open);
    });
    _ident.reset();
    return card;
}

} // namespace kz2
