// What the package tells the desktop: the AppStream metadata and the desktop entry pass the
// desktop's own validators, as files of the source and as `cmake --install` lays them out; and
// every place that names the version names the project's.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = PLAVONA_SOURCE_DIR;
const fs::path kMetainfo = kSource / "packaging/org.plavona.Plavona.metainfo.xml";

class InstalledTree : public ::testing::Test {
  protected:
    InstalledTree() {
        std::string pattern = (fs::temp_directory_path() / "plavona-install-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    ~InstalledTree() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    fs::path root_;
};

TEST(PackageMetadata, TheAppStreamFileValidates) {
    if (!OnPath("appstreamcli")) {
        GTEST_SKIP() << "appstreamcli is not installed (package appstream)";
    }
    const ProgramRun run = RunProgram({"appstreamcli", "validate", "--no-net", kMetainfo.string()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const std::string text = ReadWhole(kMetainfo);
    for (const char* part :
         {"<launchable type=\"desktop-id\">plavona.desktop</launchable>",
          "<mediatype>x-content/audio-cdda</mediatype>", "<content_rating type=\"oars-1.1\"/>",
          "<screenshot type=\"default\">", "<binary>plavona-library</binary>"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
}

TEST(PackageMetadata, TheNewestReleaseIsTheProjectsVersion) {
    std::smatch match;
    const std::string metainfo = ReadWhole(kMetainfo);
    ASSERT_TRUE(std::regex_search(metainfo, match, std::regex("<release version=\"([^\"]+)\"")));
    EXPECT_EQ(match[1].str(), PLAVONA_VERSION);
    const std::string changelog = ReadWhole(kSource / "packaging/debian/changelog");
    ASSERT_TRUE(std::regex_search(changelog, match, std::regex(R"(^plavona \(([^)]+)\))")));
    EXPECT_EQ(match[1].str(), PLAVONA_VERSION);
}

// The install puts every file where the desktop and the shell look for it, and the metadata and
// the desktop entry validate together there (the launchable names an entry that exists, and the
// entry's icon is installed).
TEST_F(InstalledTree, TheInstalledMetadataAndDesktopEntryValidate) {
    const ProgramRun install = RunProgram(
        {PLAVONA_CMAKE, "--install", PLAVONA_BUILD_DIR, "--prefix", (root_ / "usr").string()});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    const fs::path usr = root_ / "usr";
    for (const char* file :
         {"bin/plavona", "bin/plavona-drive", "bin/plavona-library", "bin/plavona-rip",
          "share/applications/plavona.desktop", "share/metainfo/org.plavona.Plavona.metainfo.xml",
          "share/icons/hicolor/48x48/apps/plavona.png", "share/man/man1/plavona.1.gz",
          "share/man/man1/plavona-drive.1.gz", "share/man/man1/plavona-library.1.gz",
          "share/man/man1/plavona-rip.1.gz", "share/man/man5/plavona-export.5.gz",
          "share/bash-completion/completions/plavona-drive",
          "share/bash-completion/completions/plavona-library",
          "share/bash-completion/completions/plavona-rip", "share/doc/plavona/copyright",
          "share/doc/plavona/changelog.gz"}) {
        EXPECT_TRUE(fs::is_regular_file(usr / file)) << file;
    }
    if (!OnPath("appstreamcli") || !OnPath("desktop-file-validate")) {
        GTEST_SKIP() << "appstreamcli or desktop-file-validate is not installed";
    }
    const ProgramRun tree =
        RunProgram({"appstreamcli", "validate-tree", "--no-net", root_.string()});
    EXPECT_EQ(tree.status, 0) << tree.out << tree.err;
    const ProgramRun entry = RunProgram(
        {"desktop-file-validate", (usr / "share/applications/plavona.desktop").string()});
    EXPECT_EQ(entry.status, 0) << entry.out << entry.err;
    EXPECT_EQ(entry.out + entry.err, "");
}

// Tab after each word offers what the program takes there. bash-completion's helpers are stood in
// for: _init_completion splits the line as it does, _filedir answers with what it was asked.
TEST(PackageMetadata, TheCompletionsOfferCommandsOptionsAndFiles) {
    const struct {
        const char* line;  // the words so far; the last one is being completed
        const char* offered;
    } cases[] = {
        {"plavona-drive ", "insert eject status make-image setup help --help --version"},
        {"plavona-drive s", "status setup"},
        {"plavona-drive insert ", "<files cue>"},
        {"plavona-drive insert disc.cue ", "--read-offset --unreliable"},
        {"plavona-drive make-image out.cue ", "--tracks"},
        {"plavona-library ",
         "list check export import repair scan rips --library --help --version"},
        {"plavona-library scan ", "<files -d>"},
        {"plavona-library --library /tmp/lib ex", "export"},
        {"plavona-library --library ", "<files >"},
        {"plavona-library list ", "--sort"},
        {"plavona-library list --sort ", "artist title category"},
        {"plavona-library export -", "--force"},
        {"plavona-library export ", "<files >"},
        {"plavona-library import ", "<files >"},
        {"plavona-rip ",
         "--folder --format --level --offline --find-offset --store verify --help --version"},
        {"plavona-rip verify ", "<files cue>"},
        {"plavona-rip --folder ", "<files -d>"},
        {"plavona-rip --level ", "0 1 2 3 4 5 6 7 8"},
        {"plavona-rip --format ", "flac opus"},
    };
    const char* script = R"(
        source "$0"
        _init_completion() {
            words=("${COMP_WORDS[@]}"); cword=$COMP_CWORD
            cur=${words[cword]}; prev=${words[cword-1]}
        }
        _filedir() { COMPREPLY=("<files $1>"); }
        read -r -a COMP_WORDS <<<"$1"
        [[ $1 == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        "$2"
        printf '%s' "${COMPREPLY[*]}")";
    for (const auto& c : cases) {
        const std::string line = c.line;
        const std::string program = line.substr(0, line.find(' '));
        const std::string function = "_" + std::regex_replace(program, std::regex("-"), "_");
        const ProgramRun run =
            RunProgram({"bash", "-c", script, (kSource / "packaging/completion" / program).string(),
                        line, function});
        EXPECT_EQ(run.status, 0) << c.line << run.err;
        EXPECT_EQ(run.out, c.offered) << c.line;
    }
}

}  // namespace
