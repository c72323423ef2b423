/*
 * Shows the model's two grid controls as QTableView widgets. Each view pairs the table with a
 * QAbstractTableModel subclass that reads columns, row counts and cell text from the control, and
 * with a CellDelegate whose callbacks hand edited text back to the control. TableViewBase holds
 * the table and translates between Qt's current index and the model's current row and column,
 * while DBGridView and TableGridView each decide how a chosen cell is reported, how the current
 * cell is shown and which cells are editable. After each user gesture, showCurrent pulls the
 * model's position back into the table, and updating_ keeps that write from counting as a new
 * choice.
 */
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <vector>

#include "platform/qt/cell_delegate.h"
#include "platform/qt/form_window.h"
#include "platform/qt/keys.h"
#include "platform/qt/layout.h"
#include "platform/qt/palette.h"
#include "platform/qt/views.h"
#include "platform/ui/application.h"
#include "platform/ui/cell_editor.h"
#include "platform/ui/grids.h"
#include "platform/ui/input.h"
#include "platform/ui/table_view.h"

namespace korva::qt {

namespace {

// Every result is vertically centred; Left, and any value the switch does not list, fall through
// to left alignment.
Qt::Alignment cellAlignment(ui::TextAlignment alignment) {
  switch (alignment) {
    case ui::TextAlignment::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case ui::TextAlignment::Center:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case ui::TextAlignment::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// What both grid kinds share: a table view whose rows are the dataset's rows, its current
// cell following the model's current row and column.
class TableViewBase : public ControlView {
 public:
  // Qt's own edit triggers are off because keyPress opens editors itself. Rows get a fixed height
  // of one text line plus 8 pixels. The viewport is registered with the window as well, so a
  // widget under it maps back to this view.
  TableViewBase(FormWindow& window, ui::Control& control) : ControlView(window, control) {
    table_ = new QTableView;
    // The table takes the focus from a click only, not from Tab.
    table_->setFocusPolicy(Qt::ClickFocus);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(false);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
    table_->horizontalHeader()->setHighlightSections(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    delegate_ = new CellDelegate(table_);
    table_->setItemDelegate(delegate_);
    setWidget(table_);
    window.registerWidget(table_->viewport(), this);
  }

  // Reported to the layout as stretching in both directions.
  bool growsVertically() const override { return true; }
  bool growsHorizontally() const override { return true; }

 protected:
  bool isInput() const override { return true; }

  // Each derived constructor must call this after setModel, because setModel gives the table a new
  // selection model and a connection to the old one would be lost.
  void connectCurrent() {
    QObject::connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this](const QModelIndex& current) {
                       // Changes made by setCurrentCell raise updating_ and are not user choices;
                       // an invalid index comes from clearing the selection.
                       if (updating_ || !control_ || !current.isValid()) return;
                       // If the model refused the focus change behind this click, the table snaps
                       // back to the model's cell and the click chooses nothing.
                       if (window_.focusWasRefused(table_)) {
                         showCurrent();
                         return;
                       }
                       userChoseCell(current.row(), current.column());
                       // The chosen cell's handlers may remove the control, so control_ is checked
                       // again before the model's resulting position is shown.
                       if (control_) showCurrent();
                     });
    // Any double click goes to the control, whichever cell it hit.
    QObject::connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
      if (control_) userAction([&] { return ui::input::doubleClick(*control_); });
    });
  }

  virtual void userChoseCell(int row, int column) = 0;
  virtual void showCurrent() = 0;
  virtual bool cellEditable(const QModelIndex& index) const = 0;

