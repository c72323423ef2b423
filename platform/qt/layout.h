#pragma once

// Readable window layout from the model's hints (private to the renderer).

class QWidget;

namespace korva::ui {
class Control;
}

namespace korva::qt {

class FormWindow;

// Lays the children of `container` out inside `area`: docked children along the edges in
// their order (the client one in the middle), the others one line after another (labels in
// a column of their own, so the editors of a window line up) or all on one line.
void layoutChildren(FormWindow& window, ui::Control& container, QWidget& area);

// The width in pixels of `chars` average characters of the widget's font, plus its frame.
int charsWidth(const QWidget& widget, int chars);

}  // namespace korva::qt
