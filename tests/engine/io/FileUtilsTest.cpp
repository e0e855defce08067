/*
 * Checks file lookup, reading, writing, copying, removal and listing against real files in a
 * scratch folder. Most tests share a fixture with two search folders, so a relative name passes
 * through cleaning and then the folders in order, while an absolute name goes straight to the
 * disk. Failures are checked twice, by the returned value and by the captured log, because callers
 * get only an empty answer and the log has to name the file. Two tests run a reader thread against
 * changes made by the test thread, to show that file contents and the search path list are
 * replaced as a whole.
 */
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "support/ScratchFolder.h"

using engine::FileUtils;
using enginetest::LogCapture;
using enginetest::ScratchFolder;

namespace {

/// Two search folders ("first", "second") inside a scratch root, with a file beside them that a
/// climbing name would reach.
class FileUtilsTest : public ::testing::Test {
protected:
    // The file shared.txt exists in both folders with different text, so its content tells which
    // folder answered. The file secret.txt really exists one level above them, so a climbing name
    // that were let through would find something.
    void SetUp() override {
        scratch.write("secret.txt", "outside the search folders");
        scratch.write("first/shared.txt", "from first");
        scratch.write("second/shared.txt", "from second");
        scratch.write("second/only-second.txt", "second only");
        scratch.write("first/sub/deep.txt", "deep");
        files.setSearchPaths({scratch / "first", scratch / "second"});
    }

