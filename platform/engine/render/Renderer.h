#pragma once
/// @file Renderer.h
/// Draws frames with OpenGL ES 2: batched textured quads, a stack of render targets (the screen
/// and render textures), nested scissor clipping, and a draw-call counter.
///
/// Spaces. Every draw is given in *points of the current target*: the renderer keeps, per
/// target, the transform from its points to its framebuffer pixels (origin bottom-left).
/// - The screen: the design canvas (1024 × 768 points) lands on View::getViewPortRect, i.e.
///   pixels = points × view scale + viewport origin, cropped by the frame (framebuffer = frame).
/// - A render target: whatever its owner asks (RenderTexture: 1 point = 1 pixel by default).
/// Vertex positions are final when handed over (nodes transform on the CPU as they are
/// visited), so a node moved after being drawn into a render texture was drawn where it was.
///
/// Batching. drawQuad and drawTriangles append to one batch; the batch is drawn (one GL draw
/// call: indexed triangles from a streamed vertex and index buffer) when the texture, blend
/// function, blend equation or program changes, when it is full (kMaxQuadsPerBatch), when the
/// scissor or target changes, on flush() and at the end of the frame. So 100 sprites of one
/// texture cost one call; sprites alternating between two textures cost one call each.
///
/// Custom draws (a sprite class drawing with GL itself, such as one binding a mask texture on
/// unit 1): call `prepareCustomDraw()` first (draws the batch, unbinds the buffers so attribute
/// pointers may point into client memory), change GL state only through GLStateCache, set the
/// built-in uniforms with `modelViewProjection(nodeToWorld)`, draw, then `addDrawCall()`. Or use
/// `drawQuadNow`, which does all of that for a quad in node space.
///
/// Ownership: the renderer owns its GL buffers and a 1 × 1 white texture and deletes them if a
/// context is still current when it goes. It does not own the surface. Game thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/nodes/BlendFunc.h"
#include "engine/render/BlendEquation.h"
#include "engine/render/Mat4.h"
#include "engine/render/Quad.h"

namespace engine {

class GLSurface;
class Image;
class ShaderProgram;
class Texture2D;
class View;

class Renderer {
public:
    static constexpr size_t kMaxQuadsPerBatch = 4096;
    static constexpr size_t kMaxVerticesPerBatch = 4 * kMaxQuadsPerBatch;
    static constexpr size_t kMaxIndicesPerBatch = 6 * kMaxQuadsPerBatch;

