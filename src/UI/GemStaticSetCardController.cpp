/*
 * Shows a fixed set of gems to be taken in order and animates the progress through it.
 * _shownCollected is both the number of gems drawn as collected and the index of the one wanted
 * next, so the collected items must lead the row. updateCard compares it with the new leading
 * count: a higher one goes to collectNext, a lower one to animateFailedSet once the wanted gem has
 * shrunk. Taking the last gem leads on to animateCollectedSet and the unlocked character.
 */
#include "UI/GemStaticSetCardController.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Render/GLProgram.h"
#include "Render/Sprite.h"
#include "Scene/Node.h"

namespace kz2 {
namespace {

constexpr float AppearStagger = 0.3f; // seconds between the gems coming in
constexpr float WantedScale = 1.7f; // the next gem wanted
// Pulse values multiply the gem's scale: the wanted gem peaks at 1.7 * 1.85, about 3.15.
constexpr float WantedPulse = 1.85f;
constexpr float OtherScale = 1.35f;
constexpr float OtherPulse = 1.55f;
constexpr float CollectedPulse = 1.55f;
constexpr float TakeSeconds = 0.35f;
constexpr float FadeSeconds = 0.5f;
constexpr float RestoreSeconds = 0.25f;
constexpr float RestoreStagger = 0.2f; // seconds between the gems that come back, the last first
constexpr float PulseSeconds = 0.125f;
constexpr float CostumeY = 0.0f; // points
constexpr std::uint8_t Opaque = 255;
constexpr std::uint8_t Dimmed = 125;

eng::GLProgram* program(const char* name)
{
    return eng::GLProgramCache::getInstance()->getGLProgram(name);
}

void drawWith(eng::Sprite* sprite, const char* name)
{
    if (eng::GLProgram* found = program(name)) {
        sprite->setGLProgram(found);
    }
}

// A step that the sprite it runs on takes: drawing with the named program from then on.
eng::FiniteTimeAction* switchProgram(const char* name)
{
    // The lambda keeps the pointer, not a copy of the text, so the name must outlive the action.
    // The cast is unchecked: run this step on sprites only.
    return eng::CallFuncN::create(
        [name](eng::Node* node) { drawWith(static_cast<eng::Sprite*>(node), name); });
}

std::int32_t leadingCollected(const std::vector<GemSetCardItem>& items)
{
    // Stops at the first gap: collected, missing, collected counts as 1.
    std::int32_t count = 0;
    while (
        static_cast<std::size_t>(count) < items.size() && items[static_cast<std::size_t>(count)].collected) {
        ++count;
    }
    return count;
}

} // namespace

GemStaticSetCardController* GemStaticSetCardController::create()
{
    return eng::createAutoreleased<GemStaticSetCardController>();
}

bool GemStaticSetCardController::init()
{
    return initCard();
}

float GemStaticSetCardController::costumeRestY() const
{
    return CostumeY;
}

void GemStaticSetCardController::setInfo(const std::vector<GemSetCardItem>& items, const std::string& sku)
{
    _sku = sku;
    if (_gemRow != nullptr) {
        _shownCollected = 0;
        buildRow(items);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].collected) {
                drawWith(_sprites[i].get(), eng::GLProgram::ShaderGrayscale);
                ++_shownCollected;
            }
        }
    }
    if (_costume != nullptr) {
        _costume->setVisible(false);
    }
}

void GemStaticSetCardController::animateCardIntoView()
{
    placeCard();
    for (std::size_t i = 0; i < _sprites.size(); ++i) {
        eng::Sprite* sprite = _sprites[i].get();
        // With the whole set collected this index lies past the row, and no gem is drawn as
        // wanted.
        const bool wanted = i == static_cast<std::size_t>(_shownCollected);
        sprite->setOpacity(0);
        sprite->setScale(wanted ? WantedScale : OtherScale);
        sprite->runAction(appear(AppearStagger * static_cast<float>(i), wanted ? Opaque : Dimmed,
            wanted ? WantedPulse : OtherPulse));
    }
}

