#pragma once

// Shared set-up of the Qt renderer tests: the Qt presentation installed on a fresh
// application object, a small in-memory database, and helpers that act on the widgets the
// way a person does (from the event loop, while a modal window or a message box waits).

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/qt/presentation.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "sample_form.h"

namespace korva::qt::testing {

// What a message box showed.
struct SeenMessage {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
};

class QtTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A form owned by the application (freed by the reset after the test).
  ui::Form& makeForm(std::string name, std::string caption);
  template <class C>
  C& add(ui::Form& form, std::string name, ui::Control* parent = nullptr) {
    auto& c = ui::create<C>(&form, std::move(name));
    c.setParent(parent ? parent : &form);
    return c;
  }

  // The widget of a control, as a Qt class; fails the test when it is missing or another kind.
  template <class W>
  W* widget(const ui::Control& control) {
    QWidget* w = qt::widgetOf(control);
    EXPECT_NE(w, nullptr) << control.name() << " has no widget";
    auto* typed = qobject_cast<W*>(w);
    EXPECT_NE(typed, nullptr) << control.name() << " is a "
                              << (w ? w->metaObject()->className() : "-");
    return typed;
  }

  // Shows the form without waiting and makes its window the active one.
  QWidget* showAndActivate(ui::Form& form);

  // Runs `action` once the event loop turns (inside the modal loop or message box that the
  // code under test is about to open).
  void later(std::function<void()> action);
  // Clicks the button captioned `caption` of the next message box and records the box.
  void answerNextMessage(const QString& caption);
  // Processes events until `done` holds (at most a few seconds).
  bool waitFor(const std::function<bool()>& done);

  std::vector<SeenMessage> messages;

  std::unique_ptr<SampleData> data;
  db::Dataset* param = nullptr;
};

}  // namespace korva::qt::testing
