#pragma once

#include <string>
#include <string_view>

namespace eng {

class Node;
class Timeline;

// Builds nodes from scene files (the format is described in docs/content.md). It loads the sprite
// sheets a file names before building. Loaded nodes pass opacity and colour on, and a root whose
// file has a timeline carries it under `TimelineActionTag`, paused at frame 0; a nested scene
// carries its own. A missing or malformed file gives one report naming it and an empty node.
class SceneReader {
public:
    // Autoreleased; never null.
    static Node* createNode(std::string_view file);
    // `source` names the file in reports.
    static Node* createNodeWithContent(std::string_view content, std::string_view source);
    // The file's timeline, autoreleased and stopped at frame 0; null (without a report) when the
    // file has none, null with a report when the file is missing or malformed.
    static Timeline* createTimeline(std::string_view file);
    static Timeline* createTimelineWithContent(std::string_view content, std::string_view source);
};

} // namespace eng
