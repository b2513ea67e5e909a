/*
 * Runs a countdown on the text at the root of its entity. The ticking is a chain of actions on the
 * text itself: each updateText call draws the current number, queues the next call one second
 * later and then lowers the number. Because the chain lives on the text, stopping the text's
 * actions ends the countdown, which the end messages and destruct rely on.
 */
#include "UI/LoadingAdsTextComponent.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Core/ComponentPool.h"
#include "EngineExt/NodeHelpers.h"
#include "Game/StartupAnimationComponents.h"
#include "Platform/PlatformMessages.h"
#include "Widgets/Text.h"

namespace kz2 {
namespace {

constexpr float FadeInSeconds = 0.1f;
constexpr float TickSeconds = 1.0f;
constexpr float FadeOutSeconds = 0.2f;
constexpr std::int32_t AdLoaded = 1; // the status of `Msg_Ad_Load_Status` when loading has finished

} // namespace

std::string substituteOneNumber(std::string_view text, std::int32_t number)
{
    std::string out;
    bool substituted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // The pair is consumed before the conversion test, so "%%d" gives "%d" and leaves the
        // number for a later conversion. A lone percent sign at the end of the text is copied as
        // it stands.
        if (text[i] == '%' && next == '%') {
            out += '%';
            ++i;
        } else if (text[i] == '%' && !substituted && (next == 'd' || next == 'i')) {
            out += std::to_string(number);
            substituted = true;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void LoadingAdsTextComponent::awake()
{
    _text = dynamic_cast<eng::ui::Text*>(getEntityRootNode(_owner));
    if (!_text) {
        return;
    }
    _text->setCascadeOpacityEnabled(true);
    _text->setOpacity(0);
    _text->runAction(eng::Sequence::create({eng::FadeIn::create(FadeInSeconds),
        eng::CallFunc::create(componentCallback(*this, &LoadingAdsTextComponent::updateText))}));
    // Fills the text while it is still transparent. With seconds at 5, this call and the one after
    // the fade both draw 5, and 4 follows a second later.
    show();
}

void LoadingAdsTextComponent::show()
{
    if (_text) {
        _text->setString(substituteOneNumber(format, seconds));
    }
}

void LoadingAdsTextComponent::updateText()
{
    show();
    scheduleNextUpdate();
    --seconds;
}

void LoadingAdsTextComponent::scheduleNextUpdate()
{
    if (!_text) {
        return;
    }
    _text->runAction(eng::Sequence::create({eng::DelayTime::create(TickSeconds),
        eng::CallFunc::create(componentCallback(*this, &LoadingAdsTextComponent::updateText))}));
}

void LoadingAdsTextComponent::handleMessage(Message& message)
{
    bool finish = message.id == Msg_Return_To_Menu;
    if (message.id == Msg_Ad_Load_Status) {
        const auto* status = message.as<MsgPlatformInt>();
        finish = status != nullptr && status->value == AdLoaded;
    }
    if (finish && _text) {
        // Cancels the queued tick and an unfinished fade-in, which would otherwise go on beside
        // the fade-out.
        _text->stopAllActions();
        _text->runAction(eng::FadeOut::create(FadeOutSeconds));
    }
}

void LoadingAdsTextComponent::destruct()
{
    if (_text) {
        _text->stopAllActions();
    }
    _text = nullptr;
}

void LoadingAdsTextComponent::removeEntityFromScene(EntityId entity)
{
    broadcastRemovalWithChildren(entity);
}

} // namespace kz2
