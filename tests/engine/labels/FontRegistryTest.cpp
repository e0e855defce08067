// Font names to shipped files: families in any case, file names through the search folders,
// missing files and unknown names falling back to the default with one log line per name.

#include "engine/labels/FontRegistry.h"

#include "LabelFixture.h"

namespace labeltest {
namespace {

using engine::FontRegistry;

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class FontRegistryTest : public LabelFixture {
protected:
    FontRegistry& registry = FontRegistry::shared();
};

TEST_F(FontRegistryTest, NamesResolveToShippedFiles) {
    struct Case {
        const char* name;
        const char* file;  // the tail of the full path expected
        bool logs;
    } cases[] = {
        {"Arial", "/assets/fonts/Quicksand-Bold.ttf", false},
        {"arial rounded mt bold", "/assets/fonts/Quicksand-Bold.ttf", false},
        {"Thonburi", "/assets/fonts/Quicksand-Bold.ttf", false},
        {"  HELVETICA ", "/assets/fonts/Quicksand-Bold.ttf", false},
        {"Marker Felt", "/assets/fonts/Quicksand-Bold.ttf", false},
        {"DejaVu Sans", "/assets/fonts/DejaVuSans-Bold.ttf", false},
        {"", "/assets/fonts/Quicksand-Bold.ttf", false},
        // A file name: through the search folders, then under fonts/.
        {"fonts/DejaVuSans-Bold.ttf", "/assets/fonts/DejaVuSans-Bold.ttf", false},
        {"DejaVuSans-Bold.ttf", "/assets/fonts/DejaVuSans-Bold.ttf", false},
        // The game's own file names are not shipped: the family they spell stands in.
        {"Arial Rounded MT Bold.ttf", "/assets/fonts/Quicksand-Bold.ttf", true},
        {"fonts/missing.ttf", "/assets/fonts/Quicksand-Bold.ttf", true},
        {"Comic Sans", "/assets/fonts/Quicksand-Bold.ttf", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        const std::string path = registry.resolve(c.name);
        EXPECT_TRUE(endsWith(path, c.file)) << path;
        EXPECT_EQ(logs.count(), c.logs ? 1u : 0u) << logs.dump();
        if (c.logs) {
            EXPECT_TRUE(logs.has({std::string(c.name)})) << logs.dump();
        }
    }
}

TEST_F(FontRegistryTest, ABadNameLogsOnceHoweverOftenItIsUsed) {
    for (int i = 0; i < 5; ++i) registry.resolve("Papyrus");
    for (int i = 0; i < 3; ++i) registry.resolve("nowhere/gone.ttf");
    EXPECT_EQ(logs.count(), 2u) << logs.dump();
    EXPECT_TRUE(logs.has({"Papyrus", "default"}));
    EXPECT_TRUE(logs.has({"nowhere/gone.ttf", "not found"}));
}

TEST_F(FontRegistryTest, RegisteredFamiliesAddAndOverride) {
    registry.registerFamily("Brand Face", "fonts/DejaVuSans-Bold.ttf");
    EXPECT_TRUE(endsWith(registry.resolve("brand face"), "/DejaVuSans-Bold.ttf"));
    registry.registerFamily("ARIAL", "DejaVuSans-Bold.ttf");  // a bare name finds fonts/ too
    EXPECT_TRUE(endsWith(registry.resolve("Arial"), "/DejaVuSans-Bold.ttf"));
    EXPECT_EQ(registry.fileForFamily("arial"), "DejaVuSans-Bold.ttf");
    EXPECT_EQ(logs.count(), 0u) << logs.dump();

    // A family whose file is missing falls back like an unknown one, and says which file.
    registry.registerFamily("Ghost", "fonts/ghost.ttf");
    EXPECT_TRUE(endsWith(registry.resolve("Ghost"), "/Quicksand-Bold.ttf"));
    EXPECT_TRUE(logs.has({"fonts/ghost.ttf"})) << logs.dump();
    EXPECT_TRUE(logs.has({"Ghost", "default"})) << logs.dump();

    registry.reset();
    EXPECT_TRUE(endsWith(registry.resolve("Arial"), "/Quicksand-Bold.ttf"));
}

TEST_F(FontRegistryTest, WithoutFontsOnThePathNothingResolves) {
    engine::FileUtils::shared().setSearchPaths({fixturesFolder()});
    EXPECT_EQ(registry.resolve("Arial"), "");
    EXPECT_EQ(registry.defaultFontPath(), "");
    EXPECT_EQ(registry.fallbackFontPath(), "");
    EXPECT_TRUE(logs.has({"Arial", "no default font"})) << logs.dump();
}

}  // namespace
}  // namespace labeltest
