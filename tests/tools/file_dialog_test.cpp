// The file dialog over a folder of its own: what its lists show for a pattern, typed directories,
// the default extension, and the case of what it returns.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <atomic>
#include <filesystem>

#include "support/template_checks.h"
#include "tools/file_dialog.h"
#include "tools_fixture.h"

namespace {

namespace fs = std::filesystem;

// The list must not be null; the texts come back in row order, and an empty list gives an empty
// QStringList.
QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        texts << list->item(row)->text();
    }
    return texts;
}

// Each test gets a fresh folder with two subfolders and six files, four of them executable.
class FileDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and a counter shared by every test make each folder unique: the second
        // test in process 4242 uses "plavona-file-dialog-4242-1".
        static std::atomic<int> counter{0};
        // Lower-case all the way down, so that a lower-case result can name it.
        root = QDir::cleanPath(QDir::tempPath()).toLower() + "/plavona-file-dialog-" +
               QString::number(getpid()) + "-" + QString::number(counter++);
        // mkpath also creates root itself on the way to sub.
        ASSERT_TRUE(QDir().mkpath(root + "/sub"));
        ASSERT_TRUE(QDir().mkpath(root + "/Music"));
        MakeFile("prog", true);
        MakeFile("Player", true);
        MakeFile("script.sh", true);
        // .hidden is executable, yet no list below shows it, so names starting with a dot are left
        // out.
        MakeFile(".hidden", true);
        MakeFile("notes.txt", false);
        // notes.txt and README lack the execute bit, so only they are absent from the *.EXE list.
        MakeFile("README", false);
    }
    // Runs even after a failed SetUp, removing whatever part of the folder was made.
    void TearDown() override { fs::remove_all(root.toStdString()); }

    // ASSERT in a void helper returns only from the helper; the test itself goes on.
    void MakeFile(const QString& name, bool executable) {
        QFile file(root + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The content does not matter; only the file's existence and its execute bit do.
        file.write("#!/bin/sh\n");
        file.close();
        if (executable) {
            // Adds the owner's execute bit to the permissions the file already has.
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        }
    }

    // OK is clicked without exec(), so result(), path() and the lists show at once what OK did.
    static void TypeAndOk(FileDialog& dialog, const QString& text) {
        dialog.FileNameEdit()->setText(text);
        dialog.OkButton()->click();
    }

    QString root;
};

// *.EXE selects by the execute bit, not by name; the other patterns match names regardless of
// case, and *.* also matches names without a dot, so it lists all five visible files.
TEST_F(FileDialogTest, OpenKindListsTheProgramsForExeAndOtherPatternsAsWritten) {
    const struct {
        const char* pattern;
        QStringList files;
    } cases[] = {
        {"*.EXE", {"Player", "prog", "script.sh"}},
        {"*.TXT", {"notes.txt"}},
        {"*.*", {"notes.txt", "Player", "prog", "README", "script.sh"}},
        {"s*", {"script.sh"}},
    };
    for (const auto& c : cases) {
        // Folder and pattern are passed as one string; the dialog splits them.
        FileDialog dialog(nullptr, FileDialogKind::Open, root + "/" + c.pattern);
        EXPECT_EQ(dialog.windowTitle(), "Select the program to add to the Tool Menu");
        EXPECT_EQ(Texts(dialog.FileList()), c.files) << c.pattern;
        // Directories are shown in brackets, [..] first, and the list does not change with the
        // pattern.
        EXPECT_EQ(Texts(dialog.DirectoryList()), QStringList({"[..]", "[Music]", "[sub]"}));
        EXPECT_EQ(dialog.DirectoryText()->text(), root);
        // The name edit shows the pattern in lower case: "*.EXE" becomes "*.exe".
        EXPECT_EQ(dialog.FileNameEdit()->text(), QString(c.pattern).toLower());
    }
}

