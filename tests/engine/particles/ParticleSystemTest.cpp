// Particle systems: reading emitter files, emission over time, motion in both modes, where
// particles live when the emitter or its parent moves, the quads handed to the renderer, and
// (with GL) that particles reach the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/nodes/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "support/Stage.h"

namespace {

using namespace engine;
using Type = ParticleSystem::PositionType;

// Starts from __FILE__ and folds the ".." steps away, giving tests/fixtures/particles. The same
// string serves as the file to load, the expected texture cache key and the expected log text, so
// its spelling matters.
std::string fixture(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "fixtures" / "particles";
    return (dir.lexically_normal() / name).string();
}

/// Catches log lines while alive.
class LogCapture {
public:
    // Takes the place of the current sink and remembers it for the destructor. The lambda holds
    // this, so the object must stay where it was built, and nested captures must end in reverse
    // order or the wrong sink is put back.
    LogCapture() {
        previous_ = setLogSink([this](LogLevel, const std::string& tag, const std::string& m) { lines.push_back(tag + ": " + m); });
    }
    ~LogCapture() { setLogSink(previous_); }
    // Both fragments must occur in the same line; finding them in two different lines is not a
    // match.
    bool contains(const std::string& a, const std::string& b = "") const {
        for (const auto& l : lines)
            if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    LogSink previous_;
};

/// An emitter whose particles stand still where they are born, white, 8 points, living `life`.
EmitterConfig stillEmitter(size_t total, float life) {
    EmitterConfig c;
    c.totalParticles = total;
    c.life = life;
    c.startSize = 8.f;
    return c;
}

/// A stage running an empty scene.
class ParticleStage : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        stage.run(scene);
    }
    // Places the system in the space of the given parent, or of the scene when none is given. The
    // tree keeps it alive from here on, so a test that expects it to leave the tree must hold a
    // Ref of its own.
    ParticleSystem* add(const EmitterConfig& c, Vec2 at, Node* parent = nullptr) {
        ParticleSystem* p = ParticleSystem::createWithConfig(c, nullptr);
        p->setPosition(at);
        (parent ? parent : scene)->addChild(p);
        return p;
    }
    test::Stage stage;
    Scene* scene = nullptr;
};

// --- Emitter files -------------------------------------------------------------------------------

TEST(ParticleFile, GravityFileReadsEveryKey) {
    test::Stage stage;
    Ref<ParticleSystem> p = ParticleSystem::create(fixture("gravity.plist"));
    const EmitterConfig& c = p->getConfig();
    // Every value is widened to double so that one loop can compare integers and floats alike; the
    // name identifies the row when a check fails.
    struct Field {
        const char* name;
        double actual, expected;
    } fields[] = {
        {"totalParticles", double(c.totalParticles), 80},  {"duration", c.duration, -1},
        {"angle", c.angle, 45},                            {"angleVar", c.angleVar, 10},
        {"life", c.life, 1.6},                             {"lifeVar", c.lifeVar, 0.4},
        {"startSize", c.startSize, 24},                    {"startSizeVar", c.startSizeVar, 6},
        {"endSize", c.endSize, 4},                         {"endSizeVar (capital F)", c.endSizeVar, 2},
        {"startColor.r", c.startColor.r, 1},               {"startColor.g", c.startColor.g, 0.5},
        {"startColor.b", c.startColor.b, 0.25},            {"startColor.a", c.startColor.a, 1},
        {"startColorVar.b", c.startColorVar.b, 0.1},       {"endColor.r", c.endColor.r, 0.3},
        {"endColor.g", c.endColor.g, 0.2},                 {"endColor.b", c.endColor.b, 0.1},
        {"endColor.a", c.endColor.a, 0},                   {"endColorVar.a", c.endColorVar.a, 0.05},
        {"startSpin", c.startSpin, 30},                    {"startSpinVar", c.startSpinVar, 5},
        {"endSpin", c.endSpin, 180},                       {"endSpinVar", c.endSpinVar, 15},
        {"positionVar.x", c.positionVar.x, 7},             {"positionVar.y", c.positionVar.y, 3},
        {"gravity.x", c.gravity.x, 12},                    {"gravity.y", c.gravity.y, -300},
        {"speed", c.speed, 150},                           {"speedVar", c.speedVar, 25},
        {"radialAccel", c.radialAccel, -20},               {"radialAccelVar", c.radialAccelVar, 3},
        {"tangentialAccel", c.tangentialAccel, 8},         {"tangentialAccelVar", c.tangentialAccelVar, 4},
        {"blend.src", double(c.blend.src), 0x0302},        {"blend.dst", double(c.blend.dst), 1},
        {"emission rate", p->getEmissionRate(), 50},       {"position x (source)", p->getPositionX(), 160},
        {"position y (source)", p->getPositionY(), 240},
    };
    // The tolerance absorbs float rounding, as 0.4f is not exactly 0.4. The emission rate is
    // derived rather than read: 80 particles over a life of 1.6 s give 50 per second.
    for (const Field& f : fields) EXPECT_NEAR(f.actual, f.expected, 1e-5) << f.name;
    EXPECT_EQ(c.mode, EmitterConfig::Mode::Gravity);
    EXPECT_EQ(c.positionType, Type::Free);
    EXPECT_EQ(c.textureFileName, "dot.png");
    EXPECT_TRUE(p->isActive());

    // The texture beside the file, through the cache; decoded textures are premultiplied, so the
    // file's additive (SRC_ALPHA, ONE) becomes (ONE, ONE).
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 8);
    // Looking the texture up by its full path proves that it was stored in the cache, and under
    // that key.
    EXPECT_EQ(p->getTexture(), TextureCache::shared()->textureForKey(fixture("dot.png")));
    EXPECT_EQ(p->getBlendFunc(), (BlendFunc{BlendFunc::kOne, BlendFunc::kOne}));
}

