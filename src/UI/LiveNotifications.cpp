/*
 * Builds small icon-and-text banners and shows them stacked at the sides of the screen, standard
 * ones for a few seconds and persistent ones until dismissed. The free functions only build a
 * banner and send a message; the manager does the rest when handleMessage receives it. It keeps
 * one holder node per id in a separate list for each kind, so a second post with a known id swaps
 * the banner inside the holder. A new holder is filled and measured first, then placed against
 * both lists, then slid in. setParentNode has to run before the first post, because it supplies
 * both the layer and the notch inset that placement subtracts.
 */
#include "UI/LiveNotifications.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Core/NotificationCenter.h"
#include "EngineExt/NodeHelpers.h"
#include "Platform/AudioManager.h"
#include "Platform/PlatformMessages.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Utils/Hash.h"
#include "Utils/NodeFunctions.h"
#include "Widgets/ImageView.h"
#include "Widgets/Text.h"

#include <algorithm>
#include <fmt/format.h>

namespace kz2 {
namespace {

constexpr const char* BannerScene = "livenotification2";
constexpr const char* DefaultSound = "collect2";
constexpr float StandardDuration = 2.0f; // only marks the kind; the display times are below
constexpr float PersistentIconSize = 65.0f; // points
constexpr float IconTextGap = 2.0f; // points
constexpr float CardTextMargin = 18.0f; // points of card right of the text, as its slice insets
constexpr float SlideSeconds = 0.1f;
constexpr float SlideEaseRate = 2.0f;
constexpr float EdgeGap = 3.0f; // points between a resting banner and the screen's edge
constexpr float StandardSeconds = 3.0f;
constexpr float ExtensionSeconds = 1.0f; // added for each replacement while shown
constexpr float StandardBelowTop = 250.0f; // points from the top to a first standard banner
constexpr float StandardTopLimit = 50.0f; // points kept free above standard banners
constexpr float PersistentBelowTop = 175.0f;
constexpr eng::Vec2 PersistentAnchor {0.0f, 1.0f}; // its place is its top-left corner
constexpr float NotchDesignHeight = 52.0f; // the notch whose inset gains two points
// Tags on a standard holder tell callbackAfterDelay whether its banner was swapped during the wait
// that has just ended.
constexpr int FreshTag = 1;
constexpr int ReplacedTag = 2;

// Posts with id 0 each get a new key, hashed from "ANON_1", "ANON_2" and so on, so they stack
// instead of replacing one another. The counter runs for the life of the program.
std::uint64_t nextAnonymousId()
{
    static int counter = 0;
    ++counter;
    return sdbm(fmt::format("ANON_{}", counter));
}

// An iconSize of 0 or less keeps the icon at its natural width. Returns null when the scene gives
// no node; a missing icon, label or card only skips its own step.
eng::Node* buildBanner(const std::string& icon, const std::string& text, float iconSize)
{
    eng::Node* banner = SceneFileCache::getInstance().createNode(BannerScene);
    if (banner == nullptr) {
        return nullptr;
    }
    auto* image = dynamic_cast<eng::ui::ImageView*>(findFirstNodeWithName("NotificationIcon", banner));
    auto* label = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("NotificationText", banner));
    float iconRight = 0.0f;
    if (image != nullptr) {
        image->loadTexture(icon, eng::ui::TextureResType::Plist);
        const float width = image->getContentSize().width;
        if (iconSize > 0.0f && width > 0.0f) {
            // One factor scales both axes, so the icon keeps its proportions: a frame 130 wide
            // with iconSize 65 gets 0.5. The width test avoids dividing by zero.
            image->setScale(iconSize / width);
        }
        // The icon's x is taken as its left edge. getContentSize ignores the scale, so a resized
        // icon has to count with iconSize and not with width.
        iconRight = image->getPositionX() + (iconSize > 0.0f ? iconSize : width);
    }
    if (label != nullptr) {
        label->setString(text);
        label->setPositionX(iconRight + IconTextGap);
        // The card stretches under a text longer than the line it was drawn for.
        if (eng::Node* card = findFirstNodeWithName("card", banner)) {
            // For a label at x 80, 200 wide and scaled by 0.5, this gives 80 + 100 + 18 = 198. A
            // card 180 wide grows to 198, while one 250 wide stays as it is.
            const float textRight
                = label->getPositionX() + label->getContentSize().width * label->getScaleX() + CardTextMargin;
            const eng::Size size = card->getContentSize();
            card->setContentSize({std::max(size.width, textRight), size.height});
        }
    }
    // Cleared before measuring, so that a size set earlier cannot count towards the box of what
    // the banner shows.
    banner->setContentSize({0.0f, 0.0f});
    banner->setContentSize(banner->getCascadeBoundingBox().size);
    return banner;
}

int topInsetForNotch(int notch)
{
    // Adds two points per 52 of notch height and drops the fraction: 52 gives 54, 26 gives 27, 40
    // gives 41, and 0 stays 0.
    return static_cast<int>(static_cast<float>(notch) + 2.0f * static_cast<float>(notch) / NotchDesignHeight);
}

void playBannerSound(const std::string& sound)
{
    if (AudioManager* audio = AudioManager::getInstance()) {
        audio->playEffect(
            resourceHelper::getAudioFile(sound.empty() ? DefaultSound : sound), false, 1.0f, 0.0f, 1.0f);
    }
}

// Returns end() when the id is unknown. The iterator is no longer valid once the vector has grown
// or the entry is erased.
auto findHolder(std::vector<LiveNotificationsManager::Holder>& holders, std::uint64_t id)
{
    return std::find_if(holders.begin(), holders.end(), [id](const auto& holder) { return holder.id == id; });
}

} // namespace

