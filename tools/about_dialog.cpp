#include "tools/about_dialog.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "common_look/dialog_look.h"
#include "platform/core/memory_info.h"
#include "resources/plavona_resources.h"
#include "ui_about.h"

namespace {

// Free memory is what the kernel could hand out now without swapping, in kilobytes.
QString FreeMemoryText() {
    const int64_t available = std::max<int64_t>(SystemMemoryBytes("MemAvailable"), 0);
    return QStringLiteral("%1k").arg(available / 1024);
}

// The system's resources stood for the share of the window system's heaps still free; here the
// nearest figure is the share of the machine's memory still available.
QString FreeResourcesText() {
    const int64_t available = SystemMemoryBytes("MemAvailable");
    const int64_t total = SystemMemoryBytes("MemTotal");
    const int64_t percent =
        available >= 0 && total > 0 ? std::clamp<int64_t>(available * 100 / total, 0, 100) : 0;
    return QStringLiteral("%1%").arg(percent);
}

}  // namespace

// No caption and no system menu: a border only.
AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint) {
    EnsurePlavonaResources();
    Ui::ABOUT ui;
    ui.setupUi(this);
    freeMemory_ = ui.freeMemoryValue;
    freeResources_ = ui.freeResourcesValue;
    freeMemory_->setText(FreeMemoryText());
    freeResources_->setText(FreeResourcesText());
    connect(ui.okButton, &QPushButton::clicked, this, &QDialog::accept);
    ApplyDialogLook(this, DialogFill::Full, DialogColouring::StaticOnly);
}

// The look has filled the ground; the raised frame goes round it, silver at the top and left,
// black at the bottom and right.
void AboutDialog::paintEvent(QPaintEvent*) {
    using namespace dialog_look;
    QPainter painter(this);
    const int r = width();
    const int b = height();
    LineTo(painter, {1, 2}, {1, b - 1}, kSilver);
    LineTo(painter, {2, 2}, {2, b - 2}, kSilver);
    LineTo(painter, {1, 1}, {r - 1, 1}, kSilver);
    LineTo(painter, {3, 2}, {r - 2, 2}, kSilver);
    LineTo(painter, {0, b - 1}, {r - 1, b - 1}, kBlack);
    LineTo(painter, {0, b - 2}, {r - 1, b - 2}, kBlack);
    LineTo(painter, {1, b - 3}, {r - 1, b - 3}, kBlack);
    LineTo(painter, {r - 2, b - 2}, {r - 2, 2}, kBlack);
    LineTo(painter, {r - 1, b - 1}, {r - 1, 1}, kBlack);
}
