// The six pet skeletons (game/skeleton/pet/<name>), read with the runtime's readers as the pet model
// reads them. The model dresses the pet by putting a picture into nineteen named slots; the
// picture takes the place and size of the slot's setup attachment, and the same picture file is
// shown on every pet. So every pet must have each of those slots with a region attachment that
// draws nothing (a fully transparent box) at the same place on all six, drawn at the right depth;
// the bone the hat is dropped on; and an idle "animation" that starts and ends in the setup pose,
// because the game plays it again and again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/AssetFiles.h"
#include "engine/base/Ref.h"
#include "engine/textures/Image.h"
#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"

using assettest::SkeletonFiles;
using engine::makeRef;

namespace {

const char* const kPets[] = {"monkey", "dog", "cat", "rabbit", "tortoise", "raccoon"};

// The slots the model puts pictures into, by these names.
const char* const kWearableSlots[] = {
    "clothes_maozi",
    "clothes_shangyi_arml1", "clothes_shangyi_arml2", "clothes_shangyi_arml3",
    "clothes_shangyi_armr1", "clothes_shangyi_armr2", "clothes_shangyi_armr3",
    "clothes_shangyi_body", "clothes_shangyi_body_b", "clothes_shangyi_Bottoms", "clothes_shangyi_Bottoms_b",
    "clothes_peijian_arml1", "clothes_peijian_arml2", "clothes_peijian_arml3",
    "clothes_peijian_armr1", "clothes_peijian_armr2", "clothes_peijian_armr3",
    "clothes_peijian_neck",  // shows the "body" accessories
    "clothes_peijian_face",
};

/// A wearable slot drawn in front of (or, for a back layer, behind) the body part it dresses.
struct Depth {
    std::string wearable;
    std::string bodyPart;
    bool inFront;
};

std::vector<Depth> depths() {
    std::vector<Depth> d = {
        {"clothes_maozi", "head", true},
        {"clothes_peijian_face", "eyes", true},
        {"clothes_peijian_neck", "torso", true},
        {"clothes_shangyi_body", "torso", true},
        {"clothes_shangyi_Bottoms", "torso", true},
        {"clothes_shangyi_body_b", "torso", false},
        {"clothes_shangyi_Bottoms_b", "torso", false},
        {"clothes_shangyi_Bottoms_b", "leg_l", false},
    };
    for (const char* side : {"l", "r"})
        for (const char* part : {"1", "2", "3"})
            for (const char* kind : {"shangyi", "peijian"})
                d.push_back({std::string("clothes_") + kind + "_arm" + side + part,
                             std::string("arm_") + side + part, true});
    return d;
}

/// A pet's skeleton, read as the pet model reads it.
SkeletonFiles load(const std::string& name) { return assettest::loadSkeleton("game/skeleton/pet/" + name); }

/// The setup attachment of a slot as a region, or null.
const skeleton::RegionAttachment* setupRegion(const skeleton::Skeleton& sk, const skeleton::SlotData& slot) {
    const skeleton::Attachment* a = sk.getAttachment(slot.index, slot.attachmentName);
    return a && a->type() == skeleton::AttachmentType::Region ? static_cast<const skeleton::RegionAttachment*>(a)
                                                              : nullptr;
}

/// Where every bone is (its world transform) and what every slot shows: two poses to compare.
struct Pose {
    std::vector<float> bones;
    std::vector<const skeleton::Attachment*> shown;
};

Pose pose(const skeleton::Skeleton& sk) {
    Pose p;
    for (const skeleton::Bone& b : sk.bones())
        p.bones.insert(p.bones.end(), {b.a(), b.b(), b.c(), b.d(), b.worldX(), b.worldY()});
    for (const skeleton::Slot& s : sk.slots()) p.shown.push_back(s.attachment());
    return p;
}

void expectNear(const std::vector<float>& a, const std::vector<float>& b, const std::string& what) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 0.01f) << what << ", value " << i;
}

