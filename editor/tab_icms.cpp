/*
 * Builds the ICMS tab of the sales parameters editor: a group for paying the ICMS guide and a
 * group for advance ICMS-ST with payable and receivable title data, each lookup a CodeField bound
 * to a column of the record. Account rules read the account behind the empenho, or behind the ST
 * account column, into Q_ContaContabil or Q_ContaContabilAnt through contas_. aplicaObjetoCusto
 * then turns that account into the cost-object field's enabled state and, on user edits, into its
 * columns. The shell calls ReavaliaContasContabeis to refresh both reads and FechaContasContabeis
 * to drop them. Two DependentControls chain the receivable check boxes: separado_ follows the
 * include box and vencimento_ follows the separate box.
 */
#include "editor/tab_icms.h"

#include "editor/detalhe_fornecedor_uf.h"
#include "editor/parametros_venda_detalhe.h"
#include "platform/core/errors.h"
#include "platform/db/dataset.h"
#include "platform/ui/application.h"
#include "platform/ui/cause.h"
#include "platform/ui/layout.h"

namespace korva::editor {

namespace {

// Messages for the supplier lookup and for the refusals raised in verificaContaAnt.
constexpr const char* kFornecedorInexistente = "Fornecedor inexistente ou inativo!";
constexpr const char* kFornecedorInativo =
    "Atenção! Esse Fornecedor (Guia ICMS) encontra-se inativado no Sistema. Verificar o "
    "Cadastro de Entidades! ";
constexpr const char* kContaDesativada = "Conta Desativada!!";
constexpr const char* kContaNaoFinanceira = "Conta não permitida para Financeiro!!";

// Search list shared by every species field built through especie().
std::string especiesSql() {
  return "SELECT CODIGO_ESPECIE \"Espécie Titulo\", DESCRICAO \"Descrição\"\n"
         "  FROM KORVA_FIN.ESPECIE_TITULO";
}

// The species of a payable title, by its code (a text).
CodeFieldDefinition especie(const char* codigo, const char* descricao, const char* edit,
                            const char* botao) {
  // The code is a text key, and an empty code is kept as typed rather than cleared.
  return {.caption = "Espécie Titulo",
          .codeColumn = codigo,
          .descriptionColumn = descricao,
          .editName = edit,
          .buttonName = botao,
          .key = CodeKey::Text,
          .searchSql = especiesSql,
          .defaultField = 1,
          .defaultOperator = 2,
          .lookupTable = "KORVA_FIN.ESPECIE_TITULO",
          .lookupColumn = "DESCRICAO",
          .lookupKey = "CODIGO_ESPECIE",
          .emptyCode = EmptyCode::Keep};
}

// A cost object chosen beside an account: locked (menu colour) when the account decides it.
CodeFieldDefinition objetoCusto(const char* codigo, const char* descricao, const char* edit,
                                const char* botao) {
  // F3 opens the search only while the button is enabled; aplicaObjetoCusto sets that through
  // setEnabled, and a disabled field takes the menu colour.
  return {.caption = "Objeto de Custo",
          .codeColumn = codigo,
          .descriptionColumn = descricao,
          .editName = edit,
          .buttonName = botao,
          .f3 = F3Key::WhileButtonEnabled,
          .lookupTable = "KORVA_GER.OBJETO_CUSTO",
          .lookupColumn = "DESCRICAO",
          .lookupKey = "CODIGO_OBJETO_CUSTO",
          .emptyCode = EmptyCode::Keep,
          .disabledColor = ui::Color::Menu};
}

}  // namespace

// Returns nullopt until a lookup has run, for example right after FechaContasContabeis. A lookup
// that found no account still gives a ContaAberta with default members. possui_centro_custo is
// reduced to 0 or 1, so a stored 2 becomes 1.
std::optional<parameters::ParametrosVendaEditor::ContaAberta> TabIcms::ContaLida::comoAberta()
    const {
  if (!aberta) return std::nullopt;
  parameters::ParametrosVendaEditor::ContaAberta lida;
  if (conta) {
    lida.codigo_conta_contabil = conta->codigo_conta_contabil;
    lida.possui_centro_custo = conta->possui_centro_custo ? 1 : 0;
    lida.possui_objeto_custo = conta->possui_objeto_custo;
  }
  return lida;
}

// contas_ reads accounts over the table's own connection. The grupo helper creates a group box
// owned by the editor and places it under the given parent.
TabIcms::TabIcms(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "TabSheet8", "ICMS"), contas_(editor.tabela().connection()) {
  auto grupo = [&](const char* name, const char* caption, ui::Control* parent) {
    auto& box = ui::create<ui::GroupBox>(&editor, name);
    box.setCaption(caption);
    box.setParent(parent);
    return &box;
  };

  // ---- the guide
  grbGuiaIcms = grupo("grbGuiaIcms", "Parâmetros para Pagamento da Guia de ICMS", this);
  // The search and the lookup both accept only suppliers with SITUACAO 'A', so an inactive code
  // counts as not found. The linked entity's own inactive state is checked separately through
  // ID_ENTIDADE.
  Fornecedor = std::make_unique<CodeField>(
      *grbGuiaIcms, registro(),
      CodeFieldDefinition{
          .caption = "Fornecedor",
          .codeColumn = "FORNECEDOR_ICMS",
          .descriptionColumn = "RAZAO_SOCIAL_FORNECEDOR_ICMS",
          .editName = "DBEdit12",
          .buttonName = "SpeedButton3",
          .searchSql =
              [] {
                return "SELECT F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\"\n"
                       "  FROM KORVA_MAT.FORNECEDOR F\n"
                       " INNER JOIN KORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE\n"
                       " WHERE F.SITUACAO = 'A'";
              },
          .lookupTable = "KORVA_MAT.FORNECEDOR",
          .lookupColumn = "RAZAO_SOCIAL",
          .lookupKey = "CODIGO_FORNECEDOR",
          .lookupCondition = "SITUACAO = 'A' ",
          .emptyCode = EmptyCode::Keep,
          // The user may go on; a save that ran the check stops, the cleared supplier in view.
          .notFound = Refusal{.message = kFornecedorInexistente,
                              .icon = ui::MessageIcon::Error,
                              .clearCode = true,
                              .abort = false,
                              .abortOnSave = true},
          .entityColumn = "ID_ENTIDADE",
          .entityInactive = Refusal{.message = kFornecedorInativo,
                                    .icon = ui::MessageIcon::Error,
                                    .clearDescription = false},
      });

  // Under a unified chart, each check of the empenho rereads its account, which can lock or fill
  // the cost-object field below.
  Empenho = std::make_unique<CodeField>(
      *grbGuiaIcms, registro(),
      CodeFieldDefinition{
          .caption = "Empenho",
          .codeColumn = "EMPENHO_ICMS",
          .descriptionColumn = "DESCRICAO_EMPENHO_ICMS",
          .labelName = "Label18",
          .editName = "DBEdit14",
          .buttonName = "SpeedButton4",
          .searchSql =
              [] {
                return "SELECT CODIGO_EMPENHO \"Código\", DESCRICAO \"Descrição\"\n"
                       "  FROM KORVA_GER.EMPENHO\n"
                       " WHERE ATIVO = 1 AND TIPO_EMPENHO_FINANCEIRO = 1";
              },
          .defaultOperator = 2,
          .lookupTable = "KORVA_GER.EMPENHO",
          .lookupColumn = "DESCRICAO",
          .lookupKey = "CODIGO_EMPENHO",
          .emptyCode = EmptyCode::Keep,
          .check =
              [this](CodeField&, const Value&) {
                if (unificado()) verifica_conta_contabil(coluna("EMPENHO_ICMS").asFloat());
              },
      });
  // Kept so RotulosPlanoContas can recaption it between empenho and account.
  Label18 = &Empenho->label;

  CodeFieldDefinition objeto =
      objetoCusto("OBJETO_CUSTO_ICMS", "DESCRICAO_OBJETO_ICMS", "DBEdit15", "SpeedButton6");
  objeto.defaultOperator = 2;
  // Rereads the account before the list opens, so the filter in searchSql sees the account of the
  // empenho currently in the record.
  objeto.beforeSearch = [this](CodeField&) {
    if (unificado()) verifica_conta_contabil(coluna("EMPENHO_ICMS").asFloat());
  };
  objeto.searchSql = [this] {
    std::string sql =
        "SELECT O.CODIGO_OBJETO_CUSTO \"Código\", O.DESCRICAO \"Objeto de Custo\"\n"
        "  FROM KORVA_GER.OBJETO_CUSTO O\n"
        " WHERE O.ATIVO = 1\n";
    // When the account's possui_objeto_custo is above 1, only cost objects linked to that account
    // and empenho are listed; for 0 or 1 every active cost object is listed.
    if (unificado() && Q_ContaContabil.conta && Q_ContaContabil.conta->possui_objeto_custo > 1) {
      sql +=
          "   AND EXISTS (SELECT 1 FROM KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO R\n"
          "                INNER JOIN KORVA_GER.EMPENHO E\n"
          "                   ON E.ID_CONTA_CONTABIL = R.CODIGO_CONTA_CONTABIL\n"
          "                WHERE R.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO\n"
          "                  AND R.CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL\n"
          "                  AND E.CODIGO_EMPENHO = :EMPENHO_ICMS)";
    }
    return sql;
  };
  // The account code is bound only once an account has been read; the empenho is always bound.
  // Both are used only when the filter above is appended.
  objeto.boundValues = [this] {
    db::BoundValues valores;
    if (Q_ContaContabil.conta) {
      valores.push_back(
          {"CODIGO_CONTA_CONTABIL", Value(Q_ContaContabil.conta->codigo_conta_contabil)});
    }
    valores.push_back({"EMPENHO_ICMS", coluna("EMPENHO_ICMS")});
    return valores;
  };
  // Created after Empenho and before any rule runs, because aplicaObjetoCusto dereferences
  // ObjetoCusto.
  ObjetoCusto = std::make_unique<CodeField>(*grbGuiaIcms, registro(), std::move(objeto));

  EspecieTitulo = std::make_unique<CodeField>(
      *grbGuiaIcms, registro(),
      especie("CODIGO_ESPECIE", "DESCRICAO_ESPECIE_ICMS", "DBEdit17", "SpeedButton7"));

  // ---- advance ICMS-ST
  GroupBox20 = grupo("GroupBox20", "Parâmetros para ICMS-ST Antecipado", this);
  // Bound straight to its column; no rule reads this box.
  chkExibirIcmsAntecipadoDanfe = &ui::create<ui::DBCheckBox>(&editor, "chkExibirIcmsAntecipado");
  chkExibirIcmsAntecipadoDanfe->setCaption(
      "Exibir Base Cálculo e Valor ICMS Antecipado nos Dados Adicionais do Danfe");
  chkExibirIcmsAntecipadoDanfe->setParent(GroupBox20);
  chkExibirIcmsAntecipadoDanfe->setDataSource(&registro());
  chkExibirIcmsAntecipadoDanfe->setDataField("EXIBIR_ICMS_ANTECIPADO_DANFE");

  quadroStAntecipado = grupo("quadroStAntecipado", "Dados do Título a Pagar", GroupBox20);
  // Lists only companies that appear in EMPRESAS_PERMITIDAS.
  EmpresaLocal = std::make_unique<CodeField>(
      *quadroStAntecipado, registro(),
      CodeFieldDefinition{
          .caption = "Empresa Local",
          .codeColumn = "EMPRESA_LOCAL_ICMSST_ANT",
          .descriptionColumn = "EMPRESA_ICMS_ANT",
          .editName = "DBEdit88",
          .buttonName = "b_empresaLocal",
          .key = CodeKey::Text,
          .searchSql =
              [] {
                return "SELECT CODIGO_EMPRESA \"Código Empresa\", RAZAO_SOCIAL \"Razão Social\"\n"
                       "  FROM KORVA_FIS.EMPRESA\n"
                       " WHERE CODIGO_EMPRESA IN (SELECT X.CODIGO_EMPRESA\n"
                       "                            FROM KORVA.EMPRESAS_PERMITIDAS X)";
              },
          .defaultField = 1,
          .defaultOperator = 2,
          .lookupTable = "KORVA_FIS.EMPRESA",
          .lookupColumn = "RAZAO_SOCIAL",
          .lookupKey = "CODIGO_EMPRESA",
      });

  // The row holds a button rather than a lookup; the per-state suppliers are edited in a modal
  // dialog owned by the editor.
  ui::FieldRow fornecedorUF(*quadroStAntecipado, "Fornecedor");
  b_configurarUF = &fornecedorUF.add<ui::Button>("b_configurarUF");
  b_configurarUF->setCaption("&Configurar por UF...");
  b_configurarUF->setHint("Abre tela de Configuração de fornecedor por UF");
  b_configurarUF->onClick = [&editor](ui::Component&) {
    editor.F_ParametrosVendaDetalheFornecedorUF->showModal();
  };
  // Its dialog writes the suppliers per state.
  editor.portao().registraEscrita(*b_configurarUF);

  // Emptying the account also clears the ST cost-object columns, so no cost object is left without
  // an account. The check runs verificaContaAnt, which can throw Abort.
  ContaAnt = std::make_unique<CodeField>(
      *quadroStAntecipado, registro(),
      CodeFieldDefinition{
          .caption = "Conta Contábil",
          .codeColumn = "CONTA",
          .descriptionColumn = "NOME_CONTA_ICMS_ANT",
          .editName = "DBEdit85",
          .buttonName = "b_empenho_ant",
          .searchSql = parameters::ContasContabeis::PesquisaContasSql,
          .resultField = 2,
          .defaultOperator = 1,
          // An account number repeats in every chart: the record's company's own first.
          .lookupTable = "KORVA_FIS.CONTA_CONTABIL",
          .lookupColumn = "DESCRICAO",
          .lookupKey = "CONTA",
          .lookupCondition = "(CODIGO_EMPRESA = :EMPRESA OR CODIGO_EMPRESA IN "
                             "(SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F "
                             "WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))",
          .boundColumns = {{"EMPRESA", "CODIGO_EMPRESA"}},
          .emptyCode = EmptyCode::Clear,
          .clearWhenEmpty = {"OBJETO_CUSTO_ICMSST_ANT", "NOME_OBJETO_CST_ANT"},
          .check = [this](CodeField&, const Value&) { verificaContaAnt(); },
      });

  // Same shape as the guide's cost object, but the filter SQL comes from ContasContabeis and only
  // the account code is bound.
  CodeFieldDefinition objetoAnt =
      objetoCusto("OBJETO_CUSTO_ICMSST_ANT", "NOME_OBJETO_CST_ANT", "DBEdit86", "b_objeto_custo");
  objetoAnt.resultField = 2;
  objetoAnt.beforeSearch = [this](CodeField&) {
    if (unificado()) verifica_conta_contabil_st_antecipado(coluna("CONTA").asFloat());
  };
  objetoAnt.searchSql = [this] {
    return parameters::ContasContabeis::PesquisaObjetosSql(
        unificado() && Q_ContaContabilAnt.conta &&
        Q_ContaContabilAnt.conta->possui_objeto_custo > 1);
  };
  objetoAnt.boundValues = [this] {
    db::BoundValues valores;
    if (Q_ContaContabilAnt.conta) {
      valores.push_back(
          {"CODIGO_CONTA_CONTABIL", Value(Q_ContaContabilAnt.conta->codigo_conta_contabil)});
    }
    return valores;
  };
  ObjetoCustoAnt =
      std::make_unique<CodeField>(*quadroStAntecipado, registro(), std::move(objetoAnt));

  // Copy of the shared species definition with its own columns and an accented caption.
  CodeFieldDefinition especieAnt =
      especie("CODIGO_ESPECIE_ANT", "DESCRICAO_ESPECIE_ANT", "DBEdit87", "b_especie_ant");
  especieAnt.caption = "Espécie Título";
  EspecieTituloAnt = std::make_unique<CodeField>(*quadroStAntecipado, registro(), especieAnt);

  // ---- the receivable title
  grbTituloReceber = grupo("grbTituloReceber", "Dados do Título a Receber", GroupBox20);
  // This box gates DBCheckBox68 through separado_ below.
  DBcheckIncluiICMSAntecipado = &ui::create<ui::DBCheckBox>(&editor, "DBcheckIncluiICMSAntecipado");
  DBcheckIncluiICMSAntecipado->setCaption("Incluir Valor ICMS Antecipado para Título a Receber");
  DBcheckIncluiICMSAntecipado->setParent(grbTituloReceber);
  DBcheckIncluiICMSAntecipado->setDataSource(&registro());
  DBcheckIncluiICMSAntecipado->setDataField("INCLUI_ICMS_ANTECIPADO_RECEBER");
  DBCheckBox68 = &ui::create<ui::DBCheckBox>(&editor, "DBCheckBox68");
  DBCheckBox68->setCaption("Gerar TÍtulo Receber Separado (Não Vinculado à Primeira Parcela)");
  DBCheckBox68->setParent(grbTituloReceber);
  DBCheckBox68->setDataSource(&registro());
  DBCheckBox68->setDataField("GERAR_TITULO_RECEBER_SEPARADO");
  ui::FieldRow dias(*grbTituloReceber, "Dias para o Vencimento", "Label106");
  Label106 = &dias.label();
  DBEdit98 = &dias.add<ui::DBEdit>("DBEdit98", {.widthChars = 5});
  DBEdit98->setDataSource(&registro());
  DBEdit98->setDataField("DIA_VENCIMENTO_TITULO");

  // No separate title without the advance value in it: unchecking the first box unchecks the
  // second, whose own rule then clears the due days.
  separado_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {DBCheckBox68},
      .writes =
          [this](bool, db::Dataset& record) {
            // Zeroes the separate flag only when it is not already 0, so an unchanged record is
            // not written.
            if (DBcheckIncluiICMSAntecipado->checked()) return;
            db::Field& separado = record.fieldByName("GERAR_TITULO_RECEBER_SEPARADO");
            if (separado.value() != Value(0)) separado.setValue(Value(0));
          },
      .record = &registro(),
      .writesWhileShown = &editor});
  // DBCheckBox68 is usable only while the include box is both enabled and checked, the same test
  // HabilitaDBCheckBox68 applies.
  separado_->followEnabledAndChecked(*DBcheckIncluiICMSAntecipado);
  // In Show mode the due-day label and edit are hidden rather than disabled, and
  // DIA_VENCIMENTO_TITULO is listed for clearing.
  vencimento_ = std::make_unique<DependentControls>(
      DependentControls::Definition{.controls = {Label106, DBEdit98},
                                    .mode = DependentControls::Mode::Show,
                                    .clearColumns = {"DIA_VENCIMENTO_TITULO"},
                                    .record = &registro(),
                                    .writesWhileShown = &editor});
  vencimento_->follow(*DBCheckBox68);
}

