/*
 * Walks node trees to find a tagged node or to change how sprites draw, puts nodes into layers,
 * and builds shader programs on demand. The tree walks are recursive and visit a node before its
 * children.
 */
#include "Utils/NodeFunctions.h"

#include "Render/GLProgram.h"
#include "Render/Sprite.h"
#include "Scene/Node.h"

#include <set>
#include <string>

namespace kz2 {

void addNodeToLayerWithCameraMask(eng::Node* node, eng::Node* layer, int zOrder)
{
    if (node == nullptr || layer == nullptr) {
        return;
    }
    // The mask is set even when the node already has a parent and is therefore not added below.
    node->setCameraMask(layer->getCameraMask(), true);
    if (node->getParent() == nullptr) {
        layer->addChild(node, zOrder);
    }
}

eng::Node* getChildByTagRecursive(eng::Node* node, int tag)
{
    if (node == nullptr) {
        return nullptr;
    }
    if (eng::Node* direct = node->getChildByTag(tag)) {
        return direct;
    }
    // The whole subtree of one child is searched before the next child, so a deep match under the
    // first wins over a shallower one under the second. The start node's own tag is not tested.
    for (eng::Node* child : node->getChildren()) {
        if (eng::Node* deeper = getChildByTagRecursive(child, tag)) {
            return deeper;
        }
    }
    return nullptr;
}

void setGLProgramRecursive(eng::Node* node, eng::GLProgram* program)
{
    if (node == nullptr) {
        return;
    }
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) {
        sprite->setGLProgram(program);
    }
    for (eng::Node* child : node->getChildren()) {
        setGLProgramRecursive(child, program);
    }
}

namespace {

void assignToSubtree(
    eng::GLProgramState* state, eng::RefPtr<eng::GLProgramState>& previous, bool& spriteSeen, eng::Node* node)
{
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) {
        // spriteSeen is shared by the whole walk: if the first sprite has no state, previous stays
        // empty instead of taking a later sprite's. The state must be read before the new one
        // replaces it.
        if (!spriteSeen && !previous) {
            previous = sprite->getGLProgramState();
        }
        spriteSeen = true;
        sprite->setGLProgramState(state);
    }
    for (eng::Node* child : node->getChildren()) {
        assignToSubtree(state, previous, spriteSeen, child);
    }
}

} // namespace

void assignGLProgramStateToNode(
    eng::GLProgramState* state, eng::RefPtr<eng::GLProgramState>& previous, eng::Node* node)
{
    bool spriteSeen = false;
    if (node != nullptr) {
        assignToSubtree(state, previous, spriteSeen, node);
    }
}

eng::GLProgram* cachedGLProgram(const char* name, const char* vertexFile, const char* fragmentFile)
{
    auto* cache = eng::GLProgramCache::getInstance();
    if (eng::GLProgram* program = cache->getGLProgram(name)) {
        return program;
    }
    // Failures are remembered by name for the rest of the run, so another call under that name
    // does not try again, even with other shader files.
    static std::set<std::string, std::less<>> failed;
    if (failed.contains(name)) {
        return nullptr;
    }
    eng::GLProgram* program = eng::GLProgram::createWithFilenames(vertexFile, fragmentFile);
    if (program == nullptr) {
        failed.emplace(name);
        return nullptr;
    }
    cache->addGLProgram(program, name);
    return program;
}

} // namespace kz2
