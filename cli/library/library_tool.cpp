/*
 * Turns one plavona-library command line into a library command and an exit code. RunLibraryTool
 * parses the arguments with Parse and installs a CollectedMessages sink before starting the
 * library. It then either repairs the files, or opens any import input first, checks that the
 * files exist, opens the library and dispatches through Run; only import and scan may create the
 * library. When an open, a repair or a close fails, ExplainOpenFailure turns the store error code
 * into a sentence, naming a file that cannot be read or written, an unfinished journal, or a
 * repair hint. Library messages gathered during the run are printed to err after success and
 * dropped after a failed open.
 */
#include "cli/library/library_tool.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "cli/library/library_commands.h"
#include "library/import_input.h"
#include "library/library.h"
#include "library/library_location.h"
#include "library/library_messages.h"
#include "library/library_texts.h"
#include "store/record_store.h"
#include "store/store_check.h"
#include "store/store_error_text.h"
#include "store/store_file_names.h"

namespace {

// Printed to err after every usage fault and to out for --help, so it always ends with a line
// break.
constexpr const char* kUsage =
    "usage: plavona-library [--library PATH] COMMAND\n"
    "  list [--sort artist|title|category]  one line a disc (tab-separated)\n"
    "  check                                 verify the library files; exit 1 on faults\n"
    "  export [--force] FILE                 write the library as text (--force replaces an\n"
    "                                        existing FILE)\n"
    "  import FILE                           add or update the discs of an exported text\n"
    "                                        (UTF-8, or Windows-1252; - reads standard input)\n"
    "  repair                                rebuild the indexes from the records (copies of\n"
    "                                        the files are kept as PATH.DAT.BAK, PATH.IXC.BAK)\n"
    "  scan [--verify] DIR...                add the discs of the rips below each DIR (CUE\n"
    "                                        sheets, folders of FLAC files); texts a disc has\n"
    "                                        are kept, empty ones filled; --verify also checks\n"
    "                                        each rip against the AccurateRip database and\n"
    "                                        keeps its verdict\n"
    "  rips                                  one line a disc that has a rip: artist, title,\n"
    "                                        the rip's sheet or folder and its verdict\n"
    "                                        (accurate, not accurate, not in the database,\n"
    "                                        not verified), tab-separated\n"
    "  --help                                show this help; --version shows the version\n"
    "PATH is the library without extension (PATH.DAT, PATH.IXC); by default DbDirectory of\n"
    "PLAVONA.INI in the Windows directory. Only import and scan create a library where none is.\n"
    "Exit codes: 0 done, 1 faults found or failure, 2 usage.\n";

// The parsed line: name is the first word that is not an option, file and folders hold the
// operands of export/import and scan, and libraryPath stays empty without --library so that the
// default path is used.
struct Command {
    std::string name;
    std::string file;
    std::vector<std::string> folders;  // of scan
    ListOrder order = ListOrder::artist;
    bool force = false;
    bool verify = false;  // of scan
    bool help = false;
    std::optional<std::string> libraryPath;
};

// Messages the library would show in a box, kept to be printed when they matter.
class CollectedMessages : public LibraryMessages {
  public:
    // The caption and flags are ignored; only the text is kept, and nothing reaches the person
    // until PrintTo.
    void Show(const std::string& text, const std::string&, unsigned) override {
        texts.push_back(text);
    }
    // Texts are printed in the order they arrived and then cleared, so a later call prints only
    // newer ones.
    void PrintTo(std::ostream& err) {
        for (const std::string& text : texts) {
            err << "plavona-library: " << text << "\n";
        }
        texts.clear();
    }
    std::vector<std::string> texts;
};

// Options may stand anywhere on the line; all other words go into rest, whose first word is the
// command and the others its operands. A "--sort" marker is also placed in rest so that its
// presence can be checked against the command: "list --sort title" gives rest {list, --sort} and
// no operands. Returns nullopt with problem set on any usage fault.
std::optional<Command> Parse(const std::vector<std::string>& arguments, std::string& problem) {
    Command command;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Both options take the next argument as their value, whatever it is; a later occurrence
        // replaces an earlier one.
        if (argument == "--library" || argument == "--sort") {
            if (i + 1 >= arguments.size()) {
                problem = argument + " needs a value";
                return std::nullopt;
            }
            const std::string& value = arguments[++i];
            if (argument == "--library") {
                command.libraryPath = value;
            } else if (value == "artist") {
                command.order = ListOrder::artist;
            } else if (value == "title") {
                command.order = ListOrder::title;
            } else if (value == "category") {
                command.order = ListOrder::category;
            } else {
                problem = "unknown sort order: " + value;
                return std::nullopt;
            }
            // Only the marker goes into rest, never the value; one marker is subtracted from the
            // operands below.
            if (argument == "--sort") {
                rest.push_back("--sort");  // only list takes it
            }
        } else if (argument == "--force") {
            command.force = true;
        } else if (argument == "--verify") {
            command.verify = true;
        } else if (argument == "-h" || argument == "--help") {
            command.help = true;
            return command;
        } else {
            rest.push_back(argument);
        }
    }
    if (rest.empty()) {
        problem = "no command given";
        return std::nullopt;
    }
    command.name = rest[0];
    const bool sorted = std::find(rest.begin(), rest.end(), "--sort") != rest.end();
    if (sorted && command.name != "list") {
        problem = "--sort belongs to list";
        return std::nullopt;
    }
    if (command.force && command.name != "export") {
        problem = "--force belongs to export";
        return std::nullopt;
    }
    if (command.verify && command.name != "scan") {
        problem = "--verify belongs to scan";
        return std::nullopt;
    }
    // Words after the command, minus one --sort marker: "export out.txt" gives rest {export,
    // out.txt}, so 2 - 1 - 0 = 1 operand.
    const std::size_t operands = rest.size() - 1 - (sorted ? 1 : 0);
    if (command.name == "list" || command.name == "check" || command.name == "repair" ||
        command.name == "rips") {
        if (operands != 0) {
            problem = command.name + " takes no file";
            return std::nullopt;
        }
    } else if (command.name == "export" || command.name == "import") {
        if (operands != 1 || rest[1] == "--sort") {
            problem = command.name + " needs one FILE";
            return std::nullopt;
        }
        command.file = rest[1];
    } else if (command.name == "scan") {
        if (operands == 0 || sorted) {
            problem = "scan needs at least one DIR";
            return std::nullopt;
        }
        // Every word after "scan" is a folder; a --sort marker cannot be among them, because
        // sorted was refused just above.
        command.folders.assign(rest.begin() + 1, rest.end());
    } else {
        problem = "unknown command: " + command.name;
        return std::nullopt;
    }
    return command;
}

