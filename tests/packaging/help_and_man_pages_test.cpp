// Every program answers --help and --version, and its manual page names every option its help
// names: a person who reads one finds the other.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

struct Program {
    const char* name;
    const char* versionLine;  // what --version prints before the version
};

constexpr Program kPrograms[] = {
    {"plavona", "Plavona "},
    {"plavona-drive", "plavona-drive (Plavona) "},
    {"plavona-library", "plavona-library (Plavona) "},
    {"plavona-rip", "plavona-rip (Plavona) "},
};

std::string Built(const char* program) {
    return (fs::path(PLAVONA_BUILD_DIR) / program).string();
}

// The options a help text names: -x and --word where a word starts, and the player's /NC.
std::set<std::string> OptionsOf(const std::string& help) {
    static const std::regex option(R"((^|[\s\[|(,])(--?[A-Za-z][A-Za-z0-9-]*|/[A-Z]+)\b)");
    std::set<std::string> options;
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
         it != std::sregex_iterator(); ++it) {
        options.insert((*it)[2].str());
    }
    return options;
}

// The page's text with roff's escaped hyphens and font changes taken out.
std::string PageText(const fs::path& page) {
    std::string text = ReadWhole(page);
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    return std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
}

bool Names(const std::string& text, const std::string& option) {
    const std::regex word("(^|[^A-Za-z0-9-])" + std::regex_replace(option, std::regex("-"), "\\-") +
                          "($|[^A-Za-z0-9-])");
    return std::regex_search(text, word);
}

TEST(HelpAndManPages, OptionsAreFoundBeyondTheirWords) {
    EXPECT_EQ(OptionsOf("usage: x [--folder DIR] [--level 0-8]\n  -h, --help  --version\n"),
              (std::set<std::string>{"--folder", "--level", "-h", "--help", "--version"}));
    EXPECT_EQ(OptionsOf("make-image OUT.cue; UTF-8 or Windows-1252; - reads; [/NC]"),
              (std::set<std::string>{"/NC"}));
    EXPECT_TRUE(Names("the .B --sort option", "--sort"));
    EXPECT_FALSE(Names("the .B --sorted option", "--sort"));
    EXPECT_FALSE(Names("the .B --sort option", "-s"));
}

TEST(HelpAndManPages, EveryOptionOfTheHelpIsInTheManPage) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        // As on a console: the player's help needs no display.
        const ProgramRun help =
            RunProgram({Built(program.name), "--help"}, {"DISPLAY", "WAYLAND_DISPLAY"});
        EXPECT_EQ(help.status, 0) << help.err;
        ASSERT_FALSE(help.out.empty()) << help.err;
        EXPECT_EQ(help.out.back(), '\n');
        const std::set<std::string> options = OptionsOf(help.out);
        EXPECT_TRUE(options.count("--help") == 1 && options.count("--version") == 1) << help.out;
        const std::string page = PageText(fs::path(PLAVONA_SOURCE_DIR) / "packaging/man" /
                                          (std::string(program.name) + ".1"));
        ASSERT_FALSE(page.empty());
        for (const std::string& option : options) {
            EXPECT_TRUE(Names(page, option)) << option << " is not in the manual page";
        }
    }
}

TEST(HelpAndManPages, EveryProgramTellsItsVersion) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const ProgramRun run =
            RunProgram({Built(program.name), "--version"}, {"DISPLAY", "WAYLAND_DISPLAY"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, std::string(program.versionLine) + PLAVONA_VERSION + "\n");
    }
}

// An option a program does not know is refused before it does anything, with the reason; the
// player takes Qt's own options (-platform) and refuses the rest.
TEST(HelpAndManPages, UnknownOptionsAreRefused) {
    const struct {
        std::vector<std::string> argv;
        int status;
        const char* says;
    } cases[] = {
        {{Built("plavona"), "-platform", "offscreen", "--bogus"}, 1, "Unknown option 'bogus'"},
        {{Built("plavona-drive"), "--bogus"}, 2, "usage: plavona-drive"},
        {{Built("plavona-library"), "--bogus"}, 2, "unknown command: --bogus"},
        {{Built("plavona-rip"), "--bogus"}, 2, "usage: plavona-rip"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunProgram(c.argv);
        EXPECT_EQ(run.status, c.status) << c.argv[0];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << c.argv[0];
    }
}

// The pages are sound roff: groff finds nothing to warn about in any of them.
TEST(HelpAndManPages, ThePagesFormatWithoutWarnings) {
    if (!OnPath("groff")) {
        GTEST_SKIP() << "groff is not installed";
    }
    for (const char* page : {"plavona.1", "plavona-drive.1", "plavona-library.1", "plavona-rip.1",
                             "plavona-export.5"}) {
        const ProgramRun run =
            RunProgram({"groff", "-man", "-ww", "-z",
                        (fs::path(PLAVONA_SOURCE_DIR) / "packaging/man" / page).string()});
        EXPECT_EQ(run.status, 0) << page;
        EXPECT_EQ(run.err, "") << page;
    }
}

}  // namespace