eng::Node* createLiveNotificationBanner(const std::string& icon, const std::string& text)
{
    return buildBanner(icon, text, 0.0f);
}

eng::Node* createLiveNotificationBannerWithIconSize(
    const std::string& icon, int iconSize, const std::string& text)
{
    return buildBanner(icon, text, static_cast<float>(iconSize));
}

void postLiveNotification(
    const std::string& icon, const std::string& text, const std::string& sound, std::uint64_t id)
{
    // When no banner could be built the message still goes out with a null one, and handleMessage
    // ignores it.
    MsgPostLiveNotification post(createLiveNotificationBanner(icon, text), StandardDuration, sound, id);
    sendMessage(post);
}

void postPersistentLiveNotification(
    const std::string& icon, const std::string& text, std::uint64_t id, const std::string& sound)
{
    // The zero duration is what sends this post down the persistent path in handleMessage.
    MsgPostLiveNotification post(
        createLiveNotificationBannerWithIconSize(icon, static_cast<int>(PersistentIconSize), text), 0.0f,
        sound, id);
    sendMessage(post);
}

void updateLiveNotification(const std::string& text, std::uint64_t id)
{
    MsgUpdateLiveNotification update(text, id);
    sendMessage(update);
}

void dismissLiveNotification(std::uint64_t id)
{
    MsgDismissLiveNotification dismiss(id);
    sendMessage(dismiss);
}

void LiveNotificationsManager::setParentNode(eng::Node* layer)
{
    _layer = layer;
    MsgPlatformInt notch(Msg_Device_Get_TopNotchHeight);
    // The height is read back from the same message object, so the reply has to be in it by the
    // time sendMessage returns.
    sendMessage(notch);
    _topInset = topInsetForNotch(notch.value);
}

void LiveNotificationsManager::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Post_Live_Notification:
        if (auto* post = message.as<MsgPostLiveNotification>(); post != nullptr && post->banner) {
            if (post->duration > 0.0f) {
                handleStandardNotification(*post);
            } else {
                handlePersistentNotification(*post);
            }
        }
        break;
    case Msg_Update_Live_Notification:
        if (const auto* update = message.as<MsgUpdateLiveNotification>()) {
            updateText(*update);
        }
        break;
    case Msg_Dismiss_Live_Notification:
        if (const auto* dismiss = message.as<MsgDismissLiveNotification>()) {
            dismissPersistentNotification(dismiss->id);
        }
        break;
    default:
        break;
    }
}