// Traced: "*.EXE" gives ".EXE"; any wildcard in the extension, as in "*.*" or "*.T?T", gives none,
// as does a name without a dot; "x.TEXT" is cut to a dot and three letters, ".TEX".
TEST_F(FileDialogTest, DefaultExtensionComesFromThePatternWithoutWildcards) {
    const struct {
        const char* pattern;
        const char* extension;
    } cases[] = {{"*.EXE", ".EXE"}, {"*.*", ""}, {"*.T?T", ""}, {"report", ""}, {"x.TEXT", ".TEX"}};
    for (const auto& c : cases) {
        FileDialog dialog(nullptr, FileDialogKind::Save, root + "/" + c.pattern);
        EXPECT_EQ(dialog.DefaultExtension(), c.extension) << c.pattern;
    }
}

// A typed name that is a directory is opened instead of returned: the result stays Rejected, the
// edit goes back to the lower-case pattern, and path() keeps the starting path.
TEST_F(FileDialogTest, TypedDirectoryAndOkOpensItInsteadOfReturning) {
    const struct {
        const char* typed;
        QString opened;
    } cases[] = {{"sub", root + "/sub"},
                 {"Music", root + "/Music"},
                 {"sub/", root + "/sub"},
                 {"..", QDir::cleanPath(root + "/..")}};
    for (const auto& c : cases) {
        FileDialog dialog(nullptr, FileDialogKind::Open, root + "/*.EXE");
        TypeAndOk(dialog, c.typed);
        // Rejected is a QDialog's result until it is accepted, so this shows only that OK did not
        // accept.
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.typed << ": the dialog stays open";
        EXPECT_EQ(dialog.Directory(), c.opened) << c.typed;
        EXPECT_EQ(dialog.FileNameEdit()->text(), "*.exe") << c.typed;
        EXPECT_EQ(dialog.path(), root + "/*.EXE") << c.typed;
    }
}

// Traced: Save adds ".txt" to "report" and lower-cases "Report"; a name with its own extension
// keeps it; "sub/list" is taken from the current folder; an empty pattern adds nothing. Open keeps
// an existing executable's name as it is, but gives ".exe" to a new name and to README, which
// exists without the execute bit.
TEST_F(FileDialogTest, ReturnsTheFullPathWithTheDefaultExtensionWhereTheNameHasNone) {
    const struct {
        FileDialogKind kind;
        const char* pattern;
        const char* typed;
        QString chosen;
    } cases[] = {
        {FileDialogKind::Save, "*.TXT", "report", root + "/report.txt"},
        {FileDialogKind::Save, "*.TXT", "Report", root + "/report.txt"},
        {FileDialogKind::Save, "*.TXT", "report.csv", root + "/report.csv"},
        {FileDialogKind::Save, "*.TXT", "sub/list", root + "/sub/list.txt"},
        {FileDialogKind::Save, "", "library", root + "/library"},
        // A program on Linux has no extension: a name that is one keeps its name.
        {FileDialogKind::Open, "*.EXE", "prog", root + "/prog"},
        {FileDialogKind::Open, "*.EXE", "newtool", root + "/newtool.exe"},
        {FileDialogKind::Open, "*.EXE", "README", root + "/readme.exe"},
        // A name with capitals that exists only so keeps them; the lower-case name is another file.
        {FileDialogKind::Open, "*.EXE", "Player", root + "/Player"},
        {FileDialogKind::Open, "*.EXE", "sub/../prog", root + "/prog"},
    };
    for (const auto& c : cases) {
        FileDialog dialog(nullptr, c.kind, root + "/" + c.pattern);
        TypeAndOk(dialog, c.typed);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
        EXPECT_EQ(dialog.path(), c.chosen) << c.typed;
    }
}