  // Moves Qt's current cell without echoing it back: updating_ is a counter, so nested calls stay
  // silent too. A negative column is clamped to 0; for example row 3, column -1 becomes index (3,
  // 0). An invalid index, such as row -1, clears the selection instead. In row-select mode the
  // Rows flag widens the selection to the whole row.
  void setCurrentCell(int row, int column) {
    ++updating_;
    const QModelIndex index = table_->model()->index(row, std::max(column, 0));
    if (index.isValid()) {
      table_->selectionModel()->setCurrentIndex(
          index, QItemSelectionModel::ClearAndSelect |
                     (rowSelect_ ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
      table_->scrollTo(index);
    } else {
      table_->selectionModel()->clear();
    }
    --updating_;
  }

  bool keyPress(QKeyEvent* event) override {
    // While an editor is open, only a key that finishes it is also sent to the model; returning
    // false leaves every other key to the editor.
    if (cellEditorOpen(*table_)) {
      if (!finishCellEditorOnKey(*table_, *event)) return false;
      deliverStroke(window_, keyStroke(*event));
      return true;
    }
    const KeyStroke stroke = keyStroke(*event);
    if (stroke.empty()) return false;
    // The model sees the key first. An editor opens only afterwards, and only if the control still
    // exists, has the focus and its current cell is editable.
    deliverStroke(window_, stroke);
    // Typing into a cell (or F2) opens its editor, as the toolkit's grids do.
    if (!control_) return true;
    const QModelIndex current = table_->currentIndex();
    if (current.isValid() && cellEditable(current) && control_->focused()) {
      const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
      if (event->key() == Qt::Key_F2) {
        table_->edit(current);
      } else if (plain && stroke.printable()) {
        table_->edit(current);
        if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
          line->setText(QString::fromUcs4(&stroke.text, 1));
        }
      }
    }
    // Every non-empty stroke counts as handled, whether or not an editor opened.
    return true;
  }

  QTableView* table_;
  CellDelegate* delegate_;
  int updating_ = 0;
  bool rowSelect_ = false;
};

// ---- classic grid -------------------------------------------------------------------------

class DBGridModel : public QAbstractTableModel {
 public:
  // Table model over a DBGrid. It keeps a copy of the columns and of the fetched row count, so the
  // count Qt sees changes only through reload, fetchMore or detach, each inside the begin and end
  // calls Qt requires. Hidden columns stay in the copy, so section numbers equal the grid's column
  // indexes.
  explicit DBGridModel(ui::DBGrid* grid, QObject* parent)
      : QAbstractTableModel(parent), grid_(grid) {
    reload();
  }

  // Called from the view's destructor. After it, grid_ is null and every accessor returns empty
  // results.
  void detach() {
    beginResetModel();
    grid_ = nullptr;
    columns_.clear();
    rows_ = 0;
    endResetModel();
  }

  // A full reset: the table forgets its rows, columns and current index, which is why the view
  // shows the current cell again afterwards.
  void reload() {
    beginResetModel();
    columns_ = grid_ ? grid_->columns() : std::vector<ui::GridColumn>{};
    // The rows fetched so far; the view asks for more as it scrolls to the end.
    rows_ = grid_ ? grid_->fetchedRowCount() : 0;
    endResetModel();
  }

  // The rows changed: a new count needs a reset; the same count only a repaint (an open cell
  // editor survives it).
  void refreshData() {
    if (!grid_) return;
    // For example, 20 fetched rows before and 25 now means a reset. With 20 rows both times and 4
    // columns, one dataChanged covers (0,0) to (19,3).
    if (grid_->fetchedRowCount() != rows_ ||
        static_cast<int>(grid_->columns().size()) != static_cast<int>(columns_.size())) {
      reload();
      return;
    }
    if (rows_ > 0 && !columns_.empty()) {
      emit dataChanged(index(0, 0), index(rows_ - 1, static_cast<int>(columns_.size()) - 1));
    }
    // The indicator header is repainted because the current row's marker may have moved. With zero
    // rows the range is 0 to 0.
    emit headerDataChanged(Qt::Vertical, 0, std::max(rows_ - 1, 0));
  }

  const std::vector<ui::GridColumn>& columns() const { return columns_; }

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
  }

  bool canFetchMore(const QModelIndex& parent) const override {
    return !parent.isValid() && grid_ && grid_->canFetchMore();
  }
  // Announces only the newly fetched rows; for example, going from 50 to 100 fetched rows inserts
  // rows 50 to 99. If the fetch added nothing, no insert is signalled.
  void fetchMore(const QModelIndex& parent) override {
    if (parent.isValid() || !grid_) return;
    grid_->fetchMore();
    const int fetched = grid_->fetchedRowCount();
    if (fetched <= rows_) return;
    beginInsertRows(QModelIndex(), rows_, fetched - 1);
    rows_ = fetched;
    endInsertRows();
  }