TabIcms::~TabIcms() = default;

// Only the value 1 counts as a unified chart; any other value, 0 included, does not.
bool TabIcms::unificado() const {
  return editor().plano_contas_unificado == 1;
}

Value TabIcms::coluna(const char* nome) const {
  return editor().tabela().fieldByName(nome).value();
}

// Skips setValue when the value is unchanged, so rules that rerun do not dirty the record.
void TabIcms::escreve(const char* nome, const Value& valor) {
  db::Field& field = editor().tabela().fieldByName(nome);
  if (field.value() != valor) field.setValue(valor);
}

// The enabled state is always applied. Columns change only on a user-caused change, when the
// action is not Libera and the record enters edit. PreencheUnico writes the one cost object and
// its description. Any other action empties both columns, so a stale object never stays under a
// new account.
void TabIcms::aplicaObjetoCusto(const parameters::EstadoObjetoCusto& estado, CodeField& campo,
                                const char* objeto, const char* descricao) {
  using Acao = parameters::EstadoObjetoCusto::Acao;
  campo.setEnabled(estado.habilitado());
  // Showing a record sets looks only; the user's account choice decides the columns.
  if (!ui::causedByUser() || estado.acao == Acao::Libera) return;
  if (!registro().edit()) return;
  if (estado.acao == Acao::PreencheUnico) {
    escreve(objeto, estado.codigo_objeto_custo);
    escreve(descricao, Value(estado.descricao));
  } else {
    escreve(objeto, Value());
    escreve(descricao, Value());
  }
}

