#pragma once
/// @file EmitterConfig.h
/// What a particle emitter file describes, read from its property list: how many particles live
/// at once, how long the emitter runs, where particles are born, how they move (gravity or radial
/// mode), and how their size, colour and spin change over their life.
///
/// Units: positions, sizes and radii in points of the emitter's node space (so the emitter's
/// scale scales them); speeds in points per second; accelerations in points per second²;
/// angles in degrees. `angle` is counter-clockwise from +x (90 shoots upwards); particle
/// `rotation` is clockwise, as node rotation is. Colours are 0..1 per channel. Every value with
/// a variance is drawn per particle as value + variance × a uniform number in [-1, 1).
///
/// Keys read (the usual emitter-designer names; numbers may be <real>, <integer> or <string>):
///
/// | key                                      | field                  | when missing |
/// |------------------------------------------|------------------------|--------------|
/// | maxParticles                             | totalParticles         | 100          |
/// | duration (negative = forever)            | duration               | -1           |
/// | emitterType (0 gravity, 1 radial)        | mode                   | gravity      |
/// | angle, angleVariance                     | angle, angleVar        | 90, 0        |
/// | particleLifespan, …Variance              | life, lifeVar          | 1, 0         |
/// | startParticleSize, …Variance             | startSize, …Var        | 16, 0        |
/// | finishParticleSize (-1 = as start), FinishParticleSizeVariance or finishParticleSizeVariance | endSize, …Var | -1, 0 |
/// | startColorRed/Green/Blue/Alpha           | startColor             | 1, 1, 1, 1   |
/// | startColorVarianceRed/…                  | startColorVar          | 0            |
/// | finishColorRed/Green/Blue/Alpha          | endColor               | the start colour's channel |
/// | finishColorVarianceRed/…                 | endColorVar            | 0            |
/// | rotationStart, rotationStartVariance     | startSpin, …Var        | 0, 0         |
/// | rotationEnd, rotationEndVariance         | endSpin, …Var          | the start spin, 0 |
/// | sourcePositionx, sourcePositiony         | sourcePosition         | 0, 0         |
/// | sourcePositionVariancex/y                | positionVar            | 0, 0         |
/// | blendFuncSource, blendFuncDestination    | blend (GL enums)       | unset: the texture decides |
/// | positionType (0 free, 1 relative, 2 grouped) | positionType       | free         |
/// | textureFileName                          | textureFileName        | ""           |
/// | textureImageData                         | hasEmbeddedImage       | false        |
/// | gravity mode: speed, speedVariance       | speed, speedVar        | 0, 0         |
/// | gravityx, gravityy                       | gravity                | 0, 0         |
/// | radialAcceleration, radialAccelVariance (or radialAccelerationVariance) | radialAccel, …Var | 0, 0 |
/// | tangentialAcceleration, tangentialAccelVariance (or tangentialAccelerationVariance) | tangentialAccel, …Var | 0, 0 |
/// | radial mode: maxRadius, maxRadiusVariance | startRadius, …Var     | 0, 0         |
/// | minRadius, minRadiusVariance             | endRadius, …Var        | 0, 0         |
/// | rotatePerSecond, rotatePerSecondVariance | rotatePerSecond, …Var  | 0, 0         |
///
/// A value of the wrong kind (a dictionary where a number belongs) counts as missing; text that
/// is not a number reads as 0. An unknown emitterType or positionType is logged and the default
/// taken; a negative particle count or size is taken as 0.

#include <cstdint>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/nodes/BlendFunc.h"

namespace engine {

class Dictionary;

struct EmitterConfig {
    /// How particles move.
    enum class Mode {
        Gravity,  ///< a start velocity plus gravity, radial and tangential acceleration
        Radial,   ///< circling the birth point at a radius that goes from start to end
    };
    /// Which space live particles belong to once born (see ParticleSystem).
    enum class PositionType {
        Free,      ///< world space: moving the emitter leaves a trail
        Relative,  ///< the emitter's parent: they follow the parent, not the emitter
        Grouped,   ///< the emitter itself: they follow the emitter
    };
    /// A colour in 0..1 per channel (variances may be negative).
    struct Color {
        float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
    };
    /// "Same as the start" for endSize.
    static constexpr float kSizeSameAsStart = -1.f;

    size_t totalParticles = 100;
    float duration = -1.f;  ///< seconds of emission; negative = forever
    Mode mode = Mode::Gravity;
    PositionType positionType = PositionType::Free;

    float angle = 90.f, angleVar = 0.f;
    float life = 1.f, lifeVar = 0.f;
    float startSize = 16.f, startSizeVar = 0.f;
    float endSize = kSizeSameAsStart, endSizeVar = 0.f;
    Color startColor{1.f, 1.f, 1.f, 1.f}, startColorVar;
    Color endColor{1.f, 1.f, 1.f, 1.f}, endColorVar;
    float startSpin = 0.f, startSpinVar = 0.f;
    float endSpin = 0.f, endSpinVar = 0.f;
    Vec2 sourcePosition;  ///< the emitter's position as the file gives it
    Vec2 positionVar;     ///< birth points spread ± this around the emitter

    // Gravity mode.
    Vec2 gravity;
    float speed = 0.f, speedVar = 0.f;
    float radialAccel = 0.f, radialAccelVar = 0.f;
    float tangentialAccel = 0.f, tangentialAccelVar = 0.f;

    // Radial mode.
    float startRadius = 0.f, startRadiusVar = 0.f;
    float endRadius = 0.f, endRadiusVar = 0.f;
    float rotatePerSecond = 0.f, rotatePerSecondVar = 0.f;

    /// The blend pair the file asks for; only meaningful when hasBlend.
    BlendFunc blend = BlendFunc::alphaPremultiplied();
    bool hasBlend = false;

    /// The texture file as written in the file ("" when none).
    std::string textureFileName;
    /// True when the file embeds its picture (textureImageData).
    bool hasEmbeddedImage = false;

    /// Particles born per second: totalParticles / life (0 when life is not positive).
    float emissionRate() const;

    /// Reads the keys of the table above from dict; nameForLog names the file in log lines.
    static EmitterConfig fromDictionary(const Dictionary& dict, const std::string& nameForLog);
};

}  // namespace engine