void GemStaticSetCardController::updateCard(const std::vector<GemSetCardItem>& items)
{
    const auto shown = static_cast<std::size_t>(_shownCollected);
    // A completed set has no wanted gem left, so further updates are ignored until setInfo resets
    // the count.
    if (shown >= items.size() || shown >= _sprites.size()) {
        return;
    }
    const std::int32_t collected = leadingCollected(items);
    if (collected == _shownCollected) {
        return;
    }
    eng::Sprite* taken = _sprites[shown].get();
    if (collected > _shownCollected) {
        // Raised before the call, because collectNext looks for the taken gem at _shownCollected -
        // 1. With three gems and one shown before, 3 - 1 - 1 = 1 remains.
        ++_shownCollected;
        collectNext(_sprites.size() - shown - 1);
        return;
    }
    // A wrong gem: the set starts again.
    eng::RefPtr<GemStaticSetCardController> self(this);
    taken->runAction(eng::Sequence::create({eng::Spawn::create({eng::FadeTo::create(TakeSeconds, Dimmed),
                                                eng::ScaleTo::create(TakeSeconds, OtherScale)}),
        eng::CallFunc::create([self] {
            // animateFailedSet reads the old count to know which gems to bring back, so the reset
            // must follow it.
            self->animateFailedSet();
            self->_shownCollected = 0;
        })}));
}

void GemStaticSetCardController::collectNext(std::size_t remaining)
{
    eng::Sprite* taken = _sprites[static_cast<std::size_t>(_shownCollected - 1)].get();
    taken->runAction(eng::FadeTo::create(TakeSeconds, Dimmed));
    eng::RefPtr<GemStaticSetCardController> self(this);
    // The scaling takes the same 0.35 s as the fade above, so the gem turns grey once it has
    // dimmed.
    std::vector<eng::FiniteTimeAction*> steps {
        eng::ScaleTo::create(TakeSeconds, OtherScale), switchProgram(eng::GLProgram::ShaderGrayscale)};
    if (remaining == 0) {
        // Must follow the switch to grey, which would otherwise undo the colour that
        // animateWholeSet restores to the last gem.
        steps.push_back(eng::CallFunc::create([self] {
            self->animateCollectedSet();
            self->showUnlockedItem();
        }));
    }
    taken->runAction(eng::Sequence::create(steps));
    if (remaining > 0) {
        eng::Sprite* next = _sprites[static_cast<std::size_t>(_shownCollected)].get();
        // Set before the pulse, which returns to the scale it started from.
        next->setScale(WantedScale);
        next->runAction(eng::Spawn::create({eng::FadeTo::create(FadeSeconds, Opaque), pulse(WantedPulse)}));
    }
}

void GemStaticSetCardController::animateFailedSet()
{
    const auto shown = static_cast<std::size_t>(_shownCollected);
    for (std::size_t i = 0; i < shown && i < _sprites.size(); ++i) {
        // With three collected the delays are 0.4, 0.2 and 0 s, so the gems come back from right
        // to left.
        const float delay = RestoreStagger * static_cast<float>(shown - 1 - i);
        std::vector<eng::FiniteTimeAction*> steps {eng::DelayTime::create(delay),
            switchProgram(eng::GLProgram::ShaderPositionTextureColor),
            eng::FadeTo::create(RestoreSeconds, Opaque)};
        // The first gem is wanted again and stays bright at the wanted scale; the others light up
        // in colour and dim again.
        if (i == 0) {
            steps.push_back(eng::ScaleTo::create(PulseSeconds, WantedScale));
        } else {
            steps.push_back(
                eng::Spawn::create({eng::FadeTo::create(RestoreSeconds, Dimmed), pulse(OtherPulse)}));
        }
        _sprites[i]->runAction(eng::Sequence::create(steps));
    }
}

void GemStaticSetCardController::animateCollectedSet()
{
    animateWholeSet(CollectedPulse);
}

} // namespace kz2