    /// A renderer for the GL context current on this thread; null (logged) without one.
    static std::unique_ptr<Renderer> create();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The most recently made renderer that is still alive, or null (shader programs flush
    /// through it when their uniforms change).
    static Renderer* current();

    /// The surface frames are drawn to (not owned; null draws frames into framebuffer 0).
    void setSurface(GLSurface* surface) { surface_ = surface; }
    GLSurface* getSurface() const { return surface_; }

    // --- Frames --------------------------------------------------------------------------
    /// Starts a frame on the screen: the surface is sized to view's frame, the screen becomes
    /// the only target (its transform from view) and is cleared to clearColor.
    void beginFrame(const View& view, Color4F clearColor = Color4F{0.f, 0.f, 0.f, 1.f});
    /// Draws what is batched and ends the frame; targets and scissors still pushed are popped
    /// (logged). Does not present: the host calls GLSurface::swap().
    void endFrame();
    /// True between beginFrame and endFrame.
    bool isInFrame() const { return inFrame_; }
    /// GL draw calls of the last finished frame.
    unsigned drawCalls() const { return lastDrawCalls_; }
    /// GL draw calls since the current frame began (or since the last one, between frames).
    unsigned drawCallsSoFar() const { return drawCalls_; }
    /// Counts draw calls made outside the batch (custom draws).
    void addDrawCall(unsigned n = 1) { drawCalls_ += n; }

    // --- Drawing -------------------------------------------------------------------------
    /// Queues one quad (corners in points of the current target). A null texture draws the
    /// white texture (solid vertex colours). A null or invalid program draws with the built-in
    /// one. Nothing is drawn without a target (outside a frame and any pushed target).
    void drawQuad(const V3F_C4B_T2F_Quad& quad, Texture2D* texture, BlendFunc blend,
                  BlendEquation equation = BlendEquation::Add, ShaderProgram* program = nullptr);
    /// Queues indexed triangles: indexCount indices (a multiple of 3) into vertices, which hold at
    /// most kMaxVerticesPerBatch. Same rules as drawQuad.
    void drawTriangles(const V3F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                       Texture2D* texture, BlendFunc blend, BlendEquation equation = BlendEquation::Add,
                       ShaderProgram* program = nullptr);
    /// Draws the batch now (no-op when empty).
    void flush();
    /// Draws the batch now if it was queued with program (before that program's uniforms change).
    void flushIfUsing(const ShaderProgram* program);
    /// Draws the batch and readies GL for a draw outside it: no array or element buffer bound.
    void prepareCustomDraw();
    /// Draws quad (in node space, as Sprite::getQuad answers it) at once with program (null or
    /// invalid: built-in), texture on unit 0, an optional second texture on unit 1, the blend
    /// function and equation (the equation goes back to Add afterwards), as a triangle strip
    /// through modelViewProjection(nodeToWorld). Counts one draw call.
    void drawQuadNow(const V3F_C4B_T2F_Quad& quad, const AffineTransform& nodeToWorld, ShaderProgram* program,
                     Texture2D* texture, Texture2D* texture1, BlendFunc blend,
                     BlendEquation equation = BlendEquation::Add);
    /// A 1 × 1 opaque white texture (solid colours draw with it). Owned by the renderer.
    Texture2D* whiteTexture();
    /// Clears the whole current target (scissor ignored) to color.
    void clear(Color4F color);

    // --- Scissor clipping ----------------------------------------------------------------
    /// Clips later draws to rect (points of the current target), intersected with the clip
    /// already in force; popScissor restores the outer clip exactly. Each target has its own
    /// stack: a render target starts unclipped and the screen's clip returns when it pops.
    void pushScissor(const Rect& rectInPoints);
    void popScissor();
    /// True while some scissor is pushed on the current target.
    bool isScissorEnabled() const;
    /// The clip in force in framebuffer pixels of the current target (x, y, w, h); the whole
    /// target when none.
    Rect scissorPixels() const;
    /// The same in points of the current target.
    Rect scissorRect() const;
    /// Scissors pushed on the current target.
    size_t scissorDepth() const;

    // --- Render targets ------------------------------------------------------------------
    /// Draws into framebuffer (widthPx × heightPx) from now on, with pointsToPixels mapping the
    /// points of later draws to its pixels. Draws the batch first. Works in and outside frames.
    void pushTarget(uint32_t framebuffer, int widthPx, int heightPx, const AffineTransform& pointsToPixels);
    /// Back to the previous target, its viewport and its clip (draws the batch first).
    void popTarget();
    /// Targets pushed: 0 outside frames, 1 for the screen, more inside render targets.
    size_t targetDepth() const { return targets_.size(); }
    /// True while drawing into a render target (not the screen).
    bool isDrawingIntoTarget() const;
    /// The current target's transform from points to its pixels (identity without a target).
    AffineTransform pointsToPixels() const;
    /// The current target's projection: points → clip space.
    const Mat4& projection() const;
    /// projection() × nodeToWorld, for programs drawing vertices given in node space.
    Mat4 modelViewProjection(const AffineTransform& nodeToWorld) const;
    /// The current target's size in pixels (0 without a target).
    int targetWidthPx() const;
    int targetHeightPx() const;

    // --- Read-back -----------------------------------------------------------------------
    /// The w × h pixels at (x, y) (from the bottom-left) of framebuffer as an autoreleased
    /// RGBA8888 image with rows from the top; what is batched is drawn first. Null on failure.
    Image* readPixels(uint32_t framebuffer, int x, int y, int w, int h);

private:
    Renderer() = default;
    bool init();
    struct Target {
        uint32_t framebuffer = 0;
        int width = 0, height = 0;
        AffineTransform pointsToPixels;
        Mat4 projection;
        bool screen = false;
        std::vector<Rect> scissors;  // effective boxes in pixels, each inside the previous
    };
    void push(Target t);
    void applyTarget(const Target& t);
    void applyScissor(const Target& t);
    bool prepareBatch(Texture2D* texture, BlendFunc blend, BlendEquation equation, ShaderProgram* program,
                      size_t vertexCount, size_t indexCount);

    GLSurface* surface_ = nullptr;
    std::vector<Target> targets_;
    bool inFrame_ = false;
    unsigned drawCalls_ = 0;
    unsigned lastDrawCalls_ = 0;
    bool warnedNoTarget_ = false;

    uint32_t vertexBuffer_ = 0;
    uint32_t indexBuffer_ = 0;
    Ref<Texture2D> white_;

    // The batch and the state it was queued with.
    std::vector<V3F_C4B_T2F> vertices_;
    std::vector<uint16_t> indices_;
    Ref<Texture2D> batchTexture_;
    uint32_t batchTextureName_ = 0;
    BlendFunc batchBlend_ = BlendFunc::alphaPremultiplied();
    BlendEquation batchEquation_ = BlendEquation::Add;
    Ref<ShaderProgram> batchProgram_;
};

}  // namespace engine