    ScratchFolder scratch;
    FileUtils files;
};

TEST_F(FileUtilsTest, ResolvesThroughSearchPathsInOrder) {
    EXPECT_EQ(files.fullPathForFilename("shared.txt"), scratch / "first/shared.txt");
    EXPECT_EQ(files.fullPathForFilename("only-second.txt"), scratch / "second/only-second.txt");
    EXPECT_EQ(files.getStringFromFile("only-second.txt"), "second only");
    // Harmless "." and ".." components are cleaned, not refused.
    EXPECT_EQ(files.fullPathForFilename("./sub//x/../deep.txt"), scratch / "first/sub/deep.txt");
    // Absolute names are used as they are.
    EXPECT_EQ(files.fullPathForFilename(scratch / "secret.txt"), scratch / "secret.txt");

    // The folder is already second in the list. Moving it to the front changes which shared.txt
    // wins and keeps the count at two.
    files.addSearchPath(scratch / "second", /*front=*/true);
    EXPECT_EQ(files.getStringFromFile("shared.txt"), "from second");
    EXPECT_EQ(files.getSearchPaths().size(), 2u) << "a folder already listed is moved, not added twice";
}

TEST_F(FileUtilsTest, SearchAndWritablePathsEndWithSlash) {
    // The path is passed without a trailing slash and must come back with one, so that callers can
    // append a file name directly.
    files.setWritablePath(scratch.path());
    EXPECT_EQ(files.getWritablePath(), scratch.path() + "/");
    for (const auto& p : files.getSearchPaths()) EXPECT_EQ(p.back(), '/');
}

// One name that cannot be read, with a label that becomes the test's name and therefore has to be
// unique and made of letters, digits or underscores.
struct BadName {
    const char* label;
    std::string name;     // relative names are looked up in the search folders
    std::string logged;   // a fragment the log line must hold
};

class FileUtilsBadNames : public FileUtilsTest, public ::testing::WithParamInterface<BadName> {};

TEST_P(FileUtilsBadNames, AnswerEmptyAndLogTheName) {
    const BadName& c = GetParam();
    std::string name = c.name;
    // The cases are built before any fixture exists, so they cannot know the scratch root. The
    // marker is swapped here, and substr(1) keeps the slash: "@/second" becomes the root followed
    // by "/second".
    if (name.rfind("@/", 0) == 0) name = scratch.path() + name.substr(1);  // "@" stands for the scratch root
    LogCapture logs;

    EXPECT_EQ(files.getFileData(name), std::nullopt);
    EXPECT_EQ(files.getStringFromFile(name), "");
    EXPECT_FALSE(files.isFileExist(name));
    // The expected fragment uses the same marker, as a folder found through the search paths is
    // logged by its full path: "sub" shows up as first/sub under the root.
    std::string logged = c.logged.rfind("@/", 0) == 0 ? scratch.path() + c.logged.substr(1) : c.logged;
    EXPECT_TRUE(logs.has({logged})) << "expected a line naming " << logged << "; got:\n" << logs.dump();
}

// The NUL case passes its length of 15 (10 characters, the NUL and 4 more), because a plain
// literal would end at the NUL. Its log fragment holds a backslash and a zero instead, so the line
// stays readable and shows the whole name.
INSTANTIATE_TEST_SUITE_P(
    FileUtils, FileUtilsBadNames,
    ::testing::Values(BadName{"ParentOfSearchFolder", "../secret.txt", "\"../secret.txt\""},
                      BadName{"ClimbsAfterDescending", "sub/../../secret.txt", "\"sub/../../secret.txt\""},
                      BadName{"Empty", "", "refused file name \"\""},
                      BadName{"EmbeddedNul", std::string("shared.txt\0../x", 15), "shared.txt\\0../x"},
                      BadName{"Missing", "nope/missing.png", "nope/missing.png"},
                      BadName{"AbsoluteMissing", "@/first/missing.txt", "@/first/missing.txt"},
                      BadName{"Directory", "sub", "@/first/sub"},
                      BadName{"AbsoluteDirectory", "@/second", "@/second"}),
    [](const auto& param) { return std::string(param.param.label); });

// The target is really there, so these empty answers come from the name being refused and not from
// a failed lookup.
TEST_F(FileUtilsTest, ClimbingNamesAreRefusedEvenWhenTheTargetExists) {
    LogCapture logs;
    EXPECT_EQ(files.fullPathForFilename("../secret.txt"), "");
    EXPECT_EQ(files.fullPathForFilename("sub/../../secret.txt"), "");
    EXPECT_FALSE(files.isFileExist("../secret.txt"));
    EXPECT_EQ(files.fullPathForFilename(".."), "");
}

// Asking whether something exists is a normal question with "no" as a normal answer, unlike a
// failed read, which is logged. A file does not count as a directory, nor a directory as a file.
TEST_F(FileUtilsTest, ExistenceQuestionsDoNotLogMisses) {
    LogCapture logs;
    EXPECT_TRUE(files.isFileExist("sub/deep.txt"));
    EXPECT_FALSE(files.isFileExist("sub"));
    EXPECT_TRUE(files.isDirectoryExist("sub"));
    EXPECT_TRUE(files.isDirectoryExist(scratch / "second"));
    EXPECT_FALSE(files.isDirectoryExist("shared.txt"));
    EXPECT_FALSE(files.isFileExist("missing.txt"));
    EXPECT_EQ(logs.count(), 0u) << logs.dump();
}

TEST_F(FileUtilsTest, ReadsBinaryAndEmptyFilesWhole) {
    // The explicit length of 7 keeps both NUL bytes, one in the middle and one at the end.
    // Together with the line ends and the 200000 bytes added next, this catches reads that stop at
    // a NUL, translate text or return only a first block.
    std::string binary("a\0b\xff\n\r\0", 7);
    binary += std::string(200000, 'z');
    scratch.write("first/blob.bin", binary);
    scratch.write("first/empty.txt", "");

    std::optional<std::string> data = files.getFileData("blob.bin");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(*data, binary);
    std::optional<std::string> empty = files.getFileData("empty.txt");
    ASSERT_TRUE(empty.has_value()) << "an empty file is content, not a failure";
    EXPECT_EQ(*empty, "");
}

TEST_F(FileUtilsTest, WriteReplacesTheFileAndLeavesNoTemporaryFiles) {
    std::string target = scratch / "first/out.txt";
    ASSERT_TRUE(files.writeStringToFile("one", target));
    // The second content is longer than the first and holds a NUL, so both the replacement and the
    // byte count are checked.
    ASSERT_TRUE(files.writeStringToFile(std::string("two\0two", 7), target));
    EXPECT_EQ(ScratchFolder::read(target), std::string("two\0two", 7));

    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(scratch / "first"))
        names.push_back(e.path().filename().string());
    // A directory iterator gives its entries in no set order, so they are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"out.txt", "shared.txt", "sub"}));
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask strips the file type bits and leaves the permissions: the owner may write and
    // everyone may read.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(FileUtilsTest, FailedWriteKeepsTheOldFile) {
    LogCapture logs;
    EXPECT_FALSE(files.writeStringToFile("x", scratch / "no-such-folder/out.txt"));
    EXPECT_TRUE(logs.has({"no-such-folder/out.txt"})) << logs.dump();
    // A relative target is refused and not resolved through the search folders, so a write cannot
    // land in an asset folder by accident.
    EXPECT_FALSE(files.writeStringToFile("x", "relative/out.txt"));
    // A folder in the target's place: the write fails and the folder stays.
    EXPECT_FALSE(files.writeStringToFile("x", scratch / "first/sub"));
    EXPECT_TRUE(files.isDirectoryExist(scratch / "first/sub"));
    // The two counts differ on purpose: listFiles skips folders and hidden names and sees only
    // shared.txt, while the iterator also counts sub and would reveal a leftover file with a dot
    // name.
    EXPECT_EQ(files.listFiles(scratch / "first").size(), 1u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch / "first"), {}), 2)
        << "no temporary file is left behind";
}

