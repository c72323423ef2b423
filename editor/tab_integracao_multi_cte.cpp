// The page "Multi CTe": API, branch code, entry categories and the financial distribution's
// account and cost object, with the save's checks of them.

#include <string>
#include <utility>

#include "editor/catalogo_codigos.h"
#include "editor/parametros_venda_detalhe.h"
#include "editor/tab_integracao.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/layout.h"
#include "session/server_queries.h"

namespace korva::editor {

namespace {

// Messages of this page. Each is shown either by ui::messageDlg in the save checks below or by a
// CodeField Refusal; the not-found ones name the field whose typed code had no match.
constexpr const char* kApiNaoLocalizada =
    "ATENÇÃO! API Integração não localizad. Por favor verifique.";
constexpr const char* kCategoriaNaoEncontrada =
    "Categoria CTe não encontrada, por favor, verifique";
constexpr const char* kComplementarNaoEncontrada =
    "Categoria CTe Complementar não encontrada, por favor, verifique";
constexpr const char* kContaNaoEncontrada = "Conta Contábil não encontrada, por favor, verifique";
// Shown by the cost object's beforeSearch when no account is set yet, because the object list
// depends on the account.
constexpr const char* kInformeConta = "Informe o campo \"Conta Contábil\".";
constexpr const char* kObjetoNaoPermitido =
    "O \"Objeto Custo\" informado não pode ser usado para a \"Conta Contábil\" informada.";
// kCategoriasObrigatorias, kContaObrigatoria and kObjetoObrigatorio come only from the save checks
// ValidaCategoriasMultiCTe and ValidaContaMultiCTe. Those checks run their tests only while the
// integration is ticked.
constexpr const char* kCategoriasObrigatorias =
    "Ao marcar o parâmetro \"Ativar Integração Multi CTe\" é obrigatório informar os campos "
    "\"Categoria CTe\" e \"Categoria CTe Complementar\".";
constexpr const char* kContaObrigatoria =
    "Ao marcar o parâmetro \"Ativar Integração Multi CTe\" é obrigatório informar o campo "
    "\"Conta Contábil\".";
constexpr const char* kObjetoObrigatorio =
    "É obrigatório informar um \"Objeto Custo\" para a \"Conta Contábil\" informada na aba "
    "\"Integração -> Multi CTe\".";

// Accounts finance may use, of the record's company or its head office (never the session's
// company: an account of another group would hide the record from the list).
constexpr const char* kContaDoRegistro =
    "(CC.CODIGO_EMPRESA = :EMPRESA\n"
    "     OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F\n"
    "                               WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))\n"
    "   AND CC.ATIVA = 1 AND CC.VISIVEL_FINANCEIRO = 1\n"
    "   AND KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0";

// True only for a value that is not null, not empty text and reads as a number above zero: null,
// "" and 0 give false, and 5 gives true. A category stored as 0 therefore counts as missing.
bool maiorQueZero(const Value& valor) {
  return !valor.isNull() && !valor.asText().empty() && valor.asFloat() > 0;
}

}  // namespace

// Builds the Multi CTe page on tabMultiCTe and wires its rules. Plain controls are owned by the
// editor window and only parented to the page; the code fields are owned through their unique_ptr
// members. Every control that multiCTe_ lists must exist before it is built, since it takes their
// addresses.
void TabIntegracao::criaMultiCTe() {
  TF_ParametrosVendaDetalhe& janela = editor();
  db::DataSource& r = registro();
  ui::TabSheet& aba = *tabMultiCTe;

  ckbAtivarIntegracaoMultiCTe = &ui::create<ui::DBCheckBox>(&janela, "ckbAtivarIntegracaoMultiCTe");
  ckbAtivarIntegracaoMultiCTe->setCaption("Ativar Integração Multi CTe");
  ckbAtivarIntegracaoMultiCTe->setParent(&aba);
  ckbAtivarIntegracaoMultiCTe->setDataSource(&r);
  ckbAtivarIntegracaoMultiCTe->setDataField("ATIVAR_INTEGRACAO_MULTI_CTE");

  // The typed id is looked up in KORVA_MAT.INTEGRACAO_API by ID_INTEGRACAO_API, and its NOME
  // becomes the description. A zero code counts as empty, and an empty code clears the pair. An
  // unknown id is reported with an error icon, but the refusal does not abort.
  ApiMultiCTe = std::make_unique<CodeField>(
      aba, r,
      CodeFieldDefinition{
          .caption = "API",
          .codeColumn = "ID_INTEGRACAO_API_MULTI_CTE",
          .descriptionColumn = "DESC_INTEGRACAO_API_MULTI_CTE",
          .editName = "edtAPIIntegracaoMultiCTe",
          .buttonName = "btnAPIIntegracaoMultiCTe",
          .zeroIsEmpty = true,
          .searchSql =
              [] {
                // With no WHERE clause, the search offers every registered API.
                return "SELECT IA.ID_INTEGRACAO_API \"Código\", IA.NOME "
                       "\"Descrição\"\n"
                       "  FROM KORVA_MAT.INTEGRACAO_API IA";
              },
          .defaultOperator = 3,
          .searchOnlyWhileEnabled = true,
          .lookupTable = "KORVA_MAT.INTEGRACAO_API",
          .lookupColumn = "NOME",
          .lookupKey = "ID_INTEGRACAO_API",
          .emptyCode = EmptyCode::Clear,
          .onlyWhileEditing = true,
          .notFound = Refusal{
              .message = kApiNaoLocalizada, .icon = ui::MessageIcon::Error, .abort = false}});
  {
    // The branch code is a plain edit on its own labelled row, 12 characters wide, with no lookup
    // or check. The row object lives only for this block.
    ui::FieldRow linha(aba, "Código Filial");
    edtCodigoFilialIntegracaoMultiCTe =
        &linha.add<ui::DBEdit>("edtCodigoFilialIntegracaoMultiCTe", {.widthChars = 12});
    edtCodigoFilialIntegracaoMultiCTe->setDataSource(&r);
    edtCodigoFilialIntegracaoMultiCTe->setDataField("CODIGO_FILIAL_INTEG_MULTI_CTE");
  }
  // Both categories come from the same catalogue builder and differ only in caption, columns,
  // control names and not-found message. ValidaCategoriasMultiCTe later requires both to be above
  // zero.
  CategoriaCTe = std::make_unique<CodeField>(
      aba, r,
      catalogo::categoriaEntradaDoUsuario({.caption = "Categoria CTe",
                                           .codigo = "MULTICTE_CATEGORIA",
                                           .descricao = "DESCR_CATEGORIA_CTE",
                                           .edit = "dbeCategoriaCTe",
                                           .botao = "btnCategoriaCTe"},
                                          kCategoriaNaoEncontrada));
  CategoriaCTeComplementar = std::make_unique<CodeField>(
      aba, r,
      catalogo::categoriaEntradaDoUsuario({.caption = "Categoria CTe Complementar",
                                           .codigo = "MULTICTE_COMP_CATEGORIA",
                                           .descricao = "DESCR_CATEGORIA_CTE_COMPL",
                                           .edit = "dbeCategoriaCTeComplementar",
                                           .botao = "btnCategoriaCTeComplementar"},
                                          kComplementarNaoEncontrada));

  // Groups the account and the cost object, the two values that ValidaContaMultiCTe checks
  // together.
  grbDistribuicaoFinanceira = &ui::create<ui::GroupBox>(&janela, "grbDistribuicaoFinanceira");
  grbDistribuicaoFinanceira->setCaption("Distribuição Financeira ");
  grbDistribuicaoFinanceira->setParent(&aba);
  // This is read each time a search or lookup runs, not once here, so it binds the CODIGO_EMPRESA
  // of the record being edited at that moment. kContaDoRegistro uses :EMPRESA twice, once for the
  // company itself and once for the branch table subquery.
  const auto empresaDoRegistro = [this] {
    return db::BoundValues{
        {"EMPRESA", registro().dataset()->fieldByName("CODIGO_EMPRESA").value()}};
  };
  // A typed account is matched on CC.CONTA only among the rows kContaDoRegistro allows. An account
  // that fails those conditions is refused with kContaNaoEncontrada. F3 never opens this search,
  // so only the button does.
  ContaMultiCTe = std::make_unique<CodeField>(
      *grbDistribuicaoFinanceira, r,
      CodeFieldDefinition{.caption = "Conta Contábil",
                          .codeColumn = "MULTICTE_CONTA_CONTABIL",
                          .descriptionColumn = "DESCR_CONTA_CONTABIL_MC",
                          .editName = "dbeContaContabilMultiCteDistribuicaoFinanceira",
                          .buttonName = "btnContaContabilMultiCte",
                          .searchSql = parameters::ContasContabeis::PesquisaContasSql,
                          .resultField = 2,
                          .defaultOperator = 1,
                          .f3 = F3Key::Never,
                          .focusEditOnSearch = false,
                          .lookupTable = "KORVA_FIS.CONTA_CONTABIL CC",
                          .lookupColumn = "CC.DESCRICAO",
                          .lookupKey = "CC.CONTA",
                          .lookupCondition = kContaDoRegistro,
                          .boundValues = empresaDoRegistro,
                          .emptyCode = EmptyCode::Clear,
                          .onlyWhileEditing = true,
                          .notFound = Refusal{.message = kContaNaoEncontrada}});

  // Kept as a local so the lambdas below can be attached before it is moved into the CodeField. A
  // refused object clears its code as well as its description.
  CodeFieldDefinition objeto{
      .caption = "Objeto Custo",
      .codeColumn = "MULTICTE_OBJETO_CUSTO",
      .descriptionColumn = "DESCR_OBJETO_CUSTO_MC",
      .editName = "dbeObjetoCustoMultiCteDistribuicaoFinanceira",
      .buttonName = "btnObjetoCustoMultiCte",
      .resultField = 2,
      .defaultOperator = 1,
      .f3 = F3Key::Never,
      .focusEditOnSearch = false,
      .lookupTable = "KORVA_GER.OBJETO_CUSTO O",
      .lookupColumn = "O.DESCRICAO",
      .lookupKey = "O.CODIGO_OBJETO_CUSTO",
      .lookupCondition = "O.ATIVO = 1",
      .emptyCode = EmptyCode::Clear,
      .onlyWhileEditing = true,
      .notFound = Refusal{.message = kObjetoNaoPermitido, .clearCode = true}};
  // With the unified chart, an account with cost centres and linked objects allows only those.
  const auto contaQueRestringe = [this]() -> std::optional<parameters::ContaContabil> {
    // Example: with plano_contas_unificado at 0, or with an account that RestringeObjetosCusto
    // rejects, this yields nullopt. The object search SQL, its bound values and its exit check
    // then all run unrestricted.
    if (editor().plano_contas_unificado != 1) return std::nullopt;
    auto conta = ContaMultiCTeDoRegistro();
    if (!parameters::RestringeObjetosCusto(conta)) return std::nullopt;
    return conta;
  };
  // Without an account the object list has nothing to restrict by, so the search is stopped with
  // Abort after a warning.
  objeto.beforeSearch = [this](CodeField&) {
    if (registro().dataset()->fieldByName("MULTICTE_CONTA_CONTABIL").isNull()) {
      ui::messageDlg(kInformeConta, ui::MessageIcon::Warning, ui::MessageButtons::ok());
      throw Abort();
    }
  };
  // Evaluated again at every search, so the SQL follows the account currently in the record; the
  // bool picks the variant that filters by that account.
  objeto.searchSql = [contaQueRestringe] {
    return parameters::ContasContabeis::PesquisaObjetosSql(contaQueRestringe().has_value());
  };
  // Binds CODIGO_CONTA_CONTABIL only in the restricted case, matching the SQL variant chosen
  // above. Both read the record through contaQueRestringe at search time.
  objeto.boundValues = [contaQueRestringe] {
    db::BoundValues valores;
    if (auto conta = contaQueRestringe()) {
      valores.push_back({"CODIGO_CONTA_CONTABIL", Value(conta->codigo_conta_contabil)});
    }
    return valores;
  };
  // Runs when a typed object is accepted. It does nothing when the editor's validation flag is off
  // or the account does not restrict. An object that ObjetoCusto rejects for the account is
  // cleared from the record before the warning, so the aborted exit leaves no refused code behind.
  objeto.check = [this, contaQueRestringe](CodeField& campo, const Value&) {
    if (!editor().vValidaObjetoCustoDaContaContabil) return;
    const auto conta = contaQueRestringe();
    if (!conta) return;
    if (parameters::ContasContabeis().ObjetoCusto(campo.code(), &*conta)) return;
    db::Dataset& registro = *this->registro().dataset();
    registro.fieldByName("DESCR_OBJETO_CUSTO_MC").setValue(Value());
    registro.fieldByName("MULTICTE_OBJETO_CUSTO").setValue(Value());
    ui::messageDlg(kObjetoNaoPermitido, ui::MessageIcon::Warning, ui::MessageButtons::ok());
    throw Abort();
  };
  // Construction needs the finished definition; objeto is not used after this move.
  ObjetoCustoMultiCTe =
      std::make_unique<CodeField>(*grbDistribuicaoFinanceira, r, std::move(objeto));
  // The search already restricted the choice: its exit check does not repeat it.
  ObjetoCustoMultiCTe->button.onClick = [this](ui::Component&) {
    // The guard is built from the same flag the exit check above reads, and it lives only until
    // SearchClick returns.
    parameters::SemValidarObjetoCusto semValidar(editor().vValidaObjetoCustoDaContaContabil);
    ObjetoCustoMultiCTe->SearchClick();
  };

  // Unticked by the user while editing, the settings go; opening a record clears nothing.
  multiCTe_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {&ApiMultiCTe->edit, &ApiMultiCTe->button, &CategoriaCTe->edit,
                   &CategoriaCTe->button, &CategoriaCTeComplementar->edit,
                   &CategoriaCTeComplementar->button, &ContaMultiCTe->edit, &ContaMultiCTe->button,
                   &ObjetoCustoMultiCTe->edit, &ObjetoCustoMultiCTe->button,
                   edtCodigoFilialIntegracaoMultiCTe},
      .clearColumns = {"CODIGO_FILIAL_INTEG_MULTI_CTE", "ID_INTEGRACAO_API_MULTI_CTE",
                       "DESC_INTEGRACAO_API_MULTI_CTE", "DESCR_CATEGORIA_CTE_COMPL",
                       "DESCR_CATEGORIA_CTE", "MULTICTE_CATEGORIA", "MULTICTE_COMP_CATEGORIA",
                       "MULTICTE_CONTA_CONTABIL", "MULTICTE_OBJETO_CUSTO",
                       "DESCR_CONTA_CONTABIL_MC", "DESCR_OBJETO_CUSTO_MC"},
      .record = &r,
      .writesWhileShown = &janela});
  // follow links the controls listed above to this checkbox. apply then runs with the checked
  // state when the checkbox loses focus, and from RegraMultiCTe when the tab is shown.
  multiCTe_->follow(*ckbAtivarIntegracaoMultiCTe);
  ckbAtivarIntegracaoMultiCTe->onExit = [this](ui::Component&) {
    multiCTe_->apply(ckbAtivarIntegracaoMultiCTe->checked());
  };
}

