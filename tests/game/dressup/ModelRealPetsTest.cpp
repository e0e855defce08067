// The six shipped pets, built through the model as the game builds them: each has the face bone,
// the idle animation and every slot the model dresses, and a worn piece shows in it.

#include <string>

#include "DressupFixture.h"

namespace dressuptest {
namespace {

class RealPetsTest : public DressupTest {
protected:
    RealPetsTest() : DressupTest(true) {}
};

TEST_F(RealPetsTest, EveryPetBuildsWithAllItsSlotsAndDresses) {
    for (int pet = 1; pet <= Model::kPetCount; ++pet) {
        SCOPED_TRACE(Model::getModelName(pet));
        Model* model = addModel(pet);
        ASSERT_TRUE(model && model->getSkeleton());
        FyxSkeletonAnimation* skeleton = model->getSkeleton();
        EXPECT_EQ(skeleton->getSkeletonDataFile(), Model::getSkeletonFile(pet));
        EXPECT_NE(skeleton->findBone(Model::kHatBone), nullptr);
        EXPECT_NE(skeleton->getAnimation("animation"), nullptr);
        EXPECT_EQ(skeleton->getAnimationName(0), "animation");
        for (const std::string& key : allSlotKeys()) {
            EXPECT_NE(skeleton->findSlot(Model::getSkeletonSlotName(key)), nullptr) << key;
            EXPECT_EQ(shownFor(model, key), Model::getSlotBlankImage(key)) << key;
        }

        model->wearClothes(clothesItem("002", 2));
        model->wearTool(toolItem("014", 14));
        model->wearHat(hatItem("009", 9));
        EXPECT_EQ(shownFor(model, "clothes_shangyi_body"), "game/choosePage/clothes/shangyi/body/002.png");
        EXPECT_EQ(shownIn(model, "clothes_peijian_neck"), "game/choosePage/clothes/peijian/body/014.png");
        EXPECT_EQ(shownFor(model, Model::kHatSlotKey), "game/choosePage/clothes/maozi/009.png");
        model->removeFromParent(true);
    }
}

}  // namespace
}  // namespace dressuptest
