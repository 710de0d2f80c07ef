/*
 * Presents a QListWidget as a list of strings whose rows are numbered from 0. The selection is not
 * stored here but read from the widget's items each time, and the widget's selection mode tells
 * whether several rows may be selected.
 */
#include "toolkit/controls/ListBox.h"

#include "toolkit/services/QtConversion.h"

#include <QListWidget>

#include <algorithm>

namespace toolkit {

ListBox::ListBox(QWidget* parent) : Control(new QListWidget(parent)) {
    list_ = static_cast<QListWidget*>(widget());
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    showWidget();
}

ListBox::~ListBox() {
    deleteWidget();
}

void ListBox::setItems(const std::vector<std::string>& items) {
    list_->clear();
    for (const std::string& item : items) {
        list_->addItem(qt::toQString(item));
    }
}

std::vector<std::string> ListBox::items() const {
    std::vector<std::string> texts;
    for (int row = 0; row < list_->count(); ++row) {
        texts.push_back(qt::toStdString(list_->item(row)->text()));
    }
    return texts;
}

void ListBox::setMultipleSelection(bool multiple) {
    list_->setSelectionMode(multiple ? QAbstractItemView::MultiSelection
                                     : QAbstractItemView::SingleSelection);
    // Items selected earlier are cut down to the lowest, so 1, 3 and 4 become 1. The new mode must
    // be set before this, as setSelectedItems reads it.
    if (!multiple) {
        const std::vector<int> selected = selectedItems();
        setSelectedItems(selected.empty() ? selected : std::vector<int>{selected.front()});
    }
}

std::vector<int> ListBox::selectedItems() const {
    std::vector<int> rows;
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->isSelected()) {
            rows.push_back(row);
        }
    }
    return rows;
}

void ListBox::setSelectedItems(const std::vector<int>& items) {
    const bool multiple = list_->selectionMode() == QAbstractItemView::MultiSelection;
    bool kept = false;
    // Walking the rows rather than the given numbers passes over duplicates and numbers outside
    // the list. With 5 and 2 given in single selection, row 2 comes first and sets kept, so row 5
    // stays unselected.
    for (int row = 0; row < list_->count(); ++row) {
        const bool wanted = std::find(items.begin(), items.end(), row) != items.end();
        list_->item(row)->setSelected(wanted && (multiple || !kept));
        kept = kept || wanted;
    }
}

} // namespace toolkit
