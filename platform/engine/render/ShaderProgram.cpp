/*
 * Compiles and links a pair of shader sources on first need and sets the uniforms of the result.
 * Creation only stores the sources; every call that needs the GL program goes through build(),
 * which returns at once when the state is already Linked or Failed. Using the program goes through
 * the shared GL state cache, while uniform setters first let the current renderer flush quads
 * waiting on this program. Losing the context sends a linked program back to NotBuilt, so the same
 * path builds it again from the kept sources.
 */
#include "engine/render/ShaderProgram.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// The attribute names must match those bound in build(), and the varyings must match what fragment
// sources declare.
constexpr const char* kVertexSource = R"(attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvpMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_mvpMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// v_texCoord has no precision of its own here, so this source relies on the default the
// constructor puts in front.
constexpr const char* kFragmentSource = R"(varying lowp vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture0;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture0, v_texCoord);
}
)";

/// Puts a default float precision in front of a fragment source. It has to follow #version and
/// #extension lines (GLSL wants those first) and precede everything else; a precision statement
/// of the source's own then overrides it.
std::string withDefaultPrecision(const std::string& src) {
    // insertAt ends just past the last leading directive, while pos also steps over blank lines.
    // For "#version 100\nvoid main() {}" the first line ends at 12, so both become 13; the second
    // line stops the scan and the precision statement goes in at 13.
    size_t insertAt = 0;
    size_t pos = 0;
    while (pos < src.size()) {
        size_t end = src.find('\n', pos);
        if (end == std::string::npos) end = src.size();
        const size_t first = src.find_first_not_of(" \t\r", pos);
        const bool blank = first == std::string::npos || first >= end;
        const bool directive = !blank && (src.compare(first, 8, "#version") == 0 ||
                                          src.compare(first, 10, "#extension") == 0);
        if (!blank && !directive) break;
        pos = end + 1;
        // A directive that ends the source without a newline would put pos one past the end, so it
        // is capped for substr; the newline is added below.
        if (directive) insertAt = std::min(pos, src.size());
    }
    std::string out = src.substr(0, insertAt);
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += "precision mediump float;\n";
    out += src.substr(insertAt);
    return out;
}

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    // The length counts the terminating null, so 1 means an empty log.
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return "(no log)";
    std::vector<char> text(static_cast<size_t>(length));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return std::string(text.data());
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return "(no log)";
    std::vector<char> text(static_cast<size_t>(length));
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return std::string(text.data());
}