  // Column settings come from the copy, but cell text is read live from the grid.
  QVariant data(const QModelIndex& index, int role) const override {
    if (!grid_ || !index.isValid()) return {};
    const ui::GridColumn& column = columns_.at(static_cast<std::size_t>(index.column()));
    switch (role) {
      case Qt::DisplayRole:
      // Display and edit share the text, so an opened editor starts with what the cell shows.
      case Qt::EditRole:
        return toQt(grid_->cellText(index.row(), index.column()));
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(cellAlignment(column.alignment));
      case Qt::BackgroundRole: {
        const QColor color = namedColor(column.color, QApplication::palette());
        // A colour name that namedColor cannot resolve gives no background, which leaves the
        // table's alternating colours.
        return color.isValid() ? QVariant(color) : QVariant();
      }
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (!grid_) return {};
    if (orientation == Qt::Horizontal) {
      if (section < 0 || section >= static_cast<int>(columns_.size())) return {};
      const ui::GridColumn& column = columns_[static_cast<std::size_t>(section)];
      if (role == Qt::DisplayRole) {
        // A column without a title shows its field name.
        return toQt(column.title.empty() ? column.fieldName : column.title);
      }
      if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(cellAlignment(column.titleAlignment));
      }
      return {};
    }
    // The indicator column marks the current record.
    if (role == Qt::DisplayRole) {
      // Only the section equal to the grid's current row gets the marker; the others stay empty.
      return section == grid_->currentRow() ? QStringLiteral("\u25B6") : QString();
    }
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid() || !grid_) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Editors open only when the person types (or presses F2); the model decides the rest.
    const ui::GridColumn& column = columns_.at(static_cast<std::size_t>(index.column()));
    // The grid must be in editing mode and not read-only, and the column not read-only;
    // DBGridView::cellEditable repeats the same test for keyPress.
    if (grid_->editing() && !grid_->readOnly() && !column.readOnly) flags |= Qt::ItemIsEditable;
    return flags;
  }

 private:
  ui::DBGrid* grid_;
  std::vector<ui::GridColumn> columns_;
  int rows_ = 0;
};

class DBGridView : public TableViewBase {
 public:
  // A click on a column title goes to the grid's own title-click handler as a user action. The
  // delegate's commit sends the edited text as typing into the grid control, whatever the cell and
  // whether or not the value was chosen from a list.
  DBGridView(FormWindow& window, ui::Control& control) : TableViewBase(window, control) {
    model_ = new DBGridModel(&grid(), this);
    table_->setModel(model_);
    connectCurrent();
    QObject::connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this,
                     [this](int column) {
                       if (!control_) return;
                       userAction([&] {
                         return ui::Application::instance().runUserAction(
                             [&] { grid().userTitleClick(column); });
                       });
                     });
    delegate_->commit = [this](const QModelIndex&, const QString& text, bool) {
      if (control_) userAction([&] { return ui::input::type(*control_, fromQt(text)); });
    };
    refreshAll();
  }

  // The model is a child of this view, but the table may still query it, so detaching empties it
  // first.
  ~DBGridView() override { model_->detach(); }

  // Property::Name stands for "everything". Columns reloads the model and widths, while Data only
  // refreshes values, so an open editor survives. Any of these, or a move of the current row or
  // column, shows the current cell again.
  void refresh(ui::Property property) override {
    using P = ui::Property;
    refreshCommon(property);
    const bool all = property == P::Name;
    if (all || property == P::Columns) {
      model_->reload();
      applyColumns();
    } else if (property == P::Data) {
      model_->refreshData();
    }
    if (all || property == P::Layout) {
      rowSelect_ = grid().rowSelect();
      table_->setSelectionBehavior(rowSelect_ ? QAbstractItemView::SelectRows
                                              : QAbstractItemView::SelectItems);
      table_->horizontalHeader()->setVisible(grid().showTitles());
      table_->verticalHeader()->setVisible(grid().showIndicator());
    }
    if (all || property == P::Columns || property == P::Data || property == P::CurrentRow ||
        property == P::CurrentColumn) {
      showCurrent();
    }
  }

 protected:
  // The row is reported first and the column second. If the model refuses the row, userAction
  // returns false, the column is left alone, and connectCurrent's showCurrent puts the table back
  // on the model's cell.
  void userChoseCell(int row, int column) override {
    if (!userAction([&] { return ui::input::row(*control_, row); })) return;
    // The row change may have removed the control.
    if (!control_) return;
    userAction([&] {
      return ui::Application::instance().runUserAction([&] { grid().setSelectedIndex(column); });
    });
  }

  void showCurrent() override {
    if (!control_) return;
    setCurrentCell(grid().currentRow(), grid().selectedIndex());
    // Repaints the indicator column, whose marker headerData draws from currentRow.
    table_->verticalHeader()->viewport()->update();
  }

  bool cellEditable(const QModelIndex& index) const override {
    const auto& columns = model_->columns();
    if (index.column() < 0 || index.column() >= static_cast<int>(columns.size())) return false;
    return grid().editing() && !grid().readOnly() &&
           !columns[static_cast<std::size_t>(index.column())].readOnly;
  }

 private:
  // Casts control_ to the grid this view was created for, so control_ must be set.
  ui::DBGrid& grid() const { return static_cast<ui::DBGrid&>(*control_); }

  // The indicator column is fixed at 14 pixels. A column with widthChars, for example 10, gets the
  // width charsWidth gives for 10 characters; any other column fits its contents. Hidden columns
  // keep their sections and are only hidden.
  void applyColumns() {
    const auto& columns = model_->columns();
    table_->verticalHeader()->setFixedWidth(14);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const int section = static_cast<int>(i);
      table_->setColumnHidden(section, !columns[i].visible);
      if (columns[i].widthChars > 0) {
        table_->setColumnWidth(section, charsWidth(*table_, columns[i].widthChars));
      } else {
        table_->resizeColumnToContents(section);
      }
    }
  }

  DBGridModel* model_;
};

