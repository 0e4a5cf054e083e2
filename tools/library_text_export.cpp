/*
 * Names the file through the save kind of the file dialog, writes the library under a wait cursor,
 * and then reports the outcome. The list of left-out records is shown whether or not the write
 * succeeded, and an error box follows when it failed.
 */
#include "tools/library_text_export.h"

#include <QDialog>
#include <QFile>
#include <string>

#include "library/library.h"
#include "library/library_disc_walk.h"
#include "library/library_export.h"
#include "platform/cursors.h"
#include "platform/message_box.h"
#include "tools/file_dialog.h"

void LibraryTextExport::ExportToText() {
    if (!LibraryIsOpen()) {
        return;
    }
    // An empty starting text gives no default extension, so a typed name is used as typed.
    FileDialog files(owner_(), FileDialogKind::Save, QString());
    if (files.exec() != QDialog::Accepted) {
        return;
    }
    std::string error;
    bool written = false;
    std::vector<LeftOutRecord> leftOut;
    {
        // The wait cursor lasts only for the write and is gone before any message shows.
        WaitCursor wait;
        written = ExportLibraryText(QFile::encodeName(files.path()).toStdString(), error, nullptr,
                                    &leftOut);
    }
    ShowLeftOutRecords(leftOut);
    if (!written) {
        MessageBox(owner_(),
                   QStringLiteral("Unable to export the library to text: %1")
                       .arg(QString::fromStdString(error)),
                   QStringLiteral("Plavona Message"), MB_OK | MB_ICONSTOP);
    }
}