// Repair is handled before this is reached and Parse accepts no other name, so anything not
// matched here is import; RunLibraryTool has refused an import whose input could not be opened, so
// input is non-null then.
int Run(const Command& command, ImportInput* input, const AccurateRipFetcherMaker& makeFetcher,
        std::ostream& out, std::ostream& err) {
    if (command.name == "list") {
        return ListDiscs(command.order, out, err);
    }
    if (command.name == "check") {
        return CheckLibrary(out, err);
    }
    if (command.name == "rips") {
        return ListRips(out, err);
    }
    if (command.name == "export") {
        return ExportLibrary(command.file, command.force, out, err);
    }
    if (command.name == "scan") {
        // A null maker tells ScanRips to skip verification; the address is read only when --verify
        // was given.
        return ScanRips(command.folders, command.verify ? &makeFetcher : nullptr, out, err);
    }
    return ImportLibrary(command.file, *input, out, err);
}

// What the system refused, in a person's words: which file cannot be read (the records, the
// indexes, or the texts and facts beside them), or for a command that writes, which file is
// read-only, or which folder.
std::string PermissionProblem(const std::string& path, bool writes) {
    // Checks in a fixed order and returns the first finding: an existing file that cannot be read,
    // then, for a writing command, an existing .DAT or .IXC that cannot be written, then the
    // folder. An absent file is skipped because its F_OK test fails first.
    const std::filesystem::path base(path);
    // A bare name such as "LIB" has no parent path, so the current folder "." is the one tested.
    const std::filesystem::path folder =
        base.has_parent_path() ? base.parent_path() : std::filesystem::path(".");
    std::vector<std::string> files = {path + ".DAT", path + ".IXC"};
    for (const std::string& companion : LibraryCompanionFiles(path)) {
        files.push_back(companion);
    }
    for (const std::string& file : files) {
        if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), R_OK) != 0) {
            return file + " cannot be read (permission denied)";
        }
    }
    // A reading command whose files are all readable gets only the general text.
    if (!writes) {
        return "permission denied";
    }
    for (const char* extension : {".DAT", ".IXC"}) {
        const std::string file = path + extension;
        if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0) {
            // errno comes from the W_OK test just made; EROFS tells a read-only mount apart from
            // the file's own permissions.
            return file + (errno == EROFS ? " is on a read-only file system"
                                          : " is read-only; list, check, export and rips can "
                                            "still read the library");
        }
    }
    // Reached only when both files are writable or absent, so the folder is tested, since a
    // missing file would have to be created there.
    if (::access(folder.c_str(), W_OK) != 0) {
        return "the folder " + folder.string() +
               (errno == EROFS ? " is on a read-only file system" : " is not writable");
    }
    return "permission denied";
}

