#pragma once

#include "Base/Ref.h"

namespace eng {
class GLProgram;
class GLProgramState;
class Node;
} // namespace eng

namespace kz2 {

// Gives the node and its children the layer's camera mask and, unless it already has a parent,
// adds it to the layer.
void addNodeToLayerWithCameraMask(eng::Node* node, eng::Node* layer, int zOrder);
// A direct child with the tag first, then the first match depth first; null when none.
eng::Node* getChildByTagRecursive(eng::Node* node, int tag);
// Every sprite in the subtree draws with the program.
void setGLProgramRecursive(eng::Node* node, eng::GLProgram* program);
// Every sprite in the subtree draws with `state`; the first sprite's previous state goes to
// `previous` unless that already holds one, so the caller can put it back later.
void assignGLProgramStateToNode(
    eng::GLProgramState* state, eng::RefPtr<eng::GLProgramState>& previous, eng::Node* node);
// The program kept under `name` in the engine's program cache, built from the two shader files and
// kept there on first use. Null when they do not build: the engine reports that once, and later
// calls give up at once.
eng::GLProgram* cachedGLProgram(const char* name, const char* vertexFile, const char* fragmentFile);

} // namespace kz2
