#pragma once
// Several releases fit the disc: the person picks the one that is theirs, or none.
#include <QDialog>
#include <optional>
#include <vector>

#include "lookup/found_release.h"

class QPushButton;
class QTreeWidget;

class ReleaseChoiceDialog : public QDialog {
  public:
    ReleaseChoiceDialog(const std::vector<FoundRelease>& releases, QWidget* parent);
    // The row chosen, after Accepted.
    std::optional<size_t> Chosen() const;

    QTreeWidget* List() const { return list_; }
    QPushButton* UseButton() const { return use_; }
    QPushButton* CancelButton() const { return cancel_; }

  private:
    QTreeWidget* list_;
    QPushButton* use_;
    QPushButton* cancel_;
};

// Runs the dialog modally over `parent`; nothing when the person cancels.
std::optional<size_t> ChooseRelease(const std::vector<FoundRelease>& releases, QWidget* parent);
