/*
 * Gives the asset tests their file access and their skeleton checks. Relative paths are joined to
 * the root that the BRIMBLE_ASSETS_DIR macro sets at build time. A test loads a skeleton, checks
 * its regions against the atlas page and compares its poses; the seamless check relies on poseAt
 * giving a fixed eight values per slot, in slot order.
 */
#include "assets/AssetFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "assets/Complaints.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/Skin.h"

namespace assettest {

std::string asset(const std::string& rel) { return std::string(BRIMBLE_ASSETS_DIR) + "/" + rel; }

bool assetExists(const std::string& rel) { return std::ifstream(asset(rel)).good(); }

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool pngSize(const std::string& rel, int& width, int& height) {
    // The IHDR chunk follows the 8-byte signature and its own length and type: width and height
    // are the big-endian words at bytes 16 and 20.
    std::ifstream in(asset(rel), std::ios::binary);
    unsigned char head[24] = {};
    // A file under 24 bytes makes this read fail, which turns the answer false.
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // Bytes 00 00 02 80 give 2 * 256 + 128 = 640.
    width = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
    height = (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23];
    return in.good();
}

SkeletonFiles loadSkeleton(const std::string& path) {
    // Made before any reading so that it hears both readers.
    Complaints complaints;
    SkeletonFiles out;
    out.atlas = skeleton::Atlas::createFromFile(asset(path + ".atlas"));
    if (out.atlas) out.data = skeleton::SkeletonJson(out.atlas.get()).readFile(asset(path + ".json"));
    out.complaints = complaints.lines();
    return out;
}

size_t expectRegionsOnPage(const skeleton::SkeletonData& data, const skeleton::AtlasPage& page) {
    size_t checked = 0;
    for (const auto& skin : data.skins()) {
        for (const skeleton::SlotData& slot : data.slots()) {
            for (const auto& [name, attachment] : skin->attachments(slot.index)) {
                SCOPED_TRACE("slot " + slot.name + ", attachment " + name);
                // Counted before the checks, so failures count too and a caller can tell when
                // there was nothing to check.
                ++checked;
                if (attachment->type() != skeleton::AttachmentType::Region) {
                    ADD_FAILURE() << "not a region";
                    continue;
                }
                const skeleton::AtlasRegion* region = static_cast<skeleton::RegionAttachment*>(attachment.get())->region();
                if (!region) {
                    ADD_FAILURE() << "no region in the atlas";
                    continue;
                }
                EXPECT_GE(region->x, 0);
                EXPECT_GE(region->y, 0);
                // The far edge may touch the border: x 200 with width 56 fits a page 256 wide.
                EXPECT_LE(region->x + region->width, page.width);
                EXPECT_LE(region->y + region->height, page.height);
            }
        }
    }
    return checked;
}

std::vector<float> poseAt(skeleton::Skeleton& sk, const skeleton::Animation& animation, float seconds) {
    sk.setToSetupPose();
    animation.apply(sk, seconds, 1.f, true);
    // The bones' world values read below follow the animated pose only after this update.
    sk.updateWorldTransform();
    std::vector<float> out;
    for (const skeleton::Slot& s : sk.slots()) {
        const skeleton::Bone& b = s.bone();
        // A hidden or fully transparent slot gives zeros, so its bone may move without counting as
        // a difference; writing eight of them keeps later slots at their offsets.
        if (s.attachment() && s.color.a > 0.f)
            out.insert(out.end(), {1.f, s.color.a, b.a(), b.b(), b.c(), b.d(), b.worldX(), b.worldY()});
        else
            out.insert(out.end(), 8, 0.f);
    }
    return out;
}

void expectSeamless(skeleton::Skeleton& sk, const skeleton::Animation& animation) {
    SCOPED_TRACE("animation " + animation.name());
    ASSERT_GT(animation.duration(), 0.f);
    const std::vector<float> first = poseAt(sk, animation, 0.f);
    const std::vector<float> last = poseAt(sk, animation, animation.duration());
    ASSERT_EQ(first.size(), last.size());
    // Index 19 is slot 2, value 3, the bone's b. A slot shown at one end only differs by 1 in its
    // value 0 and fails.
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_NEAR(first[i], last[i], 0.01f) << "slot " << sk.slots()[i / 8].data().name << ", value " << i % 8;
}

}  // namespace assettest
