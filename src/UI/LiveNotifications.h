#pragma once

#include "Base/Ref.h"
#include "Core/Message.h"
#include "Scene/Node.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kz2 {

// `Msg_Post_Live_Notification`: a banner built by the posting functions. A duration above 0 makes a
// standard banner (in at the right, out after its fixed time), 0 or less a persistent one (in at the
// left until dismissed). An empty sound plays "collect2"; id 0 is anonymous.
struct MsgPostLiveNotification : Payload<MsgPostLiveNotification, "MsgPostLiveNotification"> {
    eng::RefPtr<eng::Node> banner;
    float duration = 0.0f;
    std::string sound;
    std::function<void()> callback;
    std::uint64_t id = 0;

    MsgPostLiveNotification(eng::Node* node, float seconds, std::string soundName, std::uint64_t bannerId)
        : Payload(Msg_Post_Live_Notification)
        , banner(node)
        , duration(seconds)
        , sound(std::move(soundName))
        , id(bannerId)
    {
    }
};

// `Msg_Update_Live_Notification`: the new text of a persistent banner.
struct MsgUpdateLiveNotification : Payload<MsgUpdateLiveNotification, "MsgUpdateLiveNotification"> {
    std::string text;
    std::uint64_t id = 0;

    MsgUpdateLiveNotification(std::string newText, std::uint64_t bannerId)
        : Payload(Msg_Update_Live_Notification)
        , text(std::move(newText))
        , id(bannerId)
    {
    }
};

// `Msg_Dismiss_Live_Notification`.
struct MsgDismissLiveNotification : Payload<MsgDismissLiveNotification, "MsgDismissLiveNotification"> {
    std::uint64_t id = 0;

    explicit MsgDismissLiveNotification(std::uint64_t bannerId)
        : Payload(Msg_Dismiss_Live_Notification)
        , id(bannerId)
    {
    }
};

// The banner scene with the icon frame and the text set, sized to what it shows.
eng::Node* createLiveNotificationBanner(const std::string& icon, const std::string& text);
// The same with the icon scaled to `iconSize` points wide.
eng::Node* createLiveNotificationBannerWithIconSize(
    const std::string& icon, int iconSize, const std::string& text);

void postLiveNotification(
    const std::string& icon, const std::string& text, const std::string& sound, std::uint64_t id);
void postPersistentLiveNotification(
    const std::string& icon, const std::string& text, std::uint64_t id, const std::string& sound);
void updateLiveNotification(const std::string& text, std::uint64_t id);
void dismissLiveNotification(std::uint64_t id);

// Lays the posted banners out on the interface layer it is given and slides them in and out.
class LiveNotificationsManager {
public:
    void setParentNode(eng::Node* layer);
    void handleMessage(Message& message);

    // Where a new banner of the given size rests, given the others on screen.
    float placeStandardBanner(std::uint64_t id, eng::Size size) const;
    float placePersistentBanner(std::uint64_t id, eng::Size size) const;

    struct Holder {
        std::uint64_t id = 0;
        eng::RefPtr<eng::Node> node;
    };
    const std::vector<Holder>& standardHolders() const { return _standard; }
    const std::vector<Holder>& persistentHolders() const { return _persistent; }
    int getTopInset() const { return _topInset; }

private:
    void handleStandardNotification(MsgPostLiveNotification& post);
    void handlePersistentNotification(MsgPostLiveNotification& post);
    void updateText(const MsgUpdateLiveNotification& update);
    void dismissPersistentNotification(std::uint64_t id);
    void callbackAfterDelay(eng::RefPtr<eng::Node> holder, std::uint64_t id, float width);
    // Replaces the holder's banner; false when the holder is already on screen.
    bool fillHolder(eng::Node* holder, eng::Node* banner, eng::Size& size) const;

    eng::RefPtr<eng::Node> _layer;
    std::vector<Holder> _standard;
    std::vector<Holder> _persistent;
    int _topInset = 0;
};

} // namespace kz2