// ---- table-view grid ----------------------------------------------------------------------

class TableViewModel : public QAbstractTableModel {
 public:
  // Table model over a DBTableView. Unlike DBGridModel it keeps only the visible columns, so a Qt
  // section is an index into that filtered list, and column() and sectionOf() translate between
  // the two. For example, with columns A (hidden), B and C, section 0 is B and section 1 is C.
  TableViewModel(ui::DBTableView* view, QObject* parent)
      : QAbstractTableModel(parent), view_(view) {
    reload();
  }

  void detach() {
    beginResetModel();
    view_ = nullptr;
    columns_.clear();
    rows_ = 0;
    endResetModel();
  }

  void reload() {
    beginResetModel();
    columns_.clear();
    if (view_) {
      for (ui::TableColumn* column : view_->columns()) {
        if (column->visible()) columns_.push_back(column);
      }
    }
    rows_ = view_ ? view_->rowCount() : 0;
    endResetModel();
  }

  // Only a change in row count forces a reset. Column changes arrive through Property::Columns or
  // the column subscriptions instead.
  void refreshData() {
    if (!view_) return;
    if (view_->rowCount() != rows_) {
      reload();
      return;
    }
    if (rows_ > 0 && !columns_.empty()) {
      emit dataChanged(index(0, 0), index(rows_ - 1, static_cast<int>(columns_.size()) - 1));
    }
  }

  // Returns nullptr outside the filtered list, so callers may pass -1 or any section.
  ui::TableColumn* column(int section) const {
    if (section < 0 || section >= static_cast<int>(columns_.size())) return nullptr;
    return columns_[static_cast<std::size_t>(section)];
  }
  // Gives -1 for a null or hidden column; setCurrentCell then falls back to section 0.
  int sectionOf(const ui::TableColumn* column) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (columns_[i] == column) return static_cast<int>(i);
    }
    return -1;
  }

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    ui::TableColumn* c = view_ ? column(index.column()) : nullptr;
    if (!c) return {};
    // Check columns show no text but a check state, which the column's editor derives from the
    // row's field value.
    const bool check = c->editor().kind == ui::EditorKind::Check;
    switch (role) {
      case Qt::DisplayRole:
        return check ? QVariant() : QVariant(toQt(c->cellText(index.row())));
      case Qt::EditRole:
        return toQt(c->cellText(index.row()));
      case Qt::CheckStateRole:
        if (!check) return {};
        return c->editor().isChecked(ui::rowValue(view_->dataSource(), index.row(), c->fieldName()))
                   ? Qt::Checked
                   : Qt::Unchecked;
      case Qt::BackgroundRole: {
        const QColor color = namedColor(c->color(), QApplication::palette());
        return color.isValid() ? QVariant(color) : QVariant();
      }
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal) return {};
    ui::TableColumn* c = column(section);
    if (!c) return {};
    if (role == Qt::DisplayRole) return toQt(c->caption().empty() ? c->fieldName() : c->caption());
    if (role == Qt::TextAlignmentRole)
      return QVariant::fromValue(cellAlignment(c->headerAlignment()));
    return {};
  }

  // Check cells never get ItemIsEditable, so the delegate opens no text editor for them;
  // TableGridView's click handler toggles them instead.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    ui::TableColumn* c = view_ ? column(index.column()) : nullptr;
    if (!c) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (view_->editing() && !view_->readOnly() && c->editing() &&
        c->editor().kind != ui::EditorKind::Check) {
      flags |= Qt::ItemIsEditable;
    }
    return flags;
  }

 private:
  ui::DBTableView* view_;
  std::vector<ui::TableColumn*> columns_;
  int rows_ = 0;
};

