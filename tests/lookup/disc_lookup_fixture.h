#pragma once
// A DiscLookup of its own against the test's server on 127.0.0.1, on a clock the test moves, with
// its notes and outcomes kept for the test to read.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "lookup/disc_lookup.h"
#include "lookup/local_http_server.h"
#include "lookup/lookup_fixtures.h"

class DiscLookupTest : public ::testing::Test {
  protected:
    explicit DiscLookupTest() : server_([](const HttpRequestSeen&) { return CannedReply{}; }) {}

    // Both services on the test's server unless the test says otherwise.
    void Use(const QString& order = QStringLiteral("musicbrainz,gnudb"),
             std::optional<QString> musicBrainz = std::nullopt) {
        settings_ = ParseLookupSettings(QStringLiteral("1"), musicBrainz.value_or(server_.Root()),
                                        server_.Root(), order);
    }
    void Start() {
        lookup_ = std::make_unique<DiscLookup>([this] { return settings_; }, clock_,
                                               [this](const QString& line) { log_ << line; });
        QString why;
        ASSERT_TRUE(lookup_->Start(
            disc_, [this](const LookupOutcome& outcome) { outcomes_.push_back(outcome); }, &why))
            << why.toStdString();
    }
    // Another lookup by the same DiscLookup: the same session of the program.
    bool StartAgain(QString* why = nullptr) {
        return lookup_->Start(
            disc_, [this](const LookupOutcome& outcome) { outcomes_.push_back(outcome); }, why);
    }
    bool Answered() {
        return SpinUntil([this] { return !outcomes_.empty(); });
    }
    QString Target(size_t i) const { return server_.Requests().at(i).target; }

    LookupDisc disc_ = ThreeTrackDisc();
    LocalHttpServer server_;
    ManualLookupClock clock_;
    LookupSettings settings_;
    QStringList log_;
    std::vector<LookupOutcome> outcomes_;
    std::unique_ptr<DiscLookup> lookup_;
};