TEST(PetSkeletons, EveryPetCanBeDressedAndPlaysItsIdle) {
    for (const char* name : kPets) {
        SCOPED_TRACE(name);
        const SkeletonFiles pet = load(name);
        ASSERT_TRUE(pet.atlas && pet.data) << "does not load";
        EXPECT_EQ(pet.complaints, "");
        ASSERT_EQ(pet.atlas->pageCount(), 1u);
        auto page = makeRef<engine::Image>();
        ASSERT_TRUE(page->initWithFile(pet.atlas->page(0).path));

        // The hat is dropped on the face bone's point raised by 50.
        EXPECT_NE(pet.data->findBone("root"), nullptr);
        EXPECT_NE(pet.data->findBone("clothes_face"), nullptr);

        // Each wearable slot shows a box that draws nothing: its region is transparent throughout.
        auto sk = makeRef<skeleton::Skeleton>(pet.data.get());
        for (const char* slotName : kWearableSlots) {
            SCOPED_TRACE(slotName);
            const skeleton::SlotData* slot = pet.data->findSlot(slotName);
            ASSERT_NE(slot, nullptr) << "missing";
            const skeleton::RegionAttachment* box = setupRegion(*sk, *slot);
            ASSERT_NE(box, nullptr) << "no setup region for a dressed picture to take the place of";
            EXPECT_GT(box->width, 0.f);
            EXPECT_GT(box->height, 0.f);
            const skeleton::AtlasRegion* region = box->region();
            ASSERT_NE(region, nullptr);
            long opaque = 0;
            for (int y = region->y; y < region->y + region->height; ++y)
                for (int x = region->x; x < region->x + region->width; ++x) opaque += page->getPixel(x, y).a != 0;
            EXPECT_EQ(opaque, 0) << "the box shows something before the pet is dressed";
        }

        // Back layers behind the body, every other piece in front of the part it dresses.
        for (const Depth& d : depths()) {
            const int wearable = pet.data->findSlotIndex(d.wearable);
            const int body = pet.data->findSlotIndex(d.bodyPart);
            ASSERT_GE(body, 0) << d.bodyPart;
            EXPECT_EQ(wearable > body, d.inFront) << d.wearable << " against " << d.bodyPart;
        }

        // The idle starts and ends in the setup pose (it is played again and again) and moves
        // in between.
        const skeleton::Animation* idle = pet.data->findAnimation("animation");
        ASSERT_NE(idle, nullptr);
        EXPECT_GE(idle->duration(), 2.f);
        EXPECT_LE(idle->duration(), 3.5f);
        sk->updateWorldTransform();
        const Pose setup = pose(*sk);
        for (float t : {0.f, idle->duration() / 2, idle->duration()}) {
            auto played = makeRef<skeleton::Skeleton>(pet.data.get());
            idle->apply(*played, t, 1.f, true);
            played->updateWorldTransform();
            const Pose now = pose(*played);
            if (t == idle->duration() / 2) {
                EXPECT_NE(now.bones, setup.bones) << "nothing moves half-way";
                continue;
            }
            expectNear(now.bones, setup.bones, "bones at " + std::to_string(t) + " s");
            EXPECT_EQ(now.shown, setup.shown) << "slots at " << t << " s";
        }
    }
}

TEST(PetSkeletons, OnePieceFitsEveryPet) {
    // The same picture file is worn by all six pets: each wearable box lies in the same place.
    std::vector<std::vector<float>> first;
    for (const char* name : kPets) {
        SCOPED_TRACE(name);
        const SkeletonFiles pet = load(name);
        ASSERT_TRUE(pet.data);
        auto sk = makeRef<skeleton::Skeleton>(pet.data.get());
        sk->updateWorldTransform();
        std::vector<std::vector<float>> corners;
        for (const char* slotName : kWearableSlots) {
            const skeleton::Slot* slot = sk->findSlot(slotName);
            ASSERT_NE(slot, nullptr) << slotName;
            const skeleton::RegionAttachment* box = setupRegion(*sk, slot->data());
            ASSERT_NE(box, nullptr) << slotName;
            std::vector<float> v(8);
            box->computeWorldVertices(slot->bone(), v.data());
            corners.push_back(v);
        }
        if (first.empty()) {
            first = corners;
            continue;
        }
        for (size_t i = 0; i < corners.size(); ++i) expectNear(corners[i], first[i], kWearableSlots[i]);
    }
}

}  // namespace
