/*
 * Compiles shader pairs into GL programs and keeps them by name, along with the uniform values to
 * draw with. Text reaches initWithStages from strings or files, and a program takes its GL name
 * only once both stages compile and link. GLProgramState stores values without touching GL; apply
 * then puts the program in use and sends them. The built-in programs must be loaded before the
 * cache can find them. Without a context the program name stays 0, which uniform lookups and apply
 * treat as nothing to do.
 */
#include "Render/GLProgram.h"

#include "Base/Ref.h"
#include "Base/Report.h"
#include "Files/FileUtils.h"
#include "Render/GLContext.h"
#include "Render/Texture2D.h"

#include <GLES2/gl2.h>
#include <glm/gtc/type_ptr.hpp>

namespace eng {
namespace {

// The textured, alpha-test and grayscale programs all use this stage. Their fragment shaders read
// v_color and v_texCoord by name, so renaming or retyping a varying here alone breaks their link.
constexpr const char* TexturedVertexSource = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main()
{
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

constexpr const char* TexturedFragmentSource = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// Passes no texture coordinate, so the plain colour program has no u_texture and use() skips its
// sampler.
constexpr const char* ColorVertexSource = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying lowp vec4 v_color;
void main()
{
    gl_Position = u_mvp * a_position;
    v_color = a_color;
}
)";

constexpr const char* ColorFragmentSource = R"(
precision mediump float;
varying lowp vec4 v_color;
void main()
{
    gl_FragColor = v_color;
}
)";

// Fragments at or below "u_alphaValue" leave no mark (stencils cut by an image's shape).
constexpr const char* AlphaTestFragmentSource = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaValue;
void main()
{
    vec4 color = v_color * texture2D(u_texture, v_texCoord);
    if (color.a <= u_alphaValue) {
        discard;
    }
    gl_FragColor = color;
}
)";

// Luma of premultiplied colour stays at or below alpha, so the result is premultiplied too.
constexpr const char* GrayscaleFragmentSource = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    float gray = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = v_color * vec4(gray, gray, gray, texel.a);
}
)";

std::string shaderLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    // Cuts the text at its null, which GL counts in the length; a length of 0 leaves the one zero
    // byte and so an empty string.
    return log.c_str();
}