TEST(ParticleFile, RadialFileAndDefaultsForMissingKeys) {
    test::Stage stage;
    Ref<ParticleSystem> radial = ParticleSystem::create(fixture("radial.plist"));
    const EmitterConfig& r = radial->getConfig();
    EXPECT_EQ(r.mode, EmitterConfig::Mode::Radial);
    EXPECT_EQ(r.positionType, Type::Grouped);
    EXPECT_EQ(r.totalParticles, 30u);
    EXPECT_FLOAT_EQ(r.duration, 2.5f);
    EXPECT_FLOAT_EQ(r.startRadius, 90.f);
    EXPECT_FLOAT_EQ(r.startRadiusVar, 5.f);
    EXPECT_FLOAT_EQ(r.endRadius, 10.f);
    EXPECT_FLOAT_EQ(r.endRadiusVar, 2.f);
    EXPECT_FLOAT_EQ(r.rotatePerSecond, -120.f);
    EXPECT_FLOAT_EQ(r.rotatePerSecondVar, 20.f);
    // A finish size equal to the start is kept in the config as a marker value, not replaced by
    // the start size.
    EXPECT_EQ(r.endSize, EmitterConfig::kSizeSameAsStart);
    EXPECT_FLOAT_EQ(r.endSizeVar, 1.5f);  // the lower-case spelling
    EXPECT_EQ(radial->getBlendFunc(), BlendFunc::alphaPremultiplied());
    // The rate is the total over the life, not over the duration: dividing 30 by the 2.5 s
    // duration would give 12.
    EXPECT_FLOAT_EQ(radial->getEmissionRate(), 10.f);

    // Starts after the radial file has loaded, so the lines captured belong to the minimal one.
    LogCapture logs;
    Ref<ParticleSystem> minimal = ParticleSystem::create(fixture("minimal.plist"));
    const EmitterConfig& m = minimal->getConfig();
    EXPECT_EQ(m.totalParticles, 40u);
    EXPECT_EQ(m.mode, EmitterConfig::Mode::Gravity);
    EXPECT_EQ(m.positionType, Type::Free);
    EXPECT_LT(m.duration, 0.f);
    EXPECT_FLOAT_EQ(m.life, 1.f);
    EXPECT_FLOAT_EQ(m.angle, 90.f);
    EXPECT_FLOAT_EQ(m.startSize, 16.f);
    EXPECT_EQ(m.endSize, EmitterConfig::kSizeSameAsStart);
    // A missing finish colour is the start colour, channel by channel.
    EXPECT_FLOAT_EQ(m.startColor.r, 0.5f);
    EXPECT_FLOAT_EQ(m.endColor.r, 0.5f);
    EXPECT_FLOAT_EQ(m.endColor.a, 1.f);
    EXPECT_FALSE(m.hasBlend);
    EXPECT_EQ(minimal->getTexture(), nullptr);
    EXPECT_EQ(minimal->getBlendFunc(), BlendFunc::alphaPremultiplied());
    EXPECT_TRUE(minimal->isActive());
    EXPECT_TRUE(logs.contains("minimal.plist", "white texture"));
}

