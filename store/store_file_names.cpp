/*
 * Derives a store's file paths from its one name. The name is cut to the limit, split at its first
 * ";" into data and index bases, and blanks are dropped from the last path component of each.
 * MakeStoreFileName then swaps or appends the extension, and FindStoreFiles only asks whether the
 * two resulting files exist.
 */
#include "store/store_file_names.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {
// For example "My Music/My Lib" becomes "My Music/MyLib": the folder keeps its blank.
std::string WithoutBlanksInLastComponent(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    const std::size_t lastStart = slash == std::string_view::npos ? 0 : slash + 1;
    std::string result(name.substr(0, lastStart));
    for (const char c : name.substr(lastStart)) {
        if (c != ' ') {
            result.push_back(c);
        }
    }
    return result;
}
}  // namespace

StoreBaseNames SplitStoreName(std::string_view name) {
    name = name.substr(0, kStoreNameLimit);
    const std::size_t semicolon = name.find(';');
    if (semicolon == std::string_view::npos) {
        std::string whole = WithoutBlanksInLastComponent(name);
        return {whole, whole};
    }
    std::string_view indexPart = name.substr(semicolon + 1);
    // Text after a second ";" is dropped: "A;B;C" gives data "A" and index "B".
    indexPart = indexPart.substr(0, indexPart.find(';'));
    return {WithoutBlanksInLastComponent(name.substr(0, semicolon)),
            WithoutBlanksInLastComponent(indexPart)};
}

std::string MakeStoreFileName(std::string_view base, std::string_view extension) {
    base = base.substr(0, kStoreNameLimit);
    const std::size_t dot = base.rfind('.');
    std::string result;
    // A dot counts as an extension only when no "/" follows it: "lib.old" becomes "lib.DAT", while
    // "dir.v1/lib" becomes "dir.v1/lib.DAT".
    if (dot != std::string_view::npos && base.find('/', dot) == std::string_view::npos) {
        result = std::string(base.substr(0, dot + 1));
    } else {
        result = std::string(base) + ".";
    }
    result += extension;
    // The cut comes after the extension is added, so a name at the limit can lose part of its
    // extension.
    if (result.size() > kStoreNameLimit) {
        result.resize(kStoreNameLimit);
    }
    return result;
}

StoreFilesPresent FindStoreFiles(std::string_view name) {
    const StoreBaseNames bases = SplitStoreName(name);
    // The error_code overload makes exists report false instead of throwing; the same object
    // serves both calls and is never inspected.
    std::error_code error;
    StoreFilesPresent present;
    present.data =
        std::filesystem::exists(MakeStoreFileName(bases.data, kDataFileExtension), error);
    present.index =
        std::filesystem::exists(MakeStoreFileName(bases.index, kIndexFileExtension), error);
    return present;
}