// Does not test unificado itself; the check and beforeSearch callers do, while
// ReavaliaContasContabeis calls it unconditionally.
void TabIcms::verifica_conta_contabil(double codigoEmpenho) {
  Q_ContaContabil.conta = contas_.DoEmpenho(Value(codigoEmpenho));
  Q_ContaContabil.aberta = true;
  aplicaObjetoCusto(parameters::EstadoObjetoCustoDaConta(Q_ContaContabil.conta), *ObjetoCusto,
                    "OBJETO_CUSTO_ICMS", "DESCRICAO_OBJETO_ICMS");
}

void TabIcms::verifica_conta_contabil_st_antecipado(double conta) {
  // Looks the account up in the chart of the record's company.
  Q_ContaContabilAnt.conta = contas_.DaEmpresa(Value(conta), coluna("CODIGO_EMPRESA"));
  Q_ContaContabilAnt.aberta = true;
  // Mirrors the account's internal code into CONTA_CONTABIL_ICMSST_ANT only for a positive account
  // number on a user edit. An account number that is not found writes 0.0.
  if (conta > 0 && ui::causedByUser() && registro().edit()) {
    escreve(
        "CONTA_CONTABIL_ICMSST_ANT",
        Value(Q_ContaContabilAnt.conta ? Q_ContaContabilAnt.conta->codigo_conta_contabil : 0.0));
  }
  aplicaObjetoCusto(parameters::EstadoObjetoCustoDaConta(Q_ContaContabilAnt.conta), *ObjetoCustoAnt,
                    "OBJETO_CUSTO_ICMSST_ANT", "NOME_OBJETO_CST_ANT");
}

