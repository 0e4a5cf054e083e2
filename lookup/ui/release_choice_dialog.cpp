/*
 * Lets the person pick one of several releases. ReleaseChoiceDialog shows one row per FoundRelease
 * in the order given, so a row's index is the release's index in the vector. Chosen maps the
 * current row back to that index, and ChooseRelease runs the dialog modally and returns that index
 * only when the person accepts.
 */
#include "lookup/ui/release_choice_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common_look/dialog_look.h"

ReleaseChoiceDialog::ReleaseChoiceDialog(const std::vector<FoundRelease>& releases, QWidget* parent)
    : QDialog(parent),
      list_(new QTreeWidget(this)),
      use_(new QPushButton(QStringLiteral("&Use"), this)),
      cancel_(new QPushButton(QStringLiteral("&Cancel"), this)) {
    setWindowTitle(QStringLiteral("Choose the Disk"));
    auto* label = new QLabel(QStringLiteral("More than one disk fits. Choose yours:"), this);
    label->setBuddy(list_);
    list_->setObjectName(QStringLiteral("releases"));
    list_->setAccessibleName(QStringLiteral("Disks found online"));
    list_->setRootIsDecorated(false);
    list_->setAllColumnsShowFocus(true);
    list_->setHeaderLabels({QStringLiteral("Artist"), QStringLiteral("Title"),
                            QStringLiteral("Year"), QStringLiteral("Country"),
                            QStringLiteral("Songs")});
    for (const FoundRelease& release : releases) {
        auto* row =
            new QTreeWidgetItem(list_, {release.artist, release.title, release.year,
                                        release.country, QString::number(release.trackCount)});
        // The tooltip on the Title column names the service the release came from.
        row->setToolTip(1, release.source);
    }
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The first row starts out current, so Use works without a click. With an empty vector
    // topLevelItem(0) is null, no row is current, and Chosen gives nothing.
    list_->setCurrentItem(list_->topLevelItem(0));
    use_->setAccessibleName(QStringLiteral("Use"));
    cancel_->setAccessibleName(QStringLiteral("Cancel"));
    // Enter presses Use.
    use_->setDefault(true);
    connect(use_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click makes its row current and then accepts, so Chosen returns that row.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(use_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(560, 240);
    ApplyDialogLook(this, DialogFill::Inset, DialogColouring::Full);
}

std::optional<size_t> ReleaseChoiceDialog::Chosen() const {
    QTreeWidgetItem* current = list_->currentItem();
    if (current == nullptr) {
        return std::nullopt;
    }
    // Rows are only ever top-level items, so the top-level index is the position in the vector.
    return static_cast<size_t>(list_->indexOfTopLevelItem(current));
}

std::optional<size_t> ChooseRelease(const std::vector<FoundRelease>& releases, QWidget* parent) {
    ReleaseChoiceDialog dialog(releases, parent);
    // Cancel, Escape or closing the window gives no choice.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Chosen();
}
