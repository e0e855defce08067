/*
 * Collects quads and triangles into one CPU-side batch and sends it to GL as late as possible. A
 * draw passes through prepareBatch, which flushes if the queued state differs or space runs out,
 * and then appends its vertices. The top of targets_ supplies the framebuffer, projection and
 * clip, and flush reads that projection when it runs, not when the vertices were queued. Code that
 * changes the target, the clip or other draw state must therefore flush first. Frames put the
 * screen at the bottom of the stack; render textures stack above it or, outside a frame, stand
 * alone.
 */
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/director/View.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLSurface.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

namespace engine {
namespace {

// Set by create once init has succeeded. The destructor clears it only if it names the renderer
// being destroyed, so destroying an older renderer leaves a newer one in place.
Renderer* gCurrent = nullptr;

/// Points the three built-in attributes at interleaved vertices starting at base (an offset
/// into the bound array buffer, or a client pointer when none is bound).
void pointAttributes(const uint8_t* base) {
    const auto stride = static_cast<GLsizei>(V3F_C4B_T2F::kStride);
    glVertexAttribPointer(ShaderProgram::kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          base + V3F_C4B_T2F::kPositionOffset);
    // GL_TRUE normalizes the colour bytes, so 0..255 reaches the shader as 0..1.
    glVertexAttribPointer(ShaderProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + V3F_C4B_T2F::kColorOffset);
    glVertexAttribPointer(ShaderProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          base + V3F_C4B_T2F::kTexCoordOffset);
}

// Callers resolve before comparing programs, so a null program and the built-in one passed
// explicitly share a batch.
ShaderProgram* resolveProgram(ShaderProgram* program) {
    if (program && program->isValid()) return program;
    return ShaderCache::shared().builtin();
}

/// The pixel box of rect under t (an axis-aligned scale and offset), edges rounded to pixels.
Rect pixelBox(const AffineTransform& t, const Rect& r) {
    // Two opposite corners suffice without rotation, and min/max puts them back in order if a
    // scale is negative. Edges are rounded rather than sizes, so neighbours stay flush: at scale
    // 1.5, x from 1 to 3 gives pixels 2 to 5, and x from 3 to 5 gives 5 to 8.
    const Vec2 a = t.apply(r.origin);
    const Vec2 b = t.apply(Vec2(r.maxX(), r.maxY()));
    const float x0 = std::round(std::min(a.x, b.x)), x1 = std::round(std::max(a.x, b.x));
    const float y0 = std::round(std::min(a.y, b.y)), y1 = std::round(std::max(a.y, b.y));
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

Renderer* Renderer::current() { return gCurrent; }

std::unique_ptr<Renderer> Renderer::create() {
    if (!GLContext::hasCurrentContext()) {
        log(LogLevel::Error, "engine", "Renderer: no GL context is current; nothing can be drawn");
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    if (!r->init()) return nullptr;
    // Published only after init succeeds; a renderer that fails is destroyed on return without
    // ever becoming current.
    gCurrent = r.get();
    return r;
}

bool Renderer::init() {
    GLuint buffers[2] = {0, 0};
    glGenBuffers(2, buffers);
    vertexBuffer_ = buffers[0];
    indexBuffer_ = buffers[1];
    // Room for a full batch is reserved up front. prepareBatch flushes at these same limits, so
    // the vectors do not need to grow while drawing.
    vertices_.reserve(kMaxVerticesPerBatch);
    indices_.reserve(kMaxIndicesPerBatch);
    // resolveProgram falls back to this program for null or invalid ones, so it has to be usable
    // before anything is drawn.
    if (!ShaderCache::shared().builtin()->isValid()) {
        log(LogLevel::Error, "engine", "Renderer: the built-in shader program does not build");
        return false;
    }
    return true;
}

Renderer::~Renderer() {
    if (gCurrent == this) gCurrent = nullptr;
    batchTexture_ = nullptr;
    batchProgram_ = nullptr;
    white_ = nullptr;
    if (GLContext::hasCurrentContext()) {
        GLStateCache& cache = GLStateCache::shared();
        cache.deleteBuffer(vertexBuffer_);
        cache.deleteBuffer(indexBuffer_);
    }
}

// --- Frames ----------------------------------------------------------------------------------

void Renderer::beginFrame(const View& view, Color4F clearColor) {
    if (inFrame_) {
        log(LogLevel::Warning, "engine", "Renderer: beginFrame inside a frame; ending the previous one");
        endFrame();
    }
    // Draws still queued for a target pushed outside a frame go out now, while that target's
    // projection is on the stack. The counter is reset later, so they do not count towards this
    // frame.
    flush();
    targets_.clear();
    const Size frame = view.getFrameSize();
    // At least one pixel each way keeps the projection from dividing by a zero width or height.
    const int w = std::max(1, static_cast<int>(std::lround(frame.width)));
    const int h = std::max(1, static_cast<int>(std::lround(frame.height)));
    if (surface_) surface_->matchFrameSize(w, h);
    const Rect vp = view.getViewPortRect();
    Target screen;
    screen.framebuffer = surface_ ? surface_->framebuffer() : 0;
    screen.width = w;
    screen.height = h;
    // Scale comes first, then the viewport offset, which is already in pixels: with scale 2 and an
    // origin of 100, point 10 lands on pixel 120.
    screen.pointsToPixels = AffineTransform::scaling(view.getScaleX(), view.getScaleY())
                                .then(AffineTransform::translation(vp.origin.x, vp.origin.y));
    screen.screen = true;
    drawCalls_ = 0;
    inFrame_ = true;
    push(std::move(screen));
    GLStateCache::shared().setBlendEnabled(true);
    clear(clearColor);
}

void Renderer::endFrame() {
    // Must precede clearing the stack and copying the counter: the batch needs the top target's
    // projection, and its draw call belongs to this frame.
    flush();
    // The bottom target is the screen, so it is not counted as left over. Scissors are counted on
    // the top target only.
    const size_t extraTargets = targets_.empty() ? 0 : targets_.size() - 1;
    const size_t scissors = targets_.empty() ? 0 : targets_.back().scissors.size();
    if (extraTargets > 0 || scissors > 0) {
        log(LogLevel::Warning, "engine", "Renderer: frame ended with %zu render target(s) and %zu scissor(s) pushed",
            extraTargets, scissors);
    }
    targets_.clear();
    GLStateCache::shared().setScissorEnabled(false);
    lastDrawCalls_ = drawCalls_;
    inFrame_ = false;
}

// --- Targets ---------------------------------------------------------------------------------

void Renderer::push(Target t) {
    // The right-hand matrix applies first: points become pixels, then pixels become clip space. On
    // a target 200 pixels wide with scale 2, point x = 50 becomes pixel 100 and then clip x = 0,
    // the centre.
    t.projection = Mat4::orthographic(0.f, static_cast<float>(t.width), 0.f, static_cast<float>(t.height)) *
                   Mat4::fromAffine(t.pointsToPixels);
    targets_.push_back(std::move(t));
    applyTarget(targets_.back());
}

void Renderer::applyTarget(const Target& t) {
    GLStateCache& cache = GLStateCache::shared();
    cache.bindFramebuffer(t.framebuffer);
    cache.viewport(0, 0, t.width, t.height);
    applyScissor(t);
}

void Renderer::applyScissor(const Target& t) {
    GLStateCache& cache = GLStateCache::shared();
    if (t.scissors.empty()) {
        cache.setScissorEnabled(false);
        return;
    }
    // Boxes were rounded to whole pixels when pushed, so the casts drop no fraction. An empty box
    // keeps the scissor enabled and clips everything, unlike an empty stack, which turns it off.
    const Rect& b = t.scissors.back();
    cache.scissorBox(static_cast<int>(b.origin.x), static_cast<int>(b.origin.y), static_cast<int>(b.size.width),
                     static_cast<int>(b.size.height));
    cache.setScissorEnabled(true);
}

void Renderer::pushTarget(uint32_t framebuffer, int widthPx, int heightPx, const AffineTransform& toPixels) {
    // The queued vertices are in the old target's points, so they must be drawn before its
    // projection and framebuffer are replaced.
    flush();
    Target t;
    t.framebuffer = framebuffer;
    t.width = std::max(1, widthPx);
    t.height = std::max(1, heightPx);
    t.pointsToPixels = toPixels;
    push(std::move(t));
    GLStateCache::shared().setBlendEnabled(true);
}

void Renderer::popTarget() {
    // During a frame the last remaining target is the screen and only endFrame removes it. Outside
    // a frame a single pushed target may be popped.
    if (targets_.empty() || (targets_.size() == 1 && inFrame_)) {
        log(LogLevel::Warning, "engine", "Renderer: popTarget without a pushed render target");
        return;
    }
    flush();
    targets_.pop_back();
    if (!targets_.empty()) {
        applyTarget(targets_.back());
        return;
    }
    // Outside a frame: leave the screen's framebuffer bound, unclipped, as it was before.
    GLStateCache& cache = GLStateCache::shared();
    cache.setScissorEnabled(false);
    cache.bindFramebuffer(surface_ ? surface_->framebuffer() : 0);
}

bool Renderer::isDrawingIntoTarget() const { return !targets_.empty() && !targets_.back().screen; }

AffineTransform Renderer::pointsToPixels() const {
    return targets_.empty() ? AffineTransform::identity() : targets_.back().pointsToPixels;
}

// The reference points into targets_, so it holds only until the next push or pop; the static
// covers the case of no target.
const Mat4& Renderer::projection() const {
    static const Mat4 kIdentity;
    return targets_.empty() ? kIdentity : targets_.back().projection;
}

Mat4 Renderer::modelViewProjection(const AffineTransform& nodeToWorld) const {
    // Batched vertices need only projection(), being in target points already. This adds the
    // node's transform for vertices still in node space.
    return projection() * Mat4::fromAffine(nodeToWorld);
}

int Renderer::targetWidthPx() const { return targets_.empty() ? 0 : targets_.back().width; }
int Renderer::targetHeightPx() const { return targets_.empty() ? 0 : targets_.back().height; }

// --- Scissor ---------------------------------------------------------------------------------

void Renderer::pushScissor(const Rect& rectInPoints) {
    if (targets_.empty()) {
        log(LogLevel::Warning, "engine", "Renderer: pushScissor without a target");
        return;
    }
    Target& t = targets_.back();
    Rect box = pixelBox(t.pointsToPixels, rectInPoints);
    if (!t.scissors.empty()) {
        // Nested clips intersect: an inner clip can only narrow what the outer one lets through.
        const Rect& outer = t.scissors.back();
        // Boxes that do not overlap give a negative extent, clamped to zero below. An outer clip
        // of x 0 to 100 and an inner one of 120 to 150 give x0 = 120, x1 = 100 and so width 0.
        const float x0 = std::max(box.minX(), outer.minX()), x1 = std::min(box.maxX(), outer.maxX());
        const float y0 = std::max(box.minY(), outer.minY()), y1 = std::min(box.maxY(), outer.maxY());
        box = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    }
    // An unchanged clip does not break the batch, yet it is still pushed so that the matching
    // popScissor finds its entry.
    const bool same = !t.scissors.empty() && t.scissors.back() == box;
    if (!same) flush();
    t.scissors.push_back(box);
    if (!same) applyScissor(t);
}

void Renderer::popScissor() {
    if (targets_.empty() || targets_.back().scissors.empty()) {
        log(LogLevel::Warning, "engine", "Renderer: popScissor without a pushed scissor");
        return;
    }
    Target& t = targets_.back();
    const Rect popped = t.scissors.back();
    // Compares with the clip that will be in force after the pop. With a single entry this is
    // false even if its box covers the target, because the scissor must then be switched off.
    const bool same = t.scissors.size() > 1 && t.scissors[t.scissors.size() - 2] == popped;
    if (!same) flush();
    t.scissors.pop_back();
    if (!same) applyScissor(t);
}

bool Renderer::isScissorEnabled() const { return !targets_.empty() && !targets_.back().scissors.empty(); }

size_t Renderer::scissorDepth() const { return targets_.empty() ? 0 : targets_.back().scissors.size(); }

Rect Renderer::scissorPixels() const {
    if (targets_.empty()) return Rect();
    const Target& t = targets_.back();
    if (t.scissors.empty()) return Rect(0, 0, static_cast<float>(t.width), static_cast<float>(t.height));
    return t.scissors.back();
}

Rect Renderer::scissorRect() const {
    if (targets_.empty()) return Rect();
    // Converts back from the rounded box, so the result can differ from what was pushed: at scale
    // 1.5, x from 1 to 3 is held as pixels 2 to 5 and comes back as about 1.33 to 3.33.
    return targets_.back().pointsToPixels.inverted().apply(scissorPixels());
}

// --- Drawing ---------------------------------------------------------------------------------

Texture2D* Renderer::whiteTexture() {
    // Built on first use. If creation fails, white_ stays null and the next call tries again.
    if (!white_) {
        const uint8_t pixel[4] = {255, 255, 255, 255};
        Ref<Image> image = makeRef<Image>();
        image->initWithRawData(pixel, 1, 1, true);
        white_ = Texture2D::createWithImage(image.get());
        if (white_) white_->setAliasTexParameters();
    }
    return white_.get();
}

// Answers false when the draw must be dropped. On true, the batch carries the requested state and
// has room, and the caller appends exactly the counts it announced.
bool Renderer::prepareBatch(Texture2D* texture, BlendFunc blend, BlendEquation equation, ShaderProgram* program,
                            size_t vertexCount, size_t indexCount) {
    if (targets_.empty()) {
        if (!warnedNoTarget_) {
            log(LogLevel::Warning, "engine", "Renderer: a draw outside a frame and any render target is dropped");
            warnedNoTarget_ = true;
        }
        return false;
    }
    if (!texture) texture = whiteTexture();
    const uint32_t name = texture ? texture->getName() : 0;
    if (name == 0) return false;  // nothing to sample: the texture could not be uploaded
    program = resolveProgram(program);
    // Textures are compared by GL name, while programs are compared by pointer after resolving.
    const bool sameState = name == batchTextureName_ && blend == batchBlend_ && equation == batchEquation_ &&
                           program == batchProgram_.get();
    // A full batch is 4096 quads, that is 16384 vertices and 24576 indices; one more quad starts a
    // new batch.
    const bool fits = vertices_.size() + vertexCount <= kMaxVerticesPerBatch &&
                      indices_.size() + indexCount <= kMaxIndicesPerBatch;
    if (!vertices_.empty() && (!sameState || !fits)) flush();
    // State is recorded only for an empty batch, after the flush above has used the old values.
    // The Refs keep the texture and program alive until the batch is drawn.
    if (vertices_.empty()) {
        batchTexture_ = texture;
        batchTextureName_ = name;
        batchBlend_ = blend;
        batchEquation_ = equation;
        batchProgram_ = program;
    }
    return true;
}

void Renderer::drawQuad(const V3F_C4B_T2F_Quad& quad, Texture2D* texture, BlendFunc blend, BlendEquation equation,
                        ShaderProgram* program) {
    if (!prepareBatch(texture, blend, equation, program, 4, 6)) return;
    // Indices count from the start of the batch, so the second quad has base 4 and adds 4, 5, 6,
    // 5, 7, 6. The batch limit of 16384 vertices keeps them within 16 bits.
    const auto base = static_cast<uint16_t>(vertices_.size());
    vertices_.push_back(quad.tl);
    vertices_.push_back(quad.bl);
    vertices_.push_back(quad.tr);
    vertices_.push_back(quad.br);
    // tl, bl, tr and bl, br, tr (both counter-clockwise; culling is off anyway).
    const uint16_t idx[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                             static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 3),
                             static_cast<uint16_t>(base + 2)};
    indices_.insert(indices_.end(), idx, idx + 6);
}

void Renderer::drawTriangles(const V3F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                             size_t indexCount, Texture2D* texture, BlendFunc blend, BlendEquation equation,
                             ShaderProgram* program) {
    if (!vertices || !indices || vertexCount == 0 || indexCount == 0) return;
    // A mesh larger than a whole batch is refused, not split. These checks run before
    // prepareBatch, so a refused call leaves the batch untouched.
    if (vertexCount > kMaxVerticesPerBatch || indexCount > kMaxIndicesPerBatch || indexCount % 3 != 0) {
        log(LogLevel::Error, "engine", "Renderer: drawTriangles refuses %zu vertices / %zu indices", vertexCount,
            indexCount);
        return;
    }
    // Once rebased, an index past this mesh would pick up another draw's vertices or read beyond
    // the buffer.
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            log(LogLevel::Error, "engine", "Renderer: drawTriangles index %u is outside %zu vertices", indices[i],
                vertexCount);
            return;
        }
    }
    if (!prepareBatch(texture, blend, equation, program, vertexCount, indexCount)) return;
    const auto base = static_cast<uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i) indices_.push_back(static_cast<uint16_t>(base + indices[i]));
}

