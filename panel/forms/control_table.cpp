/*
 * Turns the rows of a table into child widgets in a single pass, then links their tab order. Each
 * row's widget is made for its kind, named, placed relative to its parent and entered in a hash,
 * where later rows look up their frame. Qt parentage owns the widgets; the returned hash holds
 * plain pointers.
 */
#include "control_table.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "caption_label.h"
#include "drop_down_list.h"
#include "option_button.h"
#include "system_colours.h"
#include "twips.h"

namespace forms {

namespace {

QWidget* MakeControl(const ControlDef& row, QWidget* parent) {
  const QString caption = QString::fromLatin1(row.caption);
  switch (row.kind) {
    case ControlKind::kFrame: {
      auto* frame = new QGroupBox(caption, parent);
      frame->setFocusPolicy(Qt::NoFocus);
      return frame;
    }
    case ControlKind::kLabel: {
      auto* label = new CaptionLabel(caption, parent);
      label->setFocusPolicy(Qt::NoFocus);
      return label;
    }
    case ControlKind::kTextBox: {
      auto* box = new QLineEdit(caption, parent);
      // An empty alignment leaves the box with the one QLineEdit starts with.
      if (row.alignment != Qt::Alignment()) box->setAlignment(row.alignment);
      box->setReadOnly(row.readOnly);
      if (row.back) SetBackColour(box, *row.back);
      return box;
    }
    case ControlKind::kCommandButton:
      return new QPushButton(caption, parent);
    case ControlKind::kOptionButton: {
      auto* option = new OptionButton(caption, parent);
      option->setChecked(row.selected);
      return option;
    }
    case ControlKind::kPushOption: {
      auto* option = new QPushButton(caption, parent);
      option->setCheckable(true);
      option->setChecked(row.selected);
      return option;
    }
    case ControlKind::kDropDownList: {
      auto* list = new DropDownList(parent);
      if (row.back) list->SetBackColour(*row.back);
      return list;
    }
  }
  // Reached only by a value outside the enumerators, since every case returns.
  throw std::logic_error("unknown control kind");
}

}  // namespace

QHash<QString, QWidget*> BuildControls(QWidget* window, std::span<const ControlDef> table) {
  QHash<QString, QWidget*> controls;
  std::vector<std::pair<int, QWidget*>> focusable;
  for (const ControlDef& row : table) {
    const QString name = QString::fromLatin1(row.name);
    QWidget* parent = window;
    if (row.frame != nullptr) {
      // Finds only frames from earlier rows; an unknown name gives nullptr, which would otherwise
      // make a parentless widget.
      parent = controls.value(QString::fromLatin1(row.frame));
      if (parent == nullptr) throw std::logic_error("frame listed after what it holds");
    }
    QWidget* control = MakeControl(row, parent);
    control->setObjectName(name);
    control->setGeometry(TwipsToPixels(row.left), TwipsToPixels(row.top), TwipsToPixels(row.width),
                         TwipsToPixels(row.height));
    // Frames and labels were set to NoFocus, so they drop out here whatever their tab number.
    if ((control->focusPolicy() & Qt::TabFocus) != 0) focusable.emplace_back(row.tab, control);
    controls.insert(name, control);
  }
  // Rows with equal tab numbers keep their table order; tabs 2, 0, 1 chain the second row, the
  // third, then the first.
  std::stable_sort(focusable.begin(), focusable.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < focusable.size(); ++i) {
    QWidget::setTabOrder(focusable[i - 1].second, focusable[i].second);
  }
  return controls;
}

}  // namespace forms
