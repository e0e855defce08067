// The wardrobe catalogues: which picture pieces each slot folder holds, as the pet model reads them.

#include "state/Catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "state/GameManager.h"

namespace {

// Both prefixes end in a slash so a slot name can be appended directly. The finished key, such as
// game/choosePage/clothes/shangyi/arml1, has none at its end.
const std::string kShangyi = "game/choosePage/clothes/shangyi/";
const std::string kPeijian = "game/choosePage/clothes/peijian/";

// Adds the extension and keeps the given order, so comparing the result with a catalogue list
// checks order as well as names: "007_03" becomes "007_03.png".
std::vector<std::string> png(std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const char* n : names) out.push_back(std::string(n) + ".png");
    return out;
}

}  // namespace

TEST(CatalogueTables, PiecesPerSlot) {
    struct Case {
        // A reference, so the catalogues must outlive the table; they are locals declared ahead of
        // it.
        const Catalogue& catalogue;
        std::string folder;
        size_t count;
    };
    const Catalogue clothes = Catalogue::clothes();
    const Catalogue tools = Catalogue::tools();
    const Case cases[] = {
        {clothes, kShangyi + "arml1", 8}, {clothes, kShangyi + "arml2", 4},   {clothes, kShangyi + "arml3", 0},
        {clothes, kShangyi + "armr1", 6}, {clothes, kShangyi + "armr2", 2},   {clothes, kShangyi + "armr3", 0},
        {clothes, kShangyi + "body", 23}, {clothes, kShangyi + "body_b", 6},  {clothes, kShangyi + "Bottoms", 16},
        {clothes, kShangyi + "Bottoms_b", 2},
        {tools, kPeijian + "arml1", 2},   {tools, kPeijian + "arml2", 1},     {tools, kPeijian + "arml3", 3},
        {tools, kPeijian + "armr1", 0},   {tools, kPeijian + "armr2", 0},     {tools, kPeijian + "armr3", 13},
        {tools, kPeijian + "body", 7},    {tools, kPeijian + "face", 3},
    };
    for (const Case& c : cases) {
        // Asked apart from the count, because an unknown folder also gives an empty list. For
        // arml3 of the clothes, a count of 0 alone would not show that the folder is listed.
        EXPECT_TRUE(c.catalogue.hasFolder(c.folder)) << c.folder;
        EXPECT_EQ(c.catalogue.files(c.folder).size(), c.count) << c.folder;
    }
    // The table above has ten clothes rows and eight accessory rows, so these totals show that no
    // folder was left out of it. Folders without pieces count too.
    EXPECT_EQ(clothes.size(), 10u);
    EXPECT_EQ(tools.size(), 8u);
}

TEST(CatalogueTables, ListsKeepTheirOrderAndEveryNameIsAPicture) {
    const Catalogue clothes = Catalogue::clothes();
    const Catalogue tools = Catalogue::tools();
    EXPECT_EQ(clothes.files(kShangyi + "arml1"),
              png({"002_02", "004_04", "005_05", "008_05", "011_04", "013_01", "016_01", "026_01"}));
    EXPECT_EQ(clothes.files(kShangyi + "Bottoms_b"), png({"007_03", "026_04"}));
    // With 23 pieces, only the first two and the last are pinned here; a change in the middle
    // shows up in the count alone.
    const std::vector<std::string> body = clothes.files(kShangyi + "body");
    EXPECT_EQ(body.front(), "001_03.png");
    EXPECT_EQ(body[1], "002.png");
    EXPECT_EQ(body.back(), "026_03.png");
    EXPECT_EQ(tools.files(kPeijian + "face"), png({"002", "013", "018"}));
    EXPECT_EQ(tools.files(kPeijian + "armr3").back(), "026.png");

    // The length test must come first: for a name shorter than four characters, size() - 4 wraps
    // round and compare() throws. It also rejects a bare ".png".
    for (const Catalogue* c : {&clothes, &tools})
        for (const std::string& folder : c->folders())
            for (const std::string& f : c->files(folder))
                EXPECT_TRUE(f.size() > 4 && f.compare(f.size() - 4, 4, ".png") == 0) << folder << "/" << f;
}

TEST(CatalogueTables, AnItemOwnsItsPiecesInEverySlot) {
    using Pieces = std::vector<std::pair<std::string, std::string>>;
    // The pairs come in byte order of the folder, so "Bottoms" precedes "arml1". The folder is
    // part of the answer because 016_01.png occurs in two slots.
    EXPECT_EQ(Catalogue::clothes().piecesOf("016"), (Pieces{{kShangyi + "Bottoms", "016_02.png"},
                                                            {kShangyi + "arml1", "016_01.png"},
                                                            {kShangyi + "body", "016_01.png"},
                                                            {kShangyi + "body_b", "016_03.png"}}));
    // A piece may be named after the item alone, as 014.png is, or carry a suffix, as 014_01.png
    // does; both belong to item 014.
    EXPECT_EQ(Catalogue::tools().piecesOf("014"),
              (Pieces{{kPeijian + "arml1", "014_01.png"}, {kPeijian + "body", "014.png"}}));
    EXPECT_TRUE(Catalogue::clothes().piecesOf("01").empty()) << "a prefix of an item name is not an item";
    EXPECT_TRUE(Catalogue::clothes().piecesOf("").empty());
}

TEST(CatalogueLookup, UnknownFolderGivesAnEmptyList) {
    const Catalogue clothes = Catalogue::clothes();
    EXPECT_TRUE(clothes.files(kShangyi + "face").empty());
    EXPECT_TRUE(clothes.files(kShangyi + "arml1/").empty()) << "keys have no trailing slash";
    EXPECT_TRUE(clothes.files(kPeijian + "arml1").empty()) << "accessory folders are not in the clothes";
    // Lookup takes the full path; a slot name alone is no key.
    EXPECT_FALSE(clothes.hasFolder("arml1"));
}

TEST(CatalogueLookup, GameManagerAnswersCopiesOfBothCatalogues) {
    auto gm = engine::makeRef<GameManager>();
    EXPECT_TRUE(gm->getClothFilesFromVector(kShangyi + "armr2").empty()) << "empty before init";
    ASSERT_TRUE(gm->init());
    std::vector<std::string> armr2 = gm->getClothFilesFromVector(kShangyi + "armr2");
    EXPECT_EQ(armr2, png({"008_01", "011_01"}));
    // Emptying the local list and asking again would show zero pieces if the manager had handed
    // out its own list.
    armr2.clear();
    EXPECT_EQ(gm->getClothFilesFromVector(kShangyi + "armr2").size(), 2u) << "callers get a copy";
    EXPECT_EQ(gm->getToolFilesFromVector(kPeijian + "arml2"), png({"017_01"}));
    EXPECT_TRUE(gm->getToolFilesFromVector(kShangyi + "body").empty());
    EXPECT_TRUE(gm->getClothFilesFromVector("nowhere").empty());

    // Refilling empties first: a second fill does not double the lists.
    gm->setClothsPathMap();
    gm->setToolPathMap();
    // If the fill only appended, these would be 46 and 26.
    EXPECT_EQ(gm->getClothFilesFromVector(kShangyi + "body").size(), 23u);
    EXPECT_EQ(gm->getToolFilesFromVector(kPeijian + "armr3").size(), 13u);
}