TEST_F(FileUtilsTest, ReadersNeverSeeAHalfWrittenFile) {
    // A reader polls the file while it is rewritten with two large contents; an in-place
    // (truncate, then write) update would show it empty or mixed.
    const std::string a(512 * 1024, 'a'), b(384 * 1024, 'b');
    std::string target = scratch / "first/big.bin";
    ASSERT_TRUE(files.writeStringToFile(a, target));
    std::atomic<bool> done{false};
    std::atomic<int> torn{0}, reads{0};
    std::thread reader([&] {
        while (!done.load()) {
            std::optional<std::string> d = files.getFileData(target);
            // A missing file counts as torn too, so the old file may not be removed before the new
            // one is in place.
            if (!d || (*d != a && *d != b)) torn++;
            reads++;
        }
    });
    // The file starts as a and the first round writes b, so each successful write changes the
    // content. The wait that follows makes sure at least five reads took place, without which a
    // count of zero torn reads would prove little.
    for (int i = 0; i < 60; ++i) files.writeStringToFile(i % 2 ? a : b, target);
    while (reads.load() < 5) std::this_thread::yield();
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0) << "of " << reads.load() << " reads";
}

TEST_F(FileUtilsTest, RemoveFile) {
    std::string f = scratch.write("first/gone.txt", "x");
    LogCapture logs;
    // The return value means that a file was really removed. A second call therefore answers
    // false, yet logs nothing, since the wanted state is already reached.
    EXPECT_TRUE(files.removeFile(f));
    EXPECT_FALSE(files.isFileExist(f));
    EXPECT_FALSE(files.removeFile(f)) << "already gone";
    EXPECT_EQ(logs.count(), 0u) << "a missing file is not a fault: " << logs.dump();
    EXPECT_FALSE(files.removeFile(scratch / "first/sub")) << "folders are not removed";
    EXPECT_TRUE(files.isDirectoryExist(scratch / "first/sub"));
    EXPECT_FALSE(files.removeFile("shared.txt")) << "relative names never delete asset files";
    EXPECT_TRUE(files.isFileExist("shared.txt"));
}

TEST_F(FileUtilsTest, CopyFile) {
    std::string binary("\0\1\2\3copy", 8);
    scratch.write("second/pic.png", binary);
    std::string dest = scratch / "out/pic.png";
    ASSERT_TRUE(files.createDirectories(scratch / "out"));
    ASSERT_TRUE(files.copyFile("pic.png", dest));  // relative source, through the search folders
    EXPECT_EQ(ScratchFolder::read(dest), binary);

    // The earlier content is longer than the 8 bytes copied over it, so a copy that did not
    // shorten the file would leave a tail behind.
    scratch.write("out/pic.png", "a much longer previous content");
    ASSERT_TRUE(files.copyFile(scratch / "second/pic.png", dest));
    EXPECT_EQ(ScratchFolder::read(dest), binary) << "the destination is replaced, not overlaid";

    // With the same file as source and destination, opening the destination for writing first
    // would empty the source before it was read.
    ASSERT_TRUE(files.copyFile(dest, dest));
    EXPECT_EQ(ScratchFolder::read(dest), binary) << "copying onto itself must not truncate it";

    LogCapture logs;
    EXPECT_FALSE(files.copyFile("missing.png", scratch / "out/m.png"));
    // A failed copy must not leave an empty destination, which later code would take for a real
    // file.
    EXPECT_FALSE(std::filesystem::exists(scratch / "out/m.png"));
    EXPECT_TRUE(logs.has({"missing.png"})) << logs.dump();
}

