/*
 * Splits a path text into its folder and last component, lists that folder, and decides for each
 * component whether it may be shown lowered. ListFiles is the part that reads a folder's entries.
 * LowerCaseWhereSame walks a path one component at a time, checking each lowered name against the
 * file system.
 */
#include "tools/file_listing.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

void SortIgnoringCase(QStringList& names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        // Names equal without regard to case are ordered case-sensitively, so "A" sorts before "a"
        // and the order is always the same.
        return order != 0 ? order < 0 : a < b;
    });
}

QString Absolute(const QString& from, const QString& directoryPart) {
    if (directoryPart.isEmpty()) {
        // With no folder part, the listing is of `from` itself.
        return QDir::cleanPath(from);
    }
    return QDir::cleanPath(QDir(from).absoluteFilePath(directoryPart));
}

bool Exists(const QString& path) {
    // A dangling symbolic link fails the exists check, so it is counted through isSymLink.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// Whether `lower` may stand for `name` inside `directory`: a name that names nothing may always be
// written in lower case; one that names a file only when the lower-case name is that file too.
bool LowerNamesTheSame(const QString& directory, const QString& name, const QString& lower) {
    const QString original = directory + QLatin1Char('/') + name;
    if (!Exists(original)) {
        return true;
    }
    const QString folded = directory + QLatin1Char('/') + lower;
    // Canonical paths decide it: where "Music" and "music" are distinct files, they differ and the
    // name keeps its case.
    return Exists(folded) &&
           QFileInfo(original).canonicalFilePath() == QFileInfo(folded).canonicalFilePath();
}

}  // namespace

bool IsProgramPattern(const QString& pattern) {
    return pattern.compare(QLatin1String("*.EXE"), Qt::CaseInsensitive) == 0;
}

bool MatchesPattern(const QString& name, const QString& pattern) {
    // "*.*" is taken as every file, so names without a dot match it too.
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) {
        return true;
    }
    return QDir::match(pattern, name);
}

bool NamesProgram(const QString& path) {
    const QFileInfo file(path);
    return file.isFile() && file.isExecutable();
}

QString DirectoryPart(const QString& pathText) {
    const qsizetype slash = pathText.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : pathText.left(slash + 1);
}

QString LastComponent(const QString& pathText) {
    // With no slash, lastIndexOf gives -1, so the whole text is returned.
    return pathText.mid(pathText.lastIndexOf(QLatin1Char('/')) + 1);
}

std::optional<FileListing> ListFiles(const QString& from, const QString& pathText, bool withFiles) {
    FileListing listing;
    listing.directory = Absolute(from, DirectoryPart(pathText));
    listing.lastComponent = LastComponent(pathText);
    const QDir directory(listing.directory);
    if (!QFileInfo(listing.directory).isDir() || !directory.isReadable()) {
        return std::nullopt;
    }
    const QFileInfoList entries =
        directory.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    // Under the programs' pattern, names are ignored and executables are taken instead.
    const bool programs = IsProgramPattern(listing.lastComponent);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (entry.isDir()) {
            listing.directories << name;
        } else if (withFiles && entry.isFile() &&
                   (programs ? entry.isExecutable()
                             : MatchesPattern(name, listing.lastComponent))) {
            listing.files << name;
        }
    }
    SortIgnoringCase(listing.files);
    SortIgnoringCase(listing.directories);
    if (!directory.isRoot()) {
        listing.directories.prepend(QStringLiteral(".."));
    }
    return listing;
}

QString LowerCaseWhereSame(const QString& from, const QString& pathText) {
    const QStringList components = pathText.split(QLatin1Char('/'));
    // An absolute text starts at "/", and its first split component is empty.
    QString directory = pathText.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : from;
    QStringList result;
    for (const QString& component : components) {
        QString shown = component;
        const QString lower = component.toLower();
        if (lower != component && LowerNamesTheSame(directory, component, lower)) {
            shown = lower;
        }
        result << shown;
        // Empty components, from a leading or doubled slash, leave the folder unchanged.
        if (!shown.isEmpty()) {
            directory = QDir::cleanPath(directory + QLatin1Char('/') + shown);
        }
    }
    return result.join(QLatin1Char('/'));
}