// Chooses one message by code: access refused (the library is held elsewhere), no permission, or
// any other code with its store text. The check command also prints the faults found by reading
// the files without opening a store, and commands other than repair get a repair hint when
// LibraryCanRepair accepts the code.
void ExplainOpenFailure(const Command& command, const std::string& path, int32_t code,
                        std::ostream& err) {
    if (code == kStoreAccessRefused) {
        err << "plavona-library: the library " << path
            << " is open in Plavona (or another program); close it there and try again. "
               "Nothing was changed.\n";
        return;
    }
    if (code == kStoreNoPermission) {
        // writes is true only for import, scan and repair, so only those commands are told about
        // read-only files or folders.
        err << "plavona-library: cannot " << (command.name == "repair" ? "repair" : "open")
            << " the library " << path << ": "
            << PermissionProblem(path, command.name != "list" && command.name != "check" &&
                                           command.name != "export")
            << " (store error " << code << "). Nothing was changed.\n";
        return;
    }
    // A journal left beside the records is what a reader cannot take in: it is named, so that
    // the person knows which file stands in the way.
    const std::string journal = MakeStoreFileName(SplitStoreName(path).data, kJournalFileExtension);
    // This overload of exists reports an unreadable place as false instead of throwing.
    std::error_code noJournal;
    // The journal is named only when the code is "not closed properly" and the file is really
    // there; otherwise StoreErrorText explains the code.
    const bool journalWaits =
        code == kStoreNotClosedProperly && std::filesystem::exists(journal, noJournal);
    const std::string reason =
        code == kLibraryTextsDamaged ? "its file of original texts is damaged"
        : journalWaits               ? "its journal " + journal +
                             " holds a change that was not finished, which only an open for "
                             "writing (Plavona, import) or a repair takes in"
                       : StoreErrorText(static_cast<int16_t>(code));
    err << "plavona-library: cannot " << (command.name == "repair" ? "repair" : "open")
        << " the library " << path << ": " << reason << " (store error " << code << ")\n";
    if (command.name == "check") {
        // The files can still be examined without opening them as a store.
        for (const std::string& fault : CheckStoreFiles(path)) {
            err << fault << "\n";
        }
    }
    if (command.name != "repair" && LibraryCanRepair(code)) {
        err << "plavona-library: nothing was changed; \"plavona-library repair\" rebuilds the "
               "indexes from the records, keeping copies of the files\n";
    }
}

// A command works on the library's files where they are, and guesses nothing: no library is made
// where a path is misspelt, and none over the index file of one whose data file has gone.
bool LibraryFilesThere(const Command& command, const std::string& path, std::ostream& err) {
    // Neither file passes only for import and scan; an index without its data file is refused for
    // every command; any other combination, a data file without an index included, passes on.
    const StoreFilesPresent present = FindStoreFiles(path);
    const bool creates = command.name == "import" || command.name == "scan";
    if (!creates && !present.data && !present.index) {
        err << "plavona-library: there is no library at " << path << " (no " << path
            << ".DAT); check --library or DbDirectory of PLAVONA.INI\n";
        return false;
    }
    if (!present.data && present.index) {
        err << "plavona-library: the library " << path << " has an index file but no data file ("
            << path << ".DAT); nothing was changed\n";
        return false;
    }
    return true;
}

// Opens the library (import and scan alone create one where no file of it exists); reports why
// not.
bool OpenForTool(const Command& command, const std::string& path, CollectedMessages& messages,
                 std::ostream& err) {
    if (!LibraryFilesThere(command, path, err)) {
        return false;
    }
    if (command.name == "import" || command.name == "scan") {
        // The existence check above runs first, so a create never follows a misspelt path.
        const LibraryOpenResult opened = LibraryOpenOrCreate(path);
        if (opened.outcome == LibraryOpenOutcome::opened ||
            opened.outcome == LibraryOpenOutcome::created) {
            // Messages of a successful open or create are shown; on failure they are dropped,
            // because ExplainOpenFailure states the reason.
            messages.PrintTo(err);
            return true;
        }
        messages.texts.clear();
        ExplainOpenFailure(command, path, opened.errorCode, err);
        return false;
    }
    // list, check, export and rips only read: a library whose files or folder cannot be written
    // serves them as well as any.
    if (LibraryOpenForReading(path)) {
        messages.texts.clear();
        return true;
    }
    messages.texts.clear();
    // LibraryOpenForReading returns only a bool, so the store code is taken from
    // LibraryLastErrorCode.
    ExplainOpenFailure(command, path, LibraryLastErrorCode(), err);
    return false;
}

