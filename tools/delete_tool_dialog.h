#pragma once
// "Delete a Tool": the user's tools by their menu texts, in slot order; OK with one selected
// names it, anything else names none.
#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;

class DeleteToolDialog : public QDialog {
  public:
    DeleteToolDialog(QWidget* parent, const QStringList& menuTexts);

    bool Selected() const { return selected_; }
    // The selected item's position in the list plus 1, and its text.
    int SelectedIndex() const { return selectedIndex_; }
    const QString& SelectedText() const { return selectedText_; }

    QListWidget* ToolList() const { return toolList_; }

  private:
    void Ok();

    bool selected_ = false;
    int selectedIndex_ = 0;
    QString selectedText_;
    QListWidget* toolList_;
};
