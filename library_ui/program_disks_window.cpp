#include "library_ui/program_disks_window.h"

#include "library_ui/category_filter_dialog.h"
#include "library_ui/library_info_dialog.h"
#include "library_ui/pick_list.h"

ProgramDisksWindow::ProgramDisksWindow(std::unique_ptr<DisksWindowHost> host)
    : host_(std::move(host)) {}

ProgramDisksWindow::~ProgramDisksWindow() {
    Close();
}

void ProgramDisksWindow::Create(int16_t rowsShown) {
    Close();
    // The window is made again because the list changed (a disc deleted, saved, arrived): the
    // count made when the filter was chosen no longer holds.
    if (filter_.categoryFilterOn) {
        filter_.filteredCount = CountInCategory(filter_.filter.category);
    }
    window_ = new DisksWindow(*host_, filter_, rowsShown);
    focusOnShow_ = true;
}

// A window just made takes the keyboard focus when it first shows.
void ProgramDisksWindow::Show() {
    if (!window_) {
        return;
    }
    window_->show();
    if (focusOnShow_) {
        window_->setFocus();
        focusOnShow_ = false;
    }
}

void ProgramDisksWindow::Hide() {
    if (window_) {
        window_->hide();
    }
}

void ProgramDisksWindow::Close() {
    delete window_.data();
}

void ProgramDisksWindow::Focus() {
    if (window_) {
        window_->setFocus();
    }
}

void ProgramDisksWindow::Repaint() {
    if (window_) {
        window_->Resort();
    }
}

// The disc is named as it was when the dialog opened it, so that the player still knows it for
// the disc in the drive after its artist or title was changed.
std::optional<EditedDisc> ProgramDisksWindow::LastEdited() const {
    if (!window_ || !window_->Buffer().filled) {
        return std::nullopt;
    }
    const DiskEditBuffer& buffer = window_->Buffer();
    return EditedDisc{buffer.openedArtist, buffer.openedTitle, buffer.recordNumber};
}

void ProgramDisksWindow::CancelEditDialog() {
    if (window_ && window_->EditDialog() != nullptr) {
        window_->EditDialog()->reject();
    }
}

bool ProgramDisksWindow::ChooseCategoryFilter() {
    if (!window_ || window_->Lists().categoryList.Empty()) {
        return false;
    }
    // Cancel keeps the filter that was in force.
    const CategoryFilterState before = filter_;
    const bool wasOn = filter_.categoryFilterOn;
    filter_.filter = CategoryFilter{};
    CategoryFilterDialog dialog(host_->Area()->window(), filter_, window_->Lists().categoryList);
    if (dialog.exec() != QDialog::Accepted) {
        filter_ = before;
        return false;
    }
    if (filter_.categoryFilterOn && !filter_.allCategoriesChosen) {
        filter_.filteredCount = CountInCategory(filter_.filter.category);
        return true;
    }
    if (filter_.categoryFilterOn && filter_.allCategoriesChosen) {
        filter_.categoryFilterOn = false;
        filter_.allCategoriesChosen = false;
        filter_.filter = CategoryFilter{};
        // With no filter in force before, the window already lists every disc.
        return wasOn;
    }
    return false;
}

void ProgramDisksWindow::ShowLibraryInformation() {
    LibraryInfoDialog dialog(host_->Area()->window());
    dialog.exec();
}

std::string ProgramDisksWindow::CurrentRip() {
    return window_ ? window_->CurrentRip() : std::string();
}
