#pragma once

#include "toolkit/controls/Control.h"

#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QGroupBox;

namespace toolkit {

/// A captioned box of mutually exclusive choices, one item per line.
class RadioGroup : public Control {
public:
    explicit RadioGroup(QWidget* parent);
    ~RadioGroup() override;

    void setCaption(const std::string& caption);
    /// Replaces the items; none is checked afterwards.
    void setItems(const std::vector<std::string>& items);
    /// The items' texts, in order.
    std::vector<std::string> items() const;
    /// The checked item from 0, or -1 when none is.
    int itemIndex() const;
    /// Checks an item (-1: none) without calling onClick.
    void setItemIndex(int index);

    /// Called when the user checks an item other than the checked one.
    std::function<void()> onClick;

private:
    void userChecked(int index);

    QGroupBox* box_;
    QButtonGroup* buttons_;
    int itemIndex_ = -1;
};

} // namespace toolkit