// Returns 0 after reporting and deleting a shader that fails, so the caller has nothing to free
// for it.
GLuint compile(GLenum type, std::string_view text, std::string_view source)
{
    GLuint shader = glCreateShader(type);
    const char* data = text.data();
    auto length = static_cast<GLint>(text.size());
    // The length goes along because a string_view need not end in a null.
    glShaderSource(shader, 1, &data, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        reportf("{}: the {} shader does not compile: {}", source.empty() ? "program" : source,
            type == GL_VERTEX_SHADER ? "vertex" : "fragment", shaderLog(shader));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

// A fragment shader linked with this must declare the varyings it reads as v_color and v_texCoord,
// with the same types.
const char* GLProgram::positionTextureColorVertexSource()
{
    return TexturedVertexSource;
}

GLProgram* GLProgram::createWithByteArrays(
    std::string_view vertexSource, std::string_view fragmentSource, std::string_view source)
{
    return createWith<GLProgram>(
        [&](GLProgram& program) { return program.initWithByteArrays(vertexSource, fragmentSource, source); });
}

GLProgram* GLProgram::createWithFilenames(std::string_view vertexFile, std::string_view fragmentFile)
{
    auto& files = FileUtils::getInstance();
    for (std::string_view file : {vertexFile, fragmentFile}) {
        if (!files.isFileExist(file)) {
            reportfOnce("{}: no such shader", file);
            return nullptr;
        }
    }
    const std::string vertexSource = files.getStringFromFile(vertexFile);
    const std::string fragmentSource = files.getStringFromFile(fragmentFile);
    // The stages only view the two strings above, which therefore have to live until
    // initWithStages is done.
    return createWith<GLProgram>([&](GLProgram& program) {
        return program.initWithStages({vertexSource, vertexFile}, {fragmentSource, fragmentFile});
    });
}

GLProgram::~GLProgram()
{
    // Only in the context that made it: the name may mean another program in a later one.
    if (_program != 0 && currentGLContext() == _context) {
        glDeleteProgram(_program);
    }
}

bool GLProgram::initWithByteArrays(
    std::string_view vertexSource, std::string_view fragmentSource, std::string_view source)
{
    return initWithStages({vertexSource, source}, {fragmentSource, source});
}

// Compiles, binds attributes, links and only then fills the members, so a new program that fails
// at any step keeps _program at 0 and its destructor has nothing to delete.
bool GLProgram::initWithStages(const Stage& vertexStage, const Stage& fragmentStage)
{
    if (!hasGLContext()) {
        // A headless run counts as success: callers get an object whose _program stays 0.
        return true;
    }
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexStage.text, vertexStage.name);
    // A failed vertex stage skips the fragment stage, so one report comes out; a failed fragment
    // stage leaves the vertex shader to delete below.
    GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, fragmentStage.text, fragmentStage.name) : 0;
    if (!vertex || !fragment) {
        if (vertex) {
            glDeleteShader(vertex);
        }
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bindings take effect at the next link, so they have to come before glLinkProgram; set later,
    // they would leave the attributes wherever the linker put them.
    glBindAttribLocation(program, AttributePosition, "a_position");
    glBindAttribLocation(program, AttributeColor, "a_color");
    glBindAttribLocation(program, AttributeTexCoord, "a_texCoord");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here, and GL frees them when the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        const std::string_view source = fragmentStage.name.empty() ? vertexStage.name : fragmentStage.name;
        reportf("{}: the program does not link: {}", source.empty() ? "program" : source, log.c_str());
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    _context = currentGLContext();
    _mvpLocation = glGetUniformLocation(program, "u_mvp");
    _textureLocation = glGetUniformLocation(program, "u_texture");
    return true;
}

int GLProgram::getUniformLocation(std::string_view name) const
{
    if (_program == 0) {
        return -1;
    }
    auto found = _uniforms.find(name);
    if (found != _uniforms.end()) {
        return found->second;
    }
    // GL wants a null-terminated name. A location of -1 is kept as well, so a missing uniform asks
    // the driver just once.
    std::string key(name);
    int location = glGetUniformLocation(_program, key.c_str());
    _uniforms.emplace(std::move(key), location);
    return location;
}

void GLProgram::use() const
{
    glUseProgram(_program);
    if (_textureLocation >= 0) {
        // Puts the sampler back on unit 0 each time, even if a state's own value had moved it.
        glUniform1i(_textureLocation, 0);
    }
}

// glUniform calls write to the program in use, so use() has to come first. glm stores matrices by
// column as GL expects, hence no transpose.
void GLProgram::setMvp(const glm::mat4& mvp) const
{
    if (_mvpLocation >= 0) {
        glUniformMatrix4fv(_mvpLocation, 1, GL_FALSE, glm::value_ptr(mvp));
    }
}

GLProgramState* GLProgramState::create(GLProgram* program)
{
    return createWith<GLProgramState>([&](GLProgramState& state) { return state.initWithProgram(program); });
}

bool GLProgramState::initWithProgram(GLProgram* program)
{
    _program = program;
    return program != nullptr;
}

// The entry holds its program through the state, so the pointer used as key stays valid as long as
// the entry does. Uniforms set on the result reach every user of the shared state.
GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program)
{
    if (!program) {
        return nullptr;
    }
    auto& shared = GLProgramCache::getInstance()->_sharedStates;
    auto found = shared.find(program);
    if (found != shared.end()) {
        return found->second.get();
    }
    GLProgramState* state = create(program);
    shared.emplace(program, state);
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(std::string_view name)
{
    return getOrCreateWithGLProgram(GLProgramCache::getInstance()->getGLProgram(name));
}

// Only stores the value, for apply to send. The version rises even when the value is the same:
// setting 3 twice from version 0 gives 2.
void GLProgramState::setUniformInt(std::string_view name, int value)
{
    _values.insert_or_assign(std::string(name), Value {value});
    ++_version;
}

void GLProgramState::setUniformFloat(std::string_view name, float value)
{
    _values.insert_or_assign(std::string(name), Value {value});
    ++_version;
}

void GLProgramState::setUniformFloatv(std::string_view name, const float* values, std::size_t count)
{
    // Copies the floats, so the caller's array may go once this returns.
    _values.insert_or_assign(std::string(name), Value {std::vector<float>(values, values + count)});
    ++_version;
}

void GLProgramState::setUniformVec2(std::string_view name, glm::vec2 value)
{
    _values.insert_or_assign(std::string(name), Value {value});
    ++_version;
}

void GLProgramState::setUniformVec4(std::string_view name, glm::vec4 value)
{
    _values.insert_or_assign(std::string(name), Value {value});
    ++_version;
}

void GLProgramState::apply(const glm::mat4& mvp) const
{
    if (!_program || _program->getProgram() == 0) {
        return;
    }
    _program->use();
    _program->setMvp(mvp);
    // Stored values go after the sampler and transform, so one named u_texture or u_mvp wins over
    // them.
    for (const auto& [name, value] : _values) {
        int location = _program->getUniformLocation(name);
        if (location < 0) {
            continue;
        }
        std::visit(
            [location](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) {
                    glUniform1i(location, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    glUniform1f(location, v);
                } else if constexpr (std::is_same_v<T, std::vector<float>>) {
                    glUniform1fv(location, static_cast<GLsizei>(v.size()), v.data());
                } else if constexpr (std::is_same_v<T, glm::vec2>) {
                    glUniform2f(location, v.x, v.y);
                } else if constexpr (std::is_same_v<T, glm::vec3>) {
                    glUniform3f(location, v.x, v.y, v.z);
                } else if constexpr (std::is_same_v<T, glm::vec4>) {
                    glUniform4f(location, v.x, v.y, v.z, v.w);
                } else if constexpr (std::is_same_v<T, glm::mat4>) {
                    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(v));
                } else {
                    // Binds to the texture's own unit, then makes unit 0 active again, since later
                    // glBindTexture calls act on whichever unit is active.
                    glActiveTexture(GL_TEXTURE0 + v.unit);
                    glBindTexture(GL_TEXTURE_2D, v.texture ? v.texture->getName() : 0);
                    glActiveTexture(GL_TEXTURE0);
                    glUniform1i(location, static_cast<GLint>(v.unit));
                }
            },
            value);
    }
}

