/*
 * Gives each chosen sprite a second shader state in a flat colour and flashes it by swapping that
 * state with the sprite's own at timed steps. The entries always hold whichever state is not on
 * the sprite, so the same swap turns the colour on and off. The flash is a tagged action on the
 * entity's root node, and the highlighted flag records which side of the swap the sprites are on.
 */
#include "Game/HighlightSpriteComponent.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Core/ComponentPool.h"
#include "EngineExt/NodeHelpers.h"
#include "Utils/NodeFunctions.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr const char* ProgramName = "highlightsprite";
constexpr const char* VertexShader = "res/shaders/gray.vsh";
constexpr const char* FragmentShader = "res/shaders/colorize.fsh";
constexpr const char* ColourUniform = "u_colorizator";

// Built on first use and kept in the engine's program cache; null, reported once by the engine,
// when the shaders are missing.
eng::GLProgram* highlightProgram()
{
    return cachedGLProgram(ProgramName, VertexShader, FragmentShader);
}

} // namespace

void HighlightSpriteComponent::addNode(eng::Sprite* sprite, glm::vec4 colour)
{
    eng::GLProgram* program = highlightProgram();
    if (!sprite || !program) {
        return;
    }
    eng::GLProgramState* state = eng::GLProgramState::create(program);
    state->setUniformVec4(ColourUniform, colour);
    // A sprite added again gets its entry replaced. Two entries for one sprite would swap it twice
    // in each toggle and spoil the flash.
    const auto same = [sprite](const auto& entry) { return entry.first.get() == sprite; };
    if (auto found = std::find_if(_highlights.begin(), _highlights.end(), same); found != _highlights.end()) {
        found->second = state;
    } else {
        _highlights.emplace_back(sprite, state);
    }
}

void HighlightSpriteComponent::highlightSprites(float seconds, int times)
{
    eng::Node* root = getEntityRootNode(_owner);
    if (times < 1 || !root) {
        return;
    }
    // Stopping the old flash can leave the sprites coloured, which the toggle count below allows
    // for.
    root->stopAllActionsByTag(HighlightActionTag);
    // One more toggle puts back the normal states when a flash was cut off half way.
    const unsigned toggles = static_cast<unsigned>(times) * 2 + (_highlighted ? 1 : 0);
    auto* flash = eng::Repeat::create(
        eng::Sequence::create(
            {eng::CallFunc::create(componentCallback(*this, &HighlightSpriteComponent::toggle)),
                eng::DelayTime::create(seconds * 0.5f)}),
        toggles);
    flash->setTag(HighlightActionTag);
    root->runAction(flash);
}

void HighlightSpriteComponent::toggle()
{
    for (auto& [sprite, state] : _highlights) {
        // The counted reference keeps the current state alive while the sprite lets go of it,
        // until the entry takes it over.
        eng::RefPtr<eng::GLProgramState> current = sprite->getGLProgramState();
        sprite->setGLProgramState(state.get());
        state = current;
    }
    _highlighted = !_highlighted;
}

void HighlightSpriteComponent::destruct()
{
    _highlights.clear();
}

} // namespace kz2
