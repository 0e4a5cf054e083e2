/*
 * Builds the open or the save form from its own form file, then finds the shared widgets by object
 * name, so the same code drives both kinds. FillLists lists a path text through ListFiles and
 * refreshes the lists, the shown folder and the edit. Single-clicking a list item only rewrites
 * the edit. A double click, or OK, acts on the text: it enters a folder, lists a pattern again, or
 * returns the file. Losing focus clears a list's selection with its signals blocked, so the edit
 * is left alone.
 */
#include "tools/file_dialog.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "common_look/dialog_look.h"
#include "platform/message_box.h"
#include "resources/plavona_resources.h"
#include "tools/file_listing.h"
#include "ui_fileopen.h"
#include "ui_filesave.h"

namespace {

// Typed and starting texts are cut to this many characters.
constexpr int kPathLength = 79;
constexpr int kExtensionLength = 4;
// Items show bracketed or lowered names, so the name found on disk is kept under this role and is
// what gets used.
constexpr int kRealNameRole = Qt::UserRole;

// The folder the last dialog showed; the next one starts there.
QString& RememberedDirectory() {
    // This is set once, on the first call, to the process's current directory; each successful
    // FillLists then overwrites it.
    static QString directory = QDir::currentPath();
    return directory;
}

// From the first "." of the last component, unless that holds a wildcard.
QString ExtensionOf(const QString& pathText) {
    const QString last = LastComponent(pathText);
    const qsizetype dot = last.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        return {};
    }
    // The extension is at most four characters, dot included: "*.EXE" gives ".EXE", "a.tar.gz"
    // gives ".tar", and "*.*" gives ".*", which the wildcard check turns into empty.
    const QString extension = last.mid(dot).left(kExtensionLength);
    if (extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?'))) {
        return {};
    }
    return extension;
}

bool HasWildcard(const QString& text) {
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
}

void Fill(QListWidget* list, const QString& directory, const QStringList& names, bool bracketed) {
    list->clear();
    for (const QString& name : names) {
        const QString shown =
            name == QLatin1String("..") ? name : LowerCaseWhereSame(directory, name);
        auto* item = new QListWidgetItem(
            bracketed ? QLatin1Char('[') + shown + QLatin1Char(']') : shown, list);
        item->setData(kRealNameRole, name);
    }
}

QString SelectedName(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // Only the first selected item counts.
    return selected.isEmpty() ? QString() : selected.first()->data(kRealNameRole).toString();
}

}  // namespace

FileDialog::FileDialog(QWidget* parent, FileDialogKind kind, const QString& initialPath,
                       const QString& startDirectory)
    : QDialog(parent), kind_(kind), path_(initialPath) {
    EnsurePlavonaResources();
    if (kind == FileDialogKind::Open) {
        Ui::FILEOPEN ui;
        ui.setupUi(this);
        fileList_ = ui.fileList;
    } else {
        Ui::FILESAVE ui;
        ui.setupUi(this);
    }
    // Both forms name these widgets alike; fileList_ is assigned only in the open branch, so it
    // stays null for save.
    fileNameEdit_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    directoryText_ = findChild<QLabel*>(QStringLiteral("directoryText"));
    directoryList_ = findChild<QListWidget*>(QStringLiteral("directoryList"));
    okButton_ = findChild<QPushButton*>(QStringLiteral("okButton"));
    auto* cancel = findChild<QPushButton*>(QStringLiteral("cancelButton"));

    connect(fileNameEdit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { okButton_->setEnabled(!text.isEmpty()); });
    connect(okButton_, &QPushButton::clicked, this, &FileDialog::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (fileList_ != nullptr) {
        connect(fileList_, &QListWidget::itemSelectionChanged, this, &FileDialog::FileSelected);
        // A double click acts as picking the file and then pressing OK.
        connect(fileList_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
            FileChosen(item->data(kRealNameRole).toString());
            Ok();
        });
        fileList_->installEventFilter(this);
    }
    connect(directoryList_, &QListWidget::itemSelectionChanged, this,
            &FileDialog::DirectorySelected);
    connect(directoryList_, &QListWidget::itemDoubleClicked, this,
            &FileDialog::DirectoryDoubleClicked);
    directoryList_->installEventFilter(this);

    directory_ = RememberedDirectory();
    if (!startDirectory.isEmpty() && QFileInfo(startDirectory).isDir()) {
        directory_ = QFileInfo(startDirectory).absoluteFilePath();
    }
    if (!QFileInfo(directory_).isDir()) {
        directory_ = QDir::homePath();  // the folder shown last is gone
    }
    // The default extension comes from the starting text before any fallback, so it stays the
    // caller's even when "*.*" is listed instead.
    currentPath_ = initialPath.left(kPathLength);
    defaultExtension_ = ExtensionOf(currentPath_);
    if (!FillLists(currentPath_)) {
        currentPath_ = QStringLiteral("*.*");
        FillLists(currentPath_);
    }
    okButton_->setEnabled(!fileNameEdit_->text().isEmpty());
    fileNameEdit_->selectAll();
    fileNameEdit_->setFocus();
    ApplyDialogLook(this, DialogFill::Inset, DialogColouring::Full);
}