// Returns the shader name, which the caller must delete, or 0 with the info log in error; a failed
// shader is already deleted here.
GLuint compile(GLenum type, const std::string& src, std::string& error) {
    GLuint shader = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = shaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

const char* ShaderProgram::builtinVertexSource() { return kVertexSource; }
const char* ShaderProgram::builtinFragmentSource() { return kFragmentSource; }

ShaderProgram::ShaderProgram(std::string vertSrc, std::string fragSrc)
    : vertSrc_(std::move(vertSrc)), fragSrc_(withDefaultPrecision(fragSrc)) {}

ShaderProgram* ShaderProgram::createWithFragmentSource(const std::string& fragSrc) {
    return createWithSources(kVertexSource, fragSrc);
}

ShaderProgram* ShaderProgram::createWithSources(const std::string& vertSrc, const std::string& fragSrc) {
    auto* p = new ShaderProgram(vertSrc, fragSrc);
    p->autorelease();
    return p;
}

ShaderProgram::~ShaderProgram() {
    // Without a current context there is nothing to delete the name from. After invalidateGL
    // program_ is 0, so a stale name never reaches the new context.
    if (program_ && GLContext::hasCurrentContext()) GLStateCache::shared().deleteProgram(program_);
}

// Having no context leaves the state at NotBuilt, so a later call tries again; a compile or link
// error sets Failed, and later calls return false without compiling or logging again.
bool ShaderProgram::build() {
    if (state_ == State::Linked) return true;
    if (state_ == State::Failed) return false;
    if (!GLContext::hasCurrentContext()) return false;  // try again once there is a context

    std::string error;
    GLuint vs = compile(GL_VERTEX_SHADER, vertSrc_, error);
    if (!vs) {
        errorLog_ = "vertex shader: " + error;
        log(LogLevel::Error, "engine", "ShaderProgram: the vertex shader does not compile: %s", error.c_str());
        state_ = State::Failed;
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragSrc_, error);
    if (!fs) {
        // The vertex shader did compile, so it has to be released on this way out.
        glDeleteShader(vs);
        errorLog_ = "fragment shader: " + error;
        log(LogLevel::Error, "engine", "ShaderProgram: the fragment shader does not compile: %s", error.c_str());
        state_ = State::Failed;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Bindings only take effect at the next link, so they come before glLinkProgram. They fix the
    // same locations for every program, so one vertex layout serves them all.
    glBindAttribLocation(program, kAttribPosition, "a_position");
    glBindAttribLocation(program, kAttribColor, "a_color");
    glBindAttribLocation(program, kAttribTexCoord, "a_texCoord");
    glLinkProgram(program);
    // The program keeps what it needs; the shaders go once it is linked.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        errorLog_ = "link: " + programLog(program);
        log(LogLevel::Error, "engine", "ShaderProgram: the program does not link: %s", errorLog_.c_str());
        glDeleteProgram(program);
        state_ = State::Failed;
        return false;
    }
    program_ = program;
    state_ = State::Linked;
    // Locations belong to one link of the program, so cached ones are dropped and the two built-in
    // ones looked up afresh. A program that does not use a uniform gets -1.
    locations_.clear();
    mvpLocation_ = glGetUniformLocation(program, kUniformMVPMatrix);
    texture0Location_ = glGetUniformLocation(program, kUniformTexture0);
    if (texture0Location_ >= 0) {
        // glUniform1i writes to the program in use, so this one is made current first; building
        // therefore changes the current program.
        GLStateCache::shared().useProgram(program_);
        glUniform1i(texture0Location_, 0);
    }
    return true;
}

bool ShaderProgram::isValid() { return build(); }

uint32_t ShaderProgram::getProgram() { return build() ? program_ : 0; }

bool ShaderProgram::use() {
    if (!build()) return false;
    GLStateCache::shared().useProgram(program_);
    return true;
}

// Does not flush waiting quads, unlike the setUniform overloads, which go through prepareUniform.
void ShaderProgram::setUniformsForBuiltins(const Mat4& mvp) {
    if (!use()) return;
    if (mvpLocation_ >= 0) glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, mvp.m);
    if (texture0Location_ >= 0) glUniform1i(texture0Location_, 0);
}

int ShaderProgram::getUniformLocation(const std::string& name) {
    if (!build()) return -1;
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const int location = glGetUniformLocation(program_, name.c_str());
    // A missing name is cached as -1 too, so asking for it again costs no GL call.
    locations_.emplace(name, location);
    return location;
}

bool ShaderProgram::prepareUniform() {
    if (!build()) return false;
    // Quads already waiting must be drawn with the old values, so the flush comes before the
    // change. The program is made current after it, since drawing may have left another one in
    // use.
    if (Renderer* r = Renderer::current()) r->flushIfUsing(this);
    GLStateCache::shared().useProgram(program_);
    return true;
}

void ShaderProgram::setUniform(const std::string& name, int value) {
    // The location lookup finds the program already built by prepareUniform; an invalid program
    // skips the call altogether.
    if (prepareUniform()) glUniform1i(getUniformLocation(name), value);
}

void ShaderProgram::setUniform(const std::string& name, float value) {
    if (prepareUniform()) glUniform1f(getUniformLocation(name), value);
}

void ShaderProgram::setUniform(const std::string& name, float x, float y) {
    if (prepareUniform()) glUniform2f(getUniformLocation(name), x, y);
}

void ShaderProgram::setUniform(const std::string& name, float x, float y, float z) {
    if (prepareUniform()) glUniform3f(getUniformLocation(name), x, y, z);
}

void ShaderProgram::setUniform(const std::string& name, float x, float y, float z, float w) {
    if (prepareUniform()) glUniform4f(getUniformLocation(name), x, y, z, w);
}

void ShaderProgram::setUniform(const std::string& name, const Mat4& value) {
    if (prepareUniform()) glUniformMatrix4fv(getUniformLocation(name), 1, GL_FALSE, value.m);
}

// The name is dropped without a GL call because it died with its context. Failed stays Failed, so
// a source that did not compile is not tried again in the new context. The two built-in locations
// keep old values, but build() rereads them before they are used.
void ShaderProgram::invalidateGL() {
    program_ = 0;
    if (state_ == State::Linked) state_ = State::NotBuilt;
    locations_.clear();
}

}  // namespace engine
