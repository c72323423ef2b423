#pragma once

// The view of each control kind (private to the renderer).

#include "platform/qt/view.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QTabBar;
class QTabWidget;

namespace korva::ui {
class Edit;
class Memo;
}  // namespace korva::ui

namespace korva::qt {

// ---- text (text_views.cpp)

class LabelView : public ControlView {
 public:
  LabelView(FormWindow& window, ui::Control& control);
  void refresh(ui::Property property) override;
  bool growsHorizontally() const override;

 private:
  QLabel* label_;
};

// Single-line edits: typing at the end of the text goes key by key to the model, as the
// toolkit types; an edit inside the text (or a paste, a deletion) is given to the model as
// the new text typed over the old one.
class LineEditView : public ControlView {
 public:
  LineEditView(FormWindow& window, ui::Control& control);
  void refresh(ui::Property property) override;
  bool keyPress(QKeyEvent* event) override;
  void focusArrived() override;
  void showSelection() override;
  bool growsHorizontally() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  bool isInput() const override { return true; }

 private:
  ui::Edit& edit() const;
  void showText();
  void textEdited(const QString& text);
  QLineEdit* line_;
  bool caretTouched_ = false;  // the person placed the caret since the edit was entered
};

class MemoView : public ControlView {
 public:
  MemoView(FormWindow& window, ui::Control& control);
  void refresh(ui::Property property) override;
  bool keyPress(QKeyEvent* event) override;
  void focusArrived() override;
  void showSelection() override;
  bool growsHorizontally() const override { return true; }
  bool growsVertically() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  bool isInput() const override { return true; }

 private:
  ui::Memo& memo() const;
  void showText();
  void textEdited();
  // The editor's caret and selection into the model (the model's text keeps CR LF).
  void caretMoved();
  QPlainTextEdit* text_;
  int updating_ = 0;
  bool caretTouched_ = false;
};

// ---- choices (choice_views.cpp)

class CheckBoxView : public ControlView {
 public:
  CheckBoxView(FormWindow& window, ui::Control& control);
  void refresh(ui::Property property) override;
};

class RadioButtonView : public ControlView {
 public:
  RadioButtonView(FormWindow& window, ui::Control& control);
  void refresh(ui::Property property) override;
};

class RadioGroupView : public ControlView {
 public:
  RadioGroupView(FormWindow& window, ui::Control& control);
  void refresh(ui::Property property) override;
  bool growsHorizontally() const override { return true; }

 private:
  void rebuild();
  QGroupBox* box_;
};

// Combo boxes and lookup combos.
class ComboView : public ControlView {
 public:
  ComboView(FormWindow& window, ui::Control& control);
  void refresh(ui::Property property) override;
  bool keyPress(QKeyEvent* event) override;
  bool growsHorizontally() const override;

 protected:
  bool isInput() const override { return true; }

 private:
  void rebuild();
  void picked(int index);
  QComboBox* combo_;
  int updating_ = 0;
};

// ---- buttons (button_views.cpp)

class ButtonView : public ControlView {
 public:
  ButtonView(FormWindow& window, ui::Control& control);
  void refresh(ui::Property property) override;
};

class SpeedButtonView : public ControlView {
 public:
  SpeedButtonView(FormWindow& window, ui::Control& control);
  void refresh(ui::Property property) override;
};

// ---- containers (container_views.cpp)

// Panels, tool bars and group boxes: a widget their children are laid out in.
class ContainerView : public ControlView {
 public:
  ContainerView(FormWindow& window, ui::Control& control);
  void refresh(ui::Property property) override;
  QWidget* childArea() const override { return widget(); }
  bool growsVertically() const override;
  bool growsHorizontally() const override;
};

class BevelView : public ControlView {
 public:
  BevelView(FormWindow& window, ui::Control& control);
  void refresh(ui::Property property) override;
};

// A page's widgets are made when it is first shown: a window of many pages opens at the cost
// of the pages in front.
class TabSheetView : public ControlView {
 public:
  TabSheetView(FormWindow& window, ui::Control& control);
  void refresh(ui::Property property) override;
  QWidget* childArea() const override { return content_; }
  // Makes the widgets of the page's controls (once).
  void realize();
  bool realized() const { return realized_; }

 private:
  QWidget* content_;
  bool realized_ = false;
};

class PageControlView : public ControlView {
 public:
  PageControlView(FormWindow& window, ui::Control& control);
  void refresh(ui::Property property) override;
  bool keyPress(QKeyEvent* event) override;
  bool growsVertically() const override { return true; }
  bool growsHorizontally() const override { return true; }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuild();
  void showActive();
  QTabWidget* tabs_;
  int updating_ = 0;
};

class TabControlView : public ControlView {
 public:
  TabControlView(FormWindow& window, ui::Control& control);
  void refresh(ui::Property property) override;
  QWidget* childArea() const override { return content_; }
  bool growsVertically() const override { return true; }
  bool growsHorizontally() const override { return true; }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuild();
  QTabBar* bar_;
  QWidget* content_;
  int updating_ = 0;
};

// ---- grids (grid_views.cpp, property_grid_view.cpp)

ControlView* createDBGridView(FormWindow& window, ui::Control& control);
ControlView* createTableView(FormWindow& window, ui::Control& control);
ControlView* createPropertyGridView(FormWindow& window, ui::Control& control);

// A control kind the renderer does not know: its caption in a frame, so it is not lost.
class PlaceholderView : public ControlView {
 public:
  PlaceholderView(FormWindow& window, ui::Control& control);
  void refresh(ui::Property property) override;
};

}  // namespace korva::qt