void Renderer::flush() {
    if (vertices_.empty()) return;
    GLStateCache& cache = GLStateCache::shared();
    ShaderProgram* program = batchProgram_.get();
    program->setUniformsForBuiltins(projection());
    cache.bindTexture(0, batchTextureName_);
    cache.setBlendEnabled(true);
    cache.blendFunc(batchBlend_.src, batchBlend_.dst);
    cache.blendEquation(static_cast<uint32_t>(batchEquation_));

    // glVertexAttribPointer takes its pointer as an offset into the array buffer bound at that
    // moment, so the binding has to come before pointAttributes(nullptr).
    cache.bindArrayBuffer(vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(V3F_C4B_T2F)), vertices_.data(),
                 GL_STREAM_DRAW);
    cache.bindElementBuffer(indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)),
                 indices_.data(), GL_STREAM_DRAW);
    cache.enableVertexAttribs(ShaderProgram::kAttribMaskAll);
    pointAttributes(nullptr);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;

    // Clearing keeps the reserved capacity, and an empty vertices_ is what marks the batch as free
    // for new state.
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
    batchTextureName_ = 0;
    batchProgram_ = nullptr;
}

// Uniforms are read when GL draws, so changing them with vertices still queued would alter draws
// already requested.
void Renderer::flushIfUsing(const ShaderProgram* program) {
    if (!vertices_.empty() && batchProgram_.get() == program) flush();
}

