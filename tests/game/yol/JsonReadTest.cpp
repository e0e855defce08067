// yol::Json on well-formed text: the tree it builds, lookups, typed reads with their defaults,
// the allocator hooks and whole-file reads.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "GuardedText.h"
#include "support/ScratchFolder.h"
#include "yol/json/Json.h"

using namespace yol;

namespace {

/// A compact, type-tagged rendering of a tree: numbers as int/float, strings in quotes with their
/// raw bytes, members as name=value.
std::string dump(const Json* node) {
    char number[64];
    switch (node->type) {
        case Json_False: return "false";
        case Json_True: return "true";
        case Json_NULL: return "null";
        // Both fields go into one string, so a single comparison checks the clamped or truncated
        // integer and the float together: 12.7 gives 12/12.6999998. Nine significant digits are
        // enough to tell any two different floats apart.
        case Json_Number:
            std::snprintf(number, sizeof number, "%d/%.9g", node->valueInt, static_cast<double>(node->valueFloat));
            return number;
        case Json_String: return std::string("\"") + node->valueString + "\"";
        default: break;
    }
    // Whatever is not a scalar above and not an array is drawn as an object, so an unexpected type
    // would show up as braces.
    std::string out = node->type == Json_Array ? "[" : "{";
    for (const Json* c = node->child; c; c = c->next) {
        if (c != node->child) out += ",";
        if (c->name) out += std::string(c->name) + "=";
        out += dump(c);
    }
    return out + (node->type == Json_Array ? "]" : "}");
}

// The guarded copy of the text is destroyed when this returns, while the tree lives on in the
// caller. Tests that read the result therefore depend on names and strings being held by the tree,
// not pointing into the input.
JsonPtr parse(const std::string& text) {
    yoltest::GuardedText guarded(text);
    return JsonPtr(Json_create(guarded.data(), guarded.size()));
}

struct ValidCase {
    const char* label;
    std::string text;
    std::string expected;
};

class YolJsonValid : public ::testing::TestWithParam<ValidCase> {};

TEST_P(YolJsonValid, BuildsTheExpectedTree) {
    const ValidCase& c = GetParam();
    JsonPtr root = parse(c.text);
    ASSERT_TRUE(root) << Json_getError().reason << " at " << Json_getError().offset;
    EXPECT_EQ(dump(root.get()), c.expected);
    EXPECT_FALSE(Json_getError().failed);
    // On success the offset must lie at the end of the text, so trailing whitespace has to be
    // consumed too: " { } " ends at 5, not at 4 after the brace.
    EXPECT_EQ(Json_getError().offset, c.text.size());
}

// Labels become the test names, so they must be unique and hold only letters, digits or
// underscores. Raw literals hand the backslashes to the parser, while ordinary ones let the C++
// compiler turn them into bytes. The control byte row splits its literal because a hex escape
// would otherwise take in the digit 1 that follows.
INSTANTIATE_TEST_SUITE_P(
    Documents, YolJsonValid,
    ::testing::Values(
        ValidCase{"EmptyObjectInSpaces", " { } ", "{}"},
        ValidCase{"TopLevelScalar", "true", "true"},
        ValidCase{"TopLevelString", "\"x\"", "\"x\""},
        ValidCase{"Nested", R"({"a":[1,{"b":null}],"c":"d","e":false})", "{a=[1/1,{b=null}],c=\"d\",e=false}"},
        ValidCase{"SimpleEscapes", R"("\"\\\/\b\f\n\r\t")", "\"\"\\/\b\f\n\r\t\""},
        ValidCase{"UnicodeEscapes", R"("\u0041\u00e9\u20AC\uD83D\uDE00")", "\"A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
        ValidCase{"EscapedMemberName", R"({"n\u00e4me":1})", "{n\xC3\xA4me=1/1}"},
        ValidCase{"RawUtf8Copied", "\"\xE4\xB8\xAD \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\"", "\"\xE4\xB8\xAD \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\""},
        ValidCase{"Fraction", "-0.5", "0/-0.5"},
        ValidCase{"Exponents", "[1e3,2.5E-1,1E+2,-4e0]", "[1000/1000,0/0.25,100/100,-4/-4]"},
        ValidCase{"TruncatesTowardZero", "[-12.7,12.7]", "[-12/-12.6999998,12/12.6999998]"},
        ValidCase{"UnderflowReadsZero", "1e-400", "0/0"},
        ValidCase{"IntClampsToRange", "[2147483648,-3e9]", "[2147483647/2.14748365e+09,-2147483648/-3e+09]"},
        // Integers stay exact in valueInt although the float rounds them.
        ValidCase{"ExactLargeInteger", "16777217", "16777217/16777216"},
        ValidCase{"ManyDigits", "123456789012345678901234", "2147483647/1.23456789e+23"},
        ValidCase{"BomAndWhitespace", "\xEF\xBB\xBF\n\t{\"k\" : \"v\"}\r\n", "{k=\"v\"}"},
        ValidCase{"ControlBytesBetweenTokens", "\x01[\x1F" "1\x0B] ", "[1/1]"},
        ValidCase{"DuplicateNamesKept", R"({"a":1,"A":2,"a":3})", "{a=1/1,A=2/2,a=3/3}"}),
    [](const ::testing::TestParamInfo<ValidCase>& row) { return std::string(row.param.label); });

TEST(YolJsonTree, LinksChildrenBothWaysWithCountsAndNames) {
    JsonPtr root = parse(R"({"list":[10,20,30],"empty":[],"obj":{"x":1}})");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->type, Json_Object);
    EXPECT_EQ(Json_getSize(root.get()), 3);
    EXPECT_EQ(root->name, nullptr);

