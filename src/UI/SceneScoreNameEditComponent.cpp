/*
 * Surrounds a name label with a touch area, a blinking line and an edit box kept out of sight, and
 * ties them together. A finished tap runs beginEditing, which opens the keyboard; the edit box
 * then reports to EditBoxDelegateIm, which passes each change to textChanged and the end of typing
 * to textReturned. Those two hand the text to the entity's SceneScoreMarkComponent and to
 * ScoresManager. Because awake reads editPoint while it places the parts, editPoint has to be set
 * before then.
 */
#include "UI/SceneScoreNameEditComponent.h"

#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Core/ComponentPool.h"
#include "EngineExt/NodeHelpers.h"
#include "Managers/ScoresManager.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "UI/SceneScoreMarkComponent.h"
#include "UI/ScoreNameText.h"
#include "Widgets/Text.h"
#include "Widgets/Widget.h"

namespace kz2 {
namespace {

constexpr eng::Size TouchAreaSize {200, 100}; // points
constexpr eng::Vec2 TouchAreaFromEditPoint {-133, -60}; // points
constexpr float EditLineScale = 0.65f;
constexpr float BlinkSeconds = 0.35f; // each way
constexpr eng::Color3B EditLineColour {0, 76, 255};
constexpr eng::Size EditBoxSize {600, 35}; // points
constexpr int LongestTypedName = 15; // characters
constexpr eng::Vec2 EditBoxOutOfSight {0, 2000}; // points: the box's own text is never seen
constexpr eng::Color4B Invisible {0, 0, 0, 0};
constexpr float EditingShift = 7.0f; // points the name moves left while it is edited

} // namespace

EditBoxDelegateIm::EditBoxDelegateIm(TextCallback changed, TextCallback returned)
    : _changed(std::move(changed))
    , _returned(std::move(returned))
{
}

void EditBoxDelegateIm::editBoxTextChanged(eng::ui::EditBox*, const std::string& text)
{
    if (_changed) {
        _changed(text);
    }
    _text = text;
}

void EditBoxDelegateIm::editBoxReturn(eng::ui::EditBox*)
{
    if (_editObject) {
        _editObject->setVisible(false);
    }
    // An empty text, whether nothing was typed or all of it was deleted, gives way to the name
    // that ScoresManager holds.
    std::string text = _text.empty() ? ScoresManager::getInstance().getPlayerName() : _text;
    if (_textObject) {
        // Undoes the shift that beginEditing made: a name at x 100 stands at 93 while it is edited
        // and returns to 100.
        _textObject->setPositionX(_textObject->getPositionX() + EditingShift);
        // The filter may mask words of the name in place.
        ScoresManager::getInstance().setEditedPlayerName(text);
    }
    // Called after the filter, so that textReturned passes on the masked name and not the raw
    // typing.
    if (_returned) {
        _returned(text);
    }
}

void SceneScoreNameEditComponent::awake()
{
    _nameLabel = findFirstText(getEntityRootNode(_owner));
    if (!_nameLabel) {
        return;
    }
    // The name hangs from its bottom right corner, so a longer name grows to the left and its
    // right end stays by the edit line.
    _nameLabel->setAnchorPoint({1.0f, 0.0f});
    _nameLabel->setCascadeOpacityEnabled(true);
    eng::Node* parent = _nameLabel->getParent();
    if (parent == nullptr) {
        return;
    }
    buildTouchArea(parent);
    buildEditLine(parent);
    // Comes after buildEditLine because the delegate made here is given the finished edit line to
    // hide on return.
    buildEditBox(parent);
    colorifyUIComponentsForTheme({});
}

void SceneScoreNameEditComponent::buildTouchArea(eng::Node* parent)
{
    _touchArea = eng::ui::Widget::create();
    _touchArea->setTouchEnabled(true);
    _touchArea->setAnchorPoint({0, 0});
    _touchArea->setContentSize(TouchAreaSize);
    // With the lower left corner as anchor the area runs from 133 points left of editPoint to 67
    // right of it, and from 60 below to 40 above.
    _touchArea->setPosition(editPoint + TouchAreaFromEditPoint);
    _touchArea->addTouchEventListener(componentCallback(*this, &SceneScoreNameEditComponent::touched));
    parent->addChild(_touchArea.get());
    _touchArea->setCameraMask(parent->getCameraMask());
}

void SceneScoreNameEditComponent::buildEditLine(eng::Node* parent)
{
    eng::SpriteFrame* frame = resourceHelper::getSpriteFrameForTheme("highscore/editline.png");
    // Without the frame an empty sprite takes its place, since beginEditing refuses to start while
    // _editLine is null.
    _editLine = frame != nullptr ? eng::Sprite::createWithSpriteFrame(frame) : eng::Sprite::create();
    _editLine->setName("EditLine");
    _editLine->setPosition({0, 0});
    parent->addChild(_editLine.get());
    _editLine->setCameraMask(parent->getCameraMask());
    _editLine->setScale(EditLineScale);
    _editLine->setPosition(editPoint);
    _editLine->setBlendFunc(eng::BlendFunc::AlphaPremultiplied);
    _editLine->setVisible(false);
    // The blink runs on opacity for good, 0.7 seconds a round, while setVisible alone decides
    // whether the line is seen.
    _editLine->runAction(eng::RepeatForeverAction::create(
        eng::Sequence::create({eng::FadeIn::create(BlinkSeconds), eng::FadeOut::create(BlinkSeconds)})));
}

void SceneScoreNameEditComponent::buildEditBox(eng::Node* parent)
{
    // The box only takes the keyboard's text; the name label shows it, so the box has no picture.
    _editBox = eng::ui::EditBox::create(EditBoxSize, "");
    _editBox->setTextHorizontalAlignment(eng::ui::EditBox::HorizontalAlignment::Right);
    _editBox->setReturnType(eng::ui::EditBox::ReturnType::Done);
    _editBox->setFontColor(Invisible);
    _editBox->setInputMode(eng::ui::EditBox::InputMode::SingleLine);
    _editBox->setMaxLength(LongestTypedName);
    _delegate = std::make_unique<EditBoxDelegateIm>(
        componentCallback(*this, &SceneScoreNameEditComponent::textChanged),
        componentCallback(*this, &SceneScoreNameEditComponent::textReturned));
    _delegate->setTextObject(_nameLabel.get());
    _delegate->setEditObject(_editLine.get());
    _editBox->setDelegate(_delegate.get());
    _editBox->setText(ScoresManager::getInstance().getPlayerName());
    _editBox->setPosition(EditBoxOutOfSight);
    parent->addChild(_editBox.get());
}

void SceneScoreNameEditComponent::touched(eng::Ref*, eng::ui::TouchEventType type)
{
    if (type == eng::ui::TouchEventType::Ended) {
        beginEditing();
    }
}

void SceneScoreNameEditComponent::beginEditing()
{
    // The visible line doubles as the sign that editing is under way: a second tap stops here, so
    // the name is not shifted twice for one return.
    if (!_editBox || !_editLine || _editLine->isVisible()) {
        return;
    }
    _editBox->openKeyboard();
    _editLine->setVisible(true);
    _nameLabel->setPositionX(_nameLabel->getPositionX() - EditingShift);
}

void SceneScoreNameEditComponent::textChanged(const std::string& text)
{
    if (auto* mark = Entity::getComponent<SceneScoreMarkComponent>(_owner)) {
        mark->updateName(text);
    }
    ScoresManager::getInstance().updateEditedPlayerName(text);
}

void SceneScoreNameEditComponent::textReturned(const std::string& text)
{
    textChanged(text);
    // The box's text may be gone with the box by now when the return came from its removal.
    if (_editBox) {
        _editBox->setText(text);
    }
}

void SceneScoreNameEditComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Start_Play_Session && _touchArea) {
        // Only the tap is shut off; a direct call of beginEditing still opens the keyboard.
        _touchArea->setTouchEnabled(false);
    }
}

void SceneScoreNameEditComponent::colorifyUIComponentsForTheme(const std::string&)
{
    if (_editLine) {
        _editLine->setColor(EditLineColour);
    }
}

void SceneScoreNameEditComponent::destruct()
{
    if (_editBox) {
        // Closing the keyboard as the box leaves must not call back into a component on its way out.
        _editBox->setDelegate(nullptr);
        _editBox->removeFromParent();
    }
    if (_touchArea) {
        _touchArea->removeFromParent();
    }
    if (_editLine) {
        _editLine->removeFromParent();
    }
    _editBox = nullptr;
    _touchArea = nullptr;
    _editLine = nullptr;
    // Freed after the box has let go of its raw pointer to it.
    _delegate.reset();
    _nameLabel = nullptr;
}

} // namespace kz2
