#pragma once
// "Choose Category Filter": "(All Categorys)" and then the category pick list, in list order. OK
// turns the filter on for the chosen category (an empty one for "(No Category)"), or notes that
// every category was chosen; Cancel and Escape touch nothing.
#include <QDialog>

#include "library_ui/category_filter.h"

class PickList;
class QComboBox;

inline const char* const kAllCategories = "(All Categorys)";

class CategoryFilterDialog : public QDialog {
  public:
    // Empties the filter record of `state`; OK fills it.
    CategoryFilterDialog(QWidget* parent, CategoryFilterState& state, const PickList& categories);

    QComboBox* CategoryList() const { return categories_; }

  private:
    void Ok();

    CategoryFilterState& state_;
    QComboBox* categories_;
};
