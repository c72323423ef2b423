/*
 * Compares the open sales-parameters record with another company's stored record and copies chosen
 * values into it. Compara picks a permitted company through the global lookup dialog. ComparaCom
 * checks that company and opens a modal TF_ComparacaoEmpresas. Its constructor calls
 * diferencasEntreEmpresas, which yields one Diferenca per differing written column, and
 * adicionaLinhas turns each into a tickable grid row with child rows. On OK, marcadas collects the
 * ticked, offered rows by shared index with marcas_, and assumeDiferencas writes them into the
 * open record without posting it.
 */
#include "editor/comparacao_empresas.h"

#include <set>

#include "editor/code_field.h"
#include "editor/parametros_venda_detalhe.h"
#include "framework/pesquisa_global.h"
#include "parameters/parametros_columns.h"
#include "parameters/parametros_record.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/keys.h"

namespace korva::editor {

namespace {

// Null and empty text count as the same empty value, so a blank text in one company and a null in
// the other are not reported as a difference.
bool vazio(const Value& v) {
  return v.isNull() || (v.isText() && v.textValue().empty());
}

bool iguais(const Value& a, const Value& b) {
  // Two empties are equal and an empty never equals a filled value; numbers compare as floats, and
  // any other pair compares by text form.
  if (vazio(a) || vazio(b)) return vazio(a) && vazio(b);
  if (a.isNumber() && b.isNumber()) return a.asFloat() == b.asFloat();
  return a.asText() == b.asText();
}

// The parameter columns that hold a job number: the save registers the job and writes them.
const std::set<std::string>& colunasDeJob() {
  // Built once, on the first call, from the column catalogue: every column read through the job
  // catalogue, stored upper-cased, so lookups compare against the upper-cased name.
  static const std::set<std::string> colunas = [] {
    std::set<std::string> out;
    for (const parameters::RecordColumn& c : parameters::parametrosColumns()) {
      if (c.reading == parameters::Reading::JobCatalogue) out.insert(upperCase(c.from));
    }
    return out;
  }();
  return colunas;
}

bool secreto(const ui::Control& controle) {
  // Only an edit control with a password character set counts as secret; every other control kind
  // is shown in clear.
  const auto* edit = dynamic_cast<const ui::Edit*>(&controle);
  return edit && edit->passwordChar() != 0;
}

std::string codigoEDescricao(const std::string& codigo, const Value& descricao) {
  // With no code or no description only the code is returned, so an empty code stays empty and a
  // code alone shows without the " - " separator.
  if (codigo.empty() || vazio(descricao)) return codigo;
  return codigo + " - " + descricao.asText();
}

// A value as the setting's control would show it.
std::string comoMostrado(const Configuracao& c, const db::Field& campo) {
  const Value valor = campo.value();
  // Check boxes map their checked and unchecked values to "Sim" and "Não" without case; a value
  // matching neither falls through to the last line.
  if (const auto* caixa = dynamic_cast<const ui::DBCheckBox*>(c.controle)) {
    if (sameText(valor.asText(), caixa->valueChecked())) return "Sim";
    if (sameText(valor.asText(), caixa->valueUnchecked())) return "Não";
  }
  if (const auto* grupo = dynamic_cast<const ui::DBRadioGroup*>(c.controle)) {
    // Radio groups show the item whose stored value matches, compared with sameText.
    for (std::size_t i = 0; i < grupo->items().size(); ++i) {
      if (sameText(grupo->valueOf(static_cast<int>(i)), valor.asText())) return grupo->items()[i];
    }
  }
  if (const auto* lista = dynamic_cast<const ui::DBLookupComboBox*>(c.controle)) {
    // Lookup lists show the first item whose key equals the value under iguais.
    for (const std::string& item : lista->listItems()) {
      const std::optional<Value> chave = lista->keyOf(item);
      if (chave && iguais(*chave, valor)) return item;
    }
  }
  if (const auto* grade = dynamic_cast<const ui::DBPropertyGrid*>(c.controle)) {
    // Property grids format the value through the editor of the row named by the setting's
    // linhaGrade; the first editor row with that name is used.
    for (ui::PropertyRow* linha : grade->allRows()) {
      const auto* editor = dynamic_cast<const ui::EditorRow*>(linha);
      if (editor && linha->name() == c.linhaGrade) return editor->editor().displayText(valor);
    }
  }
  // Any other control, or no match above, falls back to the field's own display text.
  return campo.displayText();
}

bool listaTem(const ui::DBLookupComboBox& lista, const Value& valor) {
  // An empty value counts as held, so clearing a list value is never blocked.
  if (vazio(valor)) return true;
  for (const std::string& item : lista.listItems()) {
    const std::optional<Value> chave = lista.keyOf(item);
    if (chave && iguais(*chave, valor)) return true;
  }
  return false;
}

// A code that belongs to a company: the field's search is bound to the record's company.
bool codigoDaEmpresa(const CodeField& campo) {
  for (const BoundColumn& b : campo.definition().boundColumns) {
    // The bound columns are searched without case for CODIGO_EMPRESA.
    if (sameText(b.column, "CODIGO_EMPRESA")) return true;
  }
  return false;
}

// Whether the field's search for the open record lists the code: what the user could pick here.
bool pesquisaOferece(const CodeField& campo, db::Connection& conexao, const Value& codigo) {
  const CodeFieldDefinition& d = campo.definition();
  // With no search SQL, or when the search names a result column, no query runs and the code is
  // accepted.
  if (!d.searchSql || !d.resultColumn.empty()) return true;
  db::Query pesquisa(conexao);
  pesquisa.setSql(d.searchSql());
  // Each bound value goes into the search parameter of the same name; bound values the SQL lacks
  // are ignored.
  for (const db::BoundValue& valor : campo.bound()) {
    if (db::Param* p = pesquisa.params().findParam(valor.name)) *p = valor.value;
  }
  pesquisa.open();
  // The code is compared with the first column of each row in turn; the first match returns true.
  for (; !pesquisa.eof(); pesquisa.next()) {
    if (iguais(pesquisa.field(0).value(), codigo)) return true;
  }
  return false;
}

}  // namespace

std::vector<Diferenca> diferencasEntreEmpresas(TF_ParametrosVendaDetalhe& editor,
                                               const Value& empresa) {
  db::Dataset& registro = editor.tabela();
  // A second dataset on the same connection reads the other company with the record's own SQL, so
  // its fields match the open record's by name.
  db::Dataset outra(registro.connection());
  outra.setSqlLines(parameters::ParametrosRecord::recordSql());
  outra.paramByName("CODIGO_EMPRESA").setValue(empresa);
  outra.open();
  // No stored record for that company yields no differences.
  if (outra.isEmpty()) return {};
  // The record class's post-open step runs on this dataset too, before any field is compared.
  parameters::ParametrosRecord::afterOpen(outra);

  std::vector<Diferenca> lista;
  std::set<std::string> vistas;
  for (Configuracao& c : catalogoConfiguracoes(editor)) {
    // Several settings may share a column; vistas keeps only the first in catalogue order, so each
    // column yields at most one difference.
    if (c.coluna.empty() || !vistas.insert(c.coluna).second) continue;
    const parameters::RecordColumn* coluna = parameters::findParametrosColumn(c.coluna);
    // Only columns the record writes are compared, and the company key itself is always skipped.
    if (!coluna || !coluna->isWritten() || c.coluna == "CODIGO_EMPRESA") continue;
    db::Field* atual = registro.findField(c.coluna);
    db::Field* dela = outra.findField(c.coluna);
    // A column missing from either dataset, or equal under iguais, produces no difference.
    if (!atual || !dela || iguais(atual->value(), dela->value())) continue;

    Diferenca d{.configuracao = c, .valor = dela->value()};
    // Passwords are masked, a filled one as kValorSecreto and an empty one as nothing, and are
    // never offered.
    if (secreto(*c.controle)) {
      d.valorAtual = vazio(atual->value()) ? "" : kValorSecreto;
      d.valorOutra = vazio(dela->value()) ? "" : kValorSecreto;
      d.oferecida = false;
      d.motivo = TF_ComparacaoEmpresas::kSenha;
    } else if (const CodeField* campo = CodeField::doEdit(*c.controle)) {
      const std::string& colunaDescricao = campo->definition().descriptionColumn;
      db::Field* descricaoAtual =
          colunaDescricao.empty() ? nullptr : registro.findField(colunaDescricao);
      db::Field* descricaoDela =
          colunaDescricao.empty() ? nullptr : outra.findField(colunaDescricao);
      d.valorAtual =
          codigoEDescricao(atual->displayText(),
                           descricaoAtual ? descricaoAtual->value()
                                          : campo->descricaoDe(atual->value()).value_or(Value()));
      // aqui is the other company's code described for this company: an empty code counts as found
      // with an empty description, while an empty optional means the code is unknown here.
      const std::optional<Value> aqui =
          vazio(d.valor) ? std::optional<Value>(Value()) : campo->descricaoDe(d.valor);
      d.valorOutra = codigoEDescricao(
          dela->displayText(), descricaoDela ? descricaoDela->value() : aqui.value_or(Value()));
      // Blocked when the code has no description here, or is company-bound and this record's
      // search does not list it: the other company's warehouse 12, absent from this company's
      // search, gets kCodigoInexistente.
      if (!aqui || (!vazio(d.valor) && codigoDaEmpresa(*campo) &&
                    !pesquisaOferece(*campo, registro.connection(), d.valor))) {
        d.oferecida = false;
        d.motivo = TF_ComparacaoEmpresas::kCodigoInexistente;
      } else if (descricaoAtual) {
        d.colunaDescricao = colunaDescricao;
        d.descricao = *aqui;
      }
    } else {
      // Other controls show both values as displayed, and a lookup list blocks a key it does not
      // hold.
      d.valorAtual = comoMostrado(c, *atual);
      d.valorOutra = comoMostrado(c, *dela);
      const auto* lista = dynamic_cast<const ui::DBLookupComboBox*>(c.controle);
      if (lista && !listaTem(*lista, d.valor)) {
        d.oferecida = false;
        d.motivo = TF_ComparacaoEmpresas::kForaDaLista;
      }
    }
    // The job check runs last and overrides any earlier reason.
    if (colunasDeJob().contains(c.coluna)) {
      d.oferecida = false;
      d.motivo = TF_ComparacaoEmpresas::kJob;
    }
    lista.push_back(std::move(d));
  }
  return lista;
}

void assumeDiferencas(TF_ParametrosVendaDetalhe& editor, const std::vector<Diferenca>& escolhidas) {
  // An empty choice does nothing, not even the permission check or entering edit state.
  if (escolhidas.empty()) return;
  // Permission is demanded before any change; edit is entered only from browse, so an insert or
  // edit in progress is kept.
  editor.portao().exigeEscrita();
  db::Dataset& registro = editor.tabela();
  if (registro.state() == db::DatasetState::Browse) registro.edit();
  for (const Diferenca& d : escolhidas) {
    // Whatever reached here unchecked (a script, a stale list) is still refused.
    if (!d.oferecida) continue;
    registro.fieldByName(d.configuracao.coluna).setValue(d.valor);
    // The description is written after its code.
    if (!d.colunaDescricao.empty()) registro.fieldByName(d.colunaDescricao).setValue(d.descricao);
  }
}

// ---- the window ---------------------------------------------------------------------------

TF_ComparacaoEmpresas::TF_ComparacaoEmpresas(ui::Component* owner,
                                             TF_ParametrosVendaDetalhe& editor,
                                             const Value& empresa, std::string nomeEmpresa)
    : ui::Form(owner, "F_ComparacaoEmpresas"), editor_(editor) {
  setClassName("TF_ComparacaoEmpresas");
  setCaption(kLegenda);
  setBorderStyle(ui::BorderStyle::Sizeable);
  setPosition(ui::FormPosition::OwnerFormCenter);
  // The captions take their width; the values need room beside them.
  setSize(1180, 600);

  // In a panel, as the other tool windows' headings: the panel keeps it off the window's edge.
  pnlEmpresas = &ui::create<ui::Panel>(this, "pnlEmpresas");
  pnlEmpresas->setParent(this);
  pnlEmpresas->setAlign(ui::Align::Top);
  lblEmpresas = &ui::create<ui::Label>(this, "lblEmpresas");
  lblEmpresas->setParent(pnlEmpresas);

  pnlBotoes = &ui::create<ui::Panel>(this, "pnlBotoes");
  pnlBotoes->setParent(this);
  pnlBotoes->setAlign(ui::Align::Bottom);
  pnlBotoes->setArrange(ui::Arrange::Line);
  btnAssumir = &ui::create<ui::Button>(this, "btnAssumir");
  btnAssumir->setCaption("&Assumir Marcadas");
  btnAssumir->setDefault(true);
  btnAssumir->setModalResult(ui::ModalResult::OK);
  btnAssumir->setParent(pnlBotoes);
  btnCancelar = &ui::create<ui::Button>(this, "btnCancelar");
  btnCancelar->setCaption("&Cancelar");
  btnCancelar->setCancel(true);
  btnCancelar->setModalResult(ui::ModalResult::Cancel);
  btnCancelar->setParent(pnlBotoes);

  grdDiferencas = &ui::create<ui::DBPropertyGrid>(this, "grdDiferencas");
  grdDiferencas->setParent(this);
  grdDiferencas->setAlign(ui::Align::Client);
  // Tab goes from the list to the buttons below it, as they are seen.
  grdDiferencas->setTabOrder(pnlBotoes->tabOrder());
  // Space ticks the row in focus, so the list works without a mouse.
  grdDiferencas->onKeyDown = [this](ui::Component&, ui::KeyCode& key, ui::ShiftState) {
    if (key != ui::keys::Space) return;
    // Only the focused tick row reacts, and only while editable, i.e. offered; the key is cleared
    // so the grid does not handle Space again.
    for (ui::EditorRow* marca : marcas_) {
      if (grdDiferencas->focusedRow() == marca && marca->editing()) {
        grdDiferencas->toggleRow(*marca);
        key = 0;
      }
    }
  };

  // The differences are computed before the rows are built; Assumir is enabled only with write
  // permission and at least one difference.
  diferencas_ = diferencasEntreEmpresas(editor_, empresa);
  adicionaLinhas(nomeEmpresa);
  btnAssumir->setEnabled(editor_.portao().permiteEscrita() && !diferencas_.empty());
  onShow = [this](ui::Component&) {
    // Focus moves to the grid when the window shows, if it can take it.
    if (grdDiferencas->canFocus()) grdDiferencas->setFocus();
  };
}

void TF_ComparacaoEmpresas::adicionaLinhas(const std::string& nomeEmpresa) {
  const std::string atual = editor_.NomeEmpresa();
  // With no differences the heading says so; otherwise it names both companies and the Space hint.
  lblEmpresas->setCaption(diferencas_.empty()
                              ? std::string(kNenhuma)
                              : "Esta empresa: " + atual + "    Outra empresa: " + nomeEmpresa +
                                    "    (marque com Espaço o que assumir)");
  // One check-editor description is shared by every tick row.
  ui::CellEditor marca{.kind = ui::EditorKind::Check};
  for (std::size_t i = 0; i < diferencas_.size(); ++i) {
    const Diferenca& d = diferencas_[i];
    // Rows are numbered from 1: the first difference is Diferenca1, with children Diferenca1_Atual
    // and Diferenca1_Outra.
    const std::string nome = "Diferenca" + std::to_string(i + 1);
    auto& linha = ui::create<ui::EditorRow>(this, nome);
    linha.setCaption(d.configuracao.lugar);
    linha.setEditor(marca);
    // Blocked differences are not editable and shown grey, so they cannot be ticked.
    linha.setEditing(d.oferecida);
    if (!d.oferecida) linha.setFontColor(ui::Color::GrayText);
    grdDiferencas->addRow(linha);
    // marcas_ gets one entry per difference, in diferencas_ order; marcadas pairs them by index.
    marcas_.push_back(&linha);
    // Each child row is read-only and returns a captured copy of its text as display text.
    auto filha = [&](const std::string& sufixo, const std::string& legenda, std::string texto) {
      auto& f = ui::create<ui::EditorRow>(this, nome + sufixo);
      f.setCaption(legenda);
      f.setReadOnly(true);
      f.setEditing(false);
      f.onGetDisplayText = [texto = std::move(texto)](ui::EditorRow&, std::string& t) {
        t = texto;
      };
      grdDiferencas->addRow(f, &linha);
    };
    filha("_Atual", "Esta empresa", d.valorAtual);
    filha("_Outra", nomeEmpresa, d.valorOutra);
    // Only blocked differences get a reason row.
    if (!d.oferecida) filha("_Motivo", "Não assumida", d.motivo);
  }
  // Focus starts on the first tick row.
  if (!marcas_.empty()) grdDiferencas->setFocusedRow(marcas_.front());
}

std::vector<Diferenca> TF_ComparacaoEmpresas::marcadas() const {
  std::vector<Diferenca> out;
  for (std::size_t i = 0; i < marcas_.size(); ++i) {
    // oferecida is checked beside the tick, so a blocked row is never returned.
    if (diferencas_[i].oferecida && marcas_[i]->editor().isChecked(marcas_[i]->value())) {
      out.push_back(diferencas_[i]);
    }
  }
  return out;
}

// ---- in the editor ------------------------------------------------------------------------

ComparacaoEmpresas::ComparacaoEmpresas(TF_ParametrosVendaDetalhe& editor)
    : btnComparaEmpresa(ui::create<ui::SpeedButton>(&editor, "btnComparaEmpresa")),
      editor_(editor) {
  // The button sits on the editor's toolbar and is owned by the editor.
  btnComparaEmpresa.setParent(editor.ToolBar1);
  btnComparaEmpresa.setCaption("Comparar");
  btnComparaEmpresa.setHint("Comparar com os parâmetros de outra empresa");
  btnComparaEmpresa.setShowHint(true);
  btnComparaEmpresa.setGlyph("comparar");
  btnComparaEmpresa.setSize(70, 26);
  btnComparaEmpresa.setFontBold(true);
  btnComparaEmpresa.setFontColor(ui::Color::Navy);
  // A click runs Compara, which picks the company and then calls ComparaCom.
  btnComparaEmpresa.onClick = [this](ui::Component&) { Compara(); };
  // Comparing is open to every user; taking values over asks for the write permission itself.
  editor.registraLeitura(btnComparaEmpresa);
}

void ComparacaoEmpresas::Compara() {
  // The open record's company is excluded from the lookup; with no company, NVL(:EMPRESA, -1)
  // compares against -1, so every permitted company with a record is listed.
  const Value empresa = editor_.tabela().fieldByName("CODIGO_EMPRESA").value();
  // Without the global lookup dialog an error is raised instead.
  if (!framework::F_PesquisaGlobalXE) throw Error("O diálogo de pesquisa não está disponível.");
  // The companies the user may see that have a record, as the list window shows them.
  const Value outra = framework::F_PesquisaGlobalXE->Open(
      "SELECT P.CODIGO_EMPRESA \"Código\", E.NOME \"Empresa\"\n"
      "  FROM korva_ven.parametros P\n"
      "  JOIN korva_fis.empresa E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"
      " WHERE KORVA.PERMISSAO_EMPRESA(P.CODIGO_EMPRESA) = 1\n"
      "   AND P.CODIGO_EMPRESA <> NVL(:EMPRESA, -1)\n"
      " ORDER BY E.NOME",
      1, 2, 1, framework::pgStyle::pgWordSearch, {}, {{"EMPRESA", empresa}});
  // A null result leaves without comparing.
  if (outra.isNull()) return;
  ComparaCom(outra);
}

void ComparacaoEmpresas::ComparaCom(const Value& empresa) {
  // The name is read under the same permission check as the lookup, so a company passed to
  // ComparaCom directly is also refused when not visible.
  db::Query nome(editor_.tabela().connection());
  nome.setSqlLines({"SELECT E.NOME FROM korva_fis.empresa E", " WHERE E.CODIGO_EMPRESA = :EMPRESA",
                    "   AND KORVA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1"});
  nome.paramByName("EMPRESA").setValue(empresa);
  nome.open();
  // Another company is only read when the user may see it.
  if (nome.isEmpty()) throw Error("Empresa sem permissão ou inexistente.");
  // The window is owned by the editor; Libera releases it when ComparaCom leaves, by return or by
  // exception.
  auto& janela =
      ui::create<TF_ComparacaoEmpresas>(&editor_, editor_, empresa, nome.field(0).asText());
  struct Libera {
    ui::Form& form;
    ~Libera() { form.release(); }
  } libera{janela};
  // Only OK applies the ticked differences.
  if (janela.showModal() != ui::ModalResult::OK) return;
  assumeDiferencas(editor_, janela.marcadas());
}

}  // namespace korva::editor