TEST(ParticleFile, UnreadableFileGivesAnInactiveEmptySystemAndNamesIt) {
    // One file exists but cannot be parsed, the other does not exist; both must end in the same
    // harmless state, a system that is not null.
    for (const char* name : {"malformed.plist", "no-such-emitter.plist"}) {
        SCOPED_TRACE(name);
        test::Stage stage;
        Scene* scene = Scene::create();
        stage.run(scene);
        // Must be in place before create, because the failure is logged while the file is being
        // loaded.
        LogCapture logs;
        ParticleSystem* p = ParticleSystem::create(fixture(name));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(logs.contains("ParticleSystem", fixture(name)));
        scene->addChild(p);
        // A full second in a running scene shows that the empty system copes with updates and
        // gives birth to nothing.
        stage.advance(1.0);
        EXPECT_FALSE(p->isActive());
        EXPECT_EQ(p->getParticleCount(), 0u);
        EXPECT_EQ(p->getTotalParticles(), 0u);
        p->resetSystem();  // nothing to emit into: stays inactive
        stage.advance(0.5);
        EXPECT_FALSE(p->isActive());
        EXPECT_EQ(p->getParticleCount(), 0u);
    }
}

TEST(ParticleFile, EmbeddedImageIsLoggedAndTheSystemStillRuns) {
    test::Stage stage;
    Scene* scene = Scene::create();
    stage.run(scene);
    LogCapture logs;
    ParticleSystem* p = ParticleSystem::create(fixture("embedded.plist"));
    EXPECT_TRUE(logs.contains("embedded.plist", "textureImageData"));
    EXPECT_EQ(p->getTexture(), nullptr);
    scene->addChild(p);
    stage.advance(0.5);
    // The unused image data costs the system its texture but not its emission: 5 births in half a
    // second, or 10 per second.
    EXPECT_EQ(p->getParticleCount(), 5u);
}

// --- Emission ------------------------------------------------------------------------------------

TEST_F(ParticleStage, EmitsTotalOverLifePerSecondUpToTheLimit) {
    ParticleSystem* p = add(stillEmitter(100, 2.f), Vec2(100, 100));  // 50 per second
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 50.f);
    stage.advance(0.5);
    EXPECT_EQ(p->getParticleCount(), 25u);
    stage.advance(0.5);
    EXPECT_EQ(p->getParticleCount(), 50u);

    // At the limit births wait; the time spent waiting buys no burst once there is room.
    p->setTotalParticles(60);
    stage.advance(1.0);
    EXPECT_EQ(p->getParticleCount(), 60u);  // full since 1.2 s; the first dies at 2.03 s
    p->setTotalParticles(100);
    stage.frame();
    // One frame at 50 per second is worth less than one birth. Had the 0.8 s of waiting been saved
    // up, some 40 particles would appear at once.
    EXPECT_LE(p->getParticleCount(), 61u);

    // A limit below the live count cuts the surplus immediately, without waiting for an update.
    p->setTotalParticles(10);
    EXPECT_EQ(p->getParticleCount(), 10u);
    // A rate set by hand replaces total over life and survives the reset: 5 per second for 1 s
    // gives 5, below the limit of 10.
    p->setEmissionRate(5.f);
    p->resetSystem();
    stage.advance(1.0);
    EXPECT_EQ(p->getParticleCount(), 5u);
}