// Under a unified chart it first runs the cost-object rule. It then reads the same account again
// in any chart, to fill the name and decide whether to refuse.
void TabIcms::verificaContaAnt() {
  const Value conta = coluna("CONTA");
  if (unificado()) verifica_conta_contabil_st_antecipado(conta.asFloat());
  // Name and flags of the same account the rule took: the record's company's chart first.
  const std::optional<parameters::ContaContabil> lida =
      contas_.DaEmpresa(conta, coluna("CODIGO_EMPRESA"));
  // The name is written before the refusal, so an unknown account leaves an empty name behind the
  // warning.
  if (registro().edit()) escreve("NOME_CONTA_ICMS_ANT", lida ? Value(lida->descricao) : Value());
  const char* recusa = nullptr;
  // A missing or inactive account gets the deactivated message; an active one hidden from the
  // financial module gets the other message.
  if (!lida || !lida->ativa) {
    recusa = kContaDesativada;
  } else if (!lida->visivel_financeiro) {
    recusa = kContaNaoFinanceira;
  }
  if (!recusa) return;
  ui::messageDlg(recusa, ui::MessageIcon::Warning, ui::MessageButtons::ok());
  // Focus moves only if the edit can take it, for example while its tab is showing.
  if (ContaAnt->edit.canFocus()) ContaAnt->edit.setFocus();
  // Abort stops the operation that ran the check, such as a save, after the warning has been
  // shown.
  throw Abort();
}

