/*
 * Walks the controls of an open editor and turns each captioned place into a Configuracao.
 * Catalogo::le first collects every control that some label names as its focus control, then
 * descends each page of PageControl1. percorre handles each kind of control and keeps caminho_ as
 * a stack of tab, group and grid-category captions, which becomes each entry's place. Entries are
 * added only through adiciona, which skips empty captions and combines the given enabled and
 * visible flags with the control's effective state. configuracaoDaColuna rebuilds the whole
 * catalogue on every call; vaiParaConfiguracao activates the tabs above a control and focuses it.
 */
#include "editor/catalogo_configuracoes.h"

#include <algorithm>
#include <unordered_set>

#include "editor/parametros_venda_detalhe.h"
#include "platform/core/text.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/grids.h"
#include "platform/ui/property_grid.h"
#include "platform/ui/table_view.h"

namespace korva::editor {

namespace {

// Each part is followed by the separator, then the caption: parts {"Vendas", "Frete"} with caption
// "Modalidade" give "Vendas › Frete › Modalidade"; with no parts the place is the caption alone.
std::string juntaLugar(const std::vector<std::string>& partes, const std::string& legenda) {
  std::string lugar;
  for (const std::string& parte : partes) {
    lugar += parte;
    lugar += kSeparadorLugar;
  }
  return lugar + legenda;
}

// A caption as the user reads it: no accelerator markers, no trailing colon.
std::string legendaDe(std::string_view texto) {
  // Trimming runs before and after the colons are removed: "Prazo :" becomes "Prazo :", then
  // "Prazo ", then "Prazo".
  std::string legenda = trim(ui::stripAccelerators(texto));
  while (!legenda.empty() && legenda.back() == ':') legenda.pop_back();
  return trim(legenda);
}

class Catalogo {
 public:
  // The record's data source is kept so that controls bound to it can be told apart from controls
  // of child tables.
  explicit Catalogo(TF_ParametrosVendaDetalhe& editor) : registro_(&editor.registro()) {}

  std::vector<Configuracao> le(TF_ParametrosVendaDetalhe& editor) {
    // A control captioned by a label is listed once, at its label.
    for (ui::Control* c : editor.allControlsInTabOrder()) {
      // Labels are gathered before the walk because a label can come after its control; the walk
      // uses this set to skip such controls when it reaches them directly.
      if (auto* label = dynamic_cast<ui::Label*>(c); label && label->focusControl()) {
        rotulados_.insert(label->focusControl());
      }
    }
    for (ui::TabSheet* aba : editor.PageControl1->pages()) percorre(*aba);
    // The list is moved out, so le is run once per Catalogo, as catalogoConfiguracoes does.
    return std::move(lista_);
  }

 private:
  // The record's column a control is bound to, empty when it shows something else.
  std::string colunaDe(const ui::Control& controle) const {
    const auto* dado = dynamic_cast<const ui::DataAware*>(&controle);
    // A control that is not data-aware, or is bound to another data source, gets no column, so
    // configuracaoDaColuna never finds it.
    if (!dado || dado->dataSource() != registro_) return {};
    return upperCase(dado->dataField());
  }

  void adiciona(std::string legenda, ui::Control& controle, TipoConfiguracao tipo,
                std::string coluna = {}, std::string linha = {}, bool habilitado = true,
                bool visivel = true) {
    // An empty caption adds nothing; callers such as the tab case depend on this instead of
    // checking first.
    if (legenda.empty()) return;
    Configuracao c{
        .legenda = legenda,
        .lugar = juntaLugar(caminho_, legenda),
        .controle = &controle,
        .linhaGrade = std::move(linha),
        .coluna = std::move(coluna),
        .habilitado = habilitado && controle.effectivelyEnabled(),
        .tipo = tipo,
        .visivel = visivel && controle.effectivelyVisible(),
    };
    lista_.push_back(std::move(c));
  }

