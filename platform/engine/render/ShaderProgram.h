#pragma once
/// @file ShaderProgram.h
/// A GL ES 2 shader program: the engine's built-in position–texture–colour program, or the
/// built-in vertex program with a fragment program of the game's own.
///
/// The built-in vertex program (the contract custom fragment programs are written against):
///
///     attribute vec4 a_position;   // location 0: x, y, z from 3 floats (w = 1)
///     attribute vec4 a_color;      // location 1: 4 normalised unsigned bytes
///     attribute vec2 a_texCoord;   // location 2: 2 floats
///     uniform mat4 u_mvpMatrix;    // points of the current target → clip space
///     varying lowp vec4 v_fragmentColor;   // a_color (premultiplied when the texture is)
///     varying mediump vec2 v_texCoord;     // a_texCoord
///
/// and the built-in fragment program samples `uniform sampler2D u_texture0;` (texture unit 0)
/// at v_texCoord and multiplies by v_fragmentColor. A custom fragment program declares the
/// varyings it reads with these names (`varying vec4 v_fragmentColor; varying vec2 v_texCoord;`)
/// and any samplers and uniforms of its own; the sprite's texture is on unit 0.
///
/// Precision: "precision mediump float;\n" is put in front of every fragment source (after any
/// #version or #extension lines), so programs that declare no float precision compile on GL ES;
/// a precision statement of the program's own comes later and wins.
///
/// Building is lazy: the sources are kept and compiled and linked the first time the program is
/// used or asked about with a GL context current. Compile and link errors are logged with the
/// shader's info log and the program is invalid for good (`isValid()` false); sprites with an
/// invalid program draw with the built-in one. Game thread only.

#include <string>
#include <unordered_map>

#include "engine/base/Object.h"
#include "engine/render/Mat4.h"

namespace engine {

class ShaderProgram : public Object {
public:
    /// Attribute locations, bound before linking.
    static constexpr uint32_t kAttribPosition = 0;
    static constexpr uint32_t kAttribColor = 1;
    static constexpr uint32_t kAttribTexCoord = 2;
    /// The GLStateCache::enableVertexAttribs mask for all three.
    static constexpr uint32_t kAttribMaskAll = 0b111;

    /// Built-in uniform names.
    static constexpr const char* kUniformMVPMatrix = "u_mvpMatrix";
    static constexpr const char* kUniformTexture0 = "u_texture0";

    /// The built-in vertex program's source (see the file comment).
    static const char* builtinVertexSource();
    /// The built-in fragment program's source (texture × vertex colour).
    static const char* builtinFragmentSource();

    /// An autoreleased program of the built-in vertex source and fragSrc. Never null; check
    /// isValid() to learn whether it compiled (building needs a current GL context).
    static ShaderProgram* createWithFragmentSource(const std::string& fragSrc);
    /// An autoreleased program of both sources given.
    static ShaderProgram* createWithSources(const std::string& vertSrc, const std::string& fragSrc);
    ~ShaderProgram() override;

    /// Builds now if not built yet. True when the program is linked and usable. False without a
    /// GL context (building is retried later) or after a compile or link error (for good).
    bool isValid();
    /// True once building failed with a compile or link error.
    bool hasFailed() const { return state_ == State::Failed; }
    /// The compile or link log of a failed build ("" otherwise).
    const std::string& getErrorLog() const { return errorLog_; }
    /// The GL program name, building first; 0 when invalid.
    uint32_t getProgram();

    /// Makes this the program in use (through the GL state cache). False when invalid.
    bool use();
    /// Sets the built-in uniforms: u_mvpMatrix = mvp and u_texture0 = unit 0. Uses the program.
    void setUniformsForBuiltins(const Mat4& mvp);

    /// The location of uniform name (cached), or -1 when the program has none by that name.
    int getUniformLocation(const std::string& name);
    /// Uniform setters: the program is made current, then the value set. Unknown names are
    /// ignored (GL ignores location -1). If the renderer holds quads drawn with this program,
    /// they are drawn first, so every draw sees the values it was given. Pass floats (1.f).
    void setUniform(const std::string& name, int value);
    void setUniform(const std::string& name, float value);
    void setUniform(const std::string& name, float x, float y);
    void setUniform(const std::string& name, float x, float y, float z);
    void setUniform(const std::string& name, float x, float y, float z, float w);
    void setUniform(const std::string& name, const Mat4& value);

    /// Forgets the GL program without deleting it (the context was lost); the next use rebuilds.
    void invalidateGL();

private:
    enum class State { NotBuilt, Linked, Failed };
    ShaderProgram(std::string vertSrc, std::string fragSrc);
    bool build();
    /// Before a uniform changes: flush quads waiting with this program, then use it.
    bool prepareUniform();

    std::string vertSrc_, fragSrc_;
    State state_ = State::NotBuilt;
    uint32_t program_ = 0;
    int mvpLocation_ = -1;
    int texture0Location_ = -1;
    std::string errorLog_;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
