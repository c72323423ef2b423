/*
 * Builds a nested Qt layout for a container's children from the model's alignment and size hints.
 * layoutChildren gets each child's view from the window, reparents and sizes the widget through
 * applySizeHints, and sorts it by its align into top, bottom, left, right and flow lists, plus one
 * client. Top bars stack above and bottom bars below, with left and right bars beside a center
 * column. That column holds the flow, laid out by rowsLayout or lineLayout according to the
 * container's arrange, followed by the client. The `grows` flags passed by reference decide
 * whether a trailing stretch keeps content at the top or the content takes the spare room. Sizes
 * come from font metrics, so they follow the font in use.
 */
#include "platform/qt/layout.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/qt/form_window.h"
#include "platform/qt/view.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grids.h"
#include "platform/ui/property_grid.h"
#include "platform/ui/table_view.h"

namespace korva::qt {

namespace {

// Gap between lines of the Rows grid and of the center column; the column spacing separates
// controls on one line and is doubled to 12 between captions and editors.
constexpr int kLineSpacing = 5;
constexpr int kColumnSpacing = 6;

// One child as layoutChildren found it: its model control, the view window.ensureView returned,
// and that view's widget.
struct Item {
  ui::Control* control;
  ControlView* view;
  QWidget* widget;
};

// Kinds whose hinted width is fixed rather than a minimum, and which get a default width (design
// or 14 characters) when there is no hint.
bool isInputKind(const ui::Control& c) {
  return dynamic_cast<const ui::Edit*>(&c) || dynamic_cast<const ui::ComboBox*>(&c) ||
         dynamic_cast<const ui::DBLookupComboBox*>(&c);
}

// Kinds that take heightLines as a minimum row count and get at least six lines of height without
// one.
bool isGridKind(const ui::Control& c) {
  return dynamic_cast<const ui::DBGrid*>(&c) || dynamic_cast<const ui::DBTableView*>(&c) ||
         dynamic_cast<const ui::DBPropertyGrid*>(&c);
}

// Design pixels were meant for a smaller font than today's desktops use.
int scaledDesignPixels(const QWidget& widget, int pixels) {
  // Example: an average character width of 7 turns 100 design pixels into 100*7/5 = 140; averages
  // below 5 are clamped to 5, so scaling never shrinks a size.
  const int avg = QFontMetrics(widget.font()).averageCharWidth();
  return pixels * std::max(avg, 5) / 5;
}

int linesHeight(const QWidget& widget, int lines) {
  // Example: a line spacing of 16 and 4 lines give 16*4+10 = 74 pixels.
  return QFontMetrics(widget.font()).lineSpacing() * lines + 10;
}

// Width and height from the hints (or the design size); what the kind shows by default
// otherwise.
void applySizeHints(const Item& item) {
  ui::Control& c = *item.control;
  QWidget& w = *item.widget;
  const ui::LayoutHint& hint = c.layout();
  const bool input = isInputKind(c);
  const bool memo = dynamic_cast<const ui::Memo*>(&c) != nullptr;
  // The 24 extra pixels apply only when the widget really is a QComboBox, and they are added to
  // every character-based width below.
  const int comboExtra = qobject_cast<QComboBox*>(&w) ? 24 : 0;

  // Width.
  if (hint.stretch || item.view->growsHorizontally()) {
    // A stretching control expands; its widthChars, if given, becomes only a minimum, and without
    // it the minimum is reset to 0.
    w.setMinimumWidth(hint.widthChars > 0 ? charsWidth(w, hint.widthChars) + comboExtra : 0);
    w.setMaximumWidth(QWIDGETSIZE_MAX);
    w.setSizePolicy(QSizePolicy::Expanding, w.sizePolicy().verticalPolicy());
  } else if (hint.widthChars > 0) {
    const int width = charsWidth(w, hint.widthChars) + comboExtra;
    // Inputs and speed buttons keep exactly the hinted width; other kinds may grow past it.
    if (input || dynamic_cast<const ui::SpeedButton*>(&c)) {
      w.setFixedWidth(width);
    } else {
      w.setMinimumWidth(width);
    }
  } else if (c.width() > 0 && (input && !memo)) {
    w.setFixedWidth(scaledDesignPixels(w, c.width()));
  } else if (input && !memo) {
    w.setFixedWidth(charsWidth(w, 14) + comboExtra);
  }

  // Height.
  if (hint.heightLines > 0 && (memo || isGridKind(c))) {
    if (memo) {
      w.setFixedHeight(linesHeight(w, hint.heightLines));
    } else {
      // A grid shows at least that many rows and grows with the window.
      w.setMinimumHeight(linesHeight(w, hint.heightLines + 1) + 8);
    }
  } else if (memo && !item.view->growsVertically()) {
    w.setFixedHeight(c.height() > 0 ? scaledDesignPixels(w, c.height()) : linesHeight(w, 4));
  } else if (memo) {
    w.setMinimumHeight(linesHeight(w, 3));
  } else if (isGridKind(c)) {
    w.setMinimumHeight(linesHeight(w, 6));
  }
}

bool growsVertically(const Item& item) {
  return item.view->growsVertically();
}
// The stretch hint makes a control grow sideways even when its view doesn't; vertical growth comes
// from the view alone.
bool growsHorizontally(const Item& item) {
  return item.control->layout().stretch || item.view->growsHorizontally();
}

// A line starts with its caption when a plain label comes first and something follows it.
bool leadsWithLabel(const std::vector<Item>& line) {
  // A lone label is not a caption, nor is a DBText or a stretching label; for example [Label,
  // Edit] leads with its caption while [Label] alone does not.
  if (line.size() < 2) return false;
  const ui::Control& first = *line.front().control;
  return dynamic_cast<const ui::Label*>(&first) && !dynamic_cast<const ui::DBText*>(&first) &&
         !first.layout().stretch;
}

// Lines of a Rows container: a control starts a new line unless it asks for the previous one.
std::vector<std::vector<Item>> splitLines(const std::vector<Item>& items) {
  std::vector<std::vector<Item>> lines;
  for (const Item& item : items) {
    // The first item always opens a line, so a sameLine flag on it is ignored.
    if (lines.empty() || !item.control->layout().sameLine) lines.emplace_back();
    lines.back().push_back(item);
  }
  return lines;
}

// Rows: a grid whose first column holds the captions, so the editors line up.
QLayout* rowsLayout(const std::vector<Item>& items, bool& grows) {
  // Column 0 holds the captions and column 1 (stretch 1) the rest of each line in a horizontal
  // box; a line without a caption spans both columns. `grows` is only ever set to true here, never
  // cleared.
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(kColumnSpacing * 2);
  grid->setVerticalSpacing(kLineSpacing);
  grid->setColumnStretch(1, 1);
  int row = 0;
  for (const auto& line : splitLines(items)) {
    const bool leading = leadsWithLabel(line);
    bool lineGrowsV = false;
    bool lineGrowsH = false;
    for (const Item& item : line) {
      lineGrowsV = lineGrowsV || growsVertically(item);
      lineGrowsH = lineGrowsH || growsHorizontally(item);
    }
    std::size_t first = 0;
    if (leading) {
      // Beside a tall editor the caption stands at its first line.
      const bool tall = std::any_of(line.begin() + 1, line.end(), [](const Item& item) {
        // A size hint over three font heights counts as tall (a memo, say); such lines and growing
        // ones put the caption at the top with 4 pixels of top margin, level with the editor's
        // first line.
        return item.widget->sizeHint().height() > 3 * item.widget->fontMetrics().height();
      });
      grid->addWidget(line.front().widget, row, 0,
                      Qt::AlignLeft | (lineGrowsV || tall ? Qt::AlignTop : Qt::AlignVCenter));
      if (lineGrowsV || tall) line.front().widget->setContentsMargins(0, 4, 0, 0);
      first = 1;
    }
    auto* box = new QHBoxLayout;
    box->setSpacing(kColumnSpacing);
    for (std::size_t i = first; i < line.size(); ++i) {
      const Item& item = line[i];
      box->addWidget(item.widget, growsHorizontally(item) ? 1 : 0);
    }
    // When nothing on the line grows sideways, a trailing stretch keeps its controls at the left.
    if (!lineGrowsH) box->addStretch(1);
    if (leading) {
      grid->addLayout(box, row, 1);
    } else {
      grid->addLayout(box, row, 0, 1, 2);
    }
    if (lineGrowsV) {
      // Only lines that grow vertically share the grid's spare height.
      grid->setRowStretch(row, 1);
      grows = true;
    }
    ++row;
  }
  return grid;
}

// Line: everything side by side; a row of push buttons sits on the right, as dialogs do.
QLayout* lineLayout(const std::vector<Item>& items, bool& grows, int spacing) {
  auto* box = new QHBoxLayout;
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(spacing);
  // Starts false for an empty list, so an empty line gets no leading stretch.
  bool allButtons = !items.empty();
  bool anyGrows = false;
  for (const Item& item : items) {
    allButtons = allButtons && dynamic_cast<const ui::Button*>(item.control);
    anyGrows = anyGrows || growsHorizontally(item);
    grows = grows || growsVertically(item);
  }
  // A line made only of buttons gets a stretch in front, which pushes them to the right.
  if (allButtons) box->addStretch(1);
  for (const Item& item : items) {
    // A bevel gets 2 pixels of space on each side and no stretch factor.
    if (dynamic_cast<const ui::Bevel*>(item.control)) {
      box->addSpacing(2);
      box->addWidget(item.widget);
      box->addSpacing(2);
      continue;
    }
    box->addWidget(item.widget, growsHorizontally(item) ? 1 : 0);
  }
  if (!allButtons && !anyGrows) box->addStretch(1);
  return box;
}

// The first kind that matches wins; any other container gets 4 pixels on each side.
QMargins marginsFor(const ui::Control& container) {
  if (dynamic_cast<const ui::ToolBar*>(&container)) return {2, 2, 2, 2};
  if (dynamic_cast<const ui::Form*>(&container)) return {8, 8, 8, 8};
  if (dynamic_cast<const ui::TabSheet*>(&container)) return {10, 10, 10, 10};
  if (dynamic_cast<const ui::GroupBox*>(&container)) return {8, 6, 8, 8};
  if (dynamic_cast<const ui::TabControl*>(&container)) return {8, 8, 8, 8};
  return {4, 4, 4, 4};
}

}  // namespace

int charsWidth(const QWidget& widget, int chars) {
  // Example: an average width of 7 and 10 characters give 7*10+14 = 84 pixels.
  return QFontMetrics(widget.font()).averageCharWidth() * chars + 14;
}

void layoutChildren(FormWindow& window, ui::Control& container, QWidget& area) {
  // Deleting the old layout lets a container be laid out again; its widgets survive because they
  // are children of `area`, not of the layout.
  delete area.layout();

  std::vector<Item> tops, bottoms, lefts, rights, flow;
  Item client{nullptr, nullptr, nullptr};
  for (ui::Control* child : container.controls()) {
    ControlView* view = window.ensureView(*child);
    // Children without a view or widget are skipped and take no room.
    if (!view || !view->widget()) continue;
    QWidget* widget = view->widget();
    if (widget->parentWidget() != &area) widget->setParent(&area);
    widget->setVisible(child->visible());
    const Item item{child, view, widget};
    applySizeHints(item);
    switch (child->align()) {
      case ui::Align::Top:
        tops.push_back(item);
        break;
      case ui::Align::Bottom:
        bottoms.push_back(item);
        break;
      case ui::Align::Left:
        lefts.push_back(item);
        break;
      case ui::Align::Right:
        rights.push_back(item);
        break;
      case ui::Align::Client:
        // Only the first Client child fills the middle; any later one flows with the unaligned
        // children.
        if (!client.control) {
          client = item;
        } else {
          flow.push_back(item);
        }
        break;
      case ui::Align::None:
        flow.push_back(item);
        break;
    }
  }

  // Passing `area` installs `outer` as its layout.
  auto* outer = new QVBoxLayout(&area);
  const bool toolBar = dynamic_cast<ui::ToolBar*>(&container) != nullptr;
  const bool docked = !tops.empty() || !bottoms.empty() || !lefts.empty() || !rights.empty();
  // Docked bars touch the window's edges; what is in the middle keeps its margins.
  outer->setContentsMargins(docked ? QMargins() : marginsFor(container));
  outer->setSpacing(docked ? 0 : kLineSpacing);

  for (const Item& item : tops) {
    // Top and bottom bars keep a fixed height and take only width.
    item.widget->setSizePolicy(item.widget->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    outer->addWidget(item.widget);
  }

  auto* center = new QVBoxLayout;
  center->setContentsMargins(docked ? marginsFor(container) : QMargins());
  center->setSpacing(kLineSpacing);
  bool grows = false;
  if (!flow.empty()) {
    const bool line = container.arrange() == ui::Arrange::Line;
    bool flowGrows = false;
    // A toolbar's controls stand 1 pixel apart.
    QLayout* inner = line ? lineLayout(flow, flowGrows, toolBar ? 1 : kColumnSpacing)
                          : rowsLayout(flow, flowGrows);
    center->addLayout(inner, flowGrows ? 1 : 0);
    grows = flowGrows;
  }
  if (client.control) {
    center->addWidget(client.widget, 1);
    grows = true;
  }
  // When nothing takes the spare height, a stretch keeps the content at the top; toolbars get no
  // stretch.
  if (!grows && !toolBar) center->addStretch(1);

  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  for (const Item& item : lefts) {
    item.widget->setSizePolicy(QSizePolicy::Fixed, item.widget->sizePolicy().verticalPolicy());
    middle->addWidget(item.widget);
  }
  middle->addLayout(center, 1);
  // Right-docked children are added in reverse, so the first of them sits at the outer edge; the
  // bottom bars below are handled the same way.
  for (auto it = rights.rbegin(); it != rights.rend(); ++it) {
    it->widget->setSizePolicy(QSizePolicy::Fixed, it->widget->sizePolicy().verticalPolicy());
    middle->addWidget(it->widget);
  }
  outer->addLayout(middle, 1);

  for (auto it = bottoms.rbegin(); it != bottoms.rend(); ++it) {
    it->widget->setSizePolicy(it->widget->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    outer->addWidget(it->widget);
  }
}

}  // namespace korva::qt
