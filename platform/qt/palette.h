#pragma once

// The model's named colours on Qt palettes (private to the renderer).

#include <QColor>

#include "platform/ui/control.h"

class QPalette;
class QWidget;

namespace korva::qt {

// The colour a named colour stands for; invalid for Color::Default.
QColor namedColor(ui::Color color, const QPalette& palette);

// Background and text colours, and the bold font, of a control. An input control shows the
// window colour while enabled and the button face while disabled, also when a container
// above it is the disabled one (unless the program chose another colour for it).
void applyColors(QWidget& widget, const ui::Control& control, bool input);

}  // namespace korva::qt
