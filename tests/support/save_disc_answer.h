#pragma once
// Answers the Save Disc as Files dialog as a person does, for a ModalDriver: the folder typed into
// its field, then OK clicked or Enter pressed. Any other modal window is closed.
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <utility>

#include "rip_ui/save_disc_dialog.h"

enum class SaveDiscConfirm { ClickOk, PressEnter };

inline std::function<void(QWidget*)> SaveDiscInto(std::filesystem::path folder,
                                                  SaveDiscConfirm confirm) {
    return [folder = std::move(folder), confirm](QWidget* modal) {
        auto* dialog = dynamic_cast<SaveDiscDialog*>(modal);
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        dialog->FolderEdit()->selectAll();
        QTest::keyClicks(dialog->FolderEdit(), QString::fromStdString(folder.string()));
        if (confirm == SaveDiscConfirm::PressEnter) {
            QTest::keyClick(dialog->FolderEdit(), Qt::Key_Return);
        } else {
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        }
    };
}