    const Json* list = Json_getItem(root.get(), "list");
    ASSERT_TRUE(list);
    EXPECT_STREQ(list->name, "list");
    EXPECT_EQ(list->type, Json_Array);
    EXPECT_EQ(Json_getSize(list), 3);
    const Json* first = list->child;
    // Two steps reach the end only because the list holds exactly three items; the links are then
    // checked from both sides.
    const Json* last = first->next->next;
    EXPECT_EQ(first->prev, nullptr);
    EXPECT_EQ(first->next->prev, first);
    EXPECT_EQ(last->prev, first->next);
    EXPECT_EQ(last->next, nullptr);
    EXPECT_EQ(first->name, nullptr);  // array items have no names

    EXPECT_EQ(Json_getItemAt(list, 0), first);
    EXPECT_EQ(Json_getItemAt(list, 2), last);
    EXPECT_EQ(Json_getItemAt(list, 2)->valueInt, 30);
    EXPECT_EQ(Json_getItemAt(list, 3), nullptr);
    EXPECT_EQ(Json_getItemAt(list, -1), nullptr);
    EXPECT_EQ(Json_getItemAt(nullptr, 0), nullptr);

    const Json* empty = Json_getItem(root.get(), "empty");
    EXPECT_EQ(Json_getSize(empty), 0);
    EXPECT_EQ(empty->child, nullptr);
    // A number has no children, so its size is 0 just like that of an empty array or a null node.
    EXPECT_EQ(Json_getSize(first), 0);
    EXPECT_EQ(Json_getSize(nullptr), 0);
    // Arrays answer no member by name: their items have none.
    EXPECT_EQ(Json_getItem(list, ""), nullptr);
}

TEST(YolJsonTree, AcceptsNestingUpToTheLimit) {
    std::string text = std::string(kJsonMaxDepth, '[') + std::string(kJsonMaxDepth, ']');
    JsonPtr root = parse(text);
    ASSERT_TRUE(root) << Json_getError().reason;
    int depth = 0;
    // Each array holds just the next one, so following child from the root meets one node per
    // opening bracket, the root counting as 1.
    for (const Json* n = root.get(); n; n = n->child) ++depth;
    EXPECT_EQ(depth, kJsonMaxDepth);
}

TEST(YolJsonTree, NulTerminatedFormReadsUpToTheNul) {
    JsonPtr root(Json_create("{\"a\":[1]}"));
    ASSERT_TRUE(root);
    EXPECT_EQ(dump(root.get()), "{a=[1/1]}");
    EXPECT_EQ(Json_create(static_cast<const char*>(nullptr)), nullptr);
    // The parse before it succeeded, so this flag can only come from the null text.
    EXPECT_TRUE(Json_getError().failed);
}

