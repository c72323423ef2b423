/*
 * Implements the per-field save checks of ValidacaoGravacao for the sales parameters. Each passo
 * method reads columns of the row being saved and may query the server. It then either writes a
 * derived value (escreve, limpa), refuses with a message (recusa), or stops the save with
 * interrompe. Two tables drive the repeated checks: label layouts that must be active, and linked
 * entities that must not be inactivated, each found by its column. With an editor open, some
 * checks defer to it or look at its controls' focus; the property-grid helpers find nothing
 * without one.
 */
#include <string>
#include <vector>

#include "parameters/funcoes_venda.h"
#include "parameters/horas.h"
#include "parameters/numero_tabela.h"
#include "parameters/parametros_venda.h"
#include "parameters/validacao_gravacao.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/ui/property_grid.h"
#include "session/server_queries.h"

namespace korva::parameters {

namespace {

// Shared by every expense-type check: only expense types of type "C" are accepted.
constexpr const char* kSoDespesaCredito =
    "Tipo Despesa inválido. Só é permitido informar um Tipo Despesa de Crédito.";

// The issuer of transport documents: an entity that is a carrier issuing them.
Value entidadeEmitente(db::Connection& connection, const Value& codigo) {
  // Joins entity to carrier, so a code resolves only when the entity is a carrier flagged to
  // generate transport documents; otherwise a null Value is returned and each caller handles it.
  db::Query query(connection);
  query.setSqlLines(
      {"SELECT E.ID_ENTIDADE", "  FROM KORVA_VEN.ENTIDADE E, KORVA_VEN.TRANSPORTADORA TR",
       " WHERE E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE", "   AND E.ID_ENTIDADE = TR.ID_ENTIDADE",
       "   AND TR.GERAR_CONHECIMENTO_TRANSPORTE = 1"});
  query.paramByName("CODIGO_ENTIDADE") = codigo;
  query.open();
  return query.isEmpty() ? Value() : query.fieldByName("ID_ENTIDADE").value();
}

// One label layout column that must be active; controle names the editor control showing it, and
// linha, when set, names a row inside that control, which is then a property grid.
struct LayoutEtiqueta {
  const char* coluna;
  const char* controle;
  const char* nome;   // "Layout Testeira"
  const char* aba;    // "Recepção de Produtos"
  const char* linha;  // set: a row of the property grid `controle`
};

// Searched by column in verificaLayoutEtiqueta; a column not listed here makes that check do
// nothing.
constexpr LayoutEtiqueta kLayouts[] = {
    {"ID_LAYOUT_TESTEIRA_RECEPCAO", "dbLayoutTesteira", "Layout Testeira", "Recepção de Produtos",
     nullptr},
    {"ID_LAYOUT_TENDAL_RECEPCAO", "dbLayoutTendal", "Layout Tendal", "Recepção de Produtos",
     nullptr},
    {"LAYOUT_ETQ_CLIENTE_EXPEDICAO", "cxDBVerticalGrid1", "Layout Etiqueta", "Expedição",
     "cxDBVerticalGrid1LAYOUT_ETQ_CLIENTE_EXPEDICAO"},
};

// Where an entity of the record is looked up: a table's entity by its code, or the issuer.
struct EntidadeCadastrada {
  // coluna is the row's column holding the code; chave is the column of tabela matched against
  // that code to fetch ID_ENTIDADE.
  const char* coluna;
  const char* tabela;  // nullptr: the issuer of transport documents
  const char* chave;
  const char* mensagem;
};

// Each entry is a linked entity that must not be inactivated; a null or zero code skips its check.
constexpr EntidadeCadastrada kEntidades[] = {
    {"SEQUENCIAL_TRANSPORTADORA", "KORVA_VEN.transportadora", "Sequencial_Transportadora",
     "Atenção! Essa Transportadora (Guia Parametros Gerais) encontra-se inativada no Sistema. "
     "Verificar o Cadastro de Entidades! "},
    {"TRANSPORTADORA_TRANSFERENCIA", "KORVA_VEN.transportadora", "Sequencial_Transportadora",
     "Atenção! Essa Transportadora (Guia Parametros Gerais / Transferencia) encontra-se inativada "
     "no Sistema. Verificar o Cadastro de Entidades! "},
    {"FORNECEDOR_TITULO_FRETE", "KORVA_MAT.FORNECEDOR", "CODIGO_FORNECEDOR",
     "Atenção! Esse Fornecedor Nota/Título encontra-se inativado no Sistema. Verificar o "
     "Cadastro de Entidades! "},
    {"FORNECEDOR_IMPORT_FRETE", "KORVA_MAT.FORNECEDOR", "CODIGO_FORNECEDOR",
     "Atenção! Esse Fornecedor para Importação encontra-se inativado no Sistema. Verificar o "
     "Cadastro de Entidades! "},
    {"CODIGO_AGENTE_RECEBER_FRETE", "KORVA_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE",
     "Atenção! Esse Agente (Guia Frete) encontra-se inativado no Sistema. Verificar o Cadastro "
     "de Entidades! "},
    {"CODIGO_EMITENTE", nullptr, nullptr,
     "Atenção! Esse Emitente (Guia Frete) encontra-se inativado no Sistema. Verificar o Cadastro "
     "de Entidades! "},
    {"FORNECEDOR_ICMS", "KORVA_MAT.FORNECEDOR", "CODIGO_FORNECEDOR",
     "Atenção! Esse Fornecedor (Guia ICMS) encontra-se inativado no Sistema. Verificar o "
     "Cadastro de Entidades! "},
    {"FORNECEDOR_FRETE", "KORVA_MAT.FORNECEDOR", "CODIGO_FORNECEDOR",
     "Atenção! Esse Fornecedor do Frete encontra-se inativado no Sistema. Verificar o Cadastro "
     "de Entidades! "},
};

}  // namespace

void ValidacaoGravacao::passoNumeroTabelaPreco() {
  // Only a row in edit or insert state is checked; any other state skips this step.
  if (registro.state() != db::DatasetState::Edit && registro.state() != db::DatasetState::Insert) {
    return;
  }
  const Value empresa = campo("CODIGO_EMPRESA").value();
  const bool filtraEmpresa = ligado("TABELA_PRECO_DESCENTRALIZADA");
  // With an editor, its own check shows the warning; otherwise the server check runs on the row's
  // connection. Either way a duplicate stops the save through interrompe, with no message added
  // here.
  const bool repetidos =
      editor ? editor->ExisteInconsistenciaNumeroTabela(filtraEmpresa, empresa)
             : ExisteInconsistenciaNumeroTabela(registro.connection(), filtraEmpresa, empresa);
  if (repetidos) interrompe();
}

void ValidacaoGravacao::passoRemessaArmazenagem() {
  // Turning storage shipment on makes the stock movement type required.
  if (ligado("UTILIZA_REMESSA_ARMAZENAGEM") && vazio("TIPO_MOV_ARMAZENAGEM")) {
    recusa(
        Mensagem::erro("A opção Utiliza Remessa Armazenagem está preenchida! Informe o campo "
                       "Tipo Mov. Estoque corretamente ! "));
  }
}

void ValidacaoGravacao::passoAlmoxarifadoImportacaoNota() {
  // The same flag also drives the next step; each required field is checked in its own step so
  // each gets its own message.
  if (ligado("GERA_ESTOQUE_IMPORTACAO_NOTA") && vazio("ALMOXARIFADO_ESTOQUE_NOTA")) {
    recusa(
        Mensagem::erro("É necessário informar o Almoxarifado corretamente na \"Aba "
                       "Importação Nota Saída\" ! "));
  }
}

void ValidacaoGravacao::passoMovimentacaoImportacaoNota() {
  if (ligado("GERA_ESTOQUE_IMPORTACAO_NOTA") && vazio("TIPO_MOVIMENTACAO_IMPORTACAO")) {
    recusa(
        Mensagem::erro("É necessário informar o Tipo de Movimentação corretamente na \"Aba "
                       "Importação Nota Saída\" ! "));
  }
}

void ValidacaoGravacao::passoLimiteQuebraPeso() {
  // An empty break limit is stored as 0 rather than left null.
  if (vazio("LIMITE_QUEBRA_PESO")) escreve("LIMITE_QUEBRA_PESO", Value(0));
}

// Commission species reversed on returns with a payable title.
void ValidacaoGravacao::passoEspecieComissaoEstorno() {
  // No credit species means no reversal species either: the derived column is cleared and nothing
  // else is checked.
  if (vazio("CODIGO_ESPECIE_CREDITO")) {
    limpa("ESPECIE_COMISSAO_CANCELAMENTO");
    return;
  }
  // The typed code is resolved to the species table's sequential key, which is what the row
  // stores.
  const Value chave = BuscaCampo("korva_fin.especie_comissao", "SEQUENCIAL_ESPECIE_COMISSAO",
                                 "codigo_especie", "", campo("CODIGO_ESPECIE_CREDITO").value());
  // An unknown species would store the return rule without its species: refused here.
  if (chave.isNull()) {
    // The derived column is cleared before the refusal, so a refused row keeps no stale key.
    limpa("ESPECIE_COMISSAO_CANCELAMENTO");
    recusa(Mensagem::erro("Espédie inválida ou não cadastrada como crédito!"), "DBEdit97");
  }
  // Stored as a number through ValorNumerico, whatever type the lookup returned.
  escreve("ESPECIE_COMISSAO_CANCELAMENTO", Value(ValorNumerico(chave)));
}

void ValidacaoGravacao::passoOcorrenciaPagarCancelamento() {
  // Only nulls are compared here: a cancellation occurrence without a reversal species is refused,
  // whatever the species holds.
  if (!campo("OCORRENCIA_PAGAR_CANCELAMENTO").isNull() &&
      campo("ESPECIE_COMISSAO_CANCELAMENTO").isNull()) {
    recusa(
        Mensagem::erro("Não foi configurado a espécie de estorno do conta corrente agente para "
                       "os casos de devolução com titulo a pagar! "));
  }
}

// Issuer of transport documents.
void ValidacaoGravacao::passoEmitente() {
  if (campo("CODIGO_EMITENTE").isNull()) return;
  // The code must resolve to a carrier that issues transport documents; an existing entity alone
  // is not enough.
  const Value id = entidadeEmitente(registro.connection(), campo("CODIGO_EMITENTE").value());
  if (id.isNull()) {
    // While the issuer field has focus, the save stops without a message; elsewhere the warning is
    // shown and points at that field first.
    if (!temFoco("edtEmitente")) {
      recusa(Mensagem::aviso("ATENÇÃO! Emitente não localizado, por favor verifique!"),
             "edtEmitente");
    }
    interrompe();
  }
  // The resolved entity id is stored alongside the code.
  escreve("EMITENTE_ID_ENTIDADE", id);
}

void ValidacaoGravacao::verificaLayoutEtiqueta(std::string_view coluna) {
  for (const LayoutEtiqueta& layout : kLayouts) {
    // Only the entry for the requested column runs; the loop otherwise just finds it.
    if (layout.coluna != coluna) continue;
    if (campo(layout.coluna).isNull()) return;
    // An empty layout, or one LayoutExpedicaoAtivo reports as non-zero, passes.
    if (LayoutExpedicaoAtivo(numero(layout.coluna)) != 0) return;
    const bool emEdicao =
        layout.linha ? temFocoLinha(layout.controle, layout.linha) : temFoco(layout.controle);
    // While the user is still in that control or grid row, the save stops with no message.
    if (emEdicao) interrompe();
    // A grid row shows the field's own text; a plain control's displayed text is read through
    // textoControle. E.g. for the tendal layout with text "X" the warning reads: O "Layout Tendal"
    // (X) da aba "Recepção de Produtos" encontra-se inativo!
    const std::string texto = layout.linha ? campo(layout.coluna).asText()
                                           : textoControle(layout.controle, layout.coluna);
    mostra(Mensagem::aviso(std::string("O \"") + layout.nome + "\" (" + texto + ") da aba \"" +
                           layout.aba + "\" encontra-se inativo! Por favor, verifique! "));
    // The problem is shown through mostra, not recorded through recusa; focus then moves to the
    // grid row or the control before the save stops.
    if (layout.linha) {
      focaLinha(layout.controle, layout.linha);
    } else {
      foca(layout.controle);
    }
    interrompe();
  }
}

void ValidacaoGravacao::passoLayoutTesteira() {
  verificaLayoutEtiqueta("ID_LAYOUT_TESTEIRA_RECEPCAO");
}
void ValidacaoGravacao::passoLayoutTendal() {
  verificaLayoutEtiqueta("ID_LAYOUT_TENDAL_RECEPCAO");
}
void ValidacaoGravacao::passoLayoutEtiquetaExpedicao() {
  verificaLayoutEtiqueta("LAYOUT_ETQ_CLIENTE_EXPEDICAO");
}

// Stock reversal of a cancelled invoice: an entry that leaves the average cost alone.
void ValidacaoGravacao::passoMovimentacaoEstornoEstoque() {
  // An empty movement type passes; a set one must be an entry ('E') whose species neither affects
  // nor overrides the cost value.
  if (!campo("TIPO_MOV_ESTOQUE_CANCELAMENTO").isNull() &&
      !existe("SELECT T.CODIGO_TIPO_MOVIMENTACAO\n"
              "  FROM KORVA_MAT.TIPO_MOVIMENTACAO T\n"
              " INNER JOIN KORVA_MAT.ESPECIE E ON T.CODIGO_ESPECIE = E.CODIGO_ESPECIE\n"
              " WHERE T.CODIGO_TIPO_MOVIMENTACAO = :TIPO_MOVIMENTACAO\n"
              "   AND T.OPERACAO = 'E'\n"
              "   AND E.INCIDE_VALOR_CUSTO = 0\n"
              "   AND E.SOBREPOR_VALOR_CUSTO = 0",
              {{"TIPO_MOVIMENTACAO", campo("TIPO_MOV_ESTOQUE_CANCELAMENTO").value()}})) {
    recusa(
        Mensagem::erro("Tipo Mov. Estorno Estoque utilizado não é permitido. Informar Tipo de "
                       "Movimentação de Entrada e que não incida no Custo Médio. "));
  }
}

void ValidacaoGravacao::passoCanhotoPendente() {
  // Negative pending days are refused only while stub printing is on; zero is allowed.
  if (ligado("IMPRIME_CANHOTO_PENDENTE_FAT") && numero("CANHOTO_PENDENTE_DIAS") < 0) {
    recusa(
        Mensagem::erro("ATENÇÃO! A Quantidade de dias Pendentes deverá ser maior ou igual a "
                       "zero. Por favor verifique."));
  }
}

void ValidacaoGravacao::passoDespesaDescarga() {
  // A null code skips the check; a set one must be a credit expense, and only its key is written
  // because gravaDescricao is false.
  if (campo("CODIGO_DESPESA_DESCARGA").isNull()) return;
  verificaTipoDespesa("CODIGO_DESPESA_DESCARGA", "DESCRICAO_DESPESA_DESCARGA",
                      "SEQUENCIAL_TIPO_DESPESA_DESCAR", "Tipo Despesa inválido ou não cadastrado.",
                      "edtDespesaDescarga", false);
}

void ValidacaoGravacao::passoDespesaTaxaEntrega() {
  // With the per-sector delivery fee off, the stored key is cleared and the code is not checked.
  if (!ligado("TAXA_ENTREGA_SETOR")) {
    limpa("DESPESA_TAXA_ENTREGA");
    return;
  }
  // With it on, an empty code is refused; a set code goes through the expense check, which fills
  // the key.
  if (vazio("CODIGO_DESPESA_TAXA_ENTREGA")) {
    recusa(Mensagem::erro(
               "ATENÇÃO! É obrigatório informar a Despesa Taxa Entrega. Por favor verifique."),
           "edtDespesaTaxaEntrega");
  }
  verificaTipoDespesa(
      "CODIGO_DESPESA_TAXA_ENTREGA", "DESCRICAO_DESPESA_TAXA_ENTREGA", "DESPESA_TAXA_ENTREGA",
      "Tipo Despesa Taxa Entrega inválido ou não cadastrado.", "edtDespesaTaxaEntrega", false);
}

// Default receiving warehouse, of this company.
void ValidacaoGravacao::passoAlmoxarifadoPadraoRecepcao() {
  if (!ligado("UTILIZA_ALMOX_PADRAO_RECEPCAO")) return;
  // Zero counts as no warehouse; a set one must also belong to this company in v_almoxarifado.
  if (numero("ALMOXARIFADO_PADRAO_RECEPCAO") == 0) {
    recusa(
        Mensagem::aviso("É Necessário Informar o Almoxarifado Padrão para a Recepção, "
                        "verifique a aba Recepção Produtos!"));
  }
  if (!existe("SELECT NOME\n"
              "  FROM korva_mat.v_almoxarifado\n"
              " WHERE CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO\n"
              "   AND CODIGO_EMPRESA = :CODIGO_EMPRESA",
              {{"CODIGO_ALMOXARIFADO", campo("ALMOXARIFADO_PADRAO_RECEPCAO").value()},
               {"CODIGO_EMPRESA", campo("CODIGO_EMPRESA").value()}})) {
    recusa(Mensagem::aviso("Almoxarifado Informado na Recepção não Pertence a esta Empresa!"));
  }
}

// Discount by client needs one condition per client.
void ValidacaoGravacao::passoCondicaoDesconto() {
  // Only condition "C" is checked: the company's discount table must not list any client more than
  // once (GROUP BY with HAVING COUNT(*) > 1).
  if (campo("CONDICAO_DESCONTO").asText() == "C" &&
      existe("SELECT CODIGO_CLIENTE\n"
             "  FROM KORVA_VEN.CONDICAO_DESCONTO\n"
             " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
             " GROUP BY CODIGO_CLIENTE\n"
             "HAVING COUNT(*) > 1",
             {{"CODIGO_EMPRESA", campo("CODIGO_EMPRESA").value()}})) {
    recusa(
        Mensagem::erro("Não é possível definir a Condição de Desconto por Cliente pois no "
                       "cadastro de Desconto por Condição existem clientes cadastrados mais de "
                       "uma vez! Verifique!"));
  }
}

void ValidacaoGravacao::verificaEntidadeAtiva(std::string_view coluna) {
  for (const EntidadeCadastrada& entidade : kEntidades) {
    if (entidade.coluna != coluna) continue;
    const Value codigo = campo(entidade.coluna).value();
    // A null or zero code means the field is unused, and it passes.
    if (codigo.isNull() || numero(entidade.coluna) == 0) return;
    // Table entries resolve the code through BuscaCampo on their key column; the issuer has no
    // table and goes through entidadeEmitente, so a carrier that issues no documents counts as not
    // found.
    const Value encontrada =
        entidade.tabela ? BuscaCampo(entidade.tabela, "ID_ENTIDADE", entidade.chave, "", codigo)
                        : entidadeEmitente(registro.connection(), codigo);
    // The id is converted through its text; a missing entity becomes id 0, which is passed to
    // EntidadeAtiva like any other.
    const double id = encontrada.isNull() ? 0 : ValorNumerico(Value(encontrada.asText()));
    // A zero from EntidadeAtiva refuses with the entry's message; any non-zero value passes.
    if (EntidadeAtiva(id) == 0) recusa(Mensagem::erro(entidade.mensagem));
  }
}

void ValidacaoGravacao::passoTransportadoraAtiva() {
  verificaEntidadeAtiva("SEQUENCIAL_TRANSPORTADORA");
}
void ValidacaoGravacao::passoTransportadoraTransferenciaAtiva() {
  verificaEntidadeAtiva("TRANSPORTADORA_TRANSFERENCIA");
}
void ValidacaoGravacao::passoFornecedorTituloFreteAtivo() {
  verificaEntidadeAtiva("FORNECEDOR_TITULO_FRETE");
}
void ValidacaoGravacao::passoFornecedorImportacaoFreteAtivo() {
  verificaEntidadeAtiva("FORNECEDOR_IMPORT_FRETE");
}
void ValidacaoGravacao::passoAgenteReceberFreteAtivo() {
  verificaEntidadeAtiva("CODIGO_AGENTE_RECEBER_FRETE");
}
void ValidacaoGravacao::passoEmitenteAtivo() {
  verificaEntidadeAtiva("CODIGO_EMITENTE");
}
void ValidacaoGravacao::passoFornecedorIcmsAtivo() {
  verificaEntidadeAtiva("FORNECEDOR_ICMS");
}
void ValidacaoGravacao::passoFornecedorFreteAtivo() {
  verificaEntidadeAtiva("FORNECEDOR_FRETE");
}

// Due-date reminder: its hour from the hour text, in whole minutes so that a stored hour read
// back never looks changed.
void ValidacaoGravacao::passoHoraLembrete() {
  // Reminders off: the stored hour is left as it is.
  if (!ligado("NOTIFICAR_TITULO_VENCENDO")) return;
  const int minutos = horas::minutosDoTexto(campo("DESC_HORA_NOTIF_LEMBRETE_TIT").asText());
  const db::Field& hora = campo("HORA_NOTIFICACAO_LEMBRETE_TIT");
  // Both sides are compared in whole minutes, so a stored hour that converts to the same minute as
  // the text is not rewritten; a null stored hour is always written.
  if (hora.isNull() || horas::minutosDaFracao(hora.asFloat()) != minutos) {
    escreve("HORA_NOTIFICACAO_LEMBRETE_TIT", Value(horas::fracaoDeMinutos(minutos)));
  }
}

void ValidacaoGravacao::passoAutoTextoLembrete() {
  // The auto text is required only while reminders are on; zero counts as missing.
  if (ligado("NOTIFICAR_TITULO_VENCENDO") && numero("ID_AUTO_TEXTO") == 0) {
    recusa(
        Mensagem::aviso("É Necessário Informar o Auto Texto! Verifique a Aba Lembrete "
                        "Vencimento."));
  }
}

void ValidacaoGravacao::passoHorarioLembrete() {
  // A zero stored hour is treated as not informed while reminders are on.
  if (ligado("NOTIFICAR_TITULO_VENCENDO") && numero("HORA_NOTIFICACAO_LEMBRETE_TIT") == 0) {
    recusa(
        Mensagem::aviso("É necessário informar o horário da notificação! Verifique a Aba "
                        "Lembrete Vencimento."));
  }
}

void ValidacaoGravacao::verificaTipoDespesa(std::string_view codigo, std::string_view descricao,
                                            std::string_view chave, std::string naoCadastrado,
                                            std::string_view foco, bool gravaDescricao) {
  // The typed code is looked up in the expense-type table; key, description and type all come from
  // the one row read.
  db::Query query(registro.connection());
  query.setSqlLines({"SELECT SEQUENCIAL_TIPO_DESPESA, DESCRICAO, TIPO_DESPESA",
                     "  FROM KORVA_FRO.TIPO_DESPESA", " WHERE CODIGO_DESPESA = :CODIGO_DESPESA"});
  query.paramByName("CODIGO_DESPESA") = campo(codigo).value();
  query.open();
  // On any refusal both the description and the key are cleared before the message, so the row
  // keeps no key from an earlier code.
  auto recusaDespesa = [&](std::string texto) {
    limpa(descricao);
    limpa(chave);
    recusa(Mensagem::aviso(std::move(texto)), foco);
  };
  // An empty result is refused as unknown; a found type other than "C" is refused with the shared
  // credit-only message.
  if (query.isEmpty()) recusaDespesa(std::move(naoCadastrado));
  if (query.fieldByName("TIPO_DESPESA").asText() != "C") recusaDespesa(kSoDespesaCredito);
  // The description is written only when asked; both callers here pass false, so only the key is
  // stored.
  if (gravaDescricao) escreve(descricao, query.fieldByName("DESCRICAO").value());
  escreve(chave, query.fieldByName("SEQUENCIAL_TIPO_DESPESA").value());
}

// ---- rows of the editor's property grids ----------------------------------------------------

namespace {

// Without an editor there is no grid to search; a component found by that name that is not a
// property grid also gives nullptr.
ui::DBPropertyGrid* gradePropriedades(ParametrosVendaEditor* editor, std::string_view nome) {
  if (!editor) return nullptr;
  return dynamic_cast<ui::DBPropertyGrid*>(editor->janela().findComponentDeep(nome));
}

}  // namespace

bool ValidacaoGravacao::temFocoLinha(std::string_view grade, std::string_view linha) const {
  ui::DBPropertyGrid* g = gradePropriedades(editor, grade);
  // True only when the grid exists, has focus and has a focused row with the given name; the row
  // is read only after the earlier tests pass.
  return g && temFoco(grade) && g->focusedRow() && g->focusedRow()->name() == linha;
}

void ValidacaoGravacao::focaLinha(std::string_view grade, std::string_view linha) {
  // When a focus target is already being tracked, the new one replaces it and nothing is focused.
  if (focoVerificado_) {
    focoVerificado_ = FocoVerificado{std::string(grade), std::string(linha)};
    return;
  }
  ui::DBPropertyGrid* g = gradePropriedades(editor, grade);
  if (!g) return;
  foca(grade);
  // Every row is scanned with no break, so if names repeat, the last match keeps the focus.
  for (ui::PropertyRow* row : g->allRows()) {
    if (row->name() == linha) g->setFocusedRow(row);
  }
}

}  // namespace korva::parameters
