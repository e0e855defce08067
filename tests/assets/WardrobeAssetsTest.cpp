// The dress-up room's wardrobe (assets/game/choosePage/), read as the pet model reads it. Putting
// on an item shows each of its pieces in a skeleton slot, stretched over the slot's box (its setup
// attachment), and the same file is shown on all six pets. So every piece the clothes and tool
// catalogues list, and every hat, must exist, have exactly its slot's box size (a piece of another
// size would be squashed) and draw something without filling its box. Each list offers 26 items:
// every icon must exist and fit in the list's item frame, every hat icon needs its hat, and every
// clothes and accessory item needs at least one catalogued piece.
//
// The catalogues are tables in the game library's Catalogue.cpp, which this binary does not link,
// so their rows are read from that source file.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "assets/AssetFiles.h"
#include "engine/base/Ref.h"
#include "engine/textures/Image.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"

using assettest::asset;
using engine::makeRef;

namespace {

std::string itemName(int n) {
    char name[8];
    std::snprintf(name, sizeof name, "%03d", n);
    return name;
}

/// slot folder → pieces (without ".png") of one catalogue table in Catalogue.cpp.
std::map<std::string, std::vector<std::string>> catalogueRows(const std::string& table) {
    const std::string source = assettest::readText(asset("../src/state/Catalogue.cpp"));
    std::map<std::string, std::vector<std::string>> rows;
    const size_t start = source.find(table + "[] = {");
    if (start == std::string::npos) return rows;
    const std::string body = source.substr(start, source.find("\n};", start) - start);
    const std::regex row(R"re(\{"(\w+)",\s*\{([^}]*)\}\})re");
    const std::regex piece(R"re("([^"]+)")re");
    for (std::sregex_iterator r(body.begin(), body.end(), row), end; r != end; ++r) {
        std::vector<std::string>& pieces = rows[(*r)[1]];
        const std::string list = (*r)[2];
        for (std::sregex_iterator p(list.begin(), list.end(), piece); p != end; ++p) pieces.push_back((*p)[1]);
    }
    return rows;
}

/// The box (width, height) of every wearable slot, from a pet's setup pose.
std::map<std::string, std::pair<int, int>> slotBoxes() {
    std::map<std::string, std::pair<int, int>> boxes;
    const assettest::SkeletonFiles pet = assettest::loadSkeleton("game/skeleton/pet/monkey");
    if (!pet.data) return boxes;
    auto sk = makeRef<skeleton::Skeleton>(pet.data.get());
    for (const skeleton::Slot& slot : sk->slots()) {
        const skeleton::Attachment* a = sk->getAttachment(slot.data().index, slot.data().attachmentName);
        if (a && a->type() == skeleton::AttachmentType::Region) {
            auto* region = static_cast<const skeleton::RegionAttachment*>(a);
            boxes[slot.data().name] = {int(region->width + 0.5f), int(region->height + 0.5f)};
        }
    }
    return boxes;
}

/// Checks one picture: it loads, has the size w × h when given, and is neither empty nor a box.
void expectPiece(const std::string& rel, int w, int h) {
    SCOPED_TRACE(rel);
    auto image = makeRef<engine::Image>();
    ASSERT_TRUE(image->initWithFile(asset(rel))) << "missing";
    if (w > 0) {
        EXPECT_EQ(image->getWidth(), w);
        EXPECT_EQ(image->getHeight(), h);
    }
    long opaque = 0, clear = 0;
    for (int y = 0; y < image->getHeight(); ++y)
        for (int x = 0; x < image->getWidth(); ++x) {
            const int a = image->getPixel(x, y).a;
            opaque += a == 255;
            clear += a == 0;
        }
    EXPECT_GT(opaque, 0) << "shows nothing";
    EXPECT_GT(clear, 0) << "fills its whole box";
}

TEST(WardrobeAssets, EveryCataloguedPieceFitsItsSlot) {
    const auto boxes = slotBoxes();
    ASSERT_FALSE(boxes.empty()) << "the pet skeleton does not load";
    struct Table {
        const char* name;
        const char* folder;
    };
    for (const Table& t : {Table{"kClothRows", "shangyi"}, Table{"kToolRows", "peijian"}}) {
        const auto rows = catalogueRows(t.name);
        ASSERT_GE(rows.size(), 8u) << t.name << " not found in Catalogue.cpp";
        std::map<std::string, int> piecesOfItem;
        for (const auto& [slot, pieces] : rows) {
            // The model shows the accessories of the body in the neck slot.
            std::string skeletonSlot = std::string("clothes_") + t.folder + "_" + slot;
            if (skeletonSlot == "clothes_peijian_body") skeletonSlot = "clothes_peijian_neck";
            ASSERT_TRUE(boxes.count(skeletonSlot)) << skeletonSlot;
            const auto [w, h] = boxes.at(skeletonSlot);
            for (const std::string& piece : pieces) {
                expectPiece(std::string("game/choosePage/clothes/") + t.folder + "/" + slot + "/" + piece + ".png", w, h);
                ++piecesOfItem[piece.substr(0, 3)];
            }
        }
        for (int n = 1; n <= 26; ++n) EXPECT_GT(piecesOfItem[itemName(n)], 0) << t.name << ": item " << itemName(n);
    }
}

TEST(WardrobeAssets, EveryListItemHasItsIconAndEveryHatItsPicture) {
    const auto boxes = slotBoxes();
    ASSERT_TRUE(boxes.count("clothes_maozi"));
    auto frame = makeRef<engine::Image>();
    ASSERT_TRUE(frame->initWithFile(asset("game/choosePage/frame002_01.png")));
    for (int n = 1; n <= 26; ++n) {
        const std::string name = itemName(n) + ".png";
        for (const char* list : {"classify002", "classify003", "classify004"}) {
            const std::string icon = std::string("game/choosePage/") + list + "/icon/" + name;
            expectPiece(icon, 0, 0);
            auto image = makeRef<engine::Image>();
            if (image->initWithFile(asset(icon))) {
                EXPECT_LE(image->getWidth(), frame->getWidth()) << icon << " is wider than the item frame";
                EXPECT_LE(image->getHeight(), frame->getHeight()) << icon << " is taller than the item frame";
            }
        }
        const auto [w, h] = boxes.at("clothes_maozi");
        expectPiece("game/choosePage/clothes/maozi/" + name, w, h);
    }
}

}  // namespace
