#pragma once
// "Edit Disk Information": one disc of the library, opened by a double-click in the disks window
// and open beside it until Save, Cancel or the close box. It reads the disc itself, compares what
// the user leaves in the controls with what it read, and writes the disc back only when something
// differs. Category, purchase note and cost are picked from the pick lists, each grown by its
// "New" button; a double-click or Enter on a song edits its title.
#include <QDialog>
#include <string>

#include "library/disc_record.h"
#include "library_ui/disk_edit_buffer.h"

class DisksWindowHost;
class PickList;
struct PickLists;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class DiskEditDialog : public QDialog {
  public:
    // Reads disc `recordNumber` (a disc that cannot be read shows empty) and tells `buffer` of it.
    DiskEditDialog(QWidget* parent, DiskEditBuffer& buffer, int32_t recordNumber, PickLists& lists,
                   DisksWindowHost& host);

    // The record as read, and as it is to be written.
    const DiscRecord& LoadedRecord() const { return loadedRecord_; }
    const DiscRecord& BaselineRecord() const { return baselineRecord_; }
    bool RecordChanged() const { return recordChanged_; }

    QLineEdit* ArtistEdit() const { return artist_; }
    QLineEdit* TitleEdit() const { return title_; }
    QComboBox* CategoryList() const { return categories_; }
    QComboBox* PurchaseList() const { return purchaseNotes_; }
    QComboBox* CostList() const { return costs_; }
    QListWidget* SongList() const { return songs_; }
    QLabel* SongCountText() const { return songCount_; }
    QLabel* LengthText() const { return length_; }

    // The buttons.
    void Save();
    void Delete();
    void NewCategory();
    void NewPurchaseNote();
    void NewCost();
    // Cancel, Escape and the close box.
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Fill();
    // What the user left in the controls, into the buffer and the baseline record.
    void CollectInput();
    // False when this dialog went while the library showed a failure.
    bool WriteRecord();
    // Runs `dialog` (made on the heap with this dialog as parent) modally and deletes it; false
    // when this dialog went meanwhile.
    bool RunNested(QDialog* dialog);
    void EditSongTitle();
    // Runs `dialog` and puts what it returned in `list` and `combo`.
    template <class Dialog>
    void AddNewValue(PickList& list, QComboBox* combo);

    DiskEditBuffer& buffer_;
    int32_t recordNumber_;
    PickLists& lists_;
    DisksWindowHost& host_;
    DiscRecord loadedRecord_;
    DiscRecord baselineRecord_;
    bool recordChanged_ = false;
    // The cost list's text for the stored cost as the dialog opened: cut to 6 characters, it
    // may stand for a cost it cannot give back, so only another choice is converted.
    std::string costShown_;

    QLineEdit* artist_;
    QLineEdit* title_;
    QComboBox* categories_;
    QComboBox* purchaseNotes_;
    QComboBox* costs_;
    QListWidget* songs_;
    QLabel* songCount_;
    QLabel* length_;
};