class TableGridView : public TableViewBase {
 public:
  TableGridView(FormWindow& window, ui::Control& control) : TableViewBase(window, control) {
    model_ = new TableViewModel(&view(), this);
    table_->setModel(model_);
    table_->verticalHeader()->setVisible(false);
    connectCurrent();
    // A check cell toggles only when it is editable and its row is the model's current row, so a
    // click whose row change the model refused does not toggle.
    QObject::connect(table_, &QTableView::clicked, this, [this](const QModelIndex& index) {
      ui::TableColumn* column = model_->column(index.column());
      if (!control_ || !column) return;
      if (column->editor().kind == ui::EditorKind::Check && cellEditable(index) &&
          view().currentRow() == index.row()) {
        userAction([&] { return ui::input::click(*column); });
      }
    });
    // The delegate picks its editor from the column's editor description.
    delegate_->editorFor = [this](const QModelIndex& index) -> const ui::CellEditor* {
      ui::TableColumn* column = model_->column(index.column());
      return column ? &column->editor() : nullptr;
    };
    // chosen tells a pick from a list apart from typed text, and each reaches the model through
    // its own input call.
    delegate_->commit = [this](const QModelIndex& index, const QString& text, bool chosen) {
      ui::TableColumn* column = model_->column(index.column());
      if (!column) return;
      const std::string value = fromQt(text);
      userAction([&] {
        return chosen ? ui::input::choose(*column, value) : ui::input::type(*column, value);
      });
    };
    // Button 0 acts as a click on the column. Other buttons run the column's onButtonClick, if one
    // is set, as a user action.
    delegate_->buttonClicked = [this](const QModelIndex& index, int button) {
      ui::TableColumn* column = model_->column(index.column());
      if (!column) return;
      if (button == 0) {
        userAction([&] { return ui::input::click(*column); });
        return;
      }
      userAction([&] {
        return ui::Application::instance().runUserAction([&] {
          if (column->onButtonClick) column->onButtonClick(*column, button);
        });
      });
    };
    refreshAll();
    subscribeColumns();
  }

  ~TableGridView() override { model_->detach(); }

  void refresh(ui::Property property) override {
    using P = ui::Property;
    refreshCommon(property);
    const bool all = property == P::Name;
    if (all || property == P::Columns) {
      subscribeColumns();
      model_->reload();
      applyColumns();
    } else if (property == P::Data) {
      model_->refreshData();
    }
    if (all || property == P::Columns || property == P::Data || property == P::CurrentRow ||
        property == P::CurrentColumn) {
      showCurrent();
    }
  }

 protected:
  // Row first, then the focused column, found through the filtered section mapping; a refused row
  // leaves the column alone.
  void userChoseCell(int row, int section) override {
    if (!userAction([&] { return ui::input::row(*control_, row); })) return;
    ui::TableColumn* column = model_->column(section);
    if (!control_ || !column) return;
    userAction([&] {
      return ui::Application::instance().runUserAction([&] { view().setFocusedColumn(column); });
    });
  }

  void showCurrent() override {
    if (!control_) return;
    // A focused column that is null or hidden maps to -1, and setCurrentCell turns that into
    // section 0.
    setCurrentCell(view().currentRow(), model_->sectionOf(view().focusedColumn()));
  }

  // Unlike flags, this does not exclude check columns, and the click handler relies on that to
  // toggle them.
  bool cellEditable(const QModelIndex& index) const override {
    ui::TableColumn* column = model_->column(index.column());
    return column && view().editing() && column->editing() && !view().readOnly();
  }

 private:
  ui::DBTableView& view() const { return static_cast<ui::DBTableView&>(*control_); }

  // Column captions, visibility and widths live on the columns themselves.
  void subscribeColumns() {
    // Old subscriptions are dropped first, so repeated calls never leave two subscriptions on one
    // column.
    columnSubscriptions_.clear();
    for (ui::TableColumn* column : view().columns()) {
      columnSubscriptions_.push_back(column->subscribe([this](ui::Component&, ui::Property p) {
        // Any other property change of any column rebuilds the model, because visibility decides
        // the section mapping.
        if (!control_ || p == ui::Property::Destroyed) return;
        model_->reload();
        applyColumns();
        showCurrent();
      }));
    }
  }

  void applyColumns() {
    // Walks the filtered sections, so only visible columns are sized.
    for (int section = 0; section < model_->columnCount({}); ++section) {
      ui::TableColumn* column = model_->column(section);
      if (column && column->widthChars() > 0) {
        table_->setColumnWidth(section, charsWidth(*table_, column->widthChars()));
      } else {
        table_->resizeColumnToContents(section);
      }
    }
  }

  TableViewModel* model_;
  std::vector<ui::Subscription> columnSubscriptions_;
};

}  // namespace

// Returns a new view whose widget is the table.
ControlView* createDBGridView(FormWindow& window, ui::Control& control) {
  return new DBGridView(window, control);
}

ControlView* createTableView(FormWindow& window, ui::Control& control) {
  return new TableGridView(window, control);
}

}  // namespace korva::qt
