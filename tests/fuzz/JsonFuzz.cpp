// libFuzzer target for yol::Json: every input is parsed, the tree's invariants are checked and the
// result is compared with RapidJSON's (JsonOracle.h); any disagreement aborts with a description.
// Built with AddressSanitizer, so a read past the input (which is never NUL-terminated here) or a
// leak of a partly built tree is reported as well.
//
// Build and run (clang only; libclang-rt-14-dev gives the fuzzer runtime):
//   CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DBRIMBLE_TESTS=ON &&
//   cmake --build build-fuzz --target json_fuzz &&
//   build-fuzz/tests/json_fuzz -max_total_time=60 tests/fuzz/corpus/json
// New interesting inputs are written into the first folder given; to keep the shipped seeds as
// they are, put a scratch folder first: json_fuzz -max_total_time=60 /tmp/json-corpus tests/fuzz/corpus/json
// The suite YolJsonCorpus replays tests/fuzz/corpus/json through the same check in the normal tests.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "fuzz/JsonOracle.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every malformed input logs a line; thousands per second would drown the fuzzer's output.
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly `size` bytes on the heap, so AddressSanitizer sees any read past the end.
    std::unique_ptr<char[]> text(new char[size ? size : 1]);
    if (size) std::memcpy(text.get(), data, size);
    std::string problem = jsoncheck::check(text.get(), size);
    if (!problem.empty()) {
        std::fprintf(stderr, "yol::Json mismatch: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
