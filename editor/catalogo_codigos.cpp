/*
 * Builds the lookup definitions for code fields that several tabs share. Each builder starts from
 * `em`, which copies the field's place (caption, record columns, control names) into a
 * CodeFieldDefinition. It then adds the search statement for the pick dialog, the table, column
 * and key that a typed code is read from, and the refusals and empty-code handling that differ per
 * lookup. Callers pass only what varies between uses of one lookup, such as a message or a process
 * number. Statements are given as lambdas, so their text is produced on each call rather than
 * stored.
 */
#include "editor/catalogo_codigos.h"

#include <utility>

#include "session/server_queries.h"

namespace korva::editor::catalogo {

namespace {

constexpr const char* kEmpresaDoTitulo = "A Empresa Local será a mesma do título";

// A definition with the field's place filled in; the builders add the lookup.
CodeFieldDefinition em(const Lugar& lugar) {
  // Only the place is set here; every lookup member keeps its default until the builder fills it.
  return {.caption = lugar.caption,
          .codeColumn = lugar.codigo,
          .descriptionColumn = lugar.descricao,
          .labelName = lugar.label,
          .editName = lugar.edit,
          .buttonName = lugar.botao};
}

}  // namespace

CodeFieldDefinition empenho(const Lugar& lugar) {
  CodeFieldDefinition d = em(lugar);
  // Every filter of the pick list lives in this statement, so changing what the dialog offers
  // means editing this text.
  d.searchSql = [] {
    return "SELECT CODIGO_EMPENHO \"Código\", DESCRICAO \"Descrição\"\n"
           "  FROM KORVA_ger.empenho\n"
           " WHERE ativo = 1 AND tipo_empenho_financeiro = 1";
  };
  d.lookupTable = "KORVA_GER.EMPENHO";
  d.lookupColumn = "DESCRICAO";
  d.lookupKey = "CODIGO_EMPENHO";
  return d;
}

// An empty code is not an error here: emptyCode is Text and emptyDescription is kEmpresaDoTitulo,
// the message shown in place of a company name.
CodeFieldDefinition empresaLocal(const Lugar& lugar) {
  CodeFieldDefinition d = em(lugar);
  d.searchSql = [] {
    return "SELECT CODIGO_EMPRESA \"Código\", RAZAO_SOCIAL \"Razão Social\"\n"
           "  FROM korva_fis.empresa";
  };
  d.defaultOperator = 2;
  d.lookupTable = "KORVA_FIS.EMPRESA";
  d.lookupColumn = "RAZAO_SOCIAL";
  d.lookupKey = "CODIGO_EMPRESA";
  d.emptyCode = EmptyCode::Text;
  d.emptyDescription = kEmpresaDoTitulo;
  return d;
}

CodeFieldDefinition categoriaEntrada(const Lugar& lugar) {
  CodeFieldDefinition d = em(lugar);
  d.searchSql = [] {
    return "SELECT c.sequencial_categoria_entrada \"Código\", c.descricao \"Categoria\"\n"
           "  FROM korva_mat.categoria_nota_entrada c\n"
           " WHERE c.ativa = 1";
  };
  d.defaultOperator = 2;
  d.lookupTable = "KORVA_MAT.CATEGORIA_NOTA_ENTRADA";
  d.lookupColumn = "DESCRICAO";
  d.lookupKey = "SEQUENCIAL_CATEGORIA_ENTRADA";
  return d;
}

// This statement lists the description first and the code second, and resultField is set to 2
// below, while every other builder keeps resultField at its default.
CodeFieldDefinition categoriaEntradaDoUsuario(const Lugar& lugar,
                                              const std::string& naoEncontrada) {
  CodeFieldDefinition d = em(lugar);
  d.searchSql = [] {
    return "SELECT T.DESCRICAO \"Descrição\", T.SEQUENCIAL_CATEGORIA_ENTRADA \"Código\"\n"
           "  FROM KORVA_mat.Categoria_Nota_Entrada T\n"
           " WHERE T.ATIVA = 1\n"
           "   AND (T.UTILIZA_PERMISSAO_USUARIO = 0\n"
           "        OR (T.UTILIZA_PERMISSAO_USUARIO = 1 AND EXISTS\n"
           "            (SELECT 1 FROM KORVA_MAT.CATEGORIA_ENTRADA_USUARIO Z\n"
           "              WHERE Z.SEQUENCIAL_CATEGORIA_ENTRADA = T.SEQUENCIAL_CATEGORIA_ENTRADA\n"
           "                AND Z.USUARIO = :USUARIO)))";
  };
  d.resultField = 2;
  d.defaultOperator = 1;
  d.focusEditOnSearch = false;
  d.lookupTable = "KORVA_MAT.CATEGORIA_NOTA_ENTRADA";
  d.lookupColumn = "DESCRICAO";
  d.lookupKey = "SEQUENCIAL_CATEGORIA_ENTRADA";
  // :USUARIO is bound to the current user each time the lambda runs, not once when the definition
  // is built.
  d.boundValues = [] { return db::BoundValues{{"USUARIO", Value(UsuarioAtual())}}; };
  d.emptyCode = EmptyCode::Clear;
  d.onlyWhileEditing = true;
  // Only the message is given; every other Refusal member keeps its default.
  d.notFound = Refusal{.message = naoEncontrada};
  return d;
}

// The search's inner join to the entity view lists only suppliers that have an entity row; `quem`
// is spliced into the inactive-entity message.
CodeFieldDefinition fornecedor(const Lugar& lugar, const std::string& quem) {
  CodeFieldDefinition d = em(lugar);
  d.searchSql = [] {
    return "SELECT f.codigo_fornecedor \"Código\", f.Razao_social \"Fornecedor\"\n"
           "  FROM KORVA_mat.fornecedor F\n"
           " INNER JOIN korva_ven.v_entidade e ON e.id_entidade = f.id_entidade";
  };
  d.defaultOperator = 2;
  d.lookupTable = "KORVA_MAT.FORNECEDOR";
  d.lookupColumn = "RAZAO_SOCIAL";
  d.lookupKey = "CODIGO_FORNECEDOR";
  d.emptyCode = EmptyCode::Keep;
  d.entityColumn = "ID_ENTIDADE";
  // clearDescription is false, so the description that was read stays beside the refused code.
  d.entityInactive = Refusal{.message = "Atenção! Esse " + quem +
                                        " encontra-se inativado no Sistema. Verificar o "
                                        "Cadastro de Entidades! ",
                             .icon = ui::MessageIcon::Error,
                             .clearDescription = false};
  return d;
}

CodeFieldDefinition transportadoraEmissoraCte(const Lugar& lugar, const std::string& naoLocalizada,
                                              const std::string& inativa) {
  CodeFieldDefinition d = em(lugar);
  d.searchSql = [] {
    return "SELECT E.CODIGO_ENTIDADE \"Código\", E.NOME \"Razão Social\", E.CPF_CNPJ \"CNPJ\", "
           "E.FANTASIA \"Nome Fantasia\"\n"
           "  FROM KORVA_VEN.V_ENTIDADE E\n"
           " INNER JOIN KORVA_VEN.TRANSPORTADORA TR ON TR.ID_ENTIDADE = E.ID_ENTIDADE\n"
           " WHERE TR.GERAR_CONHECIMENTO_TRANSPORTE = 1\n"
           " ORDER BY E.NOME";
  };
  d.defaultOperator = 3;
  d.searchOnlyWhileEnabled = true;
  // lookupTable holds two aliased tables and lookupCondition joins them, so the read sees only
  // carriers whose GERAR_CONHECIMENTO_TRANSPORTE is 1, the same filter as the search.
  d.lookupTable = "KORVA_VEN.ENTIDADE E, KORVA_VEN.TRANSPORTADORA TR";
  d.lookupColumn = "E.NOME";
  d.lookupKey = "E.CODIGO_ENTIDADE";
  d.lookupCondition = "E.ID_ENTIDADE = TR.ID_ENTIDADE AND TR.GERAR_CONHECIMENTO_TRANSPORTE = 1";
  d.emptyCode = EmptyCode::Clear;
  // The code stays: the save refuses it without repeating this message.
  d.notFound = Refusal{.message = naoLocalizada, .abort = false, .keepFocus = true};
  d.entityColumn = "E.ID_ENTIDADE";
  d.entityInactive =
      Refusal{.message = inativa, .icon = ui::MessageIcon::Error, .clearDescription = false};
  return d;
}

// zeroIsEmpty is set, so a code of 0 is handled like an empty code, which emptyCode Clear then
// clears.
CodeFieldDefinition autoTexto(const Lugar& lugar, int processo, Refusal naoCadastrado,
                              std::optional<Refusal> deOutroProcesso) {
  CodeFieldDefinition d = em(lugar);
  // The number is turned into text once and captured by value, so the lambda holds its own copy.
  // For processo 7 the search ends in "WHERE ATXT.ID_PROCESSO_NOTIFICACAO = 7".
  const std::string numero = std::to_string(processo);
  d.zeroIsEmpty = true;
  d.searchSql = [numero] {
    return "SELECT ATXT.ID_AUTO_TEXTO \"Código\", ATXT.NOME \"Descrição\", ATXT.ASSUNTO "
           "\"Assunto\"\n"
           "  FROM KORVA.AUTO_TEXTO ATXT\n"
           " WHERE ATXT.ID_PROCESSO_NOTIFICACAO = " +
           numero +
           "\n"
           " ORDER BY ATXT.ID_AUTO_TEXTO";
  };
  d.searchOnlyWhileEnabled = true;
  d.lookupTable = "KORVA.AUTO_TEXTO T";
  d.lookupColumn = "T.NOME";
  d.lookupKey = "T.ID_AUTO_TEXTO";
  d.emptyCode = EmptyCode::Clear;
  d.notFound = std::move(naoCadastrado);
  // With a second refusal the read is not limited by process; the row's T.ID_PROCESSO_NOTIFICACAO
  // is compared with `numero` and a mismatch gets wrongType. Without it the condition limits the
  // read, so a code of another process is simply not found and gets notFound.
  if (deOutroProcesso) {
    d.typeColumn = "T.ID_PROCESSO_NOTIFICACAO";
    d.typeLetter = numero;
    d.wrongType = std::move(deOutroProcesso);
  } else {
    d.lookupCondition = "T.ID_PROCESSO_NOTIFICACAO = " + numero;
  }
  return d;
}

// Nothing but the search, table, column and key is set, so every other check keeps its default.
CodeFieldDefinition objetoCusto(const Lugar& lugar) {
  CodeFieldDefinition d = em(lugar);
  d.searchSql = [] {
    return "SELECT codigo_objeto_custo \"Código\", DESCRICAO \"Descrição\"\n"
           "  FROM KORVA_ger.objeto_custo\n"
           " WHERE ativo = 1";
  };
  d.lookupTable = "KORVA_GER.OBJETO_CUSTO";
  d.lookupColumn = "DESCRICAO";
  d.lookupKey = "CODIGO_OBJETO_CUSTO";
  return d;
}

}  // namespace korva::editor::catalogo
