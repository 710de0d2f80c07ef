#include "toolkit/controls/RadioGroup.h"

#include "toolkit/services/EventDispatch.h"
#include "toolkit/services/QtConversion.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace toolkit {

namespace {

constexpr int ItemMargin = 4;

} // namespace

RadioGroup::RadioGroup(QWidget* parent) : Control(new QGroupBox(parent)) {
    box_ = static_cast<QGroupBox*>(widget());
    buttons_ = new QButtonGroup(box_);
    auto* layout = new QVBoxLayout(box_);
    layout->setContentsMargins(ItemMargin, 0, ItemMargin, 0);
    layout->setSpacing(0);
    QObject::connect(buttons_, &QButtonGroup::idClicked, box_,
                     [this](int index) { userChecked(index); });
    showWidget();
}

RadioGroup::~RadioGroup() {
    deleteWidget();
}

void RadioGroup::setCaption(const std::string& caption) {
    box_->setTitle(qt::toQString(caption));
}

void RadioGroup::setItems(const std::vector<std::string>& items) {
    for (QAbstractButton* button : buttons_->buttons()) {
        buttons_->removeButton(button);
        delete button;
    }
    // A new widget joins the window's Tab order at its end; the items go where the group
    // stands instead. Qt orders only widgets that take focus, so the group takes it while
    // its items are put after it.
    const Qt::FocusPolicy policy = box_->focusPolicy();
    box_->setFocusPolicy(Qt::TabFocus);
    QWidget* previous = box_;
    for (std::size_t index = 0; index < items.size(); ++index) {
        auto* button = new QRadioButton(qt::toQString(items[index]), box_);
        buttons_->addButton(button, static_cast<int>(index));
        box_->layout()->addWidget(button);
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
    box_->setFocusPolicy(policy);
    itemIndex_ = -1;
}

std::vector<std::string> RadioGroup::items() const {
    std::vector<std::string> texts;
    for (int index = 0; QAbstractButton* button = buttons_->button(index); ++index) {
        texts.push_back(qt::toStdString(button->text()));
    }
    return texts;
}

int RadioGroup::itemIndex() const {
    return itemIndex_;
}

void RadioGroup::setItemIndex(int index) {
    QAbstractButton* button = buttons_->button(index);
    if (button == nullptr) {
        // An exclusive group cannot be emptied by unchecking its checked button.
        buttons_->setExclusive(false);
        if (QAbstractButton* checked = buttons_->checkedButton()) {
            checked->setChecked(false);
        }
        buttons_->setExclusive(true);
        itemIndex_ = -1;
        return;
    }
    button->setChecked(true);
    itemIndex_ = index;
}

void RadioGroup::userChecked(int index) {
    if (index == itemIndex_) {
        return;
    }
    itemIndex_ = index;
    dispatch(onClick);
}

} // namespace toolkit