TEST_F(ParticleStage, DurationEndsEmissionAndLiveParticlesFinish) {
    // Emission lasts 0.3 s, so 30 particles are born in all. The last is born near 0.3 s and is
    // dead by 1.3 s; the checks fall at 0.25, 0.3, 0.8 and 1.4 s.
    EmitterConfig c = stillEmitter(100, 1.f);  // 100 per second
    c.duration = 0.3f;
    ParticleSystem* p = add(c, Vec2(100, 100));
    stage.advance(0.25);
    EXPECT_TRUE(p->isActive());
    stage.advance(0.05);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 30u);
    stage.advance(0.5);
    EXPECT_EQ(p->getParticleCount(), 30u);  // no more births, none dead yet
    stage.advance(0.6);
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_FALSE(p->isActive());

    // Reset starts over: emitting again, the duration counted from now.
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    // Were the old elapsed time kept, emission would be over already and these 10 births would not
    // come.
    stage.advance(0.1);
    EXPECT_EQ(p->getParticleCount(), 10u);
    stage.advance(0.2);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 30u);
}

TEST_F(ParticleStage, StopKeepsLiveParticlesAndResetDropsThem) {
    ParticleSystem* p = add(stillEmitter(100, 1.f), Vec2(100, 100));
    stage.advance(0.5);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    stage.advance(0.4);
    EXPECT_EQ(p->getParticleCount(), 50u);  // the oldest has lived 0.9 s of its 1 s
    // At 1.1 s the particles born in the first 0.1 s are gone, about 10 of the 50, so the count
    // must lie strictly between the two bounds.
    stage.advance(0.2);
    EXPECT_GT(p->getParticleCount(), 0u);  // the oldest have died, the youngest live on
    EXPECT_LT(p->getParticleCount(), 50u);
    // This reaches 1.6 s, past the 1.5 s at which the youngest particle, born just before the
    // stop, runs out of life.
    stage.advance(0.5);
    EXPECT_EQ(p->getParticleCount(), 0u);

    p->resetSystem();
    EXPECT_EQ(p->getParticleCount(), 0u);
    // The reset also undoes the stop: 0.2 s at 100 per second gives 20.
    stage.advance(0.2);
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 20u);
}

TEST_F(ParticleStage, PausedOrOutOfTheTreeItStandsStill) {
    EmitterConfig c = stillEmitter(100, 5.f);
    // The particles must be moving, or an unchanged position would say nothing about the pause;
    // 0.5 s at this speed would carry one 50 points.
    c.speed = 100.f;
    ParticleSystem* p = add(c, Vec2(100, 100));
    stage.advance(0.5);
    const size_t count = p->getParticleCount();
    const Vec2 where = p->getParticleWorldPosition(0);
    p->pauseSchedulerAndActions();
    stage.advance(0.5);
    EXPECT_EQ(p->getParticleCount(), count);
    EXPECT_TRUE(p->getParticleWorldPosition(0).nearlyEquals(where));
    p->resumeSchedulerAndActions();
    stage.advance(0.5);
    // With a life of 5 s nothing dies during the test, so a higher count can come from new births
    // alone.
    EXPECT_GT(p->getParticleCount(), count);

    // Never added to a parent, this one gets no updates from the running stage, although its
    // config is the same.
    Ref<ParticleSystem> loose = ParticleSystem::createWithConfig(c, nullptr);
    stage.advance(0.5);
    EXPECT_EQ(loose->getParticleCount(), 0u);
}

TEST_F(ParticleStage, AutoRemoveOnFinishLeavesTheParent) {
    EmitterConfig c = stillEmitter(10, 0.2f);
    c.duration = 0.1f;
    // The Refs keep both systems alive so that their parent can still be asked for after removal.
    // The first leaves the option untouched and shows that a finished system otherwise stays in
    // the tree.
    Ref<ParticleSystem> kept = add(c, Vec2(10, 10));
    Ref<ParticleSystem> removed = add(c, Vec2(10, 10));
    removed->setAutoRemoveOnFinish(true);
    // Emission ends at 0.1 s and the last particle lives until about 0.3 s. The checks at 0.2 s
    // and 0.4 s fall on either side of that, so removal must wait for the particles and not just
    // for the end of emission.
    stage.advance(0.2);
    EXPECT_EQ(removed->getParent(), scene);  // inactive, particles still alive
    stage.advance(0.2);
    EXPECT_EQ(removed->getParent(), nullptr);
    EXPECT_EQ(kept->getParent(), scene);
}

