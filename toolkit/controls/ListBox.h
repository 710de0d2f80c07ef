#pragma once

#include "toolkit/controls/Control.h"

#include <string>
#include <vector>

class QListWidget;

namespace toolkit {

/// A scrolling list of text items, one per line, of which the user selects one or, when
/// several are allowed, any number (each click then selects or deselects an item).
class ListBox : public Control {
public:
    explicit ListBox(QWidget* parent);
    ~ListBox() override;

    /// Replaces the items; none is selected afterwards.
    void setItems(const std::vector<std::string>& items);
    /// The items' texts, in order.
    std::vector<std::string> items() const;
    /// Lets the user select several items at once; otherwise a click selects only its item.
    void setMultipleSelection(bool multiple);
    /// The selected items from 0, in rising order.
    std::vector<int> selectedItems() const;
    /// Selects exactly the given items; those outside the list are passed over, and only the
    /// lowest is kept while several are not allowed.
    void setSelectedItems(const std::vector<int>& items);

private:
    QListWidget* list_;
};

} // namespace toolkit
