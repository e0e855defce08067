#include "fyx/shader/FyxSpriteShader.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/ShaderProgram.h"

namespace {

constexpr const char* kUniformTexture = "u_texture";
constexpr const char* kUniformMask = "u_mask";
constexpr int kUnitTexture = 0;
constexpr int kUnitMask = 1;

/// The shared program of a fragment text: one per text for every sprite that draws with it.
engine::ShaderProgram* programFor(const char* fragment) {
    const std::string key = std::string("FyxSpriteShader:") + fragment;
    engine::ShaderCache& cache = engine::ShaderCache::shared();
    if (engine::ShaderProgram* program = cache.getProgram(key)) return program;
    engine::ShaderProgram* program = engine::ShaderProgram::createWithFragmentSource(fragment);
    cache.addProgram(program, key);
    return program;
}

}  // namespace

FyxSpriteShader::~FyxSpriteShader() = default;

void FyxSpriteShader::logCannotMake(const char* what) {
    engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", "FyxSpriteShader::create",
                (std::string("cannot make the sprite from ") + what).c_str());
}

// --- Mask ----------------------------------------------------------------------------------------

void FyxSpriteShader::setMaskTexture(engine::Texture2D* texture) {
    if (!texture) {
        engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", "FyxSpriteShader::setMaskTexture",
                    "a mask texture is required; kept the one set");
        return;
    }
    // Ref assignment retains the new texture before it releases the old one.
    mask_ = texture;
}

// --- Blend equation ------------------------------------------------------------------------------

void FyxSpriteShader::setGL_FUNC_ADD() { setBlendEquation(engine::BlendEquation::Add); }
void FyxSpriteShader::setGL_FUNC_SUBTRACT() { setBlendEquation(engine::BlendEquation::Subtract); }
void FyxSpriteShader::setGL_FUNC_REVERSE_SUBTRACT() { setBlendEquation(engine::BlendEquation::ReverseSubtract); }

int FyxSpriteShader::getBlendEquationMode() const {
    switch (getBlendEquation()) {
        case engine::BlendEquation::Subtract:
            return kBlendModeSubtract;
        case engine::BlendEquation::ReverseSubtract:
            return kBlendModeReverseSubtract;
        case engine::BlendEquation::Add:
            break;
    }
    return kBlendModeAdd;
}

// --- Program -------------------------------------------------------------------------------------

bool FyxSpriteShader::initWithTexture(engine::Texture2D* texture, const engine::Rect& rect, bool rotated) {
    if (!FyxSprite::initWithTexture(texture, rect, rotated)) return false;
    if (!getShaderProgram()) {
        setShaderProgram(programFor(getShader_frag()));
        // Linked now when a GL context is current (compile errors are logged at once); otherwise
        // the first draw finishes the set-up.
        if (getShaderProgram()->isValid()) finishShaderInit();
    }
    return true;
}

void FyxSpriteShader::finishShaderInit() {
    engine::ShaderProgram* program = getShaderProgram();
    textureLocation_ = program->getUniformLocation(kUniformTexture);
    maskLocation_ = program->getUniformLocation(kUniformMask);
    shaderReady_ = true;
    onInitShaderEnded();
}

// --- Drawing -------------------------------------------------------------------------------------

void FyxSpriteShader::draw(engine::Renderer* renderer, const engine::AffineTransform& nodeToWorld) {
    engine::Texture2D* texture = getTexture();
    if (!renderer || !texture) return;
    engine::ShaderProgram* program = getShaderProgram();
    if (program && program->isValid()) {
        if (!shaderReady_) finishShaderInit();
        // The program is shared by every sprite of the class, so both samplers are set on every
        // draw: a sprite without a mask must not read the mask unit another sprite left set.
        program->setUniform(kUniformTexture, kUnitTexture);
        program->setUniform(kUniformMask, mask_ ? kUnitMask : kUnitTexture);
        onDrawBindParameters();
    }
    // Draws at once (textures on units 0 and 1 through the GL state cache, the blend function and
    // equation, back to add afterwards) and counts the draw call.
    renderer->drawQuadNow(getQuad(), nodeToWorld, program, texture, mask_.get(), getBlendFunc(), getBlendEquation());
}