class YolJsonTyped : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = parse(R"({"s":"text","n":12.75,"neg":-3.9,"t":true,"f":false,"z":null,"o":{},"a":[],)"
                      R"("ns":"12","one":1,"ZORDER":5,"dup":"first","DUP":"second"})");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use root()
        // without a null check.
        ASSERT_TRUE(root_);
    }
    const Json* root() const { return root_.get(); }
    JsonPtr root_;
};

TEST_F(YolJsonTyped, StringsAnswerTheTextOrTheDefault) {
    EXPECT_STREQ(Json_getString(root(), "s", "d"), "text");
    EXPECT_STREQ(Json_getString(root(), "S", "d"), "text");  // letter case ignored
    EXPECT_STREQ(Json_getString(root(), "n", "d"), "d");     // a number is no string
    EXPECT_STREQ(Json_getString(root(), "z", "d"), "d");
    EXPECT_STREQ(Json_getString(root(), "missing", "d"), "d");
    EXPECT_EQ(Json_getString(root(), "missing", nullptr), nullptr);
    EXPECT_STREQ(Json_getString(root(), "dup", "d"), "first");  // the first of equal names
    EXPECT_STREQ(Json_getString(nullptr, "s", "d"), "d");
    EXPECT_STREQ(Json_getString(root(), nullptr, "d"), "d");
}

TEST_F(YolJsonTyped, NumbersAnswerTheValueOrTheDefault) {
    EXPECT_FLOAT_EQ(Json_getFloat(root(), "n", 0), 12.75f);
    EXPECT_FLOAT_EQ(Json_getFloat(root(), "ns", 5), 5);  // "12" in quotes is a string
    EXPECT_FLOAT_EQ(Json_getFloat(root(), "t", 5), 5);
    EXPECT_FLOAT_EQ(Json_getFloat(root(), "missing", 1.5f), 1.5f);
    EXPECT_EQ(Json_getInt(root(), "n", 0), 12);
    // The fraction is cut off toward zero: -3.9 reads as -3, where rounding down would give -4.
    EXPECT_EQ(Json_getInt(root(), "neg", 0), -3);
    EXPECT_EQ(Json_getInt(root(), "zorder", 0), 5);  // an options key written ZORDER reads as ZOrder
    EXPECT_EQ(Json_getInt(root(), "ZOrder", 0), 5);
    EXPECT_EQ(Json_getInt(root(), "o", 7), 7);
    EXPECT_EQ(Json_getInt(root(), "missing", -1), -1);
}

TEST_F(YolJsonTyped, BoolIsTrueOnlyForJsonTrue) {
    EXPECT_TRUE(Json_getBool(root(), "t", false));
    EXPECT_TRUE(Json_getBool(root(), "missing", true));
    EXPECT_FALSE(Json_getBool(root(), "missing", false));
    // Present but not true: false whatever the default.
    for (const char* key : {"f", "z", "one", "ns", "s", "o", "a"}) EXPECT_FALSE(Json_getBool(root(), key, true)) << key;
}

TEST(YolJsonThreads, EachThreadSeesItsOwnLastError) {
    JsonPtr good(Json_create("[1]"));
    yol::JsonError other;
    // The good parse comes first on the main thread, so a shared error record would be overwritten
    // by the failure here. The error is copied out inside the thread that caused it, and joining
    // before the checks makes reading the copy free of a race.
    std::thread([&] {
        EXPECT_EQ(Json_create("[1,"), nullptr);
        other = Json_getError();
    }).join();
    EXPECT_TRUE(other.failed);
    EXPECT_FALSE(Json_getError().failed);
}

/// Counts live blocks and can refuse the n-th allocation.
struct CountingAllocator {
    // The hooks are plain functions without a context argument, so the counts have to be static.
    static inline int live = 0;
    static inline int calls = 0;
    static inline int failAt = -1;  // 1-based call to refuse, -1 for none
    static void* allocate(size_t size) {
        // Counting before comparing makes failAt 1-based, and -1 never matches a count that rises
        // from 0. A refused call still adds to calls but not to live.
        if (++calls == failAt) return nullptr;
        ++live;
        return std::malloc(size);
    }
    static void release(void* p) {
        // Each call counts as one block given back, even for null, so live is only right if
        // release gets exactly the blocks allocate handed out.
        --live;
        std::free(p);
    }
};