bool LiveNotificationsManager::fillHolder(eng::Node* holder, eng::Node* banner, eng::Size& size) const
{
    // Emptied first so that the measured size is that of the new banner alone.
    holder->removeAllChildren();
    addNodeToLayerWithCameraMask(banner, holder, 0);
    size = holder->getCascadeBoundingBox().size;
    // A holder that is shown or still has actions keeps its place, size and anchor; only its child
    // has changed. The callers stop on false, so no second slide is started on it.
    if (holder->getNumberOfRunningActions() > 0 || holder->getParent() != nullptr) {
        return false;
    }
    holder->setContentSize(size);
    // With the anchor at the lower left, the position is the banner's bottom-left corner, which
    // standardBand relies on. The persistent path sets its own anchor afterwards.
    holder->setAnchorPoint({0.0f, 0.0f});
    return true;
}

namespace {

// The height a banner covers where it rests: standard banners stand on their place, lasting ones
// hang from it.
struct Band {
    float low;
    float high;
};

Band standardBand(const eng::Node* holder)
{
    // The slides move holders only sideways, so the y read here is already the resting one while a
    // banner is still coming in.
    const float y = holder->getPositionY();
    return {y, y + holder->getContentSize().height};
}

Band persistentBand(const eng::Node* holder)
{
    const float y = holder->getPositionY();
    return {y - holder->getContentSize().height, y};
}

// Standard banners rest at the right edge and lasting ones at the left: two wide ones meet.
bool meetAcross(float standardWidth, float persistentWidth)
{
    // On a screen 400 wide, a standard banner of 200 starts at 197. A persistent one of 200 ends
    // at 202, so they meet; one of 190 ends at 192 and they pass side by side.
    const float screenWidth = eng::Director::getInstance()->getVisibleSize().width;
    const float persistentRight = EdgeGap - 1.0f + persistentWidth; // in from one point beyond the edge
    return screenWidth - EdgeGap - standardWidth < persistentRight;
}

using Holders = std::vector<LiveNotificationsManager::Holder>;

// The heights covered by the banners on screen that a new one of this width and kind must miss.
std::vector<Band> obstacles(
    const Holders& standards, const Holders& persistents, std::uint64_t id, float width, bool standard)
{
    std::vector<Band> bands;
    for (const auto& other : standards) {
        // The holder being placed is already in its list but has no parent yet, so it is not its
        // own obstacle. The id test covers the same case for a holder already shown, and only
        // within its own kind, since the two lists do not share ids.
        if (other.node->getParent() == nullptr || (standard && other.id == id)) {
            continue;
        }
        // Banners of the same kind share a screen edge and so always count; those of the other
        // kind count only when the two widths reach each other.
        if (standard || meetAcross(other.node->getContentSize().width, width)) {
            bands.push_back(standardBand(other.node.get()));
        }
    }
    for (const auto& other : persistents) {
        if (other.node->getParent() == nullptr || (!standard && other.id == id)) {
            continue;
        }
        if (!standard || meetAcross(width, other.node->getContentSize().width)) {
            bands.push_back(persistentBand(other.node.get()));
        }
    }
    return bands;
}

} // namespace