  void percorre(ui::Control& controle) {
    if (auto* aba = dynamic_cast<ui::TabSheet*>(&controle)) {
      const std::string legenda = legendaDe(aba->caption());
      adiciona(legenda, *aba, TipoConfiguracao::Aba);
      // The push and the pop share the same test, so caminho_ stays balanced when a tab has no
      // caption.
      if (!legenda.empty()) caminho_.push_back(legenda);
      filhos(*aba);
      if (!legenda.empty()) caminho_.pop_back();
      return;
    }
    // A group box is not listed itself; its caption only becomes part of the place of what it
    // holds.
    if (auto* grupo = dynamic_cast<ui::GroupBox*>(&controle)) {
      const std::string legenda = legendaDe(grupo->caption());
      if (!legenda.empty()) caminho_.push_back(legenda);
      filhos(*grupo);
      if (!legenda.empty()) caminho_.pop_back();
      return;
    }
    // A label lists its target under the label's caption and then returns, so the target is not
    // listed a second time through the label.
    if (auto* label = dynamic_cast<ui::Label*>(&controle)) {
      if (ui::Control* alvo = label->focusControl()) {
        adiciona(legendaDe(label->caption()), *alvo, TipoConfiguracao::Campo, colunaDe(*alvo));
      }
      return;
    }
    if (auto* grade = dynamic_cast<ui::DBPropertyGrid*>(&controle)) {
      linhas(*grade);
      return;
    }
    // Each visible column is listed against the grid control itself; it gets a column name only
    // when the grid shows the record.
    if (auto* grade = dynamic_cast<ui::DBGrid*>(&controle)) {
      const bool doRegistro = grade->dataSource() == registro_;
      for (const ui::GridColumn& coluna : grade->columns()) {
        if (!coluna.visible) continue;
        adiciona(legendaDe(coluna.title), *grade, TipoConfiguracao::ColunaGrade,
                 doRegistro ? upperCase(coluna.fieldName) : std::string());
      }
      return;
    }
    if (auto* grade = dynamic_cast<ui::DBTableView*>(&controle)) {
      const bool doRegistro = grade->dataSource() == registro_;
      for (const ui::TableColumn* coluna : grade->columns()) {
        if (!coluna->visible()) continue;
        adiciona(legendaDe(coluna->caption()), *grade, TipoConfiguracao::ColunaGrade,
                 doRegistro ? upperCase(coluna->fieldName()) : std::string());
      }
      return;
    }
    // Check boxes and radio controls are captioned by their own text; other bound controls that
    // take the focus must find a caption from their line's label or from their container.
    const bool escolha = dynamic_cast<ui::CheckBox*>(&controle) ||
                         dynamic_cast<ui::RadioGroup*>(&controle) ||
                         dynamic_cast<ui::RadioButton*>(&controle);
    std::string coluna = colunaDe(controle);
    const bool ligado = !coluna.empty() && controle.acceptsFocus();
    // A control with a label pointing at it was already listed at that label.
    if ((escolha || ligado) && !rotulados_.contains(&controle)) {
      std::string legenda = escolha ? legendaDe(controle.caption()) : std::string();
      if (legenda.empty() && ligado) legenda = legendaDaLinha(controle);
      // The container's caption is popped while the entry is added, so a field in group "Frete" on
      // tab "Vendas" gets the place "Vendas › Frete", not "Vendas › Frete › Frete".
      if (legenda.empty() && ligado && !caminho_.empty()) {
        // The only caption is its group's or page's: the place is that container.
        legenda = caminho_.back();
        caminho_.pop_back();
        adiciona(legenda, controle, TipoConfiguracao::Campo, std::move(coluna));
        caminho_.push_back(legenda);
      } else {
        adiciona(std::move(legenda), controle, TipoConfiguracao::Campo, std::move(coluna));
      }
    }
    // Children are still walked after the control itself is listed.
    if (controle.isContainer()) filhos(controle);
  }

  // A control placed on a line after another one (the second of a pair of edits, the end of a
  // range) is read with the label that starts its line.
  static std::string legendaDaLinha(const ui::Control& controle) {
    const ui::Control* pai = controle.parent();
    if (!pai) return {};
    const auto& irmaos = pai->controls();
    auto it = std::find(irmaos.begin(), irmaos.end(), &controle);
    while (it != irmaos.begin() && (*it)->layout().sameLine) --it;
    // The control starts its own line, so no label stands before it.
    if (*it == &controle) return {};
    const auto* label = dynamic_cast<const ui::Label*>(*it);
    return label ? legendaDe(label->caption()) : std::string();
  }