void Renderer::prepareCustomDraw() {
    flush();
    GLStateCache& cache = GLStateCache::shared();
    cache.bindArrayBuffer(0);
    cache.bindElementBuffer(0);
}

void Renderer::drawQuadNow(const V3F_C4B_T2F_Quad& quad, const AffineTransform& nodeToWorld, ShaderProgram* program,
                           Texture2D* texture, Texture2D* texture1, BlendFunc blend, BlendEquation equation) {
    if (targets_.empty()) return;
    if (!texture) texture = whiteTexture();
    const uint32_t name0 = texture ? texture->getName() : 0;
    if (name0 == 0) return;
    // The batch goes out before this draw touches program, texture or blend state, which keeps the
    // drawing order.
    prepareCustomDraw();
    GLStateCache& cache = GLStateCache::shared();
    program = resolveProgram(program);
    program->setUniformsForBuiltins(modelViewProjection(nodeToWorld));
    if (texture1) {
        if (const uint32_t name1 = texture1->getName()) cache.bindTexture(1, name1);
    }
    cache.bindTexture(0, name0);
    cache.setBlendEnabled(true);
    cache.blendFunc(blend.src, blend.dst);
    cache.blendEquation(static_cast<uint32_t>(equation));
    cache.enableVertexAttribs(ShaderProgram::kAttribMaskAll);
    // With no array buffer bound, GL reads the quad straight from the caller's memory during the
    // draw call. The strip takes four consecutive vertices, so it depends on their order within
    // the quad.
    pointAttributes(reinterpret_cast<const uint8_t*>(&quad));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // flush sets its own equation every time; this reset serves draws that issue GL calls
    // themselves and expect Add.
    cache.blendEquation(static_cast<uint32_t>(BlendEquation::Add));
    addDrawCall();
}