GLProgramCache* GLProgramCache::getInstance()
{
    // Never destroyed: statics that hold engine objects outlive the process's last frame.
    static auto* cache = new GLProgramCache();
    return cache;
}

void GLProgramCache::addGLProgram(GLProgram* program, std::string_view name)
{
    if (program) {
        _programs.insert_or_assign(std::string(name), RefPtr<GLProgram>(program));
    }
}

GLProgram* GLProgramCache::getGLProgram(std::string_view name) const
{
    auto found = _programs.find(name);
    return found == _programs.end() ? nullptr : found->second.get();
}

void GLProgramCache::loadDefaultGLPrograms()
{
    struct BuiltIn {
        const char* name;
        const char* vertex;
        const char* fragment;
    };
    const BuiltIn builtIns[] = {
        {GLProgram::ShaderPositionTextureColor, TexturedVertexSource, TexturedFragmentSource},
        {GLProgram::ShaderPositionColor, ColorVertexSource, ColorFragmentSource},
        {GLProgram::ShaderPositionTextureColorAlphaTest, TexturedVertexSource, AlphaTestFragmentSource},
        {GLProgram::ShaderGrayscale, TexturedVertexSource, GrayscaleFragmentSource},
    };
    // Shared states still refer to the programs about to be replaced. Dropping them makes the next
    // lookup by name build a state around the new program, and also discards uniform values set on
    // shared states of other programs.
    _sharedStates.clear();
    for (const auto& builtIn : builtIns) {
        // A built-in that fails to build comes back null, which addGLProgram ignores, so the name
        // keeps what it had.
        addGLProgram(
            GLProgram::createWithByteArrays(builtIn.vertex, builtIn.fragment, builtIn.name), builtIn.name);
    }
}

// A program deletes its GL name only while its context is current, so this belongs before the
// context is destroyed.
void GLProgramCache::clear()
{
    _sharedStates.clear();
    _programs.clear();
}

} // namespace eng
