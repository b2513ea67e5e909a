/*
 * Turns the JSON text of a scene file into a tree of nodes. The text is parsed and its outer shape
 * checked, the sprite sheets it names are loaded, the tree is built depth first, and the timeline
 * is run on the finished root. Sheets go before nodes because nodes look their frames up by name
 * in the shared sprite frame cache. A node of type "scene" sends another file through the same
 * steps with a `Reading` one level deeper. Bad input is reported and replaced by a default, an
 * empty node or nothing, so building a scene still ends in a node.
 */
#include "Timeline/SceneReader.h"

#include "Base/Report.h"
#include "Files/FileUtils.h"
#include "Particles/ParticleSystem.h"
#include "Render/Scale9Sprite.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Render/Texture2D.h"
#include "Text/Label.h"
#include "Timeline/Timeline.h"

#include "Timeline/SceneJson.h"
#include "Timeline/SceneWidgets.h"

#include <rapidjson/error/en.h>

#include <optional>
#include <vector>

namespace eng {
namespace {

constexpr std::string_view FormatName = "kz2-scene";
constexpr int MaxNesting = 16; // scenes within scenes; deeper means a scene that contains itself
constexpr std::size_t MaxCustomProperty = 64; // bytes: a label, never a payload

using namespace scenejson;

// The channels are checked together before one is narrowed to a byte: [255, 128, 0] passes, while
// [256, 0, 0] and [1.0, 0, 0] are reported and leave the node's colour alone.
std::optional<Color3B> colour(const Json& node, const Reading& reading)
{
    auto found = node.FindMember("color");
    if (found == node.MemberEnd()) {
        return std::nullopt;
    }
    const Json& v = found->value;
    auto channel = [](const Json& c) { return c.IsInt() && c.GetInt() >= 0 && c.GetInt() <= 255; };
    // Kind and length are settled first, because RapidJSON asserts when a value that is not an
    // array is indexed.
    if (!v.IsArray() || v.Size() != 3 || !channel(v[0]) || !channel(v[1]) || !channel(v[2])) {
        reportf("{}: \"color\" must be three integers from 0 to 255", reading.source);
        return std::nullopt;
    }
    auto byte = [](const Json& c) { return static_cast<std::uint8_t>(c.GetInt()); };
    return Color3B {byte(v[0]), byte(v[1]), byte(v[2])};
}

// Declared ahead because the two call each other: `buildTree` reaches `loadNested` through
// `makeNode`, and `loadNested` comes back through `loadDocument`.
Node* buildTree(const Json& description, const Reading& reading);
Node* loadNested(std::string_view name, const Reading& reading);

// Null when the cache has no frame of that name; `makeNineSlice` tests for this before it reads
// the frame's size.
SpriteFrame* findFrame(const std::string& name, const Reading& reading)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (frame) {
        // Themes find the frame again by the name it was looked up by.
        frame->setName(name);
    } else {
        reportfOnce("{}: no sprite frame \"{}\"", reading.source, name);
    }
    return frame;
}

Node* makeSprite(const Json& description, const Reading& reading)
{
    Sprite* sprite = Sprite::create();
    if (auto name = text(description, "frame", reading)) {
        sprite->setSpriteFrame(findFrame(*name, reading));
    }
    if (auto flip = description.FindMember("flip"); flip != description.MemberEnd()) {
        const Json& v = flip->value;
        // Both axes are needed, even to flip one: [true, false] mirrors along x only.
        if (v.IsArray() && v.Size() == 2 && v[0].IsBool() && v[1].IsBool()) {
            sprite->setFlippedX(v[0].GetBool());
            sprite->setFlippedY(v[1].GetBool());
        } else {
            reportf("{}: \"flip\" must be two booleans", reading.source);
        }
    }
    if (auto blend = text(description, "blend", reading)) {
        if (*blend == "additive") {
            sprite->setBlendFunc(BlendFunc::Additive);
        } else if (*blend != "normal") {
            // "normal" needs no call, and an unknown word is treated like it after the report: the
            // sprite keeps the blend it was created with.
            reportf("{}: unknown blend \"{}\"", reading.source, *blend);
        }
    }
    return sprite;
}

Node* makeNineSlice(const Json& description, const Reading& reading)
{
    std::string name = text(description, "frame", reading).value_or("");
    SpriteFrame* frame = findFrame(name, reading);
    if (!frame) {
        return Scale9Sprite::create();
    }
    Rect centre;
    if (auto insets = description.FindMember("insets"); insets != description.MemberEnd()) {
        const Json& v = insets->value;
        if (v.IsArray() && v.Size() == 4 && v[0].IsNumber() && v[1].IsNumber() && v[2].IsNumber()
            && v[3].IsNumber()) {
            // Insets are measured on the frame's original size, and on its rectangle when no
            // original size is recorded.
            Size size = frame->getOriginalSize().empty() ? frame->getRect().size : frame->getOriginalSize();
            float left = v[0].GetFloat();
            float top = v[1].GetFloat();
            // The file gives left, top, right and bottom margins; the sprite wants the stretchable
            // middle. A 100 by 40 frame with [10, 5, 20, 5] gives a centre at (10, 5) of 70 by 30.
            centre = {left, top, size.width - left - v[2].GetFloat(), size.height - top - v[3].GetFloat()};
        } else {
            reportf("{}: \"insets\" must be four numbers", reading.source);
        }
    }
    Node* slices = Scale9Sprite::createWithSpriteFrame(frame, centre);
    // Only a starting value: an "anchor" key replaces it later in `applyProperties`.
    slices->setAnchorPoint({0.5f, 0.5f});
    return slices;
}

Node* makeText(const Json& description, const Reading& reading)
{
    std::string align = text(description, "align", reading).value_or("left");
    TextHAlignment horizontal = TextHAlignment::Left;
    if (align == "center") {
        horizontal = TextHAlignment::Center;
    } else if (align == "right") {
        horizontal = TextHAlignment::Right;
    } else if (align != "left") {
        reportf("{}: unknown text alignment \"{}\"", reading.source, align);
    }
    Label* label = Label::createWithTTF(text(description, "text", reading).value_or(""),
        text(description, "font", reading).value_or(""), number(description, "fontSize", reading).value_or(0),
        {}, horizontal);
    label->setAnchorPoint({0.5f, 0.5f});
    return label;
}

// The node of one description, without its common properties and children.
Node* makeNode(const Json& description, const Reading& reading)
{
    // A "type" of the wrong kind is reported by `text` and then counts as missing, so it also
    // gives a plain node.
    std::string type = text(description, "type", reading).value_or("node");
    if (type == "node") {
        return Node::create();
    }
    if (type == "sprite") {
        return makeSprite(description, reading);
    }
    if (type == "nineSlice") {
        return makeNineSlice(description, reading);
    }
    if (type == "text") {
        return makeText(description, reading);
    }
    if (type == "particle") {
        std::string file = text(description, "file", reading).value_or("");
        // A particle file that fails still leaves an empty node in its place, so the position,
        // name and children of the description are kept.
        if (Node* particles = ParticleSystem::create(file)) {
            return particles;
        }
        reportfOnce("{}: particle file \"{}\" does not load", reading.source, file);
        return Node::create();
    }
    if (type == "scene") {
        // The nested scene's root stands in for this node. The properties of this description are
        // applied over those the nested file gave its root, and its children are added beside the
        // nested ones.
        return loadNested(text(description, "scene", reading).value_or(""), reading);
    }
    // Asked last, so the types handled above never reach the widget table. Null here means the
    // word is unknown there too, and `buildTree` then drops the node with its whole subtree.
    if (Node* widget = makeWidget(type, description, reading)) {
        return widget;
    }
    reportf("{}: unknown node type \"{}\"", reading.source, type);
    return nullptr;
}

// Runs after the node's maker, so a key given here wins over what the maker set. A missing or
// unusable key leaves the node's present value.
void applyProperties(Node* node, const Json& d, const Reading& reading)
{
    if (auto size = pair(d, "size", reading)) {
        node->setContentSize({size->x, size->y});
    }
    if (auto anchor = pair(d, "anchor", reading)) {
        node->setAnchorPoint(*anchor);
    }
    if (auto position = pair(d, "position", reading)) {
        node->setPosition(*position);
    }
    if (auto scale = pair(d, "scale", reading)) {
        node->setScale(scale->x, scale->y);
    }
    if (auto rotation = number(d, "rotation", reading)) {
        node->setRotation(*rotation);
    }
    if (auto skew = pair(d, "skew", reading)) {
        node->setSkewX(skew->x);
        node->setSkewY(skew->y);
    }
    if (auto opacity = integer(d, "opacity", reading)) {
        // Clamped before narrowing: 300 becomes 255, where the bare cast would wrap it to 44.
        node->setOpacity(static_cast<std::uint8_t>(std::clamp(*opacity, 0, 255)));
    }
    if (auto color = colour(d, reading)) {
        node->setColor(*color);
    }
    if (auto visible = flag(d, "visible", reading)) {
        node->setVisible(*visible);
    }
    if (auto tag = integer(d, "tag", reading)) {
        node->setTag(*tag);
    }
    if (auto name = text(d, "name", reading)) {
        node->setName(*name);
    }
    if (auto id = text(d, "id", reading)) {
        node->setTimelineId(*id);
    }
    if (auto custom = text(d, "customProperty", reading)) {
        // The length counts bytes, not characters. 64 bytes fit; a longer text is dropped whole
        // rather than cut, which could split a UTF-8 character.
        if (custom->size() > MaxCustomProperty) {
            reportf("{}: \"customProperty\" is longer than {} bytes", reading.source, MaxCustomProperty);
        } else {
            node->setCustomProperty(*custom);
        }
    }
    // No key switches these off. Each described node gets them, as a node that did not pass its
    // opacity and colour on would cut off the nodes below it.
    node->setCascadeOpacityEnabled(true);
    node->setCascadeColorEnabled(true);
}

// Null means the description is not an object or has an unknown type. The parent then skips that
// child and goes on with its siblings.
Node* buildTree(const Json& description, const Reading& reading)
{
    if (!description.IsObject()) {
        reportf("{}: a node must be an object", reading.source);
        return nullptr;
    }
    Node* node = makeNode(description, reading);
    if (!node) {
        return nullptr;
    }
    applyProperties(node, description, reading);
    if (auto children = description.FindMember("children"); children != description.MemberEnd()) {
        if (!children->value.IsArray()) {
            reportf("{}: \"children\" must be a list", reading.source);
            // A bad list costs the node its children but not its own place in the tree.
            return node;
        }
        for (const Json& childDescription : children->value.GetArray()) {
            if (Node* child = buildTree(childDescription, reading)) {
                // The order among siblings is an argument of `addChild`, so "z" is read from the
                // child's description here and not in `applyProperties`. Without it the child gets
                // 0.
                int z = childDescription.IsObject() ? integer(childDescription, "z", reading).value_or(0) : 0;
                node->addChild(child, z);
            }
        }
    }
    return node;
}

// A scene without "sheets" is normal and gives no report. An entry that is not a string is
// reported and the following ones still load.
void loadSheets(const Json& document, const Reading& reading)
{
    auto sheets = document.FindMember("sheets");
    if (sheets == document.MemberEnd()) {
        return;
    }
    if (!sheets->value.IsArray()) {
        reportf("{}: \"sheets\" must be a list", reading.source);
        return;
    }
    auto* cache = SpriteFrameCache::getInstance();
    for (const Json& sheet : sheets->value.GetArray()) {
        if (!sheet.IsString()) {
            // The cache is asked first, so a sheet named by several scenes, or by a scene and the
            // ones nested in it, is not loaded again for each.
            reportf("{}: a sheet must be a file name", reading.source);
        } else if (!cache->isSpriteFramesWithFileLoaded(sheet.GetString())) {
            cache->addSpriteFramesWithFile(sheet.GetString());
        }
    }
}

// Parses and checks the outer shape; false (with one report) for a file that is not a scene.
bool parse(std::string_view content, rapidjson::Document& document, const Reading& reading)
{
    // Tested ahead of the parser so that an absent file is reported as such and not as a JSON
    // error at byte 0.
    if (content.empty()) {
        reportf("{}: scene file is missing or empty", reading.source);
        return false;
    }
    document.Parse(content.data(), content.size());
    if (document.HasParseError()) {
        reportf("{}: not valid JSON at byte {}: {}", reading.source, document.GetErrorOffset(),
            rapidjson::GetParseError_En(document.GetParseError()));
        return false;
    }
    const Json& top = document;
    auto isScene = [&] {
        if (!top.IsObject()) {
            return false;
        }
        auto format = top.FindMember("format");
        // `FormatName` is a string view, so this compares characters and not the pointer that
        // `GetString` returns.
        return format != top.MemberEnd() && format->value.IsString()
            && format->value.GetString() == FormatName;
    };
    if (!isScene()) {
        reportf("{}: not a scene file (\"format\" must be \"{}\")", reading.source, FormatName);
        return false;
    }
    auto root = top.FindMember("root");
    // `loadDocument` indexes "root" without a test of its own and relies on this one; RapidJSON
    // asserts on a missing member.
    if (root == top.MemberEnd() || !root->value.IsObject()) {
        reportf("{}: scene file has no \"root\" node", reading.source);
        return false;
    }
    return true;
}

Node* loadDocument(std::string_view content, const Reading& reading)
{
    // The `Json` references passed down through the builders point into this document, so it must
    // outlive both the tree and the timeline step.
    rapidjson::Document document;
    if (!parse(content, document, reading)) {
        return Node::create();
    }
    loadSheets(document, reading);
    Node* root = buildTree(document["root"], reading);
    if (!root) {
        return Node::create();
    }
    if (Timeline* timeline = buildTimeline(document, reading)) {
        timeline->setTag(TimelineActionTag);
        root->runAction(timeline);
        // `buildTimeline` went to frame 0 already, but before the timeline had a node to run on.
        // It is repeated once `runAction` has tied it to the root.
        timeline->gotoFrameAndPause(0);
    }
    return root;
}

std::string readScene(std::string_view file)
{
    return FileUtils::getInstance().getStringFromFile(file);
}

// The name is taken without folder or extension: "menu/top" reads "skeno/menu/top.scene".
Node* loadNested(std::string_view name, const Reading& reading)
{
    // The outermost file has depth 0, so files down to depth 16 load and a scene asked for from
    // there becomes an empty node. A scene that contains itself ends this way instead of recursing
    // until the stack runs out.
    if (reading.depth >= MaxNesting) {
        reportf(
            "{}: scenes nest deeper than {} (does \"{}\" contain itself?)", reading.source, MaxNesting, name);
        return Node::create();
    }
    std::string file = "skeno/" + std::string(name) + ".scene";
    // A fresh `Reading` makes reports from inside the nested file name that file and not the outer
    // one.
    return loadDocument(readScene(file), {file, reading.depth + 1});
}

} // namespace

Node* SceneReader::createNode(std::string_view file)
{
    return createNodeWithContent(readScene(file), file);
}

Node* SceneReader::createNodeWithContent(std::string_view content, std::string_view source)
{
    return loadDocument(content, {std::string(source), 0});
}

Timeline* SceneReader::createTimeline(std::string_view file)
{
    return createTimelineWithContent(readScene(file), file);
}

// Builds no nodes and loads no sheets, and the timeline is neither tagged nor run. The file still
// needs a "root" object, since `parse` insists on it.
Timeline* SceneReader::createTimelineWithContent(std::string_view content, std::string_view source)
{
    rapidjson::Document document;
    Reading reading {std::string(source), 0};
    if (!parse(content, document, reading)) {
        return nullptr;
    }
    return buildTimeline(document, reading);
}

} // namespace eng