float LiveNotificationsManager::placeStandardBanner(std::uint64_t id, eng::Size size) const
{
    const float screenHeight = eng::Director::getInstance()->getVisibleSize().height;
    // With a screen 1000 high and no inset, start is 750 and topLimit 950. Banners 60 high then
    // take 750, 811 and 872; a fourth would end at 993, so it goes to 690, and a fifth to 629.
    const float start = screenHeight - StandardBelowTop - static_cast<float>(_topInset);
    const float topLimit = screenHeight - StandardTopLimit - static_cast<float>(_topInset);
    const float height = size.height;
    float y = start + height > topLimit ? start - height : start;
    // Lasting banners wide enough to meet this one stand in its way as the other standard ones do.
    const std::vector<Band> others = obstacles(_standard, _persistent, id, size.width, true);
    // Each move is to a free side of the banner it met, so the scan settles; the bound only guards
    // against a crowd that leaves no room.
    const std::size_t maxScans = others.size() * others.size() + 1;
    for (std::size_t scan = 0; scan < maxScans; ++scan) {
        const auto met = std::ranges::find_if(others,
            [&](const Band& band) { return std::min(band.high, y + height) > std::max(y, band.low); });
        if (met == others.end()) {
            break;
        }
        // Bands that begin at or above start push the banner up, and those that begin below it
        // push it down. The column therefore fills upwards first and then continues downwards.
        y = met->low < start ? met->low - 1.0f - height : met->high + 1.0f;
        if (y + height > topLimit) {
            y = start - height;
        }
    }
    return y;
}

float LiveNotificationsManager::placePersistentBanner(std::uint64_t id, eng::Size size) const
{
    const float screenHeight = eng::Director::getInstance()->getVisibleSize().height;
    const float height = size.height;
    float y = screenHeight - PersistentBelowTop - static_cast<float>(_topInset);
    const std::vector<Band> others = obstacles(_standard, _persistent, id, size.width, false);
    // Each move puts the banner wholly below the band it met, and y only falls, so no band is met
    // twice. One pass per band and a last one that finds nothing are enough.
    const std::size_t maxScans = others.size() + 1;
    for (std::size_t scan = 0; scan < maxScans; ++scan) {
        const auto met = std::ranges::find_if(others,
            [&](const Band& band) { return std::max(y - height, band.low) < std::min(band.high, y); });
        if (met == others.end()) {
            break;
        }
        // Here y is the top edge. On a screen 1000 high with no inset the first banner hangs from
        // 825; if it is 60 high it covers 765 to 825, and the next hangs from 764.
        y = met->low - 1.0f;
    }
    return y;
}

void LiveNotificationsManager::handleStandardNotification(MsgPostLiveNotification& post)
{
    const std::uint64_t id = post.id != 0 ? post.id : nextAnonymousId();
    eng::RefPtr<eng::Node> holder;
    if (auto found = findHolder(_standard, id); found != _standard.end()) {
        holder = found->node;
        // Does not restart the running wait; callbackAfterDelay sees the tag when that wait ends
        // and adds time then.
        holder->setTag(ReplacedTag);
    } else {
        holder = eng::Node::create();
        holder->setTag(FreshTag);
        _standard.push_back({id, holder});
    }
    eng::Size size;
    if (!fillHolder(holder.get(), post.banner.get(), size)) {
        // The sequence started by the first post goes on running with that post's sound and
        // callback; those of the replacing post are not used.
        return;
    }
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // Starts with its left edge on the screen's right edge. At width 200 on a screen 400 wide it
    // slides from 400 to 197, which leaves the 3 point gap.
    holder->setPosition({visible.width, placeStandardBanner(id, size)});
    // Copied out because the closure runs after the slide, when the message may be gone.
    const std::string sound = post.sound;
    const std::function<void()> callback = post.callback;
    const float width = size.width;
    holder->runAction(eng::Sequence::create(
        {eng::EaseOut::create(eng::MoveBy::create(SlideSeconds, {-(width + EdgeGap), 0.0f}), SlideEaseRate),
            eng::CallFunc::create([sound, callback] {
                playBannerSound(sound);
                if (callback) {
                    callback();
                }
            }),
            eng::DelayTime::create(StandardSeconds),
            eng::CallFunc::create([this, holder, id, width] { callbackAfterDelay(holder, id, width); })}));
    if (_layer) {
        // Without a layer the holder stays listed but has no parent, so obstacles() passes over
        // it.
        addNodeToLayerWithCameraMask(holder.get(), _layer.get(), 0);
    }
}

// The holder comes by value: erasing its list entry below may drop the last other hold on it.
// NOLINTBEGIN(performance-unnecessary-value-param)
void LiveNotificationsManager::callbackAfterDelay(
    eng::RefPtr<eng::Node> holder, std::uint64_t id, float width)