void Renderer::clear(Color4F color) {
    if (targets_.empty()) return;
    // Without this, draws queued before the clear would appear on top of it afterwards.
    flush();
    GLStateCache& cache = GLStateCache::shared();
    // glClear obeys the scissor box, so it is switched off for the clear and the target's own clip
    // is put back after.
    cache.setScissorEnabled(false);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    applyScissor(targets_.back());
}

// --- Read-back -------------------------------------------------------------------------------

Image* Renderer::readPixels(uint32_t framebuffer, int x, int y, int w, int h) {
    if (w < 1 || h < 1 || w > Image::kMaxDimension || h > Image::kMaxDimension) {
        log(LogLevel::Error, "engine", "Renderer: cannot read back %d x %d pixels", w, h);
        return nullptr;
    }
    // The batch belongs to the current target, so it is drawn before another framebuffer is bound.
    flush();
    GLStateCache& cache = GLStateCache::shared();
    const uint32_t previous = cache.currentFramebuffer();
    cache.bindFramebuffer(framebuffer);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    while (glGetError() != GL_NO_ERROR) {
    }  // an older error must not be taken for this read's
    // RGBA rows are a multiple of 4 bytes at any width (3 pixels take 12), so this alignment adds
    // no padding and the buffer of w × h × 4 bytes fits exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const GLenum error = glGetError();
    // Rebound before the error is examined, so a failed read also leaves the previous framebuffer
    // in place.
    cache.bindFramebuffer(previous);
    if (error != GL_NO_ERROR) {
        log(LogLevel::Error, "engine", "Renderer: reading back framebuffer %u failed (GL error 0x%x)", framebuffer,
            error);
        return nullptr;
    }
    Image* image = Image::create();
    // Drawing blends premultiplied colours, so what is read back is premultiplied too.
    if (!image->initWithRawData(pixels.data(), w, h, true)) return nullptr;
    image->flipVertically();  // GL answers the bottom row first; images keep the top row first
    return image;
}

}  // namespace engine
