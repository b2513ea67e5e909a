/*
 * Shows a still, blurred picture of the game behind a resume button while a run is paused. load
 * builds one node tree under _rootLayer; for each pause addToScene captures the game's layers into
 * a texture, blurs it, adds it to that tree, attaches the tree to a parent and hides the layers it
 * captured. removeFromParent and the destructor reverse this by dropping the picture and showing
 * the hidden layers again. load has to run first, since addToScene returns at once without a root
 * layer. Within a pause the capture comes before the hiding, and _coveredLayers remembers what
 * must be shown again.
 */
#include "Game/PauseScreen.h"

#include "Base/Report.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/ScrollingBackgrounds.h"
#include "EngineExt/TextureBlur.h"
#include "Generation/GeneratorValuesManager.h"
#include "Managers/CharactersManager.h"
#include "Render/LayerColor.h"
#include "Render/RenderTexture.h"
#include "Render/Renderer.h"
#include "Render/Sprite.h"
#include "Render/Texture2D.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Layer.h"
#include "Utils/Hash.h"
#include "Widgets/Button.h"

namespace kz2 {
namespace {

constexpr const char* LayoutScene = "pausescreen3";
constexpr const char* LogoScene = "loadinglogo_2";
constexpr const char* BackgroundImage = "res/bck_ab.png";
constexpr const char* ResumeFrame = "ui/buttons/resume.png";
constexpr const char* ResumePressedFrame = "ui/buttons/resume-on.png";
// Drawing order inside the root layer, back to front: the white base at 0, the blurred picture,
// the paper, the tint, then the layout with its logo and button.
constexpr int BlurZOrder = 10;
constexpr int BackgroundZOrder = 18;
constexpr int OverlayZOrder = 19;
constexpr int LayoutZOrder = 20;
constexpr std::uint8_t DefaultBackgroundOpacity = 204;
constexpr int BlurStep = 1; // pixels
constexpr float Half = 0.5f;

struct ThemeTint {
    std::uint32_t theme; // name hash
    eng::Color3B overlay;
    int backgroundOpacity; // -1 keeps the tuned value
};
constexpr ThemeTint ThemeTints[] = {
    {constexpr_sdbm("sleepy"), {102, 141, 159}, 70},
    {constexpr_sdbm("desert"), {251, 239, 223}, -1},
    {constexpr_sdbm("space"), {91, 131, 154}, -1},
};
constexpr eng::Color3B OtherThemes {248, 248, 248};

// The game scene's layers in the order it draws them.
constexpr SceneLayerIndex CapturedLayers[] = {SceneLayerIndex::Background, SceneLayerIndex::BackOverlay,
    SceneLayerIndex::World, SceneLayerIndex::Fade, SceneLayerIndex::OverFade, SceneLayerIndex::Topmost};

// The cast drops any fraction, so 204.7 becomes 204. The tuned value has to lie between 0 and 255,
// the range of an opacity byte.
std::uint8_t tunedByte(std::string_view key)
{
    return static_cast<std::uint8_t>(GeneratorValuesManager::getInstance().getValueForKey(key));
}

} // namespace

void visitLayer(eng::RenderTexture* capture, SceneLayerIndex index)
{
    eng::Node* layer = capture ? getSceneLayerNode(index) : nullptr;
    if (layer == nullptr) {
        return;
    }
    // The capture draws through the interface camera, whatever the layer's own camera is.
    const std::uint16_t mask = layer->getCameraMask();
    layer->setCameraMask(PauseScreen::CaptureCameraMask, true);
    capture->visitNode(layer);
    layer->setCameraMask(mask, true);
}

// Themes are matched by hash, so the name must agree exactly with a table entry. With a default of
// 204, "sleepy" gives its own opacity of 70, "desert" keeps 204 because its entry is -1, and an
// unlisted or empty name gets the near-white tint with 204.
PauseTint pauseTintForTheme(std::string_view theme, std::uint8_t defaultBackgroundOpacity)
{
    const std::uint32_t hash = sdbm(theme);
    for (const ThemeTint& tint : ThemeTints) {
        if (tint.theme == hash) {
            return {tint.overlay,
                tint.backgroundOpacity < 0 ? defaultBackgroundOpacity
                                           : static_cast<std::uint8_t>(tint.backgroundOpacity)};
        }
    }
    return {OtherThemes, defaultBackgroundOpacity};
}

PauseScreen::PauseScreen() = default;

PauseScreen::~PauseScreen()
{
    // The hidden layers belong to the game scene and outlive this object, so they have to be made
    // visible here or they would stay hidden. The root layer is detached as well, because its
    // button's listener holds a plain pointer to this screen.
    dropBlurNode();
    uncoverLayers();
    if (_rootLayer) {
        _rootLayer->removeFromParent();
    }
}

eng::Node* PauseScreen::getBackground() const
{
    return _background.get();
}

void PauseScreen::load()
{
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    _rootLayer = eng::Layer::create();
    _rootLayer->setContentSize(visible);
    SceneFileCache& cache = SceneFileCache::getInstance();
    eng::Node* layout = cache.createNode(LayoutScene);

    // This opaque base is what allows coverLayers to hide the game: it fills the view even when no
    // blurred picture could be made.
    _rootLayer->addChild(eng::LayerColor::create({255, 255, 255, 255}, visible.width, visible.height), 0);
    if (ClassicBackgroundNode* paper = ClassicBackgroundNode::create(BackgroundImage)) {
        paper->setAnchorPoint({0.0f, 0.0f});
        paper->setPosition({0.0f, 0.0f});
        paper->setOpacity(DefaultBackgroundOpacity);
        paper->setBlendFunc(eng::BlendFunc::AlphaNonPremultiplied);
        _background = paper;
        _rootLayer->addChild(paper, BackgroundZOrder);
    }
    // Starts fully transparent; colorifyUIComponentsForTheme gives it a colour and an opacity at
    // each pause.
    _overlay = eng::LayerColor::create({255, 255, 255, 0}, visible.width, visible.height);
    _rootLayer->addChild(_overlay.get(), OverlayZOrder);

    _resumeButton = eng::ui::Button::create(
        ResumeFrame, ResumePressedFrame, ResumeFrame, eng::ui::TextureResType::Plist);
    _resumeButton->addClickEventListener([this](eng::Ref*) { onResumeButtonClicked(); });
    // Looked up before the logo is added below, so a node of the same name inside the logo scene
    // cannot be picked.
    eng::Node* buttonHolder = layout ? findFirstNodeWithName("button-placeholder", layout) : nullptr;
    if (layout != nullptr) {
        // Measured before the logo joins the layout, so the logo's size does not shift the
        // position worked out below.
        const float height = layout->getCascadeBoundingBox().size.height;
        if (eng::Node* logoHolder = findFirstNodeWithName("logo-placeholder", layout)) {
            if (eng::Node* logo = cache.createNode(LogoScene)) {
                logoHolder->addChild(logo);
            }
        }
        // Centred across the view whatever its width, its bottom half its height below the middle.
        layout->setAnchorPoint({Half, 0.0f});
        // With a view of 640 by 1136 and a layout 400 high, the bottom centre goes to (320, 368),
        // so the layout reaches from 368 to 768 around the middle at 568.
        layout->setPosition({visible.width * Half, visible.height * Half - height * Half});
        _rootLayer->addChild(layout, LayoutZOrder);
    }
    if (buttonHolder != nullptr) {
        buttonHolder->addChild(_resumeButton.get());
    } else {
        // A pause must always be resumable, with or without its layout.
        eng::reportf(
            "skeno/{}.scene: no node \"button-placeholder\"; the resume button is centred", LayoutScene);
        _resumeButton->setPosition({visible.width * Half, visible.height * Half});
        _rootLayer->addChild(_resumeButton.get(), LayoutZOrder);
    }
}

eng::Sprite* PauseScreen::getScreenAsSprite()
{
    // The frame's pixels that show the design, drawn at the screen's own scale: a frame wider than
    // the design has more pixels than points, and a picture drawn one point a pixel would fill only
    // part of the texture that the overlay stretches over the view.
    const eng::Director* director = eng::Director::getInstance();
    const eng::Size pixels = director->getViewport().size;
    const float visibleWidth = director->getVisibleSize().width;
    eng::RenderTexture* capture
        = eng::RenderTexture::create(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
    // addToScene accepts the null: the pause then opens without a picture, on the white base alone
    // with the paper and tint over it.
    if (capture == nullptr) {
        return nullptr;
    }
    // A viewport 1280 pixels wide over a view of 640 points gives a scale of 2. The fallback of 1
    // avoids dividing by a zero width.
    capture->setDrawScale(visibleWidth > 0.0f ? pixels.width / visibleWidth : 1.0f);
    capture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    for (SceneLayerIndex index : CapturedLayers) {
        visitLayer(capture, index);
    }
    capture->end();
    eng::Texture2D* texture = capture->getTexture();
    const eng::Size size = texture->getContentSize();
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture, {0.0f, 0.0f, size.width, size.height});
    sprite->setAnchorPoint({0.0f, 0.0f});
    sprite->setPosition({0.0f, 0.0f});
    // Render textures hold their rows bottom first, so the sprite is flipped to stand upright.
    sprite->setFlippedY(true);
    return sprite;
}

void PauseScreen::addToScene(eng::Node* parent, std::uint16_t cameraMask)
{
    if (!_rootLayer || parent == nullptr) {
        return;
    }
    // A picture left from a pause that ended some other way is replaced, not stacked.
    dropBlurNode();
    // Must precede the capture: layers still hidden by an earlier pause become visible again, and
    // coverLayers then starts from an empty list.
    uncoverLayers();
    const int radius
        = static_cast<int>(GeneratorValuesManager::getInstance().getValueForKey("pauseScreenBlurRadius"));
    eng::Sprite* screen = getScreenAsSprite();
    eng::Sprite* blurred = screen ? TextureBlur::create(screen->getTexture(), radius, BlurStep) : nullptr;
    if (blurred != nullptr) {
        // The blur's own sprite belongs to its render texture; the overlay shows the texture anew.
        _blurNode = eng::Sprite::createWithTexture(blurred->getTexture());
        // A sprite made from a bare texture knows nothing of the flip on the blur's own sprite, so
        // it is copied over.
        _blurNode->setFlippedY(blurred->isFlippedY());
    }
    if (_blurNode) {
        const eng::Size content = _blurNode->getContentSize();
        // Fits the picture to the window's width and scales the height by the same factor. Content
        // 1280 wide in a window of 640 gives 0.5; the position below, half the scaled size, then
        // puts the lower left corner at the origin.
        const float scale
            = content.width > 0.0f ? eng::Director::getInstance()->getWinSize().width / content.width : 1.0f;
        _blurNode->setScale(scale);
        _blurNode->setPosition({content.width * Half * scale, content.height * Half * scale});
        _rootLayer->addChild(_blurNode.get(), BlurZOrder);
    }
    // The tree may still hang on an earlier parent, and a node can have only one. Passing false
    // skips the cleanup, since the same tree is used again.
    _rootLayer->removeFromParentAndCleanup(false);
    parent->addChild(_rootLayer.get());
    // Applied to the whole tree after the picture has been added, so that this pause's new sprite
    // gets the mask too.
    _rootLayer->setCameraMask(cameraMask, true);
    coverLayers();
    // Read at every pause, so a change of character since the last one changes the tint.
    colorifyUIComponentsForTheme(CharactersManager::getInstance().getCurrentCharacterCategoryName());
}

void PauseScreen::colorifyUIComponentsForTheme(std::string_view theme)
{
    const std::uint8_t overlayOpacity = tunedByte("pauseScreenOverlayOpacity");
    const PauseTint tint = pauseTintForTheme(theme, tunedByte("pauseScreenOpacity"));
    if (_background) {
        _background->setOpacity(tint.backgroundOpacity);
    }
    if (_overlay) {
        _overlay->setColor(tint.overlay);
        _overlay->setOpacity(overlayOpacity);
    }
}

void PauseScreen::coverLayers()
{
    // The screen's opaque base hides the layers in its picture; drawing them beneath it every
    // paused frame would only cost fill.
    for (SceneLayerIndex index : CapturedLayers) {
        eng::Node* layer = getSceneLayerNode(index);
        // A layer that is already invisible is left out of the list, otherwise uncoverLayers would
        // reveal something the game itself had hidden.
        if (layer != nullptr && layer->isVisible()) {
            layer->setVisible(false);
            _coveredLayers.emplace_back(layer);
        }
    }
}

void PauseScreen::uncoverLayers()
{
    for (const eng::RefPtr<eng::Node>& layer : _coveredLayers) {
        layer->setVisible(true);
    }
    // Clearing the list makes a repeated call harmless, which matters because several paths out of
    // a pause end up here.
    _coveredLayers.clear();
}

void PauseScreen::dropBlurNode()
{
    if (_blurNode) {
        _blurNode->removeFromParent();
        _blurNode = nullptr;
    }
}

void PauseScreen::onResumeButtonClicked()
{
    dropBlurNode();
    Message resume(Msg_Resume_From_Pause);
    sendMessage(resume);
    // This drops the picture and uncovers the layers again if need be; both do nothing the second
    // time, and the parent check inside copes with a tree that is already detached.
    removeFromParent();
}

void PauseScreen::removeFromParent()
{
    dropBlurNode();
    uncoverLayers();
    if (_rootLayer && _rootLayer->getParent() != nullptr) {
        _rootLayer->removeFromParentAndCleanup(false);
    }
}

bool PauseScreen::isEnabled() const
{
    // Being attached is the only record of a pause in progress; there is no separate flag to keep
    // in step.
    return _rootLayer && _rootLayer->getParent() != nullptr;
}

} // namespace kz2