// --- Motion --------------------------------------------------------------------------------------

TEST_F(ParticleStage, GravityModeMovesAlongStartVelocityAndGravity) {
    // Each row sets either gravity or a start speed, so the direction of travel has a single
    // cause.
    struct Case {
        const char* name;
        Vec2 gravity;
        float speed, angle;
        Vec2 direction;
    } cases[] = {
        {"gravity down", {0, -100}, 0, 0, {0, -1}},
        {"gravity right", {100, 0}, 0, 0, {1, 0}},
        {"shot up (angle 90)", {0, 0}, 100, 90, {0, 1}},
        {"shot left (angle 180)", {0, 0}, 100, 180, {-1, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Drops the emitter of the previous case, which would otherwise go on running beside the
        // new one.
        scene->removeAllChildren();
        EmitterConfig c = stillEmitter(20, 5.f);
        c.gravity = k.gravity;
        c.speed = k.speed;
        c.angle = k.angle;
        ParticleSystem* p = add(c, Vec2(300, 200));
        p->setEmissionRate(60.f);  // one per frame, the first in the first frame
        stage.advance(1.0);
        ASSERT_GT(p->getParticleCount(), 0u);
        // All particles fly the same path and differ just in age, so the farthest one is the
        // oldest.
        float farthest = 0.f;
        for (size_t i = 0; i < p->getParticleCount(); ++i) {
            const Vec2 moved = p->getParticleWorldPosition(i) - Vec2(300, 200);
            if (moved.length() < 1e-3f) continue;  // born this frame
            EXPECT_TRUE(moved.normalized().nearlyEquals(k.direction, 1e-3f)) << moved.x << "," << moved.y;
            farthest = std::max(farthest, moved.length());
        }
        // The oldest particle has flown for 1 s less one frame.
        const float t = 59.f / 60.f;
        // Uses speed times t, or half of g times t squared: with t near 0.983 that is about 98.3
        // points for a speed of 100 and about 48.3 for a gravity of 100.
        const float expected = k.speed > 0 ? k.speed * t : 0.5f * k.gravity.length() * t * t;
        // The margin of 2 % plus one point leaves room for motion added up frame by frame instead
        // of solved exactly.
        EXPECT_NEAR(farthest, expected, 0.02f * expected + 1.f);
    }
}

TEST_F(ParticleStage, RadialAccelerationPushesOutAndTangentialTurns) {
    // A particle shot right at 50 points per second; without accelerations it would be at
    // (50 t, 0) from the emitter.
    struct Case {
        const char* name;
        float radial, tangential;
        // The bounds sit around the undisturbed end point, x = 50. For the radial rows y must stay
        // 0, because outward from the emitter is along the x axis; for the tangential rows the
        // sign of y tells the direction of the turn.
        std::function<bool(Vec2)> expect;
    } cases[] = {
        {"radial out", 100, 0, [](Vec2 d) { return d.x > 55.f && std::fabs(d.y) < 1e-3f; }},
        {"radial in", -40, 0, [](Vec2 d) { return d.x < 45.f && std::fabs(d.y) < 1e-3f; }},
        {"tangential positive turns counter-clockwise", 0, 100, [](Vec2 d) { return d.y > 5.f; }},
        {"tangential negative turns clockwise", 0, -100, [](Vec2 d) { return d.y < -5.f; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        scene->removeAllChildren();
        EmitterConfig c = stillEmitter(1, 10.f);
        c.speed = 50.f;
        c.angle = 0.f;
        c.radialAccel = k.radial;
        c.tangentialAccel = k.tangential;
        ParticleSystem* p = add(c, Vec2(300, 100));
        // At 1000 per second about 16 births are due in the first frame, and the limit of 1 lets a
        // single one through. The particle is thus born in the frame below, and the second that
        // follows is all flight.
        p->setEmissionRate(1000.f);
        stage.frame();
        stage.advance(1.0);
        const Vec2 d = p->getParticleWorldPosition(0) - Vec2(300, 100);
        EXPECT_TRUE(k.expect(d)) << d.x << "," << d.y;
    }
}

TEST_F(ParticleStage, RadialModeCirclesAtARadiusThatMovesFromStartToEnd) {
    EmitterConfig c = stillEmitter(1, 2.f);
    c.mode = EmitterConfig::Mode::Radial;
    c.angle = 0.f;
    c.startRadius = 80.f;
    c.endRadius = 20.f;
    c.rotatePerSecond = 90.f;
    ParticleSystem* p = add(c, Vec2(200, 200));
    p->setEmissionRate(1000.f);  // the one particle is born in the first frame
    stage.frame();
    // At birth the angle is 0 and the radius 80, which puts the particle 80 points to the right of
    // the emitter.
    EXPECT_TRUE(p->getParticleWorldPosition(0).nearlyEquals(Vec2(280, 200), 1e-3f));
    stage.advance(1.0);
    const float t = 1.f;  // one second of updates since the birth frame
    // The radius shrinks by 60 over a life of 2 s, so by 30 per second. After one second it is 50
    // at an angle of 90 degrees, which is the point (200, 250).
    const float radius = 80.f - 30.f * t;
    const float angle = 90.f * t * 3.14159265f / 180.f;
    const Vec2 expected = Vec2(200, 200) + Vec2(std::cos(angle), std::sin(angle)) * radius;
    EXPECT_TRUE(p->getParticleWorldPosition(0).nearlyEquals(expected, 0.05f))
        << p->getParticleWorldPosition(0).x << "," << p->getParticleWorldPosition(0).y;
}

// --- Position types ------------------------------------------------------------------------------

TEST_F(ParticleStage, PositionTypeDecidesWhatParticlesFollow) {
    struct Case {
        Type type;
        Vec2 expected;  // the particle's world position after the moves below
    } cases[] = {
        {Type::Free, {100, 100}},      // stays where it was born
        {Type::Relative, {100, 130}},  // follows the parent's (0, 30) only
        {Type::Grouped, {150, 130}},   // follows the emitter's (50, 0) and the parent's
    };
    // The parent starts away from the origin so that its space and the world differ.
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.type));
        scene->removeAllChildren();
        Node* parent = Node::create();
        parent->setPosition(20, -10);
        scene->addChild(parent);
        EmitterConfig c = stillEmitter(5, 10.f);
        c.positionType = k.type;
        // The emitter's (80, 110) inside a parent at (20, -10) makes (100, 100) in the world.
        ParticleSystem* p = add(c, Vec2(80, 110), parent);
        p->setEmissionRate(1000.f);
        stage.frame();
        ASSERT_EQ(p->getParticleCount(), 5u);
        EXPECT_TRUE(p->getParticleWorldPosition(0).nearlyEquals(Vec2(100, 100), 1e-3f));
        // Births end before anything moves, so every particle checked below was born at the old
        // position.
        p->stopSystem();
        // The emitter moves by (50, 0) within its parent, and the parent by (0, 30). The two moves
        // use different axes, so the end position shows which of them a particle followed.
        p->setPosition(130, 110);
        parent->setPosition(20, 20);
        stage.frame();
        for (size_t i = 0; i < p->getParticleCount(); ++i)
            EXPECT_TRUE(p->getParticleWorldPosition(i).nearlyEquals(k.expected, 1e-3f));

        // The quads drawn sit there too, for the transform the renderer passes.
        ASSERT_EQ(p->prepareVertices(p->nodeToWorldTransform()), 5u);
        const V3F_C4B_T2F* v = p->getVertices();
        // Vertices 0 and 3 are opposite corners of the quad, so their midpoint is its centre
        // whatever its size or rotation.
        const Vec2 centre((v[0].x + v[3].x) / 2, (v[0].y + v[3].y) / 2);
        EXPECT_TRUE(centre.nearlyEquals(k.expected, 1e-3f)) << centre.x << "," << centre.y;

        // Switching the type keeps particles where they are on screen.
        p->setPositionType(Type::Grouped);
        EXPECT_TRUE(p->getParticleWorldPosition(0).nearlyEquals(k.expected, 1e-3f));
    }
}

TEST_F(ParticleStage, FreeParticlesLeaveATrailBehindAMovingEmitter) {
    ParticleSystem* p = add(stillEmitter(100, 5.f), Vec2(0, 100));
    p->setEmissionRate(60.f);  // one per frame
    for (int i = 0; i < 10; ++i) {
        // The emitter is moved before the frame, so the particle born in that frame starts at the
        // new x: 0, 10 and so on up to 90.
        p->setPositionX(10.f * static_cast<float>(i));
        stage.frame();
    }
    ASSERT_EQ(p->getParticleCount(), 10u);
    std::vector<float> xs;
    for (size_t i = 0; i < 10; ++i) xs.push_back(p->getParticleWorldPosition(i).x);
    // Sorting keeps the test independent of the order in which the system stores its particles.
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i < 10; ++i) EXPECT_NEAR(xs[i], 10.f * static_cast<float>(i), 1e-3f);
}

