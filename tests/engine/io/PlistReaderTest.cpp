/*
 * Checks how property list XML becomes dictionaries, arrays and strings, and what callers get when
 * the input is broken. Tests write XML to a scratch folder or pass it as text, parse it, and
 * compare keys, values and order. Results come in two forms: the FromFile and FromString calls
 * hand back raw pointers that live until the release pool is drained, while the parse calls return
 * an owning Ref, stay out of the pool and so also work on a worker thread. A file that cannot be
 * used gives an empty container and a log line, not null, so callers need no null check.
 */
#include "engine/io/PlistReader.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/ScratchFolder.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/GameThread.h"
#include "engine/base/String.h"
#include "engine/io/FileUtils.h"

using engine::Array;
using engine::AutoreleasePool;
using engine::Dictionary;
using engine::PlistReader;
using engine::Ref;
using engine::String;
using enginetest::LogCapture;
using enginetest::ScratchFolder;

namespace {

// Wraps a body in the standard header and root element. The header alone is longer than 100
// characters, which matters to the truncated case below, where a fixed length is cut from the
// result.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// Repeats the opening text depth times, then puts the inner text, then as many closing texts. A
// depth of 2 gives open, open, inner, close, close.
std::string nested(const char* open, const char* close, int depth, const std::string& inner) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

class PlistTest : public ::testing::Test {
protected:
    // Raw results stay valid until the end of the test. Draining here frees them and keeps them
    // from changing the pool sizes that the next test measures.
    void TearDown() override { AutoreleasePool::shared().drain(); }
    ScratchFolder scratch;
};

TEST_F(PlistTest, ReadsEveryTypeAsTextInFileOrder) {
    std::string path = scratch.write("dialog.plist", plist(R"(<dict>
    <key>zeta</key><string>first key, not sorted</string>
    <key>count</key><integer> 42 </integer>
    <key>scale</key><real>
        -1.50
    </real>
    <key>visible</key><false/>
    <key>enabled</key><true/>
    <key>when</key><date>2026-06-15T10:00:00Z</date>
    <key>blob</key><data>
    AAEC
    </data>
    <key>padded</key><string>  two  spaces  </string>
    <key>empty</key><string></string>
    <key>escaped</key><string>&lt;a &amp; b&gt;</string>
    <key>cdata</key><string><![CDATA[x < y]]></string>
    <key>subSprite</key>
    <dict>
        <key>rects</key>
        <dict>
            <key>b</key><dict><key>x</key><integer>3</integer></dict>
            <key>a</key><dict/>
        </dict>
    </dict>
    <key>points</key><array><string>{0,0}</string><string>{10, 20}</string><array/></array>
    <key>alpha</key><string>last</string>
</dict>)"));

    Dictionary* d = PlistReader::dictionaryFromFile(path);
    ASSERT_NE(d, nullptr);
    // The keys are neither sorted nor grouped: "zeta" stays first and "alpha" last, as written in
    // the file.
    EXPECT_EQ(d->keys(), (std::vector<std::string>{"zeta", "count", "scale", "visible", "enabled", "when", "blob",
                                                   "padded", "empty", "escaped", "cdata", "subSprite", "points",
                                                   "alpha"}));
    // Numbers lose the blanks and line breaks around them but otherwise keep their text, so the
    // scale stays "-1.50" and is not rewritten as "-1.5". Strings and data keep their blanks.
    EXPECT_EQ(d->textForKey("count"), "42");
    EXPECT_EQ(d->textForKey("scale"), "-1.50");
    EXPECT_EQ(d->textForKey("visible"), "false");
    // The default is true, so a false answer can only come from the parsed value and not from a
    // missing key.
    EXPECT_FALSE(d->boolForKey("visible", true));
    EXPECT_EQ(d->textForKey("enabled"), "true");
    EXPECT_EQ(d->textForKey("when"), "2026-06-15T10:00:00Z");
    EXPECT_EQ(d->textForKey("blob"), "\n    AAEC\n    ") << "data keeps its base64 text as it is";
    EXPECT_EQ(d->textForKey("padded"), "  two  spaces  ");
    ASSERT_NE(d->stringForKey("empty"), nullptr);
    // An empty string element is a present value, so the fallback must not be used.
    EXPECT_EQ(d->textForKey("empty", "fallback"), "");
    EXPECT_EQ(d->textForKey("escaped"), "<a & b>");
    EXPECT_EQ(d->textForKey("cdata"), "x < y");

    Dictionary* rects = d->dictionaryForKey("subSprite") ? d->dictionaryForKey("subSprite")->dictionaryForKey("rects")
                                                         : nullptr;
    ASSERT_NE(rects, nullptr);
    EXPECT_EQ(rects->keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(rects->dictionaryForKey("b")->intForKey("x"), 3);
    EXPECT_TRUE(rects->dictionaryForKey("a")->empty());

    Array* points = d->arrayForKey("points");
    ASSERT_NE(points, nullptr);
    // The empty array at the end counts as an element, which makes three.
    ASSERT_EQ(points->count(), 3u);
    EXPECT_EQ(points->objectAtAs<String>(0)->value(), "{0,0}");
    EXPECT_EQ(points->objectAtAs<String>(1)->value(), "{10, 20}");
    EXPECT_NE(points->objectAtAs<Array>(2), nullptr);
}

TEST_F(PlistTest, FileResultsAreAutoreleasedAndParseResultsAreNot) {
    std::string path = scratch.write("a.plist", plist("<dict><key>k</key><string>v</string></dict>"));
    Dictionary* d = PlistReader::dictionaryFromFile(path);
    EXPECT_TRUE(AutoreleasePool::shared().contains(d));
    // After this, d may be gone and is not used again. The pool size is taken next, as the
    // baseline for the parse call.
    AutoreleasePool::shared().drain();

    size_t pending = AutoreleasePool::shared().size();
    Ref<Dictionary> owned = PlistReader::parseDictionary(path);
    EXPECT_EQ(owned->textForKey("k"), "v");
    // A count of 1 means that the returned Ref is the sole owner, so the dictionary is freed as
    // soon as that Ref goes.
    EXPECT_EQ(owned->referenceCount(), 1u);
    EXPECT_EQ(AutoreleasePool::shared().size(), pending) << "parse… must not use the release pool";
}

TEST_F(PlistTest, ParsesOnAWorkerThreadWithoutTheReleasePool) {
    std::string path = scratch.write("sheet.plist", plist(R"(<dict><key>frames</key><dict>
        <key>a.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict></dict></dict>)"));
    engine::GameThread::adoptCurrent();
    size_t pending = AutoreleasePool::shared().size();
    LogCapture logs;
    Ref<Dictionary> result;
    std::thread worker([&] { result = PlistReader::parseDictionary(path); });
    // The join must come before result is read: the worker writes it without a lock, and joining
    // makes that write visible here.
    worker.join();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->dictionaryForKey("frames")->dictionaryForKey("a.png")->textForKey("frame"), "{{0,0},{8,8}}");
    EXPECT_EQ(logs.count(), 0u) << logs.dump();
    EXPECT_EQ(AutoreleasePool::shared().size(), pending);
}

TEST_F(PlistTest, RelativeNamesResolveThroughTheSearchPaths) {
    scratch.write("assets/infoDialog/dialog.plist", plist("<dict><key>title</key><string>hi</string></dict>"));
    auto& files = engine::FileUtils::shared();
    std::vector<std::string> saved = files.getSearchPaths();
    files.setSearchPaths({scratch / "assets"});
    Dictionary* d = PlistReader::dictionaryFromFile("infoDialog/dialog.plist");
    // The shared FileUtils serves the whole test program, so its search paths are put back as soon
    // as the lookup is done, before any check.
    files.setSearchPaths(saved);
    EXPECT_EQ(d->textForKey("title"), "hi");
}

struct BadPlist {
    const char* label;
    std::string content;  // written to the file; "<missing>" writes nothing
};

class PlistBadFiles : public PlistTest, public ::testing::WithParamInterface<BadPlist> {};

TEST_P(PlistBadFiles, GiveAnEmptyDictionaryAndALogLineNamingTheFile) {
    // The path is built even when nothing is written, because the log line must name a missing
    // file as well.
    std::string path = scratch / "bad.plist";
    if (GetParam().content != "<missing>") scratch.write("bad.plist", GetParam().content);
    LogCapture logs;
    Dictionary* d = PlistReader::dictionaryFromFile(path);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->empty());
    EXPECT_TRUE(logs.has({path})) << logs.dump();

    Ref<Dictionary> parsed = PlistReader::parseDictionary(path);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->empty());
}

// Cutting at 150 characters ends inside the opening plist tag, before any entry. TooDeep goes one
// level past the limit, and the test after this one reads exactly up to it, so the two together
// pin the boundary. The 200000 nested arrays must be stopped by the depth limit, since recursion
// without one could exhaust the stack.
INSTANTIATE_TEST_SUITE_P(
    Plist, PlistBadFiles,
    ::testing::Values(
        BadPlist{"Missing", "<missing>"}, BadPlist{"EmptyFile", ""},
        BadPlist{"Malformed", plist("<dict><key>a</key><string>unclosed</dict>")},
        BadPlist{"TruncatedFile", plist("<dict><key>a</key><string>b</string></dict>").substr(0, 150)},
        BadPlist{"NotXml", "{\"json\": true}"}, BadPlist{"RootIsArray", plist("<array><string>a</string></array>")},
        BadPlist{"RootIsString", plist("<string>hello</string>")}, BadPlist{"EmptyPlist", plist("")},
        BadPlist{"OtherXml", "<html><body>not a plist</body></html>"},
        BadPlist{"TooDeep", plist(nested("<dict><key>k</key>", "</dict>", PlistReader::kMaxDepth + 1, "<true/>"))},
        BadPlist{"HostileDepth", plist(nested("<array>", "</array>", 200000, ""))}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(PlistTest, NestingUpToTheLimitIsRead) {
    std::string xml = plist(nested("<dict><key>k</key>", "</dict>", PlistReader::kMaxDepth, "<string>bottom</string>"));
    Ref<Dictionary> d = PlistReader::parseDictionaryString(xml, "deep");
    Dictionary* cur = d.get();
    // The root is already level 1, so reaching the innermost dictionary takes kMaxDepth - 1 steps;
    // with a limit of 3 that would be two. Its "k" then holds the text and not another dictionary.
    for (int i = 1; i < PlistReader::kMaxDepth; ++i) {
        ASSERT_NE(cur, nullptr) << "level " << i;
        cur = cur->dictionaryForKey("k");
    }
    ASSERT_NE(cur, nullptr);
    EXPECT_EQ(cur->textForKey("k"), "bottom");
}

TEST_F(PlistTest, ArraysFromFilesAndWrongRoots) {
    std::string arr = scratch.write("path.plist", plist("<array><string>1</string><integer>2</integer></array>"));
    std::string dict = scratch.write("dict.plist", plist("<dict/>"));
    Array* a = PlistReader::arrayFromFile(arr);
    ASSERT_EQ(a->count(), 2u);
    // An integer element is stored as a String, just as in a dictionary, so callers convert it
    // themselves.
    EXPECT_EQ(a->objectAtAs<String>(1)->value(), "2");

    LogCapture logs;
    // The file is well-formed, but its root is of the wrong kind. The answer is an empty array,
    // and the log names both the file and the reason.
    Array* wrong = PlistReader::arrayFromFile(dict);
    ASSERT_NE(wrong, nullptr);
    EXPECT_TRUE(wrong->empty());
    EXPECT_TRUE(logs.has({dict, "not an array"})) << logs.dump();

    Dictionary* bare = PlistReader::dictionaryFromString("<dict><key>a</key><true/></dict>", "bare");
    EXPECT_EQ(bare->textForKey("a"), "true") << "a document whose root is <dict> is accepted";
}

TEST_F(PlistTest, BrokenEntriesAreSkippedAndTheRestKept) {
    LogCapture logs;
    // One fault of each kind: "lonely" is followed by another key and "dangling" by the end, so
    // neither has a value; one string has no key; color and widget are unknown types; and "a"
    // comes twice. A bad entry must not take its neighbours with it.
    Dictionary* d = PlistReader::dictionaryFromString(plist(R"(<dict>
        <key>a</key><string>1</string>
        <key>lonely</key>
        <key>b</key><string>2</string>
        <string>no key</string>
        <key>c</key><color>red</color>
        <key>a</key><string>again</string>
        <key>d</key><array><string>x</string><widget/><string>y</string></array>
        <key>dangling</key>
    </dict>)"),
                                                      "entries.plist");
    EXPECT_EQ(d->keys(), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(d->textForKey("a"), "again") << "a repeated key keeps its place and takes the later value";
    ASSERT_NE(d->arrayForKey("d"), nullptr);
    // The unknown element is left out and not replaced by an empty slot, so "y" moves up to index
    // 1.
    EXPECT_EQ(d->arrayForKey("d")->count(), 2u);
    // Each skipped or repeated entry needs a line that holds both the source name given to the
    // parser and the detail, so that the spot can be found in the data.
    for (const char* what : {"lonely", "without a key", "<color>", "repeated", "<widget>", "dangling"})
        EXPECT_TRUE(logs.has({"entries.plist", what})) << what << "\n" << logs.dump();
}

}  // namespace