  void filhos(ui::Control& pai) {
    for (ui::Control* filho : pai.controls()) percorre(*filho);
  }

  // Only editor rows are listed; category and parent rows only add captions to the place.
  void linhas(ui::DBPropertyGrid& grade) {
    const bool doRegistro = grade.dataSource() == registro_;
    for (ui::PropertyRow* linha : grade.allRows()) {
      auto* editor = dynamic_cast<ui::EditorRow*>(linha);
      if (!editor) continue;
      // Category rows and parent rows above it are part of its place.
      std::vector<std::string> acima;
      // Walks from the row upward and inserts each caption at the front, so the outermost caption
      // comes first.
      for (ui::PropertyRow* p = linha->parentRow(); p; p = p->parentRow()) {
        const std::string legenda = legendaDe(p->caption());
        if (!legenda.empty()) acima.insert(acima.begin(), legenda);
      }
      caminho_.insert(caminho_.end(), acima.begin(), acima.end());
      // The row's own editing flag and visibility are passed in; adiciona combines them with the
      // grid control's state.
      adiciona(legendaDe(editor->caption()), grade, TipoConfiguracao::LinhaGrade,
               doRegistro ? upperCase(editor->fieldName()) : std::string(), editor->name(),
               editor->editing(), editor->effectivelyVisible());
      // Removes exactly the captions this row added, leaving caminho_ as it was for the next row.
      caminho_.resize(caminho_.size() - acima.size());
    }
  }

  const db::DataSource* registro_;
  std::unordered_set<const ui::Control*> rotulados_;
  std::vector<std::string> caminho_;
  std::vector<Configuracao> lista_;
};

// The tab sheets from the outermost page control down to the control.
std::vector<ui::TabSheet*> abasAte(ui::Control& controle) {
  std::vector<ui::TabSheet*> abas;
  for (ui::Control* c = &controle; c; c = c->parent()) {
    if (auto* aba = dynamic_cast<ui::TabSheet*>(c)) abas.insert(abas.begin(), aba);
  }
  return abas;
}

}  // namespace

std::vector<Configuracao> catalogoConfiguracoes(TF_ParametrosVendaDetalhe& editor) {
  return Catalogo(editor).le(editor);
}

std::optional<Configuracao> configuracaoDaColuna(TF_ParametrosVendaDetalhe& editor,
                                                 std::string_view coluna) {
  const std::string procurada = upperCase(coluna);
  // When several controls show the same column, the first one in tab order wins.
  for (Configuracao& c : catalogoConfiguracoes(editor)) {
    // Entries with no column are skipped, so an empty `coluna` matches nothing.
    if (!c.coluna.empty() && c.coluna == procurada) return std::move(c);
  }
  return std::nullopt;
}

void vaiParaConfiguracao(TF_ParametrosVendaDetalhe& editor, const Configuracao& configuracao) {
  (void)editor;
  ui::Control& controle = *configuracao.controle;
  for (ui::TabSheet* aba : abasAte(controle)) {
    ui::PageControl* paginas = aba->pageControl();
    // A page that is already active is left alone, and a tab whose tab is hidden is not selected.
    if (paginas && paginas->activePage() != aba && aba->tabVisible()) {
      paginas->userSelectPage(*aba);
    }
  }
  if (auto* grade = dynamic_cast<ui::DBPropertyGrid*>(&controle);
      grade && !configuracao.linhaGrade.empty()) {
    for (ui::PropertyRow* linha : grade->allRows()) {
      if (linha->name() != configuracao.linhaGrade) continue;
      // Every ancestor row is expanded so that the focused row can be seen.
      for (ui::PropertyRow* p = linha->parentRow(); p; p = p->parentRow()) p->setExpanded(true);
      grade->setFocusedRow(linha);
      break;
    }
  }
  // A tab found by its caption: the focus goes to its tab strip.
  ui::Control* alvo = &controle;
  if (auto* aba = dynamic_cast<ui::TabSheet*>(&controle)) alvo = aba->pageControl();
  // A control that cannot take the focus stays where its tabs were shown, with no error.
  if (alvo && alvo->canFocus()) alvo->setFocus();
}

}  // namespace korva::editor