// Repairs without opening the library first. Backup copies are listed even when the repair failed,
// so the person knows which copies exist. The exit code is 0 only when nothing was mended, kept
// inconsistent, recovered in part or lost; dropped texts and freed blank records are reported
// without making it 1.
int RepairCommand(const Command& command, const std::string& path, std::ostream& out,
                  std::ostream& err) {
    if (!LibraryFilesThere(command, path, err)) {
        return kToolFailed;
    }
    const LibraryRepairReport report = LibraryRepair(path);
    if (!report.backups.empty()) {
        out << "copies kept: ";
        for (std::size_t i = 0; i < report.backups.size(); ++i) {
            // Separators by position: backups A, B and C print "A, B and C"; two print "A and B";
            // one prints just "A".
            out << (i == 0 ? "" : (i + 1 == report.backups.size() ? " and " : ", "))
                << report.backups[i];
        }
        out << "\n";
    }
    if (!report.repaired) {
        ExplainOpenFailure(command, path, report.errorCode, err);
        return kToolFailed;
    }
    for (const auto& [n, fault] : report.mended) {
        err << "plavona-library: record " << n << " was mended: " << fault << "\n";
    }
    for (const auto& [n, reason] : report.inconsistent) {
        err << "plavona-library: record " << n << " is kept as it is, but " << reason
            << "; it was indexed after the sound records\n";
    }
    for (const int32_t n : report.recoveredInPart) {
        err << "plavona-library: record " << n
            << " was recovered in part: the data file ended inside it, and its missing bytes "
               "are zeros\n";
    }
    if (const std::string texts = LibraryTextsDroppedLine(report); !texts.empty()) {
        err << "plavona-library: " << texts << "\n";
    }
    for (const int32_t n : report.freedBlank) {
        err << "plavona-library: record " << n
            << " holds no texts and no tracks: it is no disc and was freed (the copy keeps it)\n";
    }
    for (const std::string& line : LibraryLostDiscLines(report.lost)) {
        err << "plavona-library: " << line << "\n";
    }
    // The totals line, for example "repaired: 12 discs, 2 lost", where the lost part appears only
    // when discs were lost.
    out << "repaired: " << report.recordCount << " discs";
    if (!report.lost.empty()) {
        out << ", " << report.lost.size() << " lost";
    }
    out << "\n";
    return report.mended.empty() && report.inconsistent.empty() && report.recoveredInPart.empty() &&
                   report.lost.empty()
               ? kToolOk
               : kToolFailed;
}

}  // namespace

// A usage fault prints the problem and the usage and returns 2 before the library is touched.
// status starts as failed, so a failed startup, a refused input or a failed open all return 1
// without setting it.
int RunLibraryTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   const AccurateRipFetcherMaker& makeFetcher) {
    std::string problem;
    const std::optional<Command> command = Parse(arguments, problem);
    if (!command) {
        err << "plavona-library: " << problem << "\n";
        err << kUsage;
        return kToolUsage;
    }
    if (command->help) {
        out << kUsage;
        return kToolOk;
    }
    const std::string path = command->libraryPath.value_or(DefaultLibraryPath());
    CollectedMessages messages;
    // The sink is a local, so it is unset at the end before it goes out of scope.
    LibrarySetMessages(&messages);
    int status = kToolFailed;
    if (!LibraryStartup()) {
        // When startup fails, the collected messages are the only explanation the person gets.
        messages.PrintTo(err);
    } else if (command->name == "repair") {
        status = RepairCommand(*command, path, out, err);
        messages.PrintTo(err);
        LibraryClose();
        LibraryShutdown();
    } else {
        // The text to import is opened before the library, so that an input that cannot be read
        // (a pipe without a writer, a device) is refused before the library is taken.
        std::unique_ptr<ImportInput> input;
        std::string inputError;
        if (command->name == "import") {
            input = ImportInput::Open(command->file, inputError);
        }
        if (command->name == "import" && input == nullptr) {
            err << "plavona-library: import failed: " << inputError << "; nothing was changed\n";
        } else if (OpenForTool(*command, path, messages, err)) {
            status = Run(*command, input.get(), makeFetcher, out, err);
            messages.PrintTo(err);
            LibraryClose();
            // A close error turns an otherwise successful command into exit 1.
            if (LibraryLastErrorCode() != 0) {
                err << "plavona-library: the library could not be closed properly (store error "
                    << LibraryLastErrorCode() << ")\n";
                status = kToolFailed;
            }
        }
        // Reached on every non-repair branch after a successful startup, including a refused input
        // or a failed open.
        LibraryShutdown();
    }
    LibrarySetMessages(nullptr);
    return status;
}
