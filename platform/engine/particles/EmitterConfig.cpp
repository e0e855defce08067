/*
 * Turns a parsed emitter dictionary into an EmitterConfig, one value at a time. Each numeric read
 * goes through number(), which answers a fallback instead of failing, so a sparse or partly
 * malformed file still yields a full config. Most fallbacks are the config's own defaults, but
 * some are values read a few lines earlier, which makes the order of reads matter. Odd modes,
 * counts and blend factors are logged under the caller's name and replaced or ignored.
 */
#include "engine/particles/EmitterConfig.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"

namespace engine {

namespace {

/// A number under key; fallback when missing, not a leaf, or not finite.
float number(const Dictionary& d, const char* key, float fallback) {
    const String* s = d.stringForKey(key);
    if (!s) return fallback;
    const float v = s->floatValue();
    // Keeps NaN and infinity out of the clamp and the integer casts in fromDictionary, where they
    // would have no defined result.
    return std::isfinite(v) ? v : fallback;
}

/// The first of two spellings that is present (emitter tools disagree on some names).
float number(const Dictionary& d, const char* key, const char* otherKey, float fallback) {
    // Presence alone decides: if the first spelling is there but unusable, the fallback is
    // answered and the second is not tried.
    return d.stringForKey(key) ? number(d, key, fallback) : number(d, otherKey, fallback);
}

EmitterConfig::Color colour(const Dictionary& d, const std::string& prefix, const EmitterConfig::Color& fallback) {
    // Each channel falls back on its own, so a file giving only startColorRed keeps the other
    // three from fallback.
    return {number(d, (prefix + "Red").c_str(), fallback.r), number(d, (prefix + "Green").c_str(), fallback.g),
            number(d, (prefix + "Blue").c_str(), fallback.b), number(d, (prefix + "Alpha").c_str(), fallback.a)};
}

/// True for the GL ES 2 blend factors: ZERO, ONE, SRC_COLOR … SRC_ALPHA_SATURATE, and the
/// constant-colour ones.
bool isBlendFactor(float v) {
    // Whole numbers only, so the later cast to uint32_t loses nothing: 770 passes, 770.5 and 777
    // do not.
    if (v != std::floor(v)) return false;
    return v == 0.f || v == 1.f || (v >= 0x0300 && v <= 0x0308) || (v >= 0x8001 && v <= 0x8004);
}

}  // namespace

float EmitterConfig::emissionRate() const {
    // The rate that emits the whole pool within one mean lifetime: 200 particles with life 4 give
    // 50. A zero or negative life gives 0 instead of a division by zero.
    return life > 0.f ? static_cast<float>(totalParticles) / life : 0.f;
}

EmitterConfig EmitterConfig::fromDictionary(const Dictionary& d, const std::string& nameForLog) {
    EmitterConfig c;
    const char* name = nameForLog.c_str();

    const float total = number(d, "maxParticles", static_cast<float>(c.totalParticles));
    // A huge count is a broken file, not an effect; cap it so the pool stays a sane size.
    constexpr float kMaxParticles = 100000.f;
    if (total > kMaxParticles) log(LogLevel::Warning, "engine", "ParticleSystem: %s asks for %.0f particles; capped", name, total);
    // Clamped before the cast because a negative float has no defined size_t value: -5 becomes 0,
    // 250000 becomes 100000, and 12.9 is cut to 12.
    c.totalParticles = static_cast<size_t>(std::clamp(total, 0.f, kMaxParticles));
    c.duration = number(d, "duration", c.duration);

    const int type = static_cast<int>(number(d, "emitterType", 0.f));
    if (type == 1) {
        c.mode = Mode::Radial;
    } else if (type != 0) {
        log(LogLevel::Warning, "engine", "ParticleSystem: %s has unknown emitterType %d; using gravity", name, type);
    }
    // Tested for presence first, so a missing key keeps the default position type. The number is
    // cast straight to the enum, so PositionType's values must stay in step with 0 to 2.
    if (d.stringForKey("positionType")) {
        const int pt = static_cast<int>(number(d, "positionType", 0.f));
        if (pt >= 0 && pt <= 2) {
            c.positionType = static_cast<PositionType>(pt);
        } else {
            log(LogLevel::Warning, "engine", "ParticleSystem: %s has unknown positionType %d; using free", name, pt);
        }
    }

    c.angle = number(d, "angle", c.angle);
    c.angleVar = number(d, "angleVariance", c.angleVar);
    c.life = number(d, "particleLifespan", c.life);
    c.lifeVar = number(d, "particleLifespanVariance", c.lifeVar);
    c.startSize = std::max(0.f, number(d, "startParticleSize", c.startSize));
    c.startSizeVar = number(d, "startParticleSizeVariance", c.startSizeVar);
    c.endSize = number(d, "finishParticleSize", c.endSize);
    if (c.endSize < 0.f) c.endSize = kSizeSameAsStart;  // any negative reads as "as at the start"
    c.endSizeVar = number(d, "FinishParticleSizeVariance", "finishParticleSizeVariance", c.endSizeVar);

    c.startColor = colour(d, "startColor", c.startColor);
    c.startColorVar = colour(d, "startColorVariance", Color{});
    // Falls back to the start colour just read, so a file without a finish colour keeps its
    // particles' base colour constant. This must stay after the startColor read.
    c.endColor = colour(d, "finishColor", c.startColor);
    c.endColorVar = colour(d, "finishColorVariance", Color{});

    c.startSpin = number(d, "rotationStart", c.startSpin);
    c.startSpinVar = number(d, "rotationStartVariance", c.startSpinVar);
    // Same pattern as the finish colour: without rotationEnd, the end spin equals the start spin
    // read above.
    c.endSpin = number(d, "rotationEnd", c.startSpin);
    c.endSpinVar = number(d, "rotationEndVariance", c.endSpinVar);

    c.sourcePosition = Vec2(number(d, "sourcePositionx", 0.f), number(d, "sourcePositiony", 0.f));
    c.positionVar = Vec2(number(d, "sourcePositionVariancex", 0.f), number(d, "sourcePositionVariancey", 0.f));

    c.gravity = Vec2(number(d, "gravityx", 0.f), number(d, "gravityy", 0.f));
    c.speed = number(d, "speed", c.speed);
    c.speedVar = number(d, "speedVariance", c.speedVar);
    c.radialAccel = number(d, "radialAcceleration", c.radialAccel);
    c.radialAccelVar = number(d, "radialAccelVariance", "radialAccelerationVariance", c.radialAccelVar);
    c.tangentialAccel = number(d, "tangentialAcceleration", c.tangentialAccel);
    c.tangentialAccelVar =
        number(d, "tangentialAccelVariance", "tangentialAccelerationVariance", c.tangentialAccelVar);

    // Start takes the maximum and end the minimum, so with both given as named the radius shrinks
    // over a particle's life.
    c.startRadius = number(d, "maxRadius", c.startRadius);
    c.startRadiusVar = number(d, "maxRadiusVariance", c.startRadiusVar);
    c.endRadius = number(d, "minRadius", c.endRadius);
    c.endRadiusVar = number(d, "minRadiusVariance", c.endRadiusVar);
    c.rotatePerSecond = number(d, "rotatePerSecond", c.rotatePerSecond);
    c.rotatePerSecondVar = number(d, "rotatePerSecondVariance", c.rotatePerSecondVar);

    // One key is enough; the absent half comes from straight alpha. The pair is taken or dropped
    // as a whole, and hasBlend tells a blend set by the file from the default.
    if (d.stringForKey("blendFuncSource") || d.stringForKey("blendFuncDestination")) {
        const BlendFunc straight = BlendFunc::alphaNonPremultiplied();
        const float src = number(d, "blendFuncSource", static_cast<float>(straight.src));
        const float dst = number(d, "blendFuncDestination", static_cast<float>(straight.dst));
        if (isBlendFactor(src) && isBlendFactor(dst)) {
            c.blend = BlendFunc{static_cast<uint32_t>(src), static_cast<uint32_t>(dst)};
            c.hasBlend = true;
        } else {
            log(LogLevel::Warning, "engine", "ParticleSystem: %s has blend factors %g, %g that GL does not know; ignored",
                name, src, dst);
        }
    }

    c.textureFileName = d.textForKey("textureFileName");
    // Records only that image data is present; the data itself is neither decoded nor copied here.
    c.hasEmbeddedImage = !d.textForKey("textureImageData").empty();
    return c;
}

}  // namespace engine