// NOLINTEND(performance-unnecessary-value-param)
{
    // The tag is a flag and not a count: two replacements during the first three seconds add one
    // second together. Another one during that extra second adds one more, because the tag was
    // reset.
    if (holder->getTag() == ReplacedTag) {
        holder->setTag(FreshTag);
        holder->runAction(eng::Sequence::create({eng::DelayTime::create(ExtensionSeconds),
            eng::CallFunc::create([this, holder, id, width] { callbackAfterDelay(holder, id, width); })}));
        return;
    }
    // The entry goes before the slide out, so a post with this id arriving meanwhile gets a fresh
    // holder, and the space is free for others. Comparing the node leaves an entry alone if it
    // belongs to a different holder.
    if (auto found = findHolder(_standard, id); found != _standard.end() && found->node == holder) {
        _standard.erase(found);
    }
    holder->runAction(eng::Sequence::create(
        {eng::EaseIn::create(eng::MoveBy::create(SlideSeconds, {width, 0.0f}), SlideEaseRate),
            eng::RemoveSelf::create()}));
}

void LiveNotificationsManager::handlePersistentNotification(MsgPostLiveNotification& post)
{
    eng::RefPtr<eng::Node> holder;
    // The id is used as given, so persistent posts with id 0 all share one holder. Replacing needs
    // no tag here, as there is no wait to extend.
    if (auto found = findHolder(_persistent, post.id); found != _persistent.end()) {
        holder = found->node;
    } else {
        holder = eng::Node::create();
        _persistent.push_back({post.id, holder});
    }
    eng::Size size;
    if (!fillHolder(holder.get(), post.banner.get(), size)) {
        return;
    }
    // A lasting banner hangs below its place, as the stacking takes it to: drawn upwards from there
    // it would reach into the score card's best-score oval.
    holder->setAnchorPoint(PersistentAnchor);
    // Starts with its right edge one point off the screen. At width 200 it goes from -201 to 2,
    // the left edge that meetAcross assumes.
    holder->setPosition({-1.0f - size.width, placePersistentBanner(post.id, size)});
    const std::string sound = post.sound;
    const std::function<void()> callback = post.callback;
    holder->runAction(eng::Sequence::create(
        {eng::EaseOut::create(eng::MoveBy::create(SlideSeconds, {size.width + EdgeGap, 0.0f}), SlideEaseRate),
            eng::CallFunc::create([sound, callback] {
                playBannerSound(sound);
                if (callback) {
                    callback();
                }
            })}));
    if (_layer) {
        addNodeToLayerWithCameraMask(holder.get(), _layer.get(), 0);
    }
}

void LiveNotificationsManager::updateText(const MsgUpdateLiveNotification& update)
{
    // Only persistent banners are searched, so the id of a standard one, or an unknown id, changes
    // nothing.
    auto found = findHolder(_persistent, update.id);
    if (found == _persistent.end()) {
        return;
    }
    if (auto* label
        = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("NotificationText", found->node.get()))) {
        // Sets the string alone; the card's width and the holder's size used for stacking stay as
        // they were when posted.
        label->setString(update.text);
    }
}

void LiveNotificationsManager::dismissPersistentNotification(std::uint64_t id)
{
    auto found = findHolder(_persistent, id);
    if (found == _persistent.end()) {
        return;
    }
    // Takes its own reference before the erase, which ends the list's hold and makes the iterator
    // unusable.
    eng::RefPtr<eng::Node> holder = found->node;
    // Once the entry is gone, a second dismissal of the id does nothing, and the banner sliding
    // out no longer blocks a new one.
    _persistent.erase(found);
    const float width = holder->getContentSize().width;
    holder->runAction(eng::Sequence::create(
        {eng::EaseOut::create(eng::MoveBy::create(SlideSeconds, {-(width + EdgeGap), 0.0f}), SlideEaseRate),
            eng::RemoveSelf::create()}));
}

} // namespace kz2