// --- Quads ---------------------------------------------------------------------------------------

TEST_F(ParticleStage, QuadsCarrySizeRotationScaleAndColour) {
    auto straightImage = makeRef<Image>();
    const uint8_t px[4] = {255, 255, 255, 255};
    // The final false marks the pixel as not premultiplied, unlike the decoded textures, so that
    // the vertex colours must stay straight as well.
    straightImage->initWithRawData(px, 1, 1, false);
    Ref<Texture2D> straight = Texture2D::createWithImage(straightImage.get());

    // The particle colour is (1, 0.5, 0, 0.5). Premultiplied, its green is 0.5 × 0.5 × 255, about
    // 64, while the straight case keeps 128. An opacity of 128 halves alpha to 64, and with it the
    // premultiplied red to 64 and green to 32.
    struct Case {
        const char* name;
        Texture2D* texture;
        uint8_t opacity;
        Color4B colour;
    } cases[] = {
        {"no texture: premultiplied", nullptr, 255, {128, 64, 0, 128}},
        {"straight texture", straight.get(), 255, {255, 128, 0, 128}},
        {"node opacity halves alpha", nullptr, 128, {64, 32, 0, 64}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        scene->removeAllChildren();
        EmitterConfig c = stillEmitter(1, 10.f);
        c.startSize = 10.f;
        // Equal start and end values keep the rotation and the colour fixed, whatever the
        // particle's age.
        c.startSpin = c.endSpin = 90.f;
        c.startColor = c.endColor = {1.f, 0.5f, 0.f, 0.5f};
        ParticleSystem* p = add(c, Vec2(50, 50));
        p->setTexture(k.texture);
        p->setOpacity(k.opacity);
        p->setScale(2.f);
        p->setEmissionRate(1000.f);
        stage.frame();
        ASSERT_EQ(p->prepareVertices(p->nodeToWorldTransform()), 1u);
        const V3F_C4B_T2F* v = p->getVertices();
        // A 20-point square (size 10 × scale 2) turned 90° clockwise: the texture's top-left
        // corner (tl, uv 0,0) now shows at the top right, its bottom-left at the top left.
        EXPECT_NEAR(v[0].x, 60.f, 1e-3f);
        EXPECT_NEAR(v[0].y, 60.f, 1e-3f);
        EXPECT_EQ(v[0].u, 0.f);
        EXPECT_EQ(v[0].v, 0.f);
        EXPECT_NEAR(v[1].x, 40.f, 1e-3f);
        EXPECT_NEAR(v[1].y, 60.f, 1e-3f);
        EXPECT_NEAR(v[3].x, 40.f, 1e-3f);
        EXPECT_NEAR(v[3].y, 40.f, 1e-3f);
        // One step of tolerance, because 0.5 × 255 is 127.5 and may be rounded either way.
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(v[i].color.r, k.colour.r, 1);
            EXPECT_NEAR(v[i].color.g, k.colour.g, 1);
            EXPECT_NEAR(v[i].color.b, k.colour.b, 1);
            EXPECT_NEAR(v[i].color.a, k.colour.a, 1);
        }
    }
}

