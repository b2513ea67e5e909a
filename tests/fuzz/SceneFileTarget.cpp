// The scene files that the game's nodes, their custom labels and their timelines are built from.
#include "FuzzSupport.h"

#include "Base/Ref.h"
#include "Scene/Node.h"
#include "Timeline/SceneReader.h"
#include "Timeline/Timeline.h"

#include <algorithm>

namespace {

constexpr std::size_t MaxCustomProperty = 64; // bytes: what the reader promises to keep at most
constexpr int PlayedFrames = 4; // steps of a timeline after its jump to the end
constexpr float FrameSeconds = 1.0f / eng::TimelineFramesPerSecond;

void checkLabels(const eng::Node* node)
{
    kz2::fuzz::require(node->getCustomProperty().size() <= MaxCustomProperty, "a custom label is short");
    for (const eng::Node* child : node->getChildren()) {
        checkLabels(child);
    }
}

// The action manager holds each node that runs a timeline: stopped, the tree goes with the pool.
void stopTimelines(eng::Node* node)
{
    node->stopAllActions();
    for (eng::Node* child : node->getChildren()) {
        stopTimelines(child);
    }
}

// Plays the timeline that the root carries over the nodes it was built with: a whole pass at once,
// then a few frames of the next.
void play(eng::Node* root)
{
    auto* timeline = dynamic_cast<eng::Timeline*>(root->getActionByTag(eng::TimelineActionTag));
    if (!timeline) {
        return;
    }
    timeline->gotoFrameAndPlay(0, true);
    timeline->step(static_cast<float>(std::max(timeline->getDuration(), 1)) * FrameSeconds);
    for (int i = 0; i < PlayedFrames; ++i) {
        timeline->step(FrameSeconds);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kz2::fuzz::quietReports();
    const std::string_view content = kz2::fuzz::asText(data, size);
    eng::Node* root = eng::SceneReader::createNodeWithContent(content, "fuzz.scene");
    kz2::fuzz::require(root != nullptr, "a scene file always gives a node");
    checkLabels(root);
    const auto* carried = dynamic_cast<eng::Timeline*>(root->getActionByTag(eng::TimelineActionTag));
    const eng::Timeline* alone = eng::SceneReader::createTimelineWithContent(content, "fuzz.scene");
    kz2::fuzz::require(!carried || (alone && alone->getDuration() == carried->getDuration()),
        "the timeline read alone is the one the scene carries");
    play(root);
    stopTimelines(root);
    eng::AutoreleasePool::instance().drain();
    return 0;
}
