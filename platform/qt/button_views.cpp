/*
 * Qt views for the push buttons and speed buttons of a form. Each constructor builds its widget
 * and hands it to setWidget. It routes the widget's clicked signal through userAction to
 * ui::input::click on the model control, then calls refreshAll so the widget starts in the model's
 * state. refresh then copies the caption, default flag or icon when the matching property changes.
 * A speed button's icon comes from GlyphCache, which resolves each glyph name once per style
 * through glyphIcon: first a painted shape from drawnGlyph, then a word table of the style's
 * standard pixmaps, else no icon.
 */
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <map>
#include <string>

#include "platform/qt/form_window.h"
#include "platform/qt/views.h"
#include "platform/ui/controls.h"
#include "platform/ui/input.h"

namespace korva::qt {

namespace {

// Glyphs drawn here: the style has no search picture, and its blank page and pale bin read as
// disabled buttons beside the other tool-bar images.
QIcon drawnGlyph(const QString& name) {
  // The name arrives lower-cased from glyphIcon and is tested for words in this order, and the
  // first hit wins: a name containing both "novo" and "filtro" gets the page, not the funnel.
  enum class Shape { None, Novo, Exclui, Localiza, Filtro, Historico, Verifica, Compara };
  Shape shape = Shape::None;
  if (name.contains(QLatin1String("novo")) || name.contains(QLatin1String("new")) ||
      name.contains(QLatin1String("inclui"))) {
    shape = Shape::Novo;
  } else if (name.contains(QLatin1String("exclui")) || name.contains(QLatin1String("delete"))) {
    shape = Shape::Exclui;
  } else if (name.contains(QLatin1String("localiza"))) {
    shape = Shape::Localiza;
  } else if (name.contains(QLatin1String("filtro")) || name.contains(QLatin1String("filter"))) {
    shape = Shape::Filtro;
  } else if (name.contains(QLatin1String("historico")) || name.contains(QLatin1String("history"))) {
    shape = Shape::Historico;
  } else if (name.contains(QLatin1String("verifica")) || name.contains(QLatin1String("check"))) {
    shape = Shape::Verifica;
  } else if (name.contains(QLatin1String("compara")) || name.contains(QLatin1String("compare"))) {
    shape = Shape::Compara;
  }
  // No known word gives a null icon, which tells glyphIcon to try the style table instead.
  if (shape == Shape::None) return {};

  // Every shape below is laid out in the coordinates of this 32-pixel square on a transparent
  // background.
  constexpr int kSize = 32;
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor ink(0x1f, 0x2a, 0x44);
  switch (shape) {
    case Shape::Novo: {
      // A page with a folded corner and a green plus over its lower right.
      QPainterPath page;
      page.moveTo(5, 2);
      page.lineTo(19, 2);
      page.lineTo(26, 9);
      page.lineTo(26, 29);
      page.lineTo(5, 29);
      page.closeSubpath();
      painter.setPen(QPen(ink, 2));
      painter.setBrush(Qt::white);
      painter.drawPath(page);
      painter.drawPolyline(QPolygonF({QPointF(19, 2), QPointF(19, 9), QPointF(26, 9)}));
      // Flat caps keep each arm of the plus exactly 16 pixels long; the plus overlaps the page's
      // lower right.
      painter.setPen(QPen(QColor(0x0a, 0x8a, 0x2a), 5, Qt::SolidLine, Qt::FlatCap));
      painter.drawLine(QPointF(22, 15), QPointF(22, 31));
      painter.drawLine(QPointF(14, 23), QPointF(30, 23));
      break;
    }
    case Shape::Exclui:
      // A red cross.
      painter.setPen(QPen(QColor(0xc0, 0x1c, 0x1c), 6, Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(QPointF(7, 7), QPointF(25, 25));
      painter.drawLine(QPointF(25, 7), QPointF(7, 25));
      break;
    case Shape::Localiza:
      // A magnifying glass.
      painter.setPen(QPen(ink, 3));
      painter.setBrush(QColor(0xd8, 0xe8, 0xff));
      painter.drawEllipse(QPointF(13, 13), 9, 9);
      painter.setPen(QPen(ink, 5, Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(QPointF(20, 20), QPointF(28, 28));
      break;
    case Shape::Filtro: {
      // A funnel.
      painter.setPen(QPen(ink, 2));
      painter.setBrush(QColor(0x3a, 0x6e, 0xc8));
      painter.drawPolygon(QPolygonF({QPointF(3, 4), QPointF(29, 4), QPointF(19, 16),
                                     QPointF(19, 28), QPointF(13, 24), QPointF(13, 16)}));
      break;
    }
    case Shape::Historico:
      // A clock face.
      painter.setPen(QPen(ink, 3));
      painter.setBrush(Qt::white);
      painter.drawEllipse(QPointF(16, 16), 12, 12);
      painter.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(QPointF(16, 16), QPointF(16, 8));
      painter.drawLine(QPointF(16, 16), QPointF(22, 19));
      break;
    case Shape::Verifica:
      // A green tick on a page.
      painter.setPen(QPen(ink, 2));
      painter.setBrush(Qt::white);
      painter.drawRect(QRectF(5, 3, 20, 26));
      painter.setPen(QPen(QColor(0x0a, 0x8a, 0x2a), 5, Qt::SolidLine, Qt::RoundCap));
      painter.drawPolyline(QPolygonF({QPointF(10, 17), QPointF(15, 23), QPointF(28, 8)}));
      break;
    case Shape::Compara:
      // Two pages side by side and an arrow from one to the other.
      painter.setPen(QPen(ink, 2));
      painter.setBrush(Qt::white);
      painter.drawRect(QRectF(2, 4, 11, 24));
      painter.setBrush(QColor(0xd8, 0xe8, 0xff));
      painter.drawRect(QRectF(19, 4, 11, 24));
      painter.setPen(QPen(QColor(0x3a, 0x6e, 0xc8), 3, Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(QPointF(8, 16), QPointF(24, 16));
      painter.drawPolyline(QPolygonF({QPointF(20, 12), QPointF(24, 16), QPointF(20, 20)}));
      break;
    case Shape::None:
      break;
  }
  painter.end();
  return QIcon(pixmap);
}

// Tool-bar images by the words their names use; a glyph we do not know shows no image.
QIcon glyphIcon(const std::string& glyph) {
  // An empty glyph name yields no image without any look-up.
  if (glyph.empty()) return {};
  const QString name = toQt(glyph).toLower();
  // Painted shapes take precedence over the style table, so names with "localiza" or "exclui"
  // never reach it.
  if (QIcon drawn = drawnGlyph(name); !drawn.isNull()) return drawn;
  struct Entry {
    const char* word;
    QStyle::StandardPixmap pixmap;
  };
  static const Entry kEntries[] = {
      {"altera", QStyle::SP_FileDialogDetailedView},
      {"edit", QStyle::SP_FileDialogDetailedView},
      {"grava", QStyle::SP_DialogSaveButton},
      {"salva", QStyle::SP_DialogSaveButton},
      {"save", QStyle::SP_DialogSaveButton},
      {"cancela", QStyle::SP_DialogCancelButton},
      {"cancel", QStyle::SP_DialogCancelButton},
      {"sair", QStyle::SP_DialogCloseButton},
      {"fecha", QStyle::SP_DialogCloseButton},
      {"close", QStyle::SP_DialogCloseButton},
      {"exit", QStyle::SP_DialogCloseButton},
      {"consulta", QStyle::SP_FileDialogContentsView},
      {"pesquisa", QStyle::SP_FileDialogContentsView},
      {"search", QStyle::SP_FileDialogContentsView},
      {"find", QStyle::SP_FileDialogContentsView},
      {"atualiza", QStyle::SP_BrowserReload},
      {"refresh", QStyle::SP_BrowserReload},
      {"imprime", QStyle::SP_FileDialogListView},
      {"print", QStyle::SP_FileDialogListView},
      {"ok", QStyle::SP_DialogOkButton},
      {"confirma", QStyle::SP_DialogOkButton},
      {"pasta", QStyle::SP_DirOpenIcon},
      {"folder", QStyle::SP_DirOpenIcon},
      {"ajuda", QStyle::SP_DialogHelpButton},
      {"help", QStyle::SP_DialogHelpButton},
      {"primeiro", QStyle::SP_MediaSkipBackward},
      {"anterior", QStyle::SP_MediaSeekBackward},
      {"proximo", QStyle::SP_MediaSeekForward},
      {"ultimo", QStyle::SP_MediaSkipForward},
  };
  // Each word is searched for anywhere in the name, in table order, and the first one found wins:
  // "salva_ok" gets the save image, since "salva" comes before "ok".
  for (const Entry& entry : kEntries) {
    if (name.contains(QLatin1String(entry.word))) {
      return QApplication::style()->standardIcon(entry.pixmap);
    }
  }
  return {};
}

// Every search button of a window shows the same few images: each is made once per style.
// The cache lives with the application, so no image outlives it.
class GlyphCache : public QObject {
 public:
  static GlyphCache& instance() {
    // Because the cache is parented to qApp, it is deleted with the application and the QPointer
    // then reads null, so a later call builds a fresh cache. This requires qApp to exist.
    static QPointer<GlyphCache> cache;
    if (!cache) cache = new GlyphCache(qApp);
    return *cache;
  }
  QIcon icon(const std::string& glyph) {
    // Standard pixmaps depend on the style, so a change of style empties the whole cache, painted
    // glyphs included.
    if (style_ != QApplication::style()) {
      style_ = QApplication::style();
      icons_.clear();
    }
    auto it = icons_.find(glyph);
    // Null icons are stored as well, so an unknown glyph is resolved only once per style.
    if (it == icons_.end()) it = icons_.emplace(glyph, glyphIcon(glyph)).first;
    return it->second;
  }

 private:
  explicit GlyphCache(QObject* parent) : QObject(parent) {}
  const QStyle* style_ = nullptr;
  std::map<std::string, QIcon> icons_;
};

}  // namespace

ButtonView::ButtonView(FormWindow& window, ui::Control& control) : ControlView(window, control) {
  auto* button = new QPushButton;
  // The button takes the focus from a mouse click but is skipped by Tab.
  button->setFocusPolicy(Qt::ClickFocus);
  // Enter and Esc are the model's dialog keys; the button only shows which one is default.
  button->setAutoDefault(false);
  setWidget(button);
  QObject::connect(button, &QPushButton::clicked, this, [this] {
    // A click counts only while the view still has its control and pressRefused does not decline
    // the press; the click then runs through userAction.
    if (control_ && !pressRefused()) userAction([&] { return ui::input::click(*control_); });
  });
  // Applies the model's current state to the new widget from the start.
  refreshAll();
}

void ButtonView::refresh(ui::Property property) {
  using P = ui::Property;
  refreshCommon(property);
  // The widget is the QPushButton the constructor gave to setWidget, so the static cast holds.
  auto* button = static_cast<QPushButton*>(widget_.data());
  auto& model = static_cast<ui::Button&>(*control_);
  // The default flag is refreshed together with the caption, on a Name or Caption change.
  if (property == P::Name || property == P::Caption) {
    button->setText(toQt(model.caption()));
    button->setDefault(model.isDefault());
  }
}

SpeedButtonView::SpeedButtonView(FormWindow& window, ui::Control& control)
    : ControlView(window, control) {
  auto* button = new QToolButton;
  // A speed button never takes the focus: the focused edit keeps it (its exit does not run).
  button->setFocusPolicy(Qt::NoFocus);
  setWidget(button);
  QObject::connect(button, &QToolButton::clicked, this, [this] {
    // Unlike the push button, this button runs no pressRefused check before the click.
    if (control_) userAction([&] { return ui::input::click(*control_); });
  });
  refreshAll();
}

void SpeedButtonView::refresh(ui::Property property) {
  using P = ui::Property;
  refreshCommon(property);
  auto* button = static_cast<QToolButton*>(widget_.data());
  auto& model = static_cast<ui::SpeedButton&>(*control_);
  // Icon, caption, raise and button style are all recomputed together on any of these three
  // properties.
  if (property == P::Name || property == P::Caption || property == P::Layout) {
    const QIcon icon = GlyphCache::instance().icon(model.glyph());
    button->setIcon(icon);
    button->setText(toQt(model.caption()));
    // Flat on a tool bar; beside an edit (a search button) it keeps its frame, so it reads as
    // a button next to the field.
    const bool onToolBar = dynamic_cast<ui::ToolBar*>(model.parent()) != nullptr;
    // The button is raised on hover only when the model is flat and sits on a ToolBar; elsewhere
    // it keeps its frame even if flat.
    button->setAutoRaise(model.flat() && onToolBar);
    // With no icon, only the caption shows. With an icon and an empty caption, only the icon
    // shows. With both, the text goes under the icon on a tool bar and beside it elsewhere.
    if (icon.isNull()) {
      button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else if (model.caption().empty()) {
      button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
      button->setToolButtonStyle(onToolBar ? Qt::ToolButtonTextUnderIcon
                                           : Qt::ToolButtonTextBesideIcon);
    }
  }
}

}  // namespace korva::qt