bool FileDialog::FillLists(const QString& pathText) {
    const std::optional<FileListing> listing =
        ListFiles(directory_, pathText, kind_ == FileDialogKind::Open);
    if (!listing) {
        return false;
    }
    // ListFiles resolves relative parts, so directory_ and the remembered folder always hold the
    // absolute folder.
    directory_ = listing->directory;
    RememberedDirectory() = directory_;
    directoryText_->setText(LowerCaseWhereSame(directory_, directory_));
    if (fileList_ != nullptr) {
        Fill(fileList_, directory_, listing->files, false);
    }
    Fill(directoryList_, directory_, listing->directories, true);
    fileSpec_ = listing->lastComponent;
    currentPath_ = fileSpec_;
    ShowInEdit(currentPath_);
    return true;
}

void FileDialog::ShowInEdit(const QString& text) {
    fileNameEdit_->setText(LowerCaseWhereSame(directory_, text));
    fileNameEdit_->selectAll();
}

void FileDialog::FileSelected() {
    const QString name = SelectedName(fileList_);
    if (!name.isEmpty()) {
        FileChosen(name);
    }
}

void FileDialog::FileChosen(const QString& name) {
    currentPath_ = name;
    ShowInEdit(currentPath_);
}

void FileDialog::DirectorySelected() {
    const QString name = SelectedName(directoryList_);
    if (!name.isEmpty()) {
        DirectoryChosen(name);
    }
}

void FileDialog::DirectoryChosen(const QString& name) {
    currentPath_ = name + QLatin1Char('/') + fileSpec_;
    ShowInEdit(currentPath_);
}

void FileDialog::DirectoryDoubleClicked(QListWidgetItem* item) {
    DirectoryChosen(item->data(kRealNameRole).toString());
    // When the folder cannot be listed, the composed path is left in the edit and a beep sounds.
    if (!FillLists(currentPath_)) {
        QApplication::beep();
    }
}

void FileDialog::Ok() {
    QString text = fileNameEdit_->text().left(kPathLength);
    if (text.isEmpty()) {
        return;
    }
    // With the folder list focused, the text is always listed again rather than returned.
    const bool directoryListFocused = directoryList_->hasFocus();
    if (!text.endsWith(QLatin1Char('/')) && !HasWildcard(text) && !directoryListFocused) {
        // A name that opens as a folder is a folder to go into, not the file to return.
        if (FillLists(text + QLatin1Char('/') + fileSpec_)) {
            return;
        }
        QString full = QDir::cleanPath(QDir(directory_).absoluteFilePath(text));
        // Under the programs' pattern, an executable named exactly gets no ".EXE"; "notes" that
        // names nothing becomes "notes.EXE", shown lowered as "notes.exe".
        const bool programNamed =
            IsProgramPattern(QLatin1Char('*') + defaultExtension_) && NamesProgram(full);
        if (!LastComponent(full).contains(QLatin1Char('.')) && !programNamed) {
            full += defaultExtension_;
        }
        const QString chosen = LowerCaseWhereSame(directory_, full);
        // Anything but Yes keeps the dialog open with the name selected for retyping.
        if (kind_ == FileDialogKind::Save && QFileInfo::exists(chosen) &&
            MessageBox(this, QStringLiteral("%1 already exists. Replace it?").arg(chosen),
                       windowTitle(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            fileNameEdit_->selectAll();
            fileNameEdit_->setFocus();
            return;
        }
        path_ = chosen;
        accept();
        return;
    }
    if (text.endsWith(QLatin1Char('/'))) {
        text += fileSpec_;
    }
    if (!FillLists(text)) {
        QApplication::beep();
    }
    fileNameEdit_->selectAll();
    fileNameEdit_->setFocus();
}

bool FileDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (auto* list = qobject_cast<QListWidget*>(watched)) {
            // Blocking signals keeps the cleared selection from firing the selection handlers,
            // which would rewrite the edit.
            QSignalBlocker quiet(list);
            list->clearSelection();
            list->viewport()->update();
        }
    }
    return QDialog::eventFilter(watched, event);
}