TEST_F(FileDialogTest, ListSelectionsFillTheNameAndDoubleClicksActOnThem) {
    FileDialog dialog(nullptr, FileDialogKind::Open, root + "/*.EXE");
    // Row 0 is [..] and row 1 is [Music]; selecting a directory puts its name before the current
    // pattern in the edit.
    dialog.DirectoryList()->setCurrentRow(2);  // [sub]
    EXPECT_EQ(dialog.FileNameEdit()->text(), "sub/*.exe");
    emit dialog.DirectoryList()->itemDoubleClicked(dialog.DirectoryList()->item(2));
    EXPECT_EQ(dialog.Directory(), root + "/sub");
    // sub holds no files, so its *.EXE list is empty.
    EXPECT_TRUE(dialog.FileList()->count() == 0);
    emit dialog.DirectoryList()->itemDoubleClicked(dialog.DirectoryList()->item(0));  // [..]
    EXPECT_EQ(dialog.Directory(), root);

    // Back in root the *.EXE list is Player, prog, script.sh, so row 1 is prog.
    dialog.FileList()->setCurrentRow(1);  // prog
    EXPECT_EQ(dialog.FileNameEdit()->text(), "prog");
    // A double click on a file accepts the dialog with that file's full path.
    emit dialog.FileList()->itemDoubleClicked(dialog.FileList()->item(1));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.path(), root + "/prog");
}

// A typed pattern relists the current folder; one in a folder that does not exist leaves the
// folder, the lists and the typed text as they were.
TEST_F(FileDialogTest, PatternsTypedRelistAndAMissingFolderLeavesTheLists) {
    FileDialog dialog(nullptr, FileDialogKind::Open, root + "/*.EXE");
    TypeAndOk(dialog, "*.txt");
    EXPECT_EQ(Texts(dialog.FileList()), QStringList({"notes.txt"}));
    TypeAndOk(dialog, "nowhere/*.txt");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Directory(), root);
    EXPECT_EQ(Texts(dialog.FileList()), QStringList({"notes.txt"}));
    EXPECT_EQ(dialog.FileNameEdit()->text(), "nowhere/*.txt");
}

TEST_F(FileDialogTest, AMissingStartingFolderFallsBackToEveryFileHere) {
    // Opening this dialog in root is what makes root the folder the next dialog falls back to.
    FileDialog first(nullptr, FileDialogKind::Open, root + "/*.TXT");  // remembered from here on
    FileDialog dialog(nullptr, FileDialogKind::Open, root + "/nowhere/*.EXE");
    EXPECT_EQ(dialog.Directory(), root);
    // The fallback lists every file with "*.*", not the pattern that was asked for.
    EXPECT_EQ(dialog.FileNameEdit()->text(), "*.*");
    // Five is every visible file in root, as in the *.* case above.
    EXPECT_EQ(dialog.FileList()->count(), 5);
}

TEST_F(FileDialogTest, AFolderThatWasRemovedIsNotWhereTheNextDialogStarts) {
    { FileDialog here(nullptr, FileDialogKind::Save, root + "/sub/"); }
    ASSERT_TRUE(QDir(root + "/sub").removeRecursively());
    // With an empty path and the remembered folder gone, the dialog starts in the home directory.
    FileDialog next(nullptr, FileDialogKind::Save, QString());
    EXPECT_EQ(next.Directory(), QDir::cleanPath(QDir::homePath()));
    EXPECT_GT(next.DirectoryList()->count(), 0);
}

// Save has no file list, so the only QListWidget is the directory list; a path ending in "/"
// leaves the name empty, and OK stays disabled until the edit holds text.
TEST_F(FileDialogTest, OkIsEnabledOnlyWithANameAndTheSaveKindHasNoFileList) {
    FileDialog dialog(nullptr, FileDialogKind::Save, root + "/");
    EXPECT_EQ(dialog.windowTitle(), "File Save As");
    EXPECT_EQ(dialog.FileList(), nullptr);
    EXPECT_EQ(dialog.findChildren<QListWidget*>().size(), 1);
    EXPECT_EQ(dialog.FileNameEdit()->text(), "");
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    dialog.FileNameEdit()->setText("x");
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    ExpectReachableByName(dialog);
    FileDialog open(nullptr, FileDialogKind::Open, root + "/*.EXE");
    ExpectReachableByName(open);
}

}  // namespace