void TabIntegracao::RegraMultiCTe() {
  // Uses the checkbox state rather than reading the column, so it reflects what the data-aware
  // checkbox shows for the current record.
  multiCTe_->apply(ckbAtivarIntegracaoMultiCTe->checked());
}

// Empty text counts as no account, as null does, and then no query runs. Otherwise the account and
// the record's CODIGO_EMPRESA go to ContasContabeis::Financeira, whose result is returned as it
// is.
std::optional<parameters::ContaContabil> TabIntegracao::ContaMultiCTeDoRegistro() const {
  const db::Dataset& r = *registro().dataset();
  const Value conta = r.fieldByName("MULTICTE_CONTA_CONTABIL").value();
  if (conta.isNull() || conta.asText().empty()) return std::nullopt;
  return parameters::ContasContabeis().Financeira(conta, r.fieldByName("CODIGO_EMPRESA").value());
}

void TabIntegracao::FocaMultiCTe(ui::Control& edit) {
  // The outer page control is switched first so this tab is showing, then the inner one selects
  // Multi CTe. The canFocus test keeps setFocus from being called on an edit that cannot take it.
  editor().PageControl1->setActivePage(this);
  PageControl8->setActivePage(tabMultiCTe);
  if (edit.canFocus()) edit.setFocus();
}