TEST_F(FileUtilsTest, CreateDirectoriesMakesParentsWithMode0755) {
    // New folders get their mode through the process-wide umask, so it is fixed at 022 to make
    // 0755 predictable. It is put back before the ASSERT lines, which could leave the test early
    // and pass the change on to later tests.
    mode_t old = ::umask(022);
    std::string deep = scratch / "w/a/b/c";
    EXPECT_TRUE(files.createDirectories(deep));
    EXPECT_TRUE(files.createDirectories(deep + "/")) << "existing folders are fine";
    ::umask(old);
    for (const std::string& p : {scratch / "w", scratch / "w/a/b", deep}) {
        struct stat st;
        ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
        EXPECT_EQ(st.st_mode & 0777, 0755u) << p;
    }
    LogCapture logs;
    EXPECT_FALSE(files.createDirectories(scratch / "first/shared.txt/x")) << "a file is in the way";
    // Here the path itself is an existing file. That is a failure, although an existing folder at
    // the same place would be a success.
    EXPECT_FALSE(files.createDirectories(scratch / "first/shared.txt"));
    EXPECT_FALSE(logs.lines().empty());
}

TEST_F(FileUtilsTest, ListFilesSkipsHiddenAndFoldersAndFiltersByTail) {
    // The names probe the filter: "png" has no dot and does not match ".png", "x.png.png" matches
    // once, and the folder named folder.png is left out despite its tail. Order is by character
    // code, so "B.png" comes before "a.png".
    for (const char* n : {"b.png", "a.png", ".hidden.png", "c.jpg", "x.png.png", "png", "B.png"})
        scratch.write(std::string("list/") + n, "x");
    std::filesystem::create_directories(scratch / "list/folder.png");

    EXPECT_EQ(files.listFiles(scratch / "list", ".png"),
              (std::vector<std::string>{"B.png", "a.png", "b.png", "x.png.png"}));
    EXPECT_EQ(files.listFiles(scratch / "list", ".png", /*descending=*/true),
              (std::vector<std::string>{"x.png.png", "b.png", "a.png", "B.png"}));
    EXPECT_EQ(files.listFiles(scratch / "list"),
              (std::vector<std::string>{"B.png", "a.png", "b.png", "c.jpg", "png", "x.png.png"}));

    LogCapture logs;
    EXPECT_TRUE(files.listFiles(scratch / "nowhere", ".png").empty());
    EXPECT_TRUE(logs.has({"nowhere"})) << logs.dump();
}

TEST_F(FileUtilsTest, ReadsOnAWorkerWhileTheGameThreadChangesSearchPaths) {
    // Each folder holds the same name with its own content: every read must be one of them.
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0}, reads{0};
    std::thread worker([&] {
        while (!done.load()) {
            std::string s = files.getStringFromFile("shared.txt");
            if (s != "from first" && s != "from second") wrong++;
            reads++;
        }
    });
    LogCapture quiet;  // nothing should be missing, but keep any line out of the test output
    // Both folders are listed in each variant, so shared.txt can be found at any moment and an
    // empty read counts as wrong. Switching between two and three entries also changes the list's
    // size while the worker may be walking it.
    for (int i = 0; i < 3000; ++i) {
        if (i % 2) files.setSearchPaths({scratch / "first", scratch / "second"});
        else files.setSearchPaths({scratch / "second", scratch / "first", scratch / "first/sub"});
        if (i % 7 == 0) files.addSearchPath(scratch / "second", true);
    }
    while (reads.load() < 50) std::this_thread::yield();
    done = true;
    worker.join();
    EXPECT_EQ(wrong.load(), 0) << "of " << reads.load() << " reads";
}

// The cleaning works on text alone, so no files are needed. A ".." may cancel an earlier part, as
// in "a/b/../../c", which gives "c", but "a/../../x" climbs above its start and is refused. "a/.."
// is refused as well because nothing remains of it, while "dir/" keeps its slash.
TEST(FileUtilsSanitize, CleansOrRefusesRelativeNames) {
    struct Case {
        std::string in;
        std::optional<std::string> out;
    };
    const Case cases[] = {
        {"a/b.txt", "a/b.txt"},   {"./a//b.txt", "a/b.txt"}, {"a/../b.txt", "b.txt"},
        {"a/b/../../c", "c"},     {"dir/", "dir/"},          {"..", std::nullopt},
        {"../x", std::nullopt},   {"a/../../x", std::nullopt}, {"a/..", std::nullopt},
        {"", std::nullopt},       {"/abs", std::nullopt},    {std::string("a\0b", 3), std::nullopt},
        {"..a/b", "..a/b"},  // a name that only starts with dots is an ordinary name
    };
    for (const auto& c : cases) EXPECT_EQ(FileUtils::sanitizeRelative(c.in), c.out) << "input: " << c.in;
}

}  // namespace
