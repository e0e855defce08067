// YolSnapshotLayer: the framed photo's layout in portrait and landscape, the buttons' row and
// their remembered visibility, the close button and hide, the flash (which keeps swallowing
// touches), and share buttons reaching the host through the scene's handler.

#include <filesystem>

#include "YolWidgetFixture.h"
#include "yol/snapshot/YolSnapshotLayer.h"

using engine::Size;
using engine::Vec2;

namespace yolwidgettest {
namespace {

/// The scenes' buttons: close at scale 1, three share buttons at 0.7 (98 points wide), all at
/// touch priority -128.
void addSceneButtons(YolSnapshotLayer* l) {
    l->addButton("button/snapshot/close.png", YolSnapshotLayer::kCloseButtonTag, 1.f, 0, 0, "", "", -128);
    l->addButton("button/snapshot/facebook.png", 104, 0.7f, 0, 0, "_", "selected", -128);
    l->addButton("button/snapshot/email.png", 102, 0.7f, 0, 0, "_", "selected", -128);
    l->addButton("button/snapshot/photos.png", 110, 0.7f, 0, 0, "_", "selected", -128);
}

struct Layout {
    const char* name;
    Size frame, design;          // the screen (pixels) and the window (points)
    int pw, ph;                  // the photo's texture
    float frameSx, frameSy;      // the frame's scale
    Vec2 close, closeAnchor;
    float photoScale, photoTop;  // the photo hangs from its top edge
    float rowY;
    float buttonX[3];
    float layerScale;
    friend std::ostream& operator<<(std::ostream& o, const Layout& l) { return o << l.name; }
};

// Figures worked out by hand from the frame picture's 900 × 700 points.
const Layout kLayouts[] = {
    // 768 / 900 across; (1024 - 15) / 700 down; photo 614.4 × 819.2 from 1016.5 - 69.973.
    {"portrait", {768, 1024}, {768, 1024}, 1536, 2048, 0.853333f, 1.441429f, {763, 1016.5f}, {1, 1}, 0.4f,
     946.5267f, 91.9176f, {205.9f, 384, 562.1f}, 1.f},
    // 768 / 700 down; (1024 - 20) / 900 across; photo 793.6 × 595.2 from 768 - 69.12.
    {"landscape", {1024, 768}, {1024, 768}, 1024, 768, 1.115556f, 1.097143f, {940.3733f, 721.92f}, {0.5f, 0.5f},
     0.775f, 698.88f, 70.4914f, {289.1f, 512, 734.9f}, 1.f},
    // 16:9 screen: 1024 × 576 visible from y 96; a capture of the visible area at 1280 × 720.
    {"wide_screen", {1280, 720}, {1024, 768}, 1280, 720, 1.115556f, 0.822857f, {940.3733f, 637.44f},
     {0.5f, 0.5f}, 0.62f, 620.16f, 148.8686f, {289.1f, 512, 734.9f}, 1.f},
    // A panorama makes a 2028-point frame: the layer shrinks to 1024 / 2028.
    {"panorama", {1024, 768}, {1024, 768}, 2048, 768, 2.253333f, 1.097143f, {1377.28f, 721.92f}, {0.5f, 0.5f},
     0.775f, 698.88f, 70.4914f, {90.7f, 512, 933.3f}, 0.504931f},
};

class YolSnapshotLayoutTest : public YolWidgetTest, public ::testing::WithParamInterface<Layout> {
protected:
    YolSnapshotLayoutTest() : YolWidgetTest(GetParam().frame, GetParam().design) {}
};

TEST_P(YolSnapshotLayoutTest, FrameFollowsThePhotoAndTheButtonsShareItsWidth) {
    const Layout& c = GetParam();
    YolSnapshotLayer* l = YolSnapshotLayer::create();
    addSceneButtons(l);
    scene->addChild(l, 50000);
    l->show(makeTexture(c.pw, c.ph), false);

    EXPECT_NEAR(l->getBackground()->getScaleX(), c.frameSx, 1e-4);
    EXPECT_NEAR(l->getBackground()->getScaleY(), c.frameSy, 1e-4);
    EXPECT_EQ(l->getBackground()->getPosition(), Vec2(c.design.width / 2, c.design.height / 2));

    FyxSprite* close = l->getCloseButton();
    EXPECT_EQ(close->getAnchorPoint(), c.closeAnchor);
    EXPECT_NEAR(close->getPositionX(), c.close.x, 0.01);
    EXPECT_NEAR(close->getPositionY(), c.close.y, 0.01);

    engine::Sprite* photo = l->getPhoto();
    EXPECT_EQ(photo->getContentSize(), Size(static_cast<float>(c.pw), static_cast<float>(c.ph)));
    EXPECT_NEAR(photo->getScale(), c.photoScale, 1e-5);
    EXPECT_EQ(photo->getAnchorPoint(), Vec2(0.5f, 1.f));
    EXPECT_NEAR(photo->getPositionX(), c.design.width / 2, 0.01);
    EXPECT_NEAR(photo->getPositionY(), c.photoTop, 0.01);

    const std::vector<FyxSprite*> buttons = l->getButtons();
    ASSERT_EQ(buttons.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(buttons[i]->getPositionX(), c.buttonX[i], 0.01) << i;
        EXPECT_NEAR(buttons[i]->getPositionY(), c.rowY, 0.01) << i;
        EXPECT_TRUE(buttons[i]->isVisible());
        EXPECT_TRUE(buttons[i]->isEnabled());
    }
    EXPECT_NEAR(l->getScale(), c.layerScale, 1e-5);
    EXPECT_TRUE(l->isVisible());
    EXPECT_TRUE(close->isVisible());
}

INSTANTIATE_TEST_SUITE_P(YolSnapshot, YolSnapshotLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& i) { return std::string(i.param.name); });

class YolSnapshotTest : public YolWidgetTest {
protected:
    /// The layer with the scenes' buttons, clicks recorded, at z-order 50000 of the scene.
    YolSnapshotLayer* makeLayer(bool withButtons = true) {
        YolSnapshotLayer* l = YolSnapshotLayer::create();
        if (withButtons) addSceneButtons(l);
        l->setOnButtonClick(rec.get(), &Recorder::onNode);
        scene->addChild(l, 50000);
        return l;
    }
    FyxSprite* button(YolSnapshotLayer* l, int tag) {
        for (FyxSprite* b : l->getButtons())
            if (b->getTag() == tag) return b;
        return nullptr;
    }
};

TEST_F(YolSnapshotTest, StartsHiddenAndDisabledWithTheFrameScaledToTheVisibleArea) {
    YolSnapshotLayer* l = makeLayer();
    EXPECT_FALSE(l->isVisible());
    EXPECT_FALSE(l->isEnabled());
    EXPECT_FALSE(l->getCloseButton()->isEnabled());
    EXPECT_EQ(l->getTouchPriority(), YolSnapshotLayer::kTouchPriority);
    EXPECT_NEAR(l->getScaleToWidth(), 1024.f / 900, 1e-6);
    EXPECT_NEAR(l->getScaleToHeight(), 768.f / 700, 1e-6);
    EXPECT_EQ(l->getFlash(), nullptr);
    // Buttons with their own pressed picture have no tint effect.
    EXPECT_FALSE(button(l, 104)->isColorEffect());
    EXPECT_TRUE(l->getCloseButton()->isColorEffect());
}

TEST_F(YolSnapshotTest, ASingleShareButtonSitsTwentyPointsInFromThePhotosRightEdge) {
    YolSnapshotLayer* l = makeLayer(false);
    FyxSprite* only = l->addButton("button/snapshot/email.png", 102, 0.7f, 10, 10, "", "", -128);
    EXPECT_EQ(only->getPosition(), Vec2(10, 10));  // placed where asked until shown
    l->show(makeTexture(1024, 768), false);
    // The photo spans 115.2 .. 908.8; the button is 98 wide.
    EXPECT_NEAR(only->getPositionX(), 908.8f - 49 - 20, 0.01);
    EXPECT_NEAR(only->getPositionY(), 70.4914f, 0.01);
}

// A button hidden before the layer first entered the scene stays hidden at every show but keeps
// its share of the row; one hidden later comes back.
TEST_F(YolSnapshotTest, ButtonsHiddenAtEntryStayHiddenButKeepTheirPlace) {
    YolSnapshotLayer* l = YolSnapshotLayer::create();
    addSceneButtons(l);
    button(l, 102)->setVisible(false);
    scene->addChild(l, 50000);
    button(l, 110)->setVisible(false);  // after entering: still counted as visible

    for (int round = 0; round < 2; ++round) {
        l->show(makeTexture(1024, 768), false);
        EXPECT_TRUE(button(l, 104)->isVisible());
        EXPECT_FALSE(button(l, 102)->isVisible());
        EXPECT_TRUE(button(l, 110)->isVisible());
        EXPECT_NEAR(button(l, 102)->getPositionX(), 512, 0.01);
        EXPECT_NEAR(button(l, 110)->getPositionX(), 734.9f, 0.01);
        l->hide(false);
        EXPECT_FALSE(button(l, 104)->isVisible());
    }
}

TEST_F(YolSnapshotTest, CloseHidesTheLayerAndThenTellsTheHandlerOnce) {
    YolSnapshotLayer* l = makeLayer();
    l->show(makeTexture(1024, 768), false);
    stage.frame();
    FyxSprite* close = l->getCloseButton();
    // The close button's centre in the window.
    const engine::Rect box = close->getBoundingBoxInWorld();
    stage.tap(Vec2(box.midX(), box.midY()));
    EXPECT_FALSE(l->isVisible());
    EXPECT_FALSE(l->isEnabled());
    EXPECT_FALSE(close->isEnabled());
    EXPECT_EQ(rec->tags(), (std::vector<int>{YolSnapshotLayer::kCloseButtonTag}));

    l->show(makeTexture(1024, 768), false);
    l->hide(false);
    EXPECT_EQ(rec->count(), 1);
    l->show(makeTexture(1024, 768), false);
    l->hide(true);
    EXPECT_EQ(rec->tags(), (std::vector<int>{3104, 3104}));
}

// During the 0.55 s flash the buttons are hidden and off, yet the layer keeps every touch from
// the scene underneath; afterwards the buttons work.
TEST_F(YolSnapshotTest, TheFlashSwallowsTouchesUntilTheButtonsComeBack) {
    FyxSprite* behind = addSprite(Vec2(300, 300), 100, 100);
    engine::Ref<Recorder> behindRec = engine::makeRef<Recorder>();
    behind->setOnClick(behindRec.get(), &Recorder::onClick);
    YolSnapshotLayer* l = makeLayer();
    stage.frame();

    l->show(makeTexture(1024, 768), true);
    engine::Sprite* flash = l->getFlash();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getPosition(), Vec2(512, 384));
    EXPECT_FLOAT_EQ(flash->getScale(), 5.f);
    EXPECT_EQ(flash->getZOrder(), YolSnapshotLayer::kFlashZOrder);
    EXPECT_TRUE(flash->isVisible());
    EXPECT_EQ(flash->getOpacity(), 255);
    EXPECT_FALSE(l->getPhoto()->isVisible());
    EXPECT_FALSE(button(l, 104)->isVisible());