class YolJsonAllocator : public ::testing::Test {
protected:
    void SetUp() override {
        // Static counts outlive a test, so they are cleared before the hooks go in.
        CountingAllocator::live = CountingAllocator::calls = 0;
        CountingAllocator::failAt = -1;
        _setMalloc(&CountingAllocator::allocate);
        _setFree(&CountingAllocator::release);
    }
    void TearDown() override {
        _setMalloc(nullptr);
        _setFree(nullptr);
    }
    enginetest::LogCapture log_;
};

TEST_F(YolJsonAllocator, EveryNodeGoesThroughTheHooksAndIsFreed) {
    Json* root = Json_create(R"({"a":[1,"two",{"b":null}],"c":"d"})");
    ASSERT_TRUE(root);
    // The seven are the root, the array, 1, "two", the inner object, its null and "d".
    EXPECT_EQ(CountingAllocator::live, 7);  // one block per node: names and texts live inside it
    Json_dispose(root);
    EXPECT_EQ(CountingAllocator::live, 0);
}

TEST_F(YolJsonAllocator, AFailedAllocationAnywhereAnswersNullAndLeaksNothing) {
    const char* text = R"({"a":[1,"two",{"b":null}],"c":"d"})";
    Json_dispose(Json_create(text));
    // The unhindered run tells how many allocations the text takes, which bounds the loop below.
    int total = CountingAllocator::calls;
    // Pass n grants n - 1 requests and refuses the next: with n = 3, two blocks exist by then and
    // both must be released. Only calls is reset, so a block lost in one pass would also show in
    // the later ones.
    for (int n = 1; n <= total; ++n) {
        CountingAllocator::calls = 0;
        CountingAllocator::failAt = n;
        EXPECT_EQ(Json_create(text), nullptr) << "allocation " << n;
        EXPECT_STREQ(Json_getError().reason, "out of memory");
        EXPECT_EQ(CountingAllocator::live, 0) << "allocation " << n;
    }
}

TEST_F(YolJsonAllocator, CallocZeroesAndRefusesOverflow) {
    auto* block = static_cast<unsigned char*>(_calloc(4, 8));
    ASSERT_TRUE(block);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(block[i], 0);
    _free(block);
    // The product does not fit in size_t and would wrap to SIZE_MAX - 3. Since allocate raises
    // live before malloc answers, the zero below also shows that the hook was not asked for such a
    // block.
    EXPECT_EQ(_calloc(SIZE_MAX / 2, 4), nullptr);
    EXPECT_EQ(CountingAllocator::live, 0);
}

TEST(YolJsonReadFile, ReadsTheWholeFileNulTerminated) {
    enginetest::ScratchFolder folder;
    // The explicit length keeps the bytes after the embedded NUL: 9 of JSON, the NUL and 4 of tail
    // make 14. Without it the string would stop at 9.
    std::string path = folder.write("scene.json", std::string("{\"a\":\"b\"}\0tail", 14));
    size_t length = 99;
    char* data = _Util_readFile(path.c_str(), &length);
    ASSERT_TRUE(data);
    EXPECT_EQ(length, 14u);
    EXPECT_EQ(std::string(data, length), std::string("{\"a\":\"b\"}\0tail", 14));
    // This byte lies just past the file's content, so the buffer must hold at least length + 1
    // bytes.
    EXPECT_EQ(data[length], '\0');
    _free(data);
}

TEST(YolJsonReadFile, MissingFileAnswersNullAndZero) {
    enginetest::LogCapture log;
    // Starting from a value that is neither the expected 0 nor a likely leftover proves that the
    // failing call writes the length.
    size_t length = 99;
    EXPECT_EQ(_Util_readFile("/nonexistent/brimble/none.json", &length), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_TRUE(log.has({"none.json"})) << log.dump();
}

}  // namespace
