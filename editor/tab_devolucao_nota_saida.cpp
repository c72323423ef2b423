/*
 * Builds the "Devolução Nota de Saída" tab of the sales-parameters editor: check boxes bound to
 * record columns, code fields that look up write-off types, collection instructions, payable
 * occurrences, commission species and bank accounts, and a weight-loss limit edit. Each CodeField
 * is built from a CodeFieldDefinition; the two helpers below supply the shared defaults and the
 * compensation variant, and the messages at the top become their notFound or wrongType refusals.
 * The four "Tipo Baixa" controls follow DBCheckBox16 through a DependentControls object, and
 * DBCheckBox16Click applies the box's state to them. TravaCodigosCancelamento locks the three
 * cancellation codes once they hold text.
 */
#include "editor/tab_devolucao_nota_saida.h"

#include <utility>

#include "editor/parametros_venda_detalhe.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/ui/layout.h"

namespace korva::editor {

namespace {

constexpr const char* kInstrucaoInvalida =
    "Instrução de cobrança inválida ou não cadastrada como abatimento!";
constexpr const char* kInstrucaoEstornaComissao =
    "Essa instrução esta configurada para gerar estorno na comissão do agente. Favor Verifique!";
constexpr const char* kOcorrenciaInvalida =
    "Ocorrência titulo pagar inválida ou não cadastrada como abatimento!";
constexpr const char* kEspecieInvalida = "Espédie inválida ou não cadastrada como crédito!";
constexpr const char* kContaNaoLocalizada = "Conta Corrente não localizada ou não cadastrada!";
constexpr const char* kBaixaReceberInvalida =
    "Tipo de Baixa Receber não localizado ou não permitido para a Operação!";
constexpr const char* kBaixaPagarInvalida =
    "Tipo de Baixa Pagar não localizado ou não permitido para operação!";

// A refusal that empties the field: the code and its description.
Refusal limpaCampo(const char* texto) {
  // Only the message and clearCode are set; other Refusal members keep their defaults, unlike the
  // species refusal further down, which names a column to clear instead.
  return Refusal{.message = texto, .clearCode = true};
}

// The cancellation and compensation codes: the search returns and presets the code, ends with
// the code's end ("Finalizado") and leaves the focus where it is; an empty code is left alone.
CodeFieldDefinition codigoDevolucao(const char* caption, const char* codigo, const char* descricao,
                                    const char* edit, const char* botao) {
  // Six fields start from these values (instruction, occurrence, species, account and both
  // compensation write-offs); callers then overwrite members such as searchSql or emptyCode, so a
  // change here reaches all of them unless overwritten.
  return {.caption = caption,
          .codeColumn = codigo,
          .descriptionColumn = descricao,
          .editName = edit,
          .buttonName = botao,
          .defaultField = 1,
          .defaultOperator = 2,
          .focusEditOnSearch = false,
          .emptyCode = EmptyCode::Keep};
}

// The compensation write-off types: of type 'CD' and allowed for receivables (or payables).
CodeFieldDefinition baixaCompensacao(const char* caption, const char* codigo, const char* descricao,
                                     const char* edit, const char* botao, const char* operacao,
                                     const char* recusa) {
  CodeFieldDefinition d = codigoDevolucao(caption, codigo, descricao, edit, botao);
  // For operacao "RECEBER" the filter is "RECEBER = 1", so the search ends "WHERE TB.TIPO = 'CD'
  // AND TB.RECEBER = 1" and the lookup condition becomes "TIPO = 'CD' AND RECEBER = 1"; search and
  // lookup accept the same rows.
  const std::string filtro = std::string(operacao) + " = 1";
  // The filter is captured by value because the lambda is kept in the definition and runs after
  // this function has returned.
  d.searchSql = [filtro] {
    return "SELECT TB.CODIGO_TIPO_BAIXA \"Código\", SUBSTR(TB.DESCRICAO, 1, 60) \"Descrição\"\n"
           "  FROM KORVA_FIN.TIPO_BAIXA TB\n"
           " WHERE TB.TIPO = 'CD' AND TB." +
           filtro;
  };
  d.lookupTable = "KORVA_FIN.TIPO_BAIXA";
  d.lookupColumn = "DESCRICAO";
  d.lookupKey = "CODIGO_TIPO_BAIXA";
  d.lookupCondition = "TIPO = 'CD' AND " + filtro;
  // Overrides the Keep default from codigoDevolucao: an emptied code is handled as Clear, with the
  // code column itself listed in clearWhenEmpty.
  d.emptyCode = EmptyCode::Clear;
  d.clearWhenEmpty = {codigo};
  d.notFound = limpaCampo(recusa);
  return d;
}

}  // namespace

TabDevolucaoNotaSaida::TabDevolucaoNotaSaida(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "TabSheet24", "Devolução Nota de Saída") {
  // Creates a check box owned by the editor, placed on the given parent and bound to the given
  // column of the record; the lambdas capture by reference and are only used inside this
  // constructor.
  auto caixa = [&](ui::Control* parent, const char* name, const char* caption, const char* coluna) {
    auto& box = ui::create<ui::DBCheckBox>(&editor, name);
    box.setCaption(caption);
    box.setParent(parent);
    box.setDataSource(&registro());
    box.setDataField(coluna);
    return &box;
  };
  auto grupo = [&](const char* name, const char* caption) {
    auto& box = ui::create<ui::GroupBox>(&editor, name);
    box.setCaption(caption);
    box.setParent(this);
    return &box;
  };
  // Each field gets the parent control, the record's data source and its definition, which it
  // takes over by move.
  auto campo = [&](ui::Control& parent, CodeFieldDefinition definicao) {
    return std::make_unique<CodeField>(parent, registro(), std::move(definicao));
  };

  DBCheckBox16 =
      caixa(this, "DBCheckBox16", "Utiliza Abatimento de Título", "ABATIMENTO_TITULO_DEVOLUCAO");
  // The description only: the search's filter on type 'N' is not repeated and nothing is
  // refused.
  TipoBaixa = campo(*this, {.caption = "Tipo Baixa",
                            .codeColumn = "CODIGO_BAIXA_DEVOLUCAO",
                            .descriptionColumn = "DESCRICAO_BAIXA_DEVOLUCAO",
                            .editName = "DBEdit23",
                            .buttonName = "b_BaixaDev",
                            .searchSql =
                                [] {
                                  return "SELECT Codigo_Tipo_Baixa \"Código\", Descricao "
                                         "\"Descrição\"\n"
                                         "  FROM Korva_Fin.Tipo_Baixa\n"
                                         " WHERE Tipo = 'N'\n"
                                         " ORDER BY Descricao";
                                },
                            .lookupTable = "KORVA_FIN.Tipo_Baixa",
                            .lookupColumn = "Descricao",
                            .lookupKey = "Codigo_Tipo_Baixa"});
  chkIncluirNotaDevRegEntrada =
      caixa(this, "chkIncluirNotaDevRegEntrada",
            "Incluir Número Nota Venda Na Observação do Registro de Entrada",
            "INCLUIR_NOTA_DEV_REG_ENTRADA");
  chkIncluirFretes = caixa(this, "chkIncluirFretes", "Incluir Fretes", "INCLUIR_FRETES");
  chkRastreabilidadeRefaturamento =
      caixa(this, "chkRastreabilidadeRefaturamento",
            "Manter a Rastreabilidade das Caixas Expedidas ao Refaturar",
            "RASTREABILIDADE_REFATURAMENTO");
  chkPermiteNfeNaoAutorizadaDev =
      caixa(this, "chkPermiteNfeNaoAutorizadaDev", "Permitir NFe's não autorizadas",
            "PERMITE_NFE_NAO_AUTORIZADA_DEV");
  chkGeraDescTitAcordoComercial = caixa(this, "chkGeraDescTitAcordoComercial",
                                        "Realizar Automaticamente a Devolução de Desconto do "
                                        "Acordo Comercial (Nota de Entrada)",
                                        "GERA_DESC_TIT_ACORDO_COMERCIAL");
  chkExpedirComUmaDevPendente =
      caixa(this, "chkExpedirComUmaDevPendente",
            "Permite Expedir Etiquetas com um processo de Dovolução em Aberto",
            "EXPEDIR_COM_UMA_DEV_PENDENTE");
  chkAddBoInformAdicionaisNfe =
      caixa(this, "chkAddBoInformAdicionaisNfe",
            "Incluir Número do Boletim de Ocorrência nos Dados Adicionais do DANFE",
            "ADD_BO_INFORM_ADICIONAIS_NFE");

  // ---- cancellation of a granted deduction
  grbCancelamentoReceber =
      grupo("grbCancelamentoReceber", "Cancelamento Abatimento Concedido (Titulo Receber)");
  // Starts from the shared defaults, then replaces the search, lookup and refusals with the
  // instruction-specific ones.
  CodeFieldDefinition instrucao =
      codigoDevolucao("Instrução Cancelamento", "INSTRUCAO_COB_CANCELAMENTO",
                      "DESC_CANC_COBRANCA_TITULO", "DBEdit95", "SpeedButton44");
  instrucao.searchSql = [] {
    return "SELECT i.codigo_instrucao_cobranca \"Código\", i.descricao \"Descrição\"\n"
           "  FROM korva_fin.instrucao_cobranca i\n"
           " WHERE i.campo_modificacao = 'A' AND i.tipo_modificacao = 'S'\n"
           " ORDER BY i.codigo_instrucao_cobranca";
  };
  instrucao.lookupTable = "korva_fin.instrucao_cobranca";
  instrucao.lookupColumn = "descricao";
  instrucao.lookupKey = "codigo_instrucao_cobranca";
  // Mirrors the search's WHERE clause, so a typed code must belong to the same set the search
  // offers; otherwise the field is emptied with kInstrucaoInvalida.
  instrucao.lookupCondition = "campo_modificacao = 'A' AND tipo_modificacao = 'S'";
  instrucao.notFound = limpaCampo(kInstrucaoInvalida);
  // An instruction that reverses the agent's commission is never accepted here; one that does
  // not say (null) does not reverse it.
  instrucao.typeColumn = "NVL(gera_estorno_comissao, 0)";
  instrucao.typeLetter = "0";
  instrucao.wrongType = limpaCampo(kInstrucaoEstornaComissao);
  InstrucaoCancelamento = campo(*grbCancelamentoReceber, std::move(instrucao));

  grbCancelamentoPagar =
      grupo("grbCancelamentoPagar", "Cancelamento Abatimento Concedido (Titulo Pagar)");
  CodeFieldDefinition ocorrencia =
      codigoDevolucao("Ocorrência Titulo Pagar", "OCORRENCIA_PAGAR_CANCELAMENTO",
                      "DESC_OCORRENCIA_CANCELAMENTO", "DBEdit96", "b_OcorrenciaPagar");
  ocorrencia.searchSql = [] {
    return "SELECT id_ocorrencia_pagar \"Código\", descricao \"Descrição\"\n"
           "  FROM korva_fin.ocorrencia_pagar\n"
           " WHERE campo_modificacao = 'A'\n"
           " ORDER BY id_ocorrencia_pagar";
  };
  ocorrencia.lookupTable = "korva_fin.ocorrencia_pagar";
  ocorrencia.lookupColumn = "descricao";
  ocorrencia.lookupKey = "id_ocorrencia_pagar";
  // Same pattern as the instruction, filtered on campo_modificacao only; there is no commission
  // check here, so only notFound can refuse.
  ocorrencia.lookupCondition = "campo_modificacao = 'A'";
  ocorrencia.notFound = limpaCampo(kOcorrenciaInvalida);
  OcorrenciaPagar = campo(*grbCancelamentoPagar, std::move(ocorrencia));

  // The edit shows the species' code; the stored key is derived from it by the save, so a
  // refusal clears the key and the name and leaves the typed code to be corrected.
  CodeFieldDefinition especie =
      codigoDevolucao("Espécie Crédito Comissão", "CODIGO_ESPECIE_CREDITO", "DESC_ESPECIE_CANCEL",
                      "DBEdit97", "b_EspeciedebitoComissao");
  // The typed species code is compared as text, like the account number below.
  especie.key = CodeKey::Text;
  especie.searchSql = [] {
    return "SELECT codigo_especie \"Código\", nome \"Descrição\"\n"
           "  FROM korva_fin.especie_comissao\n"
           " WHERE operacao = 'C'\n"
           " ORDER BY codigo_especie";
  };
  especie.lookupTable = "korva_fin.especie_comissao";
  especie.lookupColumn = "nome";
  especie.lookupKey = "codigo_especie";
  especie.lookupCondition = "operacao = 'C'";
  especie.notFound =
      Refusal{.message = kEspecieInvalida, .clearColumns = {"ESPECIE_COMISSAO_CANCELAMENTO"}};
  EspecieCredito = campo(*grbCancelamentoPagar, std::move(especie));

  // ---- compensation
  grbCompensacaoDevolucao = grupo("grbCompensacaoDevolucao", "Compensação de Devolução");
  // The edit shows the account's number; the key stored is the account of that number in the
  // record's company (inactive ones too: only the search is limited to active accounts).
  CodeFieldDefinition conta = codigoDevolucao("Conta Bancária", "CONTA_BANCARIA", "DESCRICAO_CONTA",
                                              "DBEDT_Conta", "B_ContaBancaria");
  conta.key = CodeKey::Text;
  conta.searchSql = [] {
    return "SELECT CR.NUMERO_CONTA \"Número Conta\", CR.NOME \"Nome\"\n"
           "  FROM KORVA_FIN.CONTA_CORRENTE CR\n"
           " WHERE CR.ATIVA = 'S' AND CR.CODIGO_EMPRESA = :EMPRESA\n"
           " ORDER BY CR.NUMERO_CONTA";
  };
  conta.lookupTable = "KORVA_FIN.CONTA_CORRENTE";
  conta.lookupColumn = "NOME";
  conta.lookupKey = "NUMERO_CONTA";
  // Search and lookup both use :EMPRESA, which boundColumns fills from the record's
  // CODIGO_EMPRESA; the lookup also reads SEQUENCIAL_CONTA_CORRENTE and writes it to
  // CONTA_COMPENSACAO_DEV.
  conta.lookupCondition = "CODIGO_EMPRESA = :EMPRESA";
  conta.alsoRead = {{"SEQUENCIAL_CONTA_CORRENTE", "CONTA_COMPENSACAO_DEV"}};
  conta.boundColumns = {{"EMPRESA", "CODIGO_EMPRESA"}};
  conta.emptyCode = EmptyCode::Clear;
  conta.clearWhenEmpty = {"CONTA_BANCARIA"};
  conta.notFound = limpaCampo(kContaNaoLocalizada);
  ContaBancaria = campo(*grbCompensacaoDevolucao, std::move(conta));
  // The receivable and payable write-offs differ only in their columns, control names, the
  // permission column passed as operacao and the refusal text.
  TipoBaixaReceber = campo(
      *grbCompensacaoDevolucao,
      baixaCompensacao("Tipo Baixa Receber", "TIPO_BAIXA_COMPEN_DEV_RECEBER", "DESCRICAO_RECEBER",
                       "DBEDT_BaixaReceber", "B_BaixaReceber", "RECEBER", kBaixaReceberInvalida));
  TipoBaixaPagar =
      campo(*grbCompensacaoDevolucao,
            baixaCompensacao("Tipo Baixa Pagar", "TIPO_BAIXA_COMPEN_DEV_PAGAR", "DESCRICAO_PAGAR",
                             "DBEDT_BaixaPagar", "B_BaixaPagar", "PAGAR", kBaixaPagarInvalida));

  // ---- weight loss
  grbQuebraPeso = grupo("grbQuebraPeso", "Quebra Peso");
  // Lays the caption, the edit and the unit label out in one row on the weight-loss group.
  ui::FieldRow peso(*grbQuebraPeso, "Peso limite para Ajuste Estoque Automático");
  // Sized for 14 characters; the value is bound to LIMITE_QUEBRA_PESO just below.
  edtLimiteQuebraPeso = &peso.add<ui::DBEdit>("edtLimiteQuebraPeso", {.widthChars = 14});
  edtLimiteQuebraPeso->setDataSource(&registro());
  edtLimiteQuebraPeso->setDataField("LIMITE_QUEBRA_PESO");
  lblUnidadeQuebraPeso = &peso.add<ui::Label>("lblUnidadeQuebraPeso");
  lblUnidadeQuebraPeso->setCaption("KG");

  // Hiding "Tipo Baixa" keeps its value: the save asks for it while the box is checked.
  tipoBaixa_ = std::make_unique<DependentControls>(
      DependentControls::Definition{.controls = {&TipoBaixa->label, &TipoBaixa->edit,
                                                 &TipoBaixa->button, &TipoBaixa->description},
                                    .mode = DependentControls::Mode::Show});
  // Ties the four Tipo Baixa controls to DBCheckBox16; with Mode::Show they are visible while the
  // box is checked.
  tipoBaixa_->follow(*DBCheckBox16);
}

TabDevolucaoNotaSaida::~TabDevolucaoNotaSaida() = default;

void TabDevolucaoNotaSaida::DBCheckBox16Click() {
  // Checked shows the label, edit, button and description of Tipo Baixa; unchecked hides them
  // without touching CODIGO_BAIXA_DEVOLUCAO.
  tipoBaixa_->apply(DBCheckBox16->checked());
}

// Locks each cancellation code that already holds text: edit and search button are disabled and
// the edit turns ButtonFace; a blank one stays editable with the window color. For example,
// instruction "12" with an empty occurrence locks only the instruction. The account and
// compensation write-offs are not part of this loop.
void TabDevolucaoNotaSaida::TravaCodigosCancelamento() {
  for (CodeField* campo :
       {InstrucaoCancelamento.get(), OcorrenciaPagar.get(), EspecieCredito.get()}) {
    // Trimming makes an edit holding only spaces count as empty, so it stays editable.
    const bool vazio = trim(campo->edit.text()).empty();
    campo->edit.setEnabled(vazio);
    campo->edit.setColor(vazio ? ui::Color::Window : ui::Color::ButtonFace);
    campo->button.setEnabled(vazio);
  }
}

}  // namespace korva::editor