    stage.advance(0.1);
    EXPECT_NEAR(flash->getOpacity(), 153, 2);
    stage.tap(Vec2(300, 300));
    stage.tap(Vec2(289.1f, 70.5f));  // where the first share button will be
    EXPECT_EQ(behindRec->count(), 0);
    EXPECT_EQ(rec->count(), 0);

    stage.advance(0.2);  // 0.33 s in (each tap takes a frame)
    EXPECT_FALSE(flash->isVisible());
    EXPECT_FALSE(button(l, 104)->isVisible());
    stage.advance(0.2);  // 0.53 s
    EXPECT_FALSE(button(l, 104)->isVisible());
    stage.advance(0.03);  // 0.56 s
    EXPECT_TRUE(button(l, 104)->isVisible());
    EXPECT_TRUE(button(l, 104)->isEnabled());
    EXPECT_TRUE(l->getPhoto()->isVisible());
    stage.tap(Vec2(289.1f, 70.5f));
    EXPECT_EQ(rec->tags(), (std::vector<int>{104}));
    stage.tap(Vec2(300, 300));  // the photo: still kept from the scene
    EXPECT_EQ(behindRec->count(), 0);

    l->hide(false);
    stage.tap(Vec2(300, 300));
    EXPECT_EQ(behindRec->count(), 1);
}

