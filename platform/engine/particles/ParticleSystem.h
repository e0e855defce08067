#pragma once
/// @file ParticleSystem.h
/// A particle emitter node made from an emitter property list (see EmitterConfig for the keys):
/// it gives birth to particles at a steady rate, moves each one by its mode's rules, fades its
/// size, colour and spin from start to end values over its life, and draws all live particles
/// as one batch of rotated, coloured, textured squares.
///
/// Running. The system steps in `update(dt)`, scheduled while the node is in the running scene,
/// so pausing the node (pauseSchedulerAndActions) freezes it and a node out of the tree stands
/// still. Each step first ages the live particles (those whose life ran out die), then emits
/// `emissionRate` particles per second while active and below the particle limit, then ends
/// the emission once `duration` seconds have passed (a negative duration emits forever). The
/// emission count is exact: after t seconds of emission, floor(t × rate) particles were born
/// (up to float rounding of 10 µs). Randomness comes from engine::Random::shared().
///
/// Where particles live (PositionType), for an emitter that moves after they are born:
/// - Free: in world space; they stay where they were born, so a moving emitter leaves a trail.
/// - Relative: in the emitter's parent; they move with the parent, not with the emitter.
/// - Grouped: in the emitter; they move with it.
/// In every case a particle's offset from its birth point is in the emitter's node units, so
/// the emitter's current scale and rotation scale and turn the whole cloud. Particles are born
/// at the point the emitter's position places (its anchor point in points), spread by the
/// file's position variance. The file's source position becomes the emitter's initial position;
/// the game normally places the emitter itself afterwards. Free particles are kept in the
/// running scene's world space, so a free system drawn into a render texture under another
/// transform shows them where they are on screen.
///
/// Drawing: each particle is a square of its size centred on it, turned by its rotation
/// (degrees, clockwise), showing the whole texture, tinted by its colour and by the node's
/// colour and opacity. Colours are premultiplied by alpha when the texture is (decoded images
/// always are) or when there is no texture (then the renderer's white texture shows solid
/// squares). The file's blend pair was written for straight-alpha textures; with premultiplied
/// colours a SRC_ALPHA source factor becomes ONE so the picture looks as the file meant (the
/// alpha is already in the colour). Without a blend pair in the file the texture decides, as
/// for sprites. setBlendFunc overrides all that.
///
/// Bad data: a missing, malformed or empty emitter file is logged with its path and gives an
/// inactive system that holds no particles; a texture that cannot be found or an embedded
/// picture (textureImageData, not supported) is logged and the white texture is used.
///
/// Memory: particles live in a pool sized to totalParticles, made when the limit is set; steps
/// and draws allocate nothing. Game thread only.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/nodes/BlendFunc.h"
#include "engine/nodes/Node.h"
#include "engine/particles/EmitterConfig.h"
#include "engine/render/Quad.h"
#include "engine/textures/Texture2D.h"

namespace engine {

class Dictionary;

class ParticleSystem : public Node {
public:
    using PositionType = EmitterConfig::PositionType;
    using Mode = EmitterConfig::Mode;

    /// One live particle. Positions are in the emitter's node units; see the file comment.
    struct Particle {
        Vec2 pos;     ///< offset from the emitter's emission point
        Vec2 origin;  ///< the emission point at birth, in the space of the position type
        Vec2 birth;   ///< the birth offset (position variance); radial particles circle it
        EmitterConfig::Color color, deltaColor;  ///< now, and change per second
        float size = 0.f, deltaSize = 0.f;       ///< points, points per second
        float rotation = 0.f, deltaRotation = 0.f;  ///< degrees clockwise, per second
        float timeToLive = 0.f;                  ///< seconds left
        // Gravity mode.
        Vec2 dir;  ///< velocity, points per second
        float radialAccel = 0.f, tangentialAccel = 0.f;
        // Radial mode.
        float angle = 0.f, radiansPerSecond = 0.f;  ///< around the birth point, counter-clockwise
        float radius = 0.f, deltaRadius = 0.f;
    };

    /// An autoreleased system from the emitter file at plistFile (relative names through
    /// FileUtils), active at once. Never null: a file that cannot be read gives an inactive,
    /// empty system and a log line naming it.
    static ParticleSystem* create(const std::string& plistFile);
    /// An autoreleased, active system from an emitter description and a texture (retained; null
    /// draws solid squares). For effects built in code and for benchmarks.
    static ParticleSystem* createWithConfig(const EmitterConfig& config, Texture2D* texture);
    ParticleSystem();
    ~ParticleSystem() override;

