/*
 * Maps the model's named colours to QColors and puts a control's colours and boldness on its
 * widget. namedColor takes system colours from the given palette and fixed colours as RGB
 * constants; Default gives an invalid colour, which callers read as no choice. applyColors starts
 * each time from the application's palette, so an earlier colour does not stay behind.
 */
#include "platform/qt/palette.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace korva::qt {

QColor namedColor(ui::Color color, const QPalette& palette) {
  using C = ui::Color;
  switch (color) {
    case C::Default:
      return {};
    case C::Window:
      // The model's window colour is the palette's Base (the input field background); Menu takes
      // the palette's Window.
      return palette.color(QPalette::Active, QPalette::Base);
    case C::ButtonFace:
      return palette.color(QPalette::Active, QPalette::Button);
    case C::Menu:
      return palette.color(QPalette::Active, QPalette::Window);
    case C::InfoBackground:
      return palette.color(QPalette::Active, QPalette::ToolTipBase);
    case C::White:
      return QColor(255, 255, 255);
    case C::Black:
      return QColor(0, 0, 0);
    case C::Navy:
      return QColor(0, 0, 128);
    case C::Gray:
      return QColor(128, 128, 128);
    case C::MedGray:
      return QColor(160, 160, 164);
    case C::GrayText:
      return palette.color(QPalette::Disabled, QPalette::Text);
    case C::Red:
      return QColor(255, 0, 0);
    case C::Blue:
      return QColor(0, 0, 255);
    case C::Green:
      return QColor(0, 128, 0);
    case C::Yellow:
      return QColor(255, 255, 0);
  }
  // An enum value not listed above also gives an invalid colour.
  return {};
}

void applyColors(QWidget& widget, const ui::Control& control, bool input) {
  // Start from the application's palette so that a colour taken away is really gone.
  const QPalette base = QApplication::palette(&widget);
  QPalette palette = base;
  // Inputs colour the Base and Text roles, other widgets Window and WindowText.
  const QPalette::ColorRole background = input ? QPalette::Base : QPalette::Window;
  const QPalette::ColorRole foreground = input ? QPalette::Text : QPalette::WindowText;

  const ui::Color chosen = control.color();
  bool fill = false;
  if (input && (chosen == ui::Color::Default || chosen == ui::Color::Window)) {
    // Enabled inputs in the window colour, disabled ones (also through a disabled
    // container) in the button face.
    const QColor window = namedColor(ui::Color::Window, base);
    palette.setColor(QPalette::Active, background, window);
    palette.setColor(QPalette::Inactive, background, window);
    // The Disabled group gets the button face, so a disabled input looks different.
    palette.setColor(QPalette::Disabled, background, namedColor(ui::Color::ButtonFace, base));
  } else if (const QColor c = namedColor(chosen, base); c.isValid()) {
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      palette.setColor(group, background, c);
    }
    // Panels and labels paint their own background only when given a colour of their own.
    fill = !input && chosen != ui::Color::ButtonFace;
  }
  if (const QColor c = namedColor(control.fontColor(), base); c.isValid()) {
    // Only the Active and Inactive groups take the font colour; disabled text keeps the
    // application's colour.
    palette.setColor(QPalette::Active, foreground, c);
    palette.setColor(QPalette::Inactive, foreground, c);
  }
  widget.setPalette(palette);
  // An input's own background painting is left as it is.
  if (!input) widget.setAutoFillBackground(fill);

  QFont font = widget.font();
  // The font is set only when the boldness differs.
  if (font.bold() != control.fontBold()) {
    font.setBold(control.fontBold());
    widget.setFont(font);
  }
}

}  // namespace korva::qt
