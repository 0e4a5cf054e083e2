#pragma once
// The Track Programming dialog: tracks move one at a time from "Available Tracks" into "Current
// Program" (Select, Reject, double clicks) or all at once in a random order (Shuffle), with the
// time still available and the time programmed beside them. OK with a program makes it the
// player's program and sets `programMode`; OK with an empty list and Cancel leave it off. Modal.
#include <QDialog>
#include <QString>
#include <memory>

#include "disc/track_times.h"
#include "platform/core/random_generator.h"
#include "playback/program_time.h"
#include "playback/track_program.h"

class QListWidget;
class QPushButton;
namespace Ui {
class PROGCD;
}

// What the dialog is given of the disc in the drive.
struct ProgramDisc {
    int tracksOnDisc = 0;
    SongTable songs{};           // the times the dialog adds up, track k at k - 1
    ProgramTitles songTitles{};  // the titles the song list holds, track k at k - 1
    TrackTable trackTable{};     // the drive's table, for the entries' whole-second lengths
};

class ProgramDialog : public QDialog {
  public:
    ProgramDialog(QWidget* parent, TrackProgram& program, const ProgramDisc& disc,
                  bool& programMode, RandomGenerator& random = RandomGenerator::Program());
    ~ProgramDialog() override;

    // Checks that both lists select alike, then shows the times and fills the Available list.
    // Run once by the constructor; again only after a list's selection mode was changed.
    void SetupWindow();

    QListWidget* AvailableList() const;
    QListWidget* ProgramList() const;
    QString RemainingText() const;
    QString ProgrammedText() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Select();
    void Reject();
    void Shuffle();
    void Ok();
    // Moves the selected item (all selected ones when the lists select several) to the end of
    // the other list; `toProgram` is the direction.
    void Move(bool toProgram);
    void MoveOne(bool toProgram);
    void FillAvailable();
    void ShowTimes();
    const TrackTimes& SongTimes(int track) const;

    std::unique_ptr<Ui::PROGCD> ui_;
    TrackProgram& program_;
    TrackTable trackTable_;
    bool& programMode_;
    RandomGenerator& random_;
    bool multiple_ = false;
    ProgramTime total_;
    ProgramTime remaining_;
    ProgramTime programmed_;
};
