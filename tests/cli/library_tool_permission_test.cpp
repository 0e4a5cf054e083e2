// A library whose files or folder cannot be written: list, check and export read it, and a command
// that must write says what is in the way (a read-only file, a folder that cannot be written)
// instead of blaming another program.
#include <sys/stat.h>
#include <unistd.h>

#include "library/record_texts.h"
#include "library_tool_fixture.h"

namespace {

using LibraryToolPermissions = LibraryTool;

// Root passes every permission check: the tool then runs as nobody, for whom the modes hold.
ToolRun RunWithoutPrivileges(LibraryTool& test, const fs::path& root,
                             const std::vector<std::string>& arguments) {
    std::string command =
        geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    command += PLAVONA_LIBRARY_TOOL;
    for (const std::string& argument : arguments) {
        command += " '" + argument + "'";
    }
    const fs::path out = root / "stdout", err = root / "stderr";
    command += " >'" + out.string() + "' 2>'" + err.string() + "'";
    (void)test;
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

}  // namespace

TEST_F(LibraryToolPermissions, ReadOnlyFilesAndFoldersAreNamedAndStillRead) {
    const struct {
        const char* what;
        mode_t files;
        mode_t folder;
        const char* said;  // by import and repair
    } cases[] = {
        {"read-only files", 0444, 0777, ".DAT is read-only"},
        {"a folder that cannot be written", 0666, 0555, "is not writable"},
    };
    fs::permissions(root, fs::perms::all);  // the tool's output files, as nobody
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = root / "lib";
        fs::remove_all(folder);
        fs::create_directories(folder);
        library = (folder / "PLAVONA").string();
        Fill({Disc("Abba", "Gold", "Pop", 3, 1), Disc("Bach", "Cello", "Classic", 2, 2)});
        const std::string text = ReadFile(library + ".DAT") + ReadFile(library + ".IXC");
        chmod((library + ".DAT").c_str(), c.files);
        chmod((library + ".IXC").c_str(), c.files);
        chmod(folder.c_str(), c.folder);

        const ToolRun list = RunWithoutPrivileges(*this, root, {"--library", library, "list"});
        EXPECT_EQ(list.exitCode, 0) << list.err;
        EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 2) << list.out;
        const ToolRun check = RunWithoutPrivileges(*this, root, {"--library", library, "check"});
        EXPECT_EQ(check.exitCode, 0) << check.err;
        EXPECT_EQ(check.out, "sound: 2 discs\n");
        const fs::path exported = root / (std::string("out-") + std::to_string(c.files) + ".txt");
        const ToolRun exportRun =
            RunWithoutPrivileges(*this, root, {"--library", library, "export", exported.string()});
        EXPECT_EQ(exportRun.exitCode, 0) << exportRun.err;
        EXPECT_EQ(exportRun.out, "exported 2 discs to " + exported.string() + "\n");

        const fs::path in = root / "in.txt";
        WriteFile(in, ReadFile(exported));
        const bool filesWritable = (c.files & 0002) != 0;
        for (const char* command : {"import", "repair"}) {
            std::vector<std::string> arguments = {"--library", library, command};
            if (std::string(command) == "import") {
                arguments.push_back(in.string());
            }
            const ToolRun run = RunWithoutPrivileges(*this, root, arguments);
            if (filesWritable && std::string(command) == "import") {
                // Writing in place needs no new file in the folder.
                EXPECT_EQ(run.exitCode, 0) << run.err;
                continue;
            }
            EXPECT_EQ(run.exitCode, 1) << command;
            EXPECT_NE(run.err.find(c.said), std::string::npos) << command << ": " << run.err;
            EXPECT_EQ(run.err.find("open in Plavona"), std::string::npos) << command;
        }
        EXPECT_EQ(ReadFile(library + ".DAT") + ReadFile(library + ".IXC"), text)
            << "the files are as they were";
        chmod(folder.c_str(), 0755);
    }
}

// A companion file of texts and facts that cannot be read is named, with the permission as its
// cause, by every command that opens the library; it is no input/output error.
TEST_F(LibraryToolPermissions, AnUnreadableFileOfTextsIsNamedAsAPermission) {
    fs::permissions(root, fs::perms::all);  // the tool's output files, as nobody
    const fs::path folder = root / "lib";
    fs::create_directories(folder);
    library = (folder / "PLAVONA").string();
    DiscRecord cyrillic = Disc("", "", "Rock", 3, 1);
    SetRecordText(cyrillic, kArtistField, "Кино");
    SetRecordText(cyrillic, kTitleField, "Группа крови");
    Fill({cyrillic, Disc("Bach", "Cello", "Classic", 2, 2)});
    std::vector<fs::path> companions;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "PLAVONA.DAT" && name != "PLAVONA.IXC") {
            companions.push_back(entry.path());
        }
    }
    ASSERT_FALSE(companions.empty()) << "the Cyrillic texts are kept beside the records";
    for (const fs::path& companion : companions) {
        SCOPED_TRACE(companion.filename().string());
        chmod(companion.c_str(), 0);
        for (const char* command : {"list", "check"}) {
            const ToolRun run = RunWithoutPrivileges(*this, root, {"--library", library, command});
            EXPECT_EQ(run.exitCode, 1) << command;
            EXPECT_NE(run.err.find(companion.string() + " cannot be read (permission denied)"),
                      std::string::npos)
                << command << ": " << run.err;
            EXPECT_EQ(run.err.find("input/output"), std::string::npos) << run.err;
        }
        chmod(companion.c_str(), 0644);
    }
}