bool TabIntegracao::ValidaCategoriasMultiCTe() {
  // When unticked, nothing is required and the save goes on.
  if (!ckbAtivarIntegracaoMultiCTe->checked()) return true;
  const db::Dataset& r = *registro().dataset();
  const bool categoria = maiorQueZero(r.fieldByName("MULTICTE_CATEGORIA").value());
  const bool complementar = maiorQueZero(r.fieldByName("MULTICTE_COMP_CATEGORIA").value());
  if (categoria && complementar) return true;
  ui::messageDlg(kCategoriasObrigatorias, ui::MessageIcon::Warning, ui::MessageButtons::ok());
  // Focus goes to the first missing field. Example: category 5 with complementary 0 focuses the
  // complementary edit, while a missing category focuses the category edit whether or not the
  // complementary is set.
  FocaMultiCTe(categoria ? CategoriaCTeComplementar->edit : CategoriaCTe->edit);
  return false;
}

bool TabIntegracao::ValidaContaMultiCTe() {
  // When unticked, neither the account nor the cost object is required.
  if (!ckbAtivarIntegracaoMultiCTe->checked()) return true;
  const db::Dataset& r = *registro().dataset();
  const Value conta = r.fieldByName("MULTICTE_CONTA_CONTABIL").value();
  // The account counts as missing in three cases: the column is null, its value reads as 0, or the
  // edit shows no text. Any of the three refuses the save.
  if (conta.isNull() || conta.asFloat() == 0 || ContaMultiCTe->edit.text().empty()) {
    ui::messageDlg(kContaObrigatoria, ui::MessageIcon::Warning, ui::MessageButtons::ok());
    return false;
  }
  // An account the record's company cannot use is refused rather than stored.
  const auto encontrada = ContaMultiCTeDoRegistro();
  // The account is looked up again here with the record's company at save time, so a code accepted
  // earlier but not returned by Financeira for that company stops the save.
  if (!encontrada) {
    ui::messageDlg(kContaNaoEncontrada, ui::MessageIcon::Warning, ui::MessageButtons::ok());
    FocaMultiCTe(ContaMultiCTe->edit);
    return false;
  }
  // A cost object is demanded only when the found account has cost centres. For an account without
  // them, the save passes with any object or none, and this check does not compare the object with
  // the account.
  const Value objeto = r.fieldByName("MULTICTE_OBJETO_CUSTO").value();
  if (encontrada->possui_centro_custo &&
      (objeto.isNull() || objeto.asFloat() == 0 || ObjetoCustoMultiCTe->edit.text().empty())) {
    ui::messageDlg(kObjetoObrigatorio, ui::MessageIcon::Warning, ui::MessageButtons::ok());
    return false;
  }
  return true;
}

}  // namespace korva::editor