    /// Sets the system up from a parsed emitter file (nameForLog names it in log lines) and
    /// texture; the position becomes the file's source position and the system starts emitting.
    void initWithConfig(const EmitterConfig& config, Texture2D* texture, const std::string& nameForLog = "");

    // --- Emission ------------------------------------------------------------------------
    /// True while the system emits (false after its duration, after stopSystem, and always for
    /// a system that can hold no particles).
    bool isActive() const { return active_; }
    /// Drops every live particle and starts emitting afresh (duration counted from now).
    void resetSystem();
    /// Stops emitting; live particles finish their lives.
    void stopSystem();
    /// Particles alive now.
    size_t getParticleCount() const { return count_; }
    /// The most particles alive at once; changing it resizes the pool (dropping the newest
    /// particles if it shrinks). The emission rate is kept.
    size_t getTotalParticles() const { return particles_.size(); }
    void setTotalParticles(size_t total);
    /// Seconds of emission after a reset; negative emits forever.
    float getDuration() const { return config_.duration; }
    void setDuration(float seconds) { config_.duration = seconds; }
    /// Particles born per second (from the file: totalParticles / life).
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond > 0.f ? perSecond : 0.f; }
    /// When true the system removes itself from its parent once it is inactive and empty.
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }

    /// Where live particles belong (see the file comment). Changing it keeps every live particle
    /// where it is on screen now and lets it follow the new rule from then on.
    PositionType getPositionType() const { return config_.positionType; }
    void setPositionType(PositionType type);

    /// The description the system runs (after the setters above).
    const EmitterConfig& getConfig() const { return config_; }
    /// The emitter file it was made from ("" when made in code).
    const std::string& getFileName() const { return fileName_; }

    // --- Drawing -------------------------------------------------------------------------
    /// The texture (null: solid squares). Setting one keeps a blend set with setBlendFunc.
    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture);
    BlendFunc getBlendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; blendSet_ = true; }

    // --- Inspection (tests, tools) -------------------------------------------------------
    /// Live particle i (i < getParticleCount()), in no particular order.
    const Particle& getParticle(size_t i) const { return particles_[i]; }
    /// Where live particle i is now, in world space (the running scene's space).
    Vec2 getParticleWorldPosition(size_t i) const;
    /// Builds the quads draw() hands to the renderer: one per live particle, corners in world
    /// space (tl, bl, tr, br), for the given node-to-world transform. Answers the quad count;
    /// the vertices are in getVertices(). draw() calls this itself.
    size_t prepareVertices(const AffineTransform& nodeToWorld);
    /// Four vertices per quad of the last prepareVertices.
    const V3F_C4B_T2F* getVertices() const { return vertices_.data(); }

    // --- Node ----------------------------------------------------------------------------
    /// One step of dt seconds (see the file comment). The scheduler calls it while running.
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    void onEnter() override;
    void onExit() override;

private:
    /// The transform that takes a particle's origin to world space for the position type.
    struct Frame {
        AffineTransform originToWorld;  ///< free: identity; relative: parent→world; grouped: node→world
        AffineTransform nodeToWorld;    ///< its linear part scales and turns particle offsets
    };
    Frame frameFor(const AffineTransform& nodeToWorld, PositionType type) const;
    Frame currentFrame(PositionType type) const;
    /// The emission point in the space of the position type, now.
    Vec2 emissionOrigin() const;
    void emitParticle(const Vec2& origin);
    void updateBlendFunc();

    EmitterConfig config_;
    std::string fileName_;
    Ref<Texture2D> texture_;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
    bool blendSet_ = false;

    std::vector<Particle> particles_;  // the pool; the first count_ are alive
    size_t count_ = 0;
    std::vector<V3F_C4B_T2F> vertices_;
    std::vector<uint16_t> indices_;

    float emissionRate_ = 0.f;
    double emitCounter_ = 0.0;  // seconds gathered towards the next birth
    double elapsed_ = 0.0;      // seconds of emission since the last reset
    bool active_ = false;
    bool autoRemove_ = false;
};

}  // namespace engine
