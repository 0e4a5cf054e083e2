#pragma once
// What the file dialog lists and how it names what was chosen, on a file system where names are
// case-sensitive and programs carry no extension.
//
// - A path text is a directory part and a last component, which may hold the wildcards "*" and
//   "?". Patterns match without regard to case; "*.*" is every file, as the dialog always meant.
// - The pattern "*.EXE" (any case) means the programs of the folder: regular files that may be
//   executed, whatever their names.
// - Names are shown and returned in lower case unless they name a file that the lower-case name
//   does not: "Music" stays "Music" when only "Music" exists, a name that names nothing is
//   lowered.
#include <QString>
#include <QStringList>
#include <optional>

struct FileListing {
    QString directory;        // absolute, without a trailing "/" (except the root)
    QString lastComponent;    // the pattern or name that was listed
    QStringList files;        // the matching files' names, sorted without regard to case
    QStringList directories;  // the subdirectories' names, ".." first unless at the root
};

// Lists `pathText` (absolute, or relative to `from`): its directory's subdirectories, and with
// `withFiles` the files its last component matches. Nothing when the directory part names no
// readable directory.
std::optional<FileListing> ListFiles(const QString& from, const QString& pathText, bool withFiles);

// True when `pattern` is the programs' pattern "*.EXE".
bool IsProgramPattern(const QString& pattern);
// True when `name` (a file name, not a path) matches `pattern`.
bool MatchesPattern(const QString& name, const QString& pattern);
// True when `path` names a regular file that may be executed.
bool NamesProgram(const QString& path);

// The directory part of a path text ("" when it has none) and its last component.
QString DirectoryPart(const QString& pathText);
QString LastComponent(const QString& pathText);

// `pathText` with every component in lower case where that names the same file; relative texts
// are looked up from `from`.
QString LowerCaseWhereSame(const QString& from, const QString& pathText);