TEST_F(YolSnapshotTest, HidingDuringTheFlashKeepsTheControlsAway) {
    YolSnapshotLayer* l = makeLayer();
    l->show(makeTexture(1024, 768), true);
    stage.advance(0.1);
    l->hide(false);
    stage.advance(1.0);
    EXPECT_FALSE(l->isVisible());
    EXPECT_FALSE(l->isEnabled());
    EXPECT_FALSE(button(l, 104)->isVisible());
    EXPECT_FALSE(l->getFlash()->isVisible());
}

/// A scene's photo handler: which host request each share button makes is the scene's.
class PhotoScene : public engine::Object {
public:
    void onPhotoButtonClick(engine::Node* button) {
        switch (button->getTag()) {
            case 104: FyxUtils::facebookUploadPhoto(FyxUtils::saveLastScreenShot(true, false), "Brimble", "app"); break;
            case 102: FyxUtils::sendEMail("", "My pet", "", FyxUtils::saveLastScreenShot(true, false)); break;
            case 110: FyxUtils::saveLastScreenShotToSystemAlbum("Brimble", true, false); break;
            default: break;
        }
    }
};

TEST_F(YolSnapshotTest, ShareButtonsReachTheHostThroughTheScenesHandler) {
    const std::string picture = writePng("room.png", 1024, 768, {10, 200, 30, 255});
    host.setAnswer(40, stage.dataDir() + "tmp/");
    host.setAnswer(5, stage.dataDir() + "album");
    std::filesystem::create_directories(stage.dataDir() + "tmp");
    engine::Ref<PhotoScene> photoScene = engine::makeRef<PhotoScene>();
    YolSnapshotLayer* l = makeLayer();
    l->setOnButtonClick(photoScene.get(), &PhotoScene::onPhotoButtonClick);
    l->snapShow(picture, false);
    ASSERT_TRUE(l->isVisible());
    EXPECT_EQ(l->getPhoto()->getTexture(), FyxUtils::getLastScreenShotTexture());
    stage.frame();

    for (float x : {289.1f, 512.f, 734.9f}) stage.tap(Vec2(x, 70.5f));
    const std::string shot = stage.dataDir() + "tmp/screenshot.jpg";
    EXPECT_EQ(host.texts(8), (std::vector<std::string>{"app|" + shot + "|Brimble"}));
    EXPECT_EQ(host.texts(2), (std::vector<std::string>{"|My pet||" + shot}));
    ASSERT_EQ(host.requests(17).size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(host.last(17)->text));
}

TEST_F(YolSnapshotTest, AnUnreadablePictureShowsNothing) {
    YolSnapshotLayer* l = makeLayer();
    l->snapShow("no/such/picture.png", true);
    l->show(nullptr, false);
    EXPECT_FALSE(l->isVisible());
    EXPECT_EQ(l->getFlash(), nullptr);
}

// With GL: the scene itself is captured at the screen's pixels.
TEST_F(YolSnapshotTest, CapturingTheSceneShowsItAtFullResolution) {
    if (!stage.enableRendering()) GTEST_SKIP() << "no GL context";
    addSprite(Vec2(300, 300), 100, 100);
    YolSnapshotLayer* l = makeLayer();
    l->snapShow(scene, false, true);
    ASSERT_TRUE(l->isVisible());
    ASSERT_NE(l->getPhoto()->getTexture(), nullptr);
    EXPECT_EQ(l->getPhoto()->getTexture()->getPixelsWide(), 1024);
    EXPECT_EQ(l->getPhoto()->getTexture()->getPixelsHigh(), 768);
    EXPECT_NEAR(l->getPhoto()->getScale(), 0.775f, 1e-5);
}

}  // namespace
}  // namespace yolwidgettest