// Refreshes both reads whatever the chart setting, so both cost-object fields get their enabled
// state.
void TabIcms::ReavaliaContasContabeis() {
  verifica_conta_contabil(coluna("EMPENHO_ICMS").asFloat());
  verifica_conta_contabil_st_antecipado(coluna("CONTA").asFloat());
}

// Resetting clears aberta, so comoAberta returns nullopt for both until the next read.
void TabIcms::FechaContasContabeis() {
  Q_ContaContabil = {};
  Q_ContaContabilAnt = {};
}

void TabIcms::RotulosPlanoContas(bool unificado) {
  Label18->setCaption(unificado ? "Conta Contábil" : "Empenho");
}

void TabIcms::MostraIcmsStAntecipado(bool utiliza) {
  GroupBox20->setVisible(utiliza);
}

// Reapplies the due-day rule from the current state of the separate box.
void TabIcms::MostraNumeroIcmsAntecipado() {
  vencimento_->apply(DBCheckBox68->checked());
}

// Reapplies the separate-title rule with the same condition that separado_ follows.
void TabIcms::HabilitaDBCheckBox68() {
  separado_->apply(DBcheckIncluiICMSAntecipado->enabled() &&
                   DBcheckIncluiICMSAntecipado->checked());
}

}  // namespace korva::editor