TEST_F(ParticleStage, SizeColourAndSpinMoveFromStartToEndOverLife) {
    EmitterConfig c = stillEmitter(1, 2.f);
    c.startSize = 10.f;
    c.endSize = 30.f;
    c.startSpin = 0.f;
    c.endSpin = 180.f;
    c.startColor = {1.f, 0.f, 0.f, 1.f};
    c.endColor = {0.f, 0.f, 1.f, 0.f};
    ParticleSystem* p = add(c, Vec2(50, 50));
    p->setEmissionRate(1000.f);
    // The particle is born in this frame, so the second that follows is half of its 2 s life and
    // each value should lie midway: size 20, rotation 90, colour channels 0.5.
    stage.frame();
    stage.advance(1.0);  // half its life
    const ParticleSystem::Particle& q = p->getParticle(0);
    EXPECT_NEAR(q.size, 20.f, 0.05f);
    EXPECT_NEAR(q.rotation, 90.f, 0.2f);
    EXPECT_NEAR(q.color.r, 0.5f, 0.01f);
    EXPECT_NEAR(q.color.b, 0.5f, 0.01f);
    EXPECT_NEAR(q.color.a, 0.5f, 0.01f);
}

TEST_F(ParticleStage, SeededRandomnessRepeats) {
    // Seeds, loads, runs and records positions and sizes. The seed is set before the system
    // exists, so no random draw is made ahead of it.
    auto run = [this] {
        Random::shared().seed(99);
        // Removes the emitter of the earlier run, which would otherwise draw from the same shared
        // generator and shift the numbers the second run gets.
        scene->removeAllChildren();
        Ref<ParticleSystem> p = ParticleSystem::create(fixture("gravity.plist"));
        scene->addChild(p);
        stage.advance(0.5);
        std::vector<float> out;
        for (size_t i = 0; i < p->getParticleCount(); ++i) {
            out.push_back(p->getParticleWorldPosition(i).x);
            out.push_back(p->getParticle(i).size);
        }
        return out;
    };
    const std::vector<float> first = run();
    // Without this check two empty runs would count as equal.
    EXPECT_FALSE(first.empty());
    // The comparison is exact on purpose: the same seed must give the same floats, not merely
    // close ones.
    EXPECT_EQ(first, run());
}

