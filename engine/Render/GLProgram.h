#pragma once

#include "Base/Ref.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

class Texture2D;

// A linked GLSL ES 1.00 program. Attributes "a_position", "a_color" and "a_texCoord" are bound to
// 0, 1 and 2; "u_mvp" (mat4, world to clip space) and "u_texture" (sampler, unit 0) are set by
// the renderer. Without a GL context (headless runs) it keeps its sources and links nothing.
class GLProgram : public Ref {
public:
    static constexpr unsigned AttributePosition = 0;
    static constexpr unsigned AttributeColor = 1;
    static constexpr unsigned AttributeTexCoord = 2;

    // Names of the built-in programs in the cache.
    static constexpr const char* ShaderPositionTextureColor = "PositionTextureColor";
    static constexpr const char* ShaderPositionColor = "PositionColor";
    static constexpr const char* ShaderPositionTextureColorAlphaTest = "PositionTextureColorAlphaTest";
    static constexpr const char* ShaderGrayscale = "grayscale";

    // The vertex shader of the built-in textured programs, for custom fragment shaders.
    static const char* positionTextureColorVertexSource();

    GLProgram() = default;
    // Reports the compiler's or linker's log (naming `source`) and returns null on failure.
    static GLProgram* createWithByteArrays(
        std::string_view vertexSource, std::string_view fragmentSource, std::string_view source = {});
    bool initWithByteArrays(
        std::string_view vertexSource, std::string_view fragmentSource, std::string_view source);
    // Files through the engine's file lookup; a missing file reports and gives null.
    static GLProgram* createWithFilenames(std::string_view vertexFile, std::string_view fragmentFile);

    unsigned getProgram() const { return _program; }
    // -1 when the program has no such active uniform.
    int getUniformLocation(std::string_view name) const;
    void use() const;
    void setMvp(const glm::mat4& mvp) const;

protected:
    ~GLProgram() override;

private:
    // One shader's text and the name that its reports give: a file's own, so that a broken vertex
    // shader is not blamed on the fragment shader beside it.
    struct Stage {
        std::string_view text;
        std::string_view name;
    };
    bool initWithStages(const Stage& vertexStage, const Stage& fragmentStage);

    unsigned _program = 0;
    void* _context = nullptr; // the GL context that owns the name
    int _mvpLocation = -1;
    int _textureLocation = -1;
    mutable std::map<std::string, int, std::less<>> _uniforms;
};

// A program with its own uniform values. Nodes that share one state batch together.
class GLProgramState : public Ref {
public:
    GLProgramState() = default;
    static GLProgramState* create(GLProgram* program);
    bool initWithProgram(GLProgram* program);
    // The state shared by every node that uses the program plainly.
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    static GLProgramState* getOrCreateWithGLProgramName(std::string_view name);

    GLProgram* getGLProgram() const { return _program.get(); }

    void setUniformInt(std::string_view name, int value);
    void setUniformFloat(std::string_view name, float value);
    void setUniformFloatv(std::string_view name, const float* values, std::size_t count);
    void setUniformVec2(std::string_view name, glm::vec2 value);
    void setUniformVec4(std::string_view name, glm::vec4 value);

    // Uses the program, sets the transform and every uniform.
    void apply(const glm::mat4& mvp) const;
    // Counts the uniform settings, so that a draw with other values is told from the last one.
    std::uint64_t version() const { return _version; }

protected:
    ~GLProgramState() override = default;

private:
    struct TextureUnit {
        unsigned unit = 1;
        RefPtr<Texture2D> texture;
    };
    using Value = std::variant<int, float, std::vector<float>, glm::vec2, glm::vec3, glm::vec4, glm::mat4,
        TextureUnit>;

    RefPtr<GLProgram> _program;
    std::map<std::string, Value, std::less<>> _values;
    std::uint64_t _version = 0;
};

// Programs by name. The built-in ones are made with the first GL context.
class GLProgramCache {
public:
    static GLProgramCache* getInstance();

    void addGLProgram(GLProgram* program, std::string_view name);
    GLProgram* getGLProgram(std::string_view name) const;
    // Builds the built-in programs (again, after a context loss).
    void loadDefaultGLPrograms();
    void clear();

private:
    friend class GLProgramState;
    GLProgramCache() = default;

    std::map<std::string, RefPtr<GLProgram>, std::less<>> _programs;
    std::map<const GLProgram*, RefPtr<GLProgramState>> _sharedStates;
};

} // namespace eng
