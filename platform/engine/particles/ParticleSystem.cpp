/*
 * Simulates a particle emitter as a fixed pool in which the first count_ slots are alive. Setup
 * copies a config, sizes the pool and its vertex and index arrays, then resets the emission state.
 * Each update() ages and moves the live slots, appends births and may end the emission; draw()
 * turns the same slots into quads through prepareVertices(). A particle's place is split in two:
 * an origin in the space of the position type and an offset in node units. emissionOrigin() writes
 * the origin and frameFor() supplies the transform that reads it back, so the two must agree on
 * the space for each type.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/render/Renderer.h"
#include "engine/textures/TextureCache.h"

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;
/// Births due within this many seconds count as due now, so float frame times (six frames of
/// 1/60 s are not exactly 0.1 s) do not lose a particle to rounding.
constexpr double kTimeSlack = 1e-5;

/// A uniform number in [-1, 1).
float spread() { return Random::shared().nextFloat(-1.f, 1.f); }

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

/// The folder part of a path, with its trailing "/" ("" for a bare name).
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

/// The texture an emitter file names: next to the file first, then as written (some tools write
/// paths from the asset root). Null, logged, when neither exists or it cannot be decoded.
Texture2D* textureFor(const EmitterConfig& config, const std::string& plistFile) {
    const char* file = plistFile.c_str();
    // With no name there is nothing to search for, so this case ends early; the embedded-image
    // flag only changes which warning is logged.
    if (config.textureFileName.empty()) {
        if (config.hasEmbeddedImage) {
            log(LogLevel::Warning, "engine",
                "ParticleSystem: %s embeds its texture (textureImageData), which is not supported; "
                "drawing with the white texture", file);
        } else {
            log(LogLevel::Warning, "engine", "ParticleSystem: %s names no texture; drawing with the white texture",
                file);
        }
        return nullptr;
    }
    FileUtils& files = FileUtils::shared();
    std::string path;
    // An absolute name is tried only as it stands. For a relative one, "fx/fire.plist" naming
    // "spark.png" tries "fx/spark.png" first and then "spark.png".
    if (FileUtils::isAbsolutePath(config.textureFileName)) {
        if (files.isFileExist(config.textureFileName)) path = config.textureFileName;
    } else {
        const std::string beside = folderOf(plistFile) + config.textureFileName;
        if (files.isFileExist(beside)) {
            path = beside;
        } else if (files.isFileExist(config.textureFileName)) {
            path = config.textureFileName;
        }
    }
    // An empty path means that no candidate exists. It gives null just as a failed load does, so
    // both cases share the one warning below.
    Texture2D* texture = path.empty() ? nullptr : TextureCache::shared()->addImage(path);
    if (!texture) {
        log(LogLevel::Warning, "engine", "ParticleSystem: texture \"%s\" of %s cannot be loaded%s; drawing with the "
            "white texture", config.textureFileName.c_str(), file,
            config.hasEmbeddedImage ? " (its embedded textureImageData is not supported)" : "");
    }
    return texture;
}

/// The linear part of t (no translation), for offsets.
Vec2 applyLinear(const AffineTransform& t, Vec2 v) { return t.applyVector(v); }

}  // namespace

// --- Making ----------------------------------------------------------------------------------

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    system->autorelease();
    system->fileName_ = plistFile;
    Dictionary* dict = PlistReader::dictionaryFromFile(plistFile);
    if (!dict || dict->empty()) {
        log(LogLevel::Error, "engine", "ParticleSystem: cannot read emitter file %s; the system stays empty",
            plistFile.c_str());
        // The failed system still goes through the normal setup, so its position, texture and
        // blend are set as for any other. The zero limit leaves the pool empty, and that makes
        // resetSystem() keep it inactive.
        EmitterConfig none;
        none.totalParticles = 0;
        system->initWithConfig(none, nullptr, plistFile);
        return system;
    }
    const EmitterConfig config = EmitterConfig::fromDictionary(*dict, plistFile);
    system->initWithConfig(config, textureFor(config, plistFile), plistFile);
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const EmitterConfig& config, Texture2D* texture) {
    auto* system = new ParticleSystem();
    system->initWithConfig(config, texture);
    system->autorelease();
    return system;
}

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

// The order matters: config_ comes first because the later steps read it, and the pool must have
// its size before resetSystem(), which activates the system only when the pool has slots. The rate
// is taken from the config here once, so later changes to the limit do not alter it. A blend
// chosen with setBlendFunc survives a second call, since blendSet_ is not cleared.
void ParticleSystem::initWithConfig(const EmitterConfig& config, Texture2D* texture, const std::string& nameForLog) {
    config_ = config;
    if (!nameForLog.empty()) fileName_ = nameForLog;
    emissionRate_ = config_.emissionRate();
    setTotalParticles(config_.totalParticles);
    setPosition(config_.sourcePosition);
    setTexture(texture);
    resetSystem();
}

// Keeps the pool, the vertices (four per particle) and the indices in step with the limit.
// Shrinking cuts count_ as well, so the live range never reaches past the pool. A limit of zero
// ends the emission, and raising it again later does not restart it; that takes resetSystem().
void ParticleSystem::setTotalParticles(size_t total) {
    config_.totalParticles = total;
    particles_.resize(total);
    count_ = std::min(count_, total);
    vertices_.resize(total * 4);
    // The index pattern is the same for every quad and for every chunk the batch takes, so one
    // chunk's worth serves all draws.
    const size_t quads = std::min(total, Renderer::kMaxQuadsPerBatch);
    indices_.resize(quads * 6);
    for (size_t i = 0; i < quads; ++i) {
        const auto v = static_cast<uint16_t>(i * 4);  // tl, bl, tr, br
        uint16_t* idx = &indices_[i * 6];
        // Two triangles, tl-bl-tr and tr-bl-br, share the bl-tr diagonal. Quad 1 starts at vertex
        // 4 and gets 4, 5, 6 and 6, 5, 7.
        idx[0] = v, idx[1] = static_cast<uint16_t>(v + 1), idx[2] = static_cast<uint16_t>(v + 2);
        idx[3] = static_cast<uint16_t>(v + 2), idx[4] = static_cast<uint16_t>(v + 1), idx[5] = static_cast<uint16_t>(v + 3);
    }
    if (total == 0) active_ = false;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    texture_ = texture;
    updateBlendFunc();
}

// Starts again from config_.blend each time instead of adjusting blend_, so going from a
// premultiplied texture to a straight-alpha one brings the SRC_ALPHA factor back.
void ParticleSystem::updateBlendFunc() {
    if (blendSet_) return;
    const bool premultiplied = !texture_ || texture_->hasPremultipliedAlpha();
    if (config_.hasBlend) {
        blend_ = config_.blend;
        // The colours are premultiplied already (see the file comment), so multiplying by the
        // source alpha again would darken the particles.
        if (premultiplied && blend_.src == BlendFunc::kSrcAlpha) blend_.src = BlendFunc::kOne;
    } else {
        blend_ = premultiplied ? BlendFunc::alphaPremultiplied() : BlendFunc::alphaNonPremultiplied();
    }
}

// --- Emission --------------------------------------------------------------------------------

void ParticleSystem::resetSystem() {
    // Setting the count to zero is enough to drop the particles: the slots keep their old contents
    // until emitParticle() reuses them.
    count_ = 0;
    emitCounter_ = 0.0;
    elapsed_ = 0.0;
    active_ = !particles_.empty();
}

// Discards the time gathered towards the next birth but leaves elapsed_ and the live particles
// alone. Only resetSystem() makes the system active again.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0.0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Only the stepping ends here. Particles and counters are kept, so a node that enters again
// carries on from where it stood.
void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// The anchor point expressed in the space where origins are stored: world, parent or node.
// frameFor() has to undo the same choice, so a new position type needs a case in both.
Vec2 ParticleSystem::emissionOrigin() const {
    const Vec2 anchor = getAnchorPointInPoints();
    switch (config_.positionType) {
        case PositionType::Free: return nodeToWorldTransform().apply(anchor);
        case PositionType::Relative: return nodeToParentTransform().apply(anchor);
        case PositionType::Grouped: break;
    }
    return anchor;
}

// Takes the first dead slot, so the caller must have checked that count_ is below the pool size;
// nothing is checked here.
void ParticleSystem::emitParticle(const Vec2& origin) {
    Particle& p = particles_[count_++];
    const EmitterConfig& c = config_;

    p.timeToLive = std::max(0.f, c.life + c.lifeVar * spread());
    const float life = p.timeToLive;
    // A zero life would divide by zero, so such a particle gets no change per second; the next
    // update() removes it.
    const float perSecond = life > 0.f ? 1.f / life : 0.f;

    p.origin = origin;
    p.birth = Vec2(c.positionVar.x * spread(), c.positionVar.y * spread());

    // Both ends are clamped before the difference is taken, so the fade runs between colours that
    // can be shown. A start of 1.2 counts as 1; with an end of 0 and a life of 2 s the channel
    // changes by -0.5 per second.
    const EmitterConfig::Color start{clamp01(c.startColor.r + c.startColorVar.r * spread()),
                                     clamp01(c.startColor.g + c.startColorVar.g * spread()),
                                     clamp01(c.startColor.b + c.startColorVar.b * spread()),
                                     clamp01(c.startColor.a + c.startColorVar.a * spread())};
    const EmitterConfig::Color end{clamp01(c.endColor.r + c.endColorVar.r * spread()),
                                   clamp01(c.endColor.g + c.endColorVar.g * spread()),
                                   clamp01(c.endColor.b + c.endColorVar.b * spread()),
                                   clamp01(c.endColor.a + c.endColorVar.a * spread())};
    p.color = start;
    p.deltaColor = {(end.r - start.r) * perSecond, (end.g - start.g) * perSecond, (end.b - start.b) * perSecond,
                    (end.a - start.a) * perSecond};

    p.size = std::max(0.f, c.startSize + c.startSizeVar * spread());
    // An exact comparison with the marker value. In this case the size stays at its drawn start
    // value and the end variance is not used.
    if (c.endSize == EmitterConfig::kSizeSameAsStart) {
        p.deltaSize = 0.f;
    } else {
        const float endSize = std::max(0.f, c.endSize + c.endSizeVar * spread());
        p.deltaSize = (endSize - p.size) * perSecond;
    }

    p.rotation = c.startSpin + c.startSpinVar * spread();
    const float endSpin = c.endSpin + c.endSpinVar * spread();
    p.deltaRotation = (endSpin - p.rotation) * perSecond;

    const float angle = (c.angle + c.angleVar * spread()) * kDegToRad;
    // Only the fields of the current mode are written; the others may hold values from the slot's
    // previous particle. That does no harm because update() reads the current mode's fields alone,
    // and the mode changes only in initWithConfig(), which drops all particles.
    if (c.mode == Mode::Gravity) {
        const float speed = c.speed + c.speedVar * spread();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * spread();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * spread();
        p.pos = p.birth;
    } else {
        const float startRadius = c.startRadius + c.startRadiusVar * spread();
        const float endRadius = c.endRadius + c.endRadiusVar * spread();
        p.radius = startRadius;
        // Going from radius 100 to 0 over a life of 2 s gives -50 points per second.
        p.deltaRadius = (endRadius - startRadius) * perSecond;
        p.angle = angle;
        p.radiansPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * spread()) * kDegToRad;
        p.pos = p.birth + Vec2(std::cos(angle), std::sin(angle)) * p.radius;
    }
}

void ParticleSystem::update(float dt) {
    if (!(dt >= 0.f)) return;  // negative or NaN steps are not time

    // Age and move the live particles; the dead are replaced by the last live one.
    const Vec2 gravity = config_.gravity;
    const bool gravityMode = config_.mode == Mode::Gravity;
    size_t i = 0;
    while (i < count_) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) {
            // The index stays put so that the particle moved in from the end, not yet visited in
            // this step, is aged too. With five alive and slot 1 dying, slot 4 moves to slot 1,
            // the count becomes 4 and slot 1 is looked at again. Pool order therefore changes as
            // particles die.
            p = particles_[--count_];
            continue;
        }
        if (gravityMode) {
            // The radial direction points from the emission point, not from the birth offset, to
            // the particle. The tangential one is the same vector turned 90° counter-clockwise:
            // (1, 0) gives (0, 1).
            const Vec2 radial = p.pos.normalized();
            const Vec2 tangential(-radial.y, radial.x);
            p.dir += (radial * p.radialAccel + tangential * p.tangentialAccel + gravity) * dt;
            // Uses the velocity just updated. From rest with gravity -100 and a step of 0.1 s, the
            // velocity becomes -10 and the particle moves by -1 in that same step.
            p.pos += p.dir * dt;
        } else {
            p.angle += p.radiansPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position is worked out afresh from angle and radius, so step errors do not push
            // the particle off its circle.
            p.pos = p.birth + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Births: only time spent below the limit counts, so a full system does not burst when
    // particles die.
    if (active_ && emissionRate_ > 0.f) {
        if (count_ < particles_.size()) {
            emitCounter_ += dt;
            const double interval = 1.0 / emissionRate_;
            bool originKnown = false;
            Vec2 origin;
            // At 100 births per second and 60 steps per second the interval is 0.01 s: the first
            // step gathers 0.0167 s, gives one birth and keeps 0.0067 s, and the second gives two.
            // The origin is computed once, at the first birth, because the emitter does not move
            // within the loop. Newborns come after the moving pass, so they first age in the next
            // step.
            while (count_ < particles_.size() && emitCounter_ + kTimeSlack >= interval) {
                if (!originKnown) origin = emissionOrigin(), originKnown = true;
                emitParticle(origin);
                // Subtracting the interval instead of zeroing the counter carries the remainder
                // over. The slack can leave it slightly below zero, which delays the next birth by
                // the same amount and keeps the average rate.
                emitCounter_ -= interval;
            }
            if (count_ == particles_.size()) emitCounter_ = 0.0;
        }
    }
    if (active_) {
        elapsed_ += dt;
        // Checked after the births, so the step that reaches the duration still emits for its
        // whole dt, and a duration of 0 allows one step of emission.
        if (config_.duration >= 0.f && elapsed_ + kTimeSlack >= config_.duration) stopSystem();
    }

    if (autoRemove_ && !active_ && count_ == 0 && getParent()) {
        // The scheduler is calling into this node: keep it alive until the frame ends.
        retain();
        autorelease();
        removeFromParent();
    }
}

// --- Spaces ----------------------------------------------------------------------------------

ParticleSystem::Frame ParticleSystem::frameFor(const AffineTransform& nodeToWorld, PositionType type) const {
    Frame f;
    f.nodeToWorld = nodeToWorld;
    switch (type) {
        case PositionType::Free: break;  // origins are world points already
        case PositionType::Relative: {
            // nodeToWorld = nodeToParent, then parentToWorld: peel the node's own transform off.
            const AffineTransform toParent = nodeToParentTransform();
            if (toParent.invertible()) {
                // Parent to node, then node to world, gives parent to world. Deriving it from the
                // transform passed in, not from the parent, keeps it right when draw() is given a
                // transform other than the node's own world transform. The parent is asked only
                // when the node's transform cannot be inverted, as with a scale of 0.
                f.originToWorld = toParent.inverted().then(nodeToWorld);
            } else if (const Node* parent = getParent()) {
                f.originToWorld = parent->nodeToWorldTransform();
            }
            break;
        }
        case PositionType::Grouped: f.originToWorld = nodeToWorld; break;
    }
    return f;
}

ParticleSystem::Frame ParticleSystem::currentFrame(PositionType type) const {
    return frameFor(nodeToWorldTransform(), type);
}

Vec2 ParticleSystem::getParticleWorldPosition(size_t i) const {
    // An index past the live range gives a default Vec2 instead of reading a dead slot.
    if (i >= count_) return Vec2();
    const Frame f = currentFrame(config_.positionType);
    const Particle& p = particles_[i];
    return f.originToWorld.apply(p.origin) + applyLinear(f.nodeToWorld, p.pos);
}

void ParticleSystem::setPositionType(PositionType type) {
    if (type == config_.positionType) return;
    if (count_ > 0) {
        // Re-express each origin in the new space so nothing jumps on screen.
        const Frame from = currentFrame(config_.positionType);
        const Frame to = currentFrame(type);
        const AffineTransform back = to.originToWorld.inverted();
        for (size_t i = 0; i < count_; ++i) {
            Particle& p = particles_[i];
            // Only the origin needs converting, since offsets are in node units for every type. A
            // world origin of (100, 50) under an unscaled, unturned parent at (30, 20) becomes
            // (70, 30) when going from Free to Relative.
            p.origin = back.apply(from.originToWorld.apply(p.origin));
        }
    }
    config_.positionType = type;
}

// --- Drawing ---------------------------------------------------------------------------------

size_t ParticleSystem::prepareVertices(const AffineTransform& nodeToWorld) {
    const Frame f = frameFor(nodeToWorld, config_.positionType);
    const AffineTransform& l = f.nodeToWorld;
    const bool premultiplied = !texture_ || texture_->hasPremultipliedAlpha();
    const Color3B tint = getColor();
    const float tr = tint.r / 255.f, tg = tint.g / 255.f, tb = tint.b / 255.f;
    const float ta = getOpacity() / 255.f;

    for (size_t i = 0; i < count_; ++i) {
        const Particle& p = particles_[i];
        const Vec2 centre = f.originToWorld.apply(p.origin) + applyLinear(l, p.pos);

        // Half-size edge vectors of the square, turned clockwise by the rotation, in world units.
        const float half = p.size * 0.5f;
        // Negated because rotation is clockwise while cos and sin turn counter-clockwise. For size
        // 10 and rotation 90, right becomes (0, -5) and up (5, 0): the square's right side now
        // points down.
        const float rad = -p.rotation * kDegToRad;
        const float cs = std::cos(rad) * half, sn = std::sin(rad) * half;
        const Vec2 right = applyLinear(l, Vec2(cs, sn));  // +x of the particle
        const Vec2 up = applyLinear(l, Vec2(-sn, cs));    // +y of the particle

        const float a = clamp01(p.color.a) * ta;
        const float k = premultiplied ? a * 255.f : 255.f;
        // Adding 0.5 rounds to the nearest byte. Full red at alpha 0.5 with a white tint and full
        // opacity gives red 128 when premultiplied and 255 when not; alpha is 128 either way.
        const Color4B colour{static_cast<uint8_t>(clamp01(p.color.r) * tr * k + 0.5f),
                             static_cast<uint8_t>(clamp01(p.color.g) * tg * k + 0.5f),
                             static_cast<uint8_t>(clamp01(p.color.b) * tb * k + 0.5f),
                             static_cast<uint8_t>(a * 255.f + 0.5f)};

        V3F_C4B_T2F* v = &vertices_[i * 4];
        const Vec2 tl = centre - right + up, bl = centre - right - up;
        const Vec2 trc = centre + right + up, br = centre + right - up;
        v[0] = V3F_C4B_T2F{tl.x, tl.y, 0.f, colour, 0.f, 0.f};
        v[1] = V3F_C4B_T2F{bl.x, bl.y, 0.f, colour, 0.f, 1.f};
        v[2] = V3F_C4B_T2F{trc.x, trc.y, 0.f, colour, 1.f, 0.f};
        v[3] = V3F_C4B_T2F{br.x, br.y, 0.f, colour, 1.f, 1.f};
    }
    return count_;
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!renderer || count_ == 0) return;
    const size_t quads = prepareVertices(nodeToWorld);
    // The batch takes at most kMaxQuadsPerBatch quads per call; bigger systems go in chunks
    // that share the one index pattern.
    for (size_t first = 0; first < quads; first += Renderer::kMaxQuadsPerBatch) {
        const size_t n = std::min(quads - first, Renderer::kMaxQuadsPerBatch);
        // The vertex pointer advances by chunk while the indices start at 0 each time, so they
        // count from the chunk's first vertex. Overlapping particles are submitted in pool order,
        // not by age.
        renderer->drawTriangles(&vertices_[first * 4], n * 4, indices_.data(), n * 6, texture_.get(), blend_);
    }
}

}  // namespace engine