// --- On screen -----------------------------------------------------------------------------------

TEST(ParticlePixels, EmittedParticlesShowOnScreen) {
    test::Stage stage(Size(64, 48));
    View* view = Director::getInstance()->getView();
    // Design and frame size are equal, so one point covers one pixel and the positions below can
    // be used as pixel coordinates.
    view->setDesignResolutionSize(64, 48);
    view->setFrameSize(64, 48);
    ASSERT_TRUE(stage.enableRendering()) << "no headless GL context";
    Scene* scene = Scene::create();
    stage.run(scene);

    EmitterConfig c = stillEmitter(20, 5.f);
    c.startSize = 12.f;
    c.startColor = c.endColor = {1.f, 0.f, 0.f, 1.f};
    c.hasBlend = true;
    c.blend = BlendFunc{BlendFunc::kSrcAlpha, BlendFunc::kOneMinusSrcAlpha};
    ParticleSystem* p = ParticleSystem::createWithConfig(c, TextureCache::shared()->addImage(fixture("dot.png")));
    p->setPosition(32, 24);
    scene->addChild(p);

    // Taken before any time has passed: the red found later must come from the particles, not from
    // the background.
    Ref<Image> before = stage.screenshotPixels();
    ASSERT_TRUE(before);
    // Turns a point measured from the bottom into an image row counted from the top: with a height
    // of 48, y = 24 is row 23.
    auto at = [](const Image& img, int x, int y) { return img.getPixel(x, img.getHeight() - 1 - y); };
    EXPECT_EQ(at(*before, 32, 24).r, 0);

    // A rate of 20 over 5, or 4 per second, gives two particles, which lie exactly on top of each
    // other at the emitter.
    stage.advance(0.5);
    Ref<Image> shot = stage.screenshotPixels();
    ASSERT_TRUE(shot);
    const Color4B centre = at(*shot, 32, 24);
    EXPECT_GE(centre.r, 250);  // the disc's middle, in the particles' red
    EXPECT_LE(centre.g, 5);
    // The quad reaches 6 points from its centre on each side, so (37, 29) is inside it, but at
    // about 7.1 points from the middle it is outside the disc.
    EXPECT_LE(at(*shot, 32 + 5, 24 + 5).r, 5);  // the disc's transparent corner
    EXPECT_LE(at(*shot, 5, 5).r, 5);            // far from the emitter
}

}  // namespace
