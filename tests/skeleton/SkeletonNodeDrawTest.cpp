// A skeleton node on screen: regions placed by their bones (a rotated page region included),
// animation moving them, colour and opacity of the node and the skeleton, missing regions and
// page images, and a picture put in a slot at run time. All read back pixel by pixel.

#include <functional>

#include "SkeletonNodeFixture.h"
#include "engine/actions/FadeTo.h"
#include "engine/render/Renderer.h"
#include "engine/textures/TextureCache.h"

namespace skeletontest {
namespace {

using engine::Color4B;
using skeleton::SkeletonNode;

class SkeletonNodeDrawTest : public SkeletonNodeFixture {
protected:
    // The base class sets up the stage first, since rendering is switched on there. A failed
    // ASSERT in SetUp() makes gtest skip the test body, so no test reads pixels without a GL
    // context.
    void SetUp() override {
        SkeletonNodeFixture::SetUp();
        ASSERT_TRUE(stage.enableRendering()) << "no headless GL context";
    }
};

// Screen points (the node at kOrigin) of the setup pose and of `lower` turned 90°.
struct Probe {
    int x, y;
    Color4B colour;
    const char* what;
};
// The upper bone runs along y = 20 to the joint at (30, 20). From there lower's 20 × 8 region
// covers x 30 to 50 and y 16 to 24, green up to 40 and blue beyond, so 52 lies past the tip.
const Probe kSetup[] = {
    {20, 20, kRed, "red on upper"},       {35, 20, kGreen, "lower's near half"}, {45, 20, kBlue, "lower's far half"},
    {20, 26, kBlack, "above upper"},      {52, 20, kBlack, "past lower's tip"},  {30, 30, kBlack, "where bent lower goes"},
};
// A quarter turn about (30, 20) takes a point d to the right of the joint to d above it: (35, 20)
// becomes (30, 25) and (45, 20) becomes (30, 35). The tip is then at y = 40.
const Probe kBent[] = {
    {20, 20, kRed, "red on upper"},       {30, 25, kGreen, "lower's near half, now upright"},
    {30, 35, kBlue, "lower's far half, at the top"}, {45, 20, kBlack, "where lower was"},
    {30, 42, kBlack, "above the tip"},
};

// Takes a pointer range because the two tables differ in length. EXPECT is used so that one wrong
// probe does not hide the rest.
void expectProbes(const engine::Image& img, const Probe* begin, const Probe* end) {
    for (const Probe* p = begin; p != end; ++p)
        EXPECT_TRUE(colorNear(pixelAt(img, p->x, p->y), p->colour)) << p->what << " at " << p->x << "," << p->y;
}

TEST_F(SkeletonNodeDrawTest, SetupPoseAndTurnedBonePlaceTheRegions) {
    SkeletonNode* node = addNode();
    {
        SCOPED_TRACE("setup pose");
        // The Ref returned by shot() lives to the end of this statement, so the image stays valid
        // during the call.
        expectProbes(*shot(), std::begin(kSetup), std::end(kSetup));
    }
    // Both regions lie on one page: one draw call for the skeleton.
    EXPECT_EQ(stage.renderer()->drawCalls(), 1u);

    node->findBone("lower")->rotation = 90.f;
    // Setting the rotation changes just the local value; the drawn position follows once the world
    // transforms are worked out again.
    node->getSkeleton()->updateWorldTransform();
    SCOPED_TRACE("lower turned 90 degrees");
    expectProbes(*shot(), std::begin(kBent), std::end(kBent));
}

TEST_F(SkeletonNodeDrawTest, AnimationAdvancedByFramesMovesThePixels) {
    SkeletonNode* node = addNode();
    ASSERT_TRUE(node->setAnimation(0, "bend", false));
    stage.advance(0.1);
    {
        // 6° in: the far half still lies to the right.
        engine::Ref<engine::Image> img = shot();
        // Sampled at y = 21 because the point 15 along lower has risen by 15 · sin 6° ≈ 1.6.
        EXPECT_TRUE(colorNear(pixelAt(*img, 45, 21), kBlue));
        EXPECT_TRUE(colorNear(pixelAt(*img, 30, 35), kBlack));
    }
    // 1.1 s in all, which takes the bend to its end, where it must match the pose set by hand
    // above.
    stage.advance(1.0);
    SCOPED_TRACE("at the end of bend");
    expectProbes(*shot(), std::begin(kBent), std::end(kBent));
}

TEST_F(SkeletonNodeDrawTest, NodeSkeletonAndSlotColoursMultiply) {
    // Each case halves one factor; blue (0, 0, 255) over black must show (0, 0, 128). With the
    // tint not premultiplied, or blended as straight alpha, half opacity would show 64 or 255.
    struct Case {
        const char* name;
        std::function<void(SkeletonNode*)> setup;
        Color4B blue, red;
    } cases[] = {
        {"node opacity 128", [](SkeletonNode* n) { n->setOpacity(128); }, {0, 0, 128, 255}, {128, 0, 0, 255}},
        {"node colour (255, 0, 128)", [](SkeletonNode* n) { n->setColor({255, 0, 128}); }, {0, 0, 128, 255}, kRed},
        {"skeleton alpha 0.5", [](SkeletonNode* n) { n->getSkeleton()->color.a = 0.5f; }, {0, 0, 128, 255},
         {128, 0, 0, 255}},
        {"slot colour blue 0.5",
         [](SkeletonNode* n) {
             // The tint belongs to one slot, so upper, drawn from another, must keep its full red.
             n->findSlot("lowerSlot")->color.b = 0.5f;
         },
         {0, 0, 128, 255}, kRed},
        {"FadeTo 128 over 0.5 s",
         [this](SkeletonNode* n) {
             // The action needs frames to run, so the stage is advanced here, with the node
             // already in the scene.
             n->runAction(engine::FadeTo::create(0.5f, 128));
             stage.advance(0.5);
         },
         {0, 0, 128, 255}, {128, 0, 0, 255}},
        {"opacity 0 draws nothing", [](SkeletonNode* n) { n->setOpacity(0); }, kBlack, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's node has to go, or it would show through a half-transparent or
        // invisible one.
        scene->removeAllChildren();
        SkeletonNode* node = addNode();
        c.setup(node);
        engine::Ref<engine::Image> img = shot();
        EXPECT_TRUE(colorNear(pixelAt(*img, 45, 20), c.blue)) << "lower's far half";
        EXPECT_TRUE(colorNear(pixelAt(*img, 20, 20), c.red)) << "upper";
    }
}

TEST_F(SkeletonNodeDrawTest, MirroredAndScaledNodeTurnsAroundTheSkeletonOrigin) {
    SkeletonNode* node = addNode();
    node->setPosition(52, 20);
    node->setScaleX(-1.f);
    // A content size and anchor do not move the skeleton: its origin stays at the position.
    node->setContentSize(engine::Size(100, 100));
    node->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    engine::Ref<engine::Image> img = shot();
    // Mirrored, a point d along the arm lands at x = 52 − d: 10 gives 42, 25 gives 27 and 35 gives
    // 17.
    EXPECT_TRUE(colorNear(pixelAt(*img, 42, 20), kRed));
    EXPECT_TRUE(colorNear(pixelAt(*img, 27, 20), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(*img, 17, 20), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(*img, 53, 20), kBlack)) << "behind the origin";
}

TEST_F(SkeletonNodeDrawTest, MissingPageImageSkipsItsPartsAndLogsOnce) {
    // The same regions split over two pages, the second of which has no image file.
    const std::string text =
        "twobone.png\nsize: 32, 32\nfilter: Nearest, Nearest\n"
        "red\n  rotate: false\n  xy: 1, 1\n  size: 20, 8\n"
        "\nnot-there.png\nsize: 32, 32\n"
        "lower\n  rotate: true\n  xy: 1, 11\n  size: 20, 8\n";
    // The folder is joined to both page names, so the first page finds its image and the second
    // does not. The regions resolve all the same, because their placement comes from the text.
    engine::Ref<skeleton::Atlas> atlas = skeleton::Atlas::createFromText(text, SKELETON_FIXTURES, "split atlas");
    ASSERT_TRUE(atlas);
    engine::Ref<skeleton::SkeletonData> data = skeleton::SkeletonJson(atlas.get()).readFile(fixture("twobone.json"));
    ASSERT_TRUE(data);

    // Capturing starts before the node is created, because the missing page is already reported
    // there.
    LogCapture log;
    SkeletonNode* node = SkeletonNode::createWithData(data.get(), atlas.get());
    EXPECT_TRUE(log.has({"skeleton", "not-there.png", "not drawn"})) << log.dump();
    node->setPosition(kOrigin);
    scene->addChild(node);
    engine::Ref<engine::Image> img = shot();
    EXPECT_TRUE(colorNear(pixelAt(*img, 20, 20), kRed)) << "the part on the loaded page";
    EXPECT_TRUE(colorNear(pixelAt(*img, 35, 20), kBlack)) << "the part on the missing page";
    // A second frame shows that the message is not repeated with each draw. The count below adds 1
    // for each matching line.
    shot();
    size_t lines = 0;
    for (const auto& l : log.lines()) lines += l.find("'lower' is not drawn") != std::string::npos;
    EXPECT_EQ(lines, 1u) << log.dump();
}

TEST_F(SkeletonNodeDrawTest, AttachmentWithoutRegionIsSkippedAndLoggedOnce) {
    SkeletonNode* node = addNode();
    auto ghost = engine::makeRef<skeleton::RegionAttachment>("ghost");
    // The ghost gets the place and size of lower's own region, so black at (35, 20) means it was
    // skipped, not drawn elsewhere. updateOffset() follows once the fields it works from are set.
    ghost->x = 10.f;
    ghost->width = 20.f;
    ghost->height = 8.f;
    ghost->updateOffset();
    node->findSlot("lowerSlot")->setAttachment(ghost.get());

    LogCapture log;
    engine::Ref<engine::Image> img = shot();
    shot();
    EXPECT_TRUE(colorNear(pixelAt(*img, 20, 20), kRed));
    EXPECT_TRUE(colorNear(pixelAt(*img, 35, 20), kBlack));
    size_t lines = 0;
    for (const auto& l : log.lines()) lines += l.find("'ghost' is not drawn") != std::string::npos;
    EXPECT_EQ(lines, 1u) << log.dump();
}

TEST_F(SkeletonNodeDrawTest, SlotTextureReplacesThePictureInTheSetupPlacement) {
    // A 4 × 2 yellow picture, stretched over lowerSlot's setup attachment (20 × 8, 10 along lower).
    const std::string path = stage.dataDir() + "yellow.png";
    {
        engine::Ref<engine::Image> yellow = engine::makeRef<engine::Image>();
        std::vector<uint8_t> px(4 * 2 * 4);
        // Four bytes per pixel: red, green and alpha become 255, and blue keeps the zero the
        // vector was filled with.
        for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 3] = 255;
        ASSERT_TRUE(yellow->initWithRawData(px.data(), 4, 2, true));
        ASSERT_TRUE(yellow->saveToFile(path));
    }
    SkeletonNode* node = addNode();
    node->findBone("lower")->rotation = 90.f;
    node->getSkeleton()->updateWorldTransform();
    ASSERT_TRUE(node->setSlotTexture("lowerSlot", path));
    const Color4B yellow{255, 255, 0, 255};
    engine::Ref<engine::Image> img = shot();
    // Turned upright, the picture covers y 20 to 40 whatever its own 4 × 2 pixels: 22 and 38 are
    // inside, 41 is past the end.
    EXPECT_TRUE(colorNear(pixelAt(*img, 30, 22), yellow));
    EXPECT_TRUE(colorNear(pixelAt(*img, 30, 38), yellow));
    EXPECT_TRUE(colorNear(pixelAt(*img, 30, 41), kBlack)) << "the picture keeps the setup size";
    EXPECT_TRUE(colorNear(pixelAt(*img, 20, 20), kRed)) << "the other slot is untouched";

    // What cannot be shown changes nothing.
    LogCapture log;
    // Both failures return false and log the name at fault. The shot after them shows the earlier
    // picture and the untouched slot as before.
    EXPECT_FALSE(node->setSlotTexture("noSuchSlot", path));
    EXPECT_TRUE(log.has({"skeleton", "noSuchSlot"})) << log.dump();
    EXPECT_FALSE(node->setSlotTexture("upperSlot", stage.dataDir() + "missing.png"));
    EXPECT_TRUE(log.has({"skeleton", "missing.png"})) << log.dump();
    img = shot();
    EXPECT_TRUE(colorNear(pixelAt(*img, 30, 38), yellow));
    EXPECT_TRUE(colorNear(pixelAt(*img, 20, 20), kRed));
    // The cache is shared and outlasts the test, so the temporary picture is taken out again.
    engine::TextureCache::shared()->removeTextureForKey(path);
}

TEST_F(SkeletonNodeDrawTest, NodesSharingDataShareTexturesAndBatch) {
    SkeletonNode* a = addNode();
    SkeletonNode* b = addNode();
    b->setPosition(10, 5);
    // Only a is animated. The nodes share data but not a pose, so b must stay straight, its far
    // half at (45, 5).
    a->setAnimation(0, "bend", false);
    stage.advance(1.1);
    engine::Ref<engine::Image> img = shot();
    EXPECT_TRUE(colorNear(pixelAt(*img, 30, 35), kBlue)) << "a is bent";
    EXPECT_TRUE(colorNear(pixelAt(*img, 45, 5), kBlue)) << "b is not";
    EXPECT_EQ(stage.renderer()->drawCalls(), 1u);
}

}  // namespace
}  // namespace skeletontest
