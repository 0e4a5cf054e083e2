// scan --verify as a person uses it, against the test's own HTTP server on 127.0.0.1 standing in
// for the AccurateRip database at [Rip] AccurateRip=: the database's real file for the disc, a
// database that does not know it, and the database turned off.
#include <QEventLoop>
#include <QProcess>

#include "disc/disc_ids.h"
#include "library_tool_fixture.h"
#include "lookup/local_http_server.h"
#include "platform/core/ini_profile.h"
#include "rip/rip_fixture.h"

namespace {

using namespace rip_test;

// Its own runner waits on a QEventLoop, so the LocalHttpServer in this process can answer the
// tool's requests while the tool runs.
class LibraryToolVerify : public LibraryTool {
  protected:
    // Runs the tool while this process's event loop serves the database.
    ToolRun RunServed(const std::vector<std::string>& arguments) {
        // Every run points the tool at this fixture's library before its own arguments.
        QStringList list{"--library", QString::fromStdString(library)};
        for (const std::string& argument : arguments) {
            list << QString::fromStdString(argument);
        }
        QProcess tool;
        QEventLoop loop;
        // Both signals end the wait. errorOccurred also fires when the tool cannot be started;
        // finished would then never come and loop.exec() would block for good.
        QObject::connect(&tool, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&tool, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        tool.start(PLAVONA_LIBRARY_TOOL, list);
        loop.exec();
        // A crash reports -1, since exitCode() means nothing then and a stray 0 would read as
        // success.
        return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
                tool.readAllStandardOutput().toStdString(),
                tool.readAllStandardError().toStdString()};
    }
};

TEST_F(LibraryToolVerify, KeepsTheVerdictOfEachRipAndListsIt) {
    const fs::path cue = WriteAudibleImage(root / "rips" / "image");
    // The disc IDs come from the image's own table of contents, so the path the tool asks for is
    // the one the handler expects.
    const AccurateRipDiscIds ids = ComputeDiscIds(LoadDiscImage(cue).image->toc)->accurateRip;
    const std::string audio = AudibleImageBytes();
    // The database file holds one entry per track, each built from the image's own audio. The
    // freedb ID is a hex string, hence base 16.
    const std::string file =
        DbarResponse(ids.id1, ids.id2, uint32_t(std::stoul(ids.freedb, nullptr, 16)),
                     {{5, ImageTrackSums(audio, 1).first, 0},
                      {3, ImageTrackSums(audio, 2).second, 0},
                      {2, ImageTrackSums(audio, 3).first, 0}});
    const QString wanted = QString::fromStdString("/" + AccurateRipFilePath(ids));
    // Only the exact file path gets the file and any other target gets 404, so a wrongly built
    // path would show as not in the database rather than accurate.
    LocalHttpServer server([&](const HttpRequestSeen& request) {
        return request.target == wanted
                   ? CannedReply(200, QByteArray::fromStdString(file), "application/octet-stream")
                   : CannedReply(404, "not here", "text/plain");
    });
    // Points the tool at the server; the same setting is emptied near the end to turn the database
    // off.
    ASSERT_TRUE(WritePrivateProfileString("Rip", "AccurateRip", server.Root().toStdString(),
                                          "PLAVONA.INI"));

    const ToolRun known = RunServed({"scan", "--verify", (root / "rips").string()});
    EXPECT_EQ(known.exitCode, 0) << known.err;
    EXPECT_EQ(known.out,
              "added 1, known 0, not read 0\n"
              "accurate 1, not accurate 0, not in the database 0, not verified 0\n");
    // One disc, one request.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target, wanted);
    EXPECT_NE(known.err.find("verified 1 of 1 discs"), std::string::npos) << known.err;
    // Listing without --verify shows the verdict that the scan stored.
    EXPECT_EQ(RunOnLibrary({"rips"}).out,
              "Image Artist\tImage Title\t" + cue.string() + "\taccurate\n");

    server.SetHandler([](const HttpRequestSeen&) { return CannedReply(404, "", "text/plain"); });
    // The second scan finds the disc already added and asks again; a 404 turns its verdict into
    // not in the database.
    const ToolRun unknown = RunServed({"scan", "--verify", (root / "rips").string()});
    EXPECT_EQ(unknown.exitCode, 0) << unknown.err;
    EXPECT_EQ(unknown.out,
              "added 0, known 1, not read 0\n"
              "accurate 0, not accurate 0, not in the database 1, not verified 0\n");
    EXPECT_EQ(RunOnLibrary({"rips"}).out,
              "Image Artist\tImage Title\t" + cue.string() + "\tnot in the database\n");

    // A database that cannot be asked leaves the verdict the disc has.
    server.SetHandler([](const HttpRequestSeen&) { return CannedReply(503, "", "text/plain"); });
    const ToolRun down = RunServed({"scan", "--verify", (root / "rips").string()});
    // A 503 counts as not verified and fails the run with exit 1, while the verdict stored by the
    // run before stays.
    EXPECT_EQ(down.exitCode, 1);
    EXPECT_EQ(down.out,
              "added 0, known 1, not read 0\n"
              "accurate 0, not accurate 0, not in the database 0, not verified 1\n");
    EXPECT_NE(down.err.find(cue.string() + ": The AccurateRip database cannot be reached"),
              std::string::npos)
        << down.err;
    EXPECT_EQ(RunOnLibrary({"rips"}).out,
              "Image Artist\tImage Title\t" + cue.string() + "\tnot in the database\n");

    ASSERT_TRUE(WritePrivateProfileString("Rip", "AccurateRip", "", "PLAVONA.INI"));
    // Taken before the run, so the check below shows the tool asked nothing at all.
    const size_t asked = server.Requests().size();
    const ToolRun off = RunServed({"scan", "--verify", (root / "rips").string()});
    EXPECT_EQ(off.exitCode, 1);
    EXPECT_NE(off.err.find("the AccurateRip database is turned off"), std::string::npos) << off.err;
    EXPECT_EQ(server.Requests().size(), asked);

    // Only scan takes --verify; list refuses it with exit code 2.
    EXPECT_EQ(RunOnLibrary({"list", "--verify"}).exitCode, 2);
}

}  // namespace
