// Replays the fuzzer's seed corpus (tests/fuzz/corpus/json) through the same check the fuzz
// target runs: tree invariants and agreement with RapidJSON, with every text flush against an
// unreadable page.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GuardedText.h"
#include "fuzz/JsonOracle.h"
#include "support/ScratchFolder.h"

namespace {

TEST(YolJsonCorpus, EverySeedAgreesWithTheReferenceReader) {
    const std::filesystem::path folder = std::filesystem::path(BRIMBLE_ASSETS_DIR) / ".." / "tests" / "fuzz" / "corpus" / "json";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no seeds in " << folder;

    enginetest::LogCapture log;  // malformed seeds log a line each; keep the output readable
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        yoltest::GuardedText guarded(text);
        EXPECT_EQ(jsoncheck::check(guarded.data(), guarded.size()), "") << file.filename();
    }
}

}  // namespace
