// The shared pictures under assets/ (made by `tools/make-assets pictures` from art/pictures/) are
// decoded with the engine's own Image, as the game will load them, and checked for the size and
// coverage the game relies on: buttons big enough to touch, curtains that hide the whole screen,
// sprites with transparent surroundings rather than boxes, a frame with a see-through middle.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/textures/Image.h"

using engine::Image;
using engine::makeRef;

namespace {

enum class Size {
    Exact,   // width and height are exactly w × h
    AtLeast  // at least w × h (buttons: the smallest size that is still easy to touch)
};

enum class Look {
    Nothing,      // every pixel fully transparent
    Sprite,       // some fully opaque pixels, and the top-left corner transparent (not a box)
    FullScreen,   // every pixel fully opaque: it covers whatever is behind it
    Frame         // a sprite whose centre is transparent, for the photo to show through
};

struct Picture {
    std::string path;
    int w, h;
    Size size;
    Look look;
};

// Buttons must offer a 88 × 88 point touch area; the share buttons are shown at 0.7 of their size,
// so their picture needs 126 px.
constexpr int kTouch = 88;
constexpr int kTouchAtSeventy = 126;

std::vector<Picture> sharedPictures() {
    std::vector<Picture> table = {
        {"base/none.png", 2, 2, Size::Exact, Look::Nothing},
        {"base/frameleft.png", 40, 40, Size::Exact, Look::Sprite},
        {"button/home.png", kTouch, kTouch, Size::AtLeast, Look::Sprite},
        {"button/back.png", kTouch, kTouch, Size::AtLeast, Look::Sprite},
        {"button/uiButton014.png", kTouch, kTouch, Size::AtLeast, Look::Sprite},
        {"button/uiButton015.png", kTouch, kTouch, Size::AtLeast, Look::Sprite},
        {"button/uiButton016.png", kTouch, kTouch, Size::AtLeast, Look::Sprite},
        {"button/music_def_on.png", kTouch, kTouch, Size::AtLeast, Look::Sprite},
        {"button/music_def_off.png", kTouch, kTouch, Size::AtLeast, Look::Sprite},
        {"button/camera.png", kTouch, kTouch, Size::AtLeast, Look::Sprite},
        {"button/snapshot/close.png", kTouch, kTouch, Size::AtLeast, Look::Sprite},
        {"button/snapshot/email.png", kTouchAtSeventy, kTouchAtSeventy, Size::AtLeast, Look::Sprite},
        {"button/snapshot/email_selected.png", kTouchAtSeventy, kTouchAtSeventy, Size::AtLeast, Look::Sprite},
        {"button/snapshot/photos.png", kTouchAtSeventy, kTouchAtSeventy, Size::AtLeast, Look::Sprite},
        {"button/snapshot/photos_selected.png", kTouchAtSeventy, kTouchAtSeventy, Size::AtLeast, Look::Sprite},
        {"button/snapshot/facebook.png", kTouchAtSeventy, kTouchAtSeventy, Size::AtLeast, Look::Sprite},
        {"button/snapshot/facebook_selected.png", kTouchAtSeventy, kTouchAtSeventy, Size::AtLeast, Look::Sprite},
        {"snapshotBg.png", 900, 700, Size::Exact, Look::Frame},
        {"snapshotEffect.png", 256, 256, Size::Exact, Look::Sprite},
        {"appIcon.png", 256, 256, Size::Exact, Look::Sprite},
        {"game/common/gold.png", 64, 64, Size::Exact, Look::Sprite},
        {"game/common/clock.png", 64, 64, Size::Exact, Look::Sprite},
        {"game/common/effect_3.png", 96, 96, Size::Exact, Look::Sprite},
        {"game/common/01_1.png", 40, 40, Size::Exact, Look::Sprite},
        {"game/common/01_2.png", 40, 40, Size::Exact, Look::Sprite},
        {"game/common/01_3.png", 40, 40, Size::Exact, Look::Sprite},
        {"game/common/02_1.png", 40, 40, Size::Exact, Look::Sprite},
        {"game/common/02_2.png", 40, 40, Size::Exact, Look::Sprite},
        {"game/common/02_3.png", 40, 40, Size::Exact, Look::Sprite},
        {"game/common/ui/bar003.png", 60, 60, Size::Exact, Look::Sprite},
        {"game/common/ui/bar004.png", 60, 60, Size::Exact, Look::Sprite},
        {"game/common/timeUp/frame_2.png", 600, 70, Size::Exact, Look::Sprite},
        {"game/common/explain.png", 1363, 768, Size::Exact, Look::FullScreen},
        {"game/common/explain_1.png", 1363, 768, Size::Exact, Look::FullScreen},
        {"game/common/explain_2.png", 1363, 768, Size::Exact, Look::FullScreen},
        {"game/map/ui/pause/sound.png", kTouch, kTouch, Size::AtLeast, Look::Sprite},
        {"game/map/ui/pause/sound_press.png", kTouch, kTouch, Size::AtLeast, Look::Sprite},
    };
    // the thirteen loading curtains
    for (int n = 1; n <= 13; ++n) {
        char name[40];
        std::snprintf(name, sizeof name, "game/loading/loading%03d.png", n);
        table.push_back({name, 1363, 768, Size::Exact, Look::FullScreen});
    }
    // the power-up badges of games 1 to 8, and tool009 for an empty stock
    for (int n = 1; n <= 9; ++n) {
        char name[40];
        std::snprintf(name, sizeof name, "game/common/popup/tool%03d.png", n);
        table.push_back({name, 120, 120, Size::Exact, Look::Sprite});
    }
    return table;
}

struct Coverage {
    long opaque = 0;       // alpha 255
    long transparent = 0;  // alpha 0
};

Coverage coverageOf(const Image& image) {
    Coverage c;
    const uint8_t* p = image.getData();
    for (size_t i = 3; i < image.getDataLength(); i += 4) {
        if (p[i] == 255) ++c.opaque;
        if (p[i] == 0) ++c.transparent;
    }
    return c;
}

TEST(PictureAssets, SharedPicturesDecodeAtTheirSizes) {
    const std::string assets = BRIMBLE_ASSETS_DIR;
    for (const Picture& pic : sharedPictures()) {
        SCOPED_TRACE(pic.path);
        auto image = makeRef<Image>();
        if (!image->initWithFile(assets + "/" + pic.path)) {
            ADD_FAILURE() << "does not decode";
            continue;
        }

        const int w = image->getWidth(), h = image->getHeight();
        if (pic.size == Size::Exact) {
            EXPECT_EQ(w, pic.w);
            EXPECT_EQ(h, pic.h);
        } else {
            EXPECT_GE(w, pic.w) << "too small to touch";
            EXPECT_GE(h, pic.h) << "too small to touch";
        }

        const Coverage c = coverageOf(*image);
        const long pixels = long(w) * h;
        switch (pic.look) {
            case Look::Nothing:
                EXPECT_EQ(c.transparent, pixels) << "must be fully transparent";
                break;
            case Look::FullScreen:
                EXPECT_EQ(c.opaque, pixels) << "a full-screen picture must hide what is behind it";
                break;
            case Look::Frame:
                EXPECT_EQ(image->getPixel(w / 2, h / 2).a, 0) << "the middle must let the photo through";
                [[fallthrough]];
            case Look::Sprite:
                EXPECT_GT(c.opaque, 0) << "blank: no opaque pixel";
                EXPECT_EQ(image->getPixel(0, 0).a, 0) << "drawn as a box: the corner is not transparent";
                break;
        }
    }
}

}  // namespace
