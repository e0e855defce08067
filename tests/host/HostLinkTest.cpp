// Links the game asks to open: which pass, which are refused, and that an allowed one reaches
// xdg-open as a single argument with no shell in between.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/LinkOpener.h"
#include "support/ScratchFolder.h"

namespace {

// The one expected value serves both isAllowed and open, which must agree on each link.
struct LinkCase {
    const char* url;
    bool allowed;
};

class HostLinkValidation : public ::testing::TestWithParam<LinkCase> {};

// A refused link must not reach the launcher at all; checking only the result of open would miss a
// launch that was then reported as failed.
TEST_P(HostLinkValidation, OnlyHttpHttpsAndMailtoPass) {
    enginetest::LogCapture quiet;
    std::vector<std::vector<std::string>> launched;
    // Stands in for starting a process: it keeps the argument list and reports success, so no
    // browser opens during the tests.
    LinkOpener opener([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    EXPECT_EQ(LinkOpener::isAllowed(GetParam().url), GetParam().allowed);
    EXPECT_EQ(opener.open(GetParam().url), GetParam().allowed);
    if (GetParam().allowed) {
        ASSERT_EQ(launched.size(), 1u);
        EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", GetParam().url}));
    } else {
        EXPECT_TRUE(launched.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    HostTable, HostLinkValidation,
    ::testing::Values(LinkCase{"http://example.com", true}, LinkCase{"https://example.com/a?b=c&d=%20e#f", true},
                      LinkCase{"HTTPS://Example.com", true}, LinkCase{"mailto:someone@example.com", true},
                      LinkCase{"mailto:a@b.c?subject=Hi%20there", true}, LinkCase{"https://example.com/it's", true},
                      // Refused: other schemes, no host, words a shell or xdg-open would read.
                      LinkCase{"file:///etc/passwd", false}, LinkCase{"javascript:alert(1)", false},
                      LinkCase{"ftp://example.com", false}, LinkCase{"; rm -rf ~", false},
                      LinkCase{"https://example.com; rm -rf ~", false}, LinkCase{"-h", false},
                      LinkCase{"--version", false}, LinkCase{"http://", false}, LinkCase{"http:///etc", false},
                      LinkCase{"https://exa mple.com", false}, LinkCase{"https://example.com/\n-x", false},
                      LinkCase{"https://example.com/`id`", false}, LinkCase{"https://example.com/\"", false},
                      LinkCase{"mailto:", false}, LinkCase{"", false}, LinkCase{"example.com", false}));

TEST(HostLink, TooLongLinksAreRefused) {
    // The prefix is 14 characters long, so this link has exactly kMaxLength characters, the
    // longest that passes. The next one is 14 over.
    EXPECT_TRUE(LinkOpener::isAllowed("https://e.com/" + std::string(LinkOpener::kMaxLength - 14, 'a')));
    EXPECT_FALSE(LinkOpener::isAllowed("https://e.com/" + std::string(LinkOpener::kMaxLength, 'a')));
}

TEST(HostLink, MailBecomesAnEncodedMailtoLink) {
    enginetest::LogCapture log;
    std::vector<std::string> opened;
    LinkOpener opener([&](const std::vector<std::string>& argv) {
        // Argument 0 is the program, so the link is at index 1.
        opened.push_back(argv.at(1));
        return true;
    });
    ASSERT_TRUE(opener.sendMail("fb@example.com|Feedback about Brimble!(Android) V1.0|Line 1\nA&B=c|"));
    ASSERT_EQ(opened.size(), 1u);
    // Bars separate recipient, subject, body and attachment; the last is empty here. Encoding & as
    // %26 and = as %3D keeps the body from being read as further mail fields.
    EXPECT_EQ(opened[0],
              "mailto:fb@example.com?subject=Feedback%20about%20Brimble%21%28Android%29%20V1.0"
              "&body=Line%201%0AA%26B%3Dc");
    // A recipient cannot smuggle in more fields; a body may hold bars; an attachment is dropped.
    ASSERT_TRUE(opener.sendMail("a@b.c?cc=x@y.z|s|one|two|/tmp/shot.png"));
    // The question mark becomes %3F, so cc stays part of the address. The first two bars and the
    // last one separate fields, and the one between them belongs to the body as %7C.
    EXPECT_EQ(opened[1], "mailto:a@b.c%3Fcc%3Dx@y.z?subject=s&body=one%7Ctwo");
    EXPECT_TRUE(log.has({"attachment", "/tmp/shot.png"}));
}

TEST(HostLink, SpawnPassesTheLinkAsOneArgumentWithoutAShell) {
    // A stand-in for xdg-open that writes each of its arguments on its own line.
    enginetest::ScratchFolder dir;
    const std::string out = dir / "args.txt";
    const std::string tool =
        dir.write("show-args", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + out + "\"\n");
    // The kernel runs a script only if its execute bit is set.
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    // A shell would run the touch command and split the line at & and ;. Calling spawn directly
    // skips the check in isAllowed, so this tests the launch alone.
    const std::string link = "https://example.com/a?x=1&y=$(touch " + dir.path() + "/pwned);z";
    ASSERT_TRUE(LinkOpener::spawn({tool, link}));
    // The program runs on its own after spawn returns, so its output can be read only once it has
    // ended.
    LinkOpener::waitForChildren();
    EXPECT_EQ(enginetest::ScratchFolder::read(out), link + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST(HostLink, AMissingProgramIsReportedNotFatal) {
    enginetest::LogCapture log;
    // The failure to find the program has to come back to the caller as false, with its name in
    // the log.
    EXPECT_FALSE(LinkOpener::spawn({"brimble-no-such-program-xyz", "https://example.com"}));
    EXPECT_TRUE(log.has({"brimble-no-such-program-xyz"}));
}

}  // namespace
