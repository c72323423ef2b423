// The save's checks of price tables, stock, species, issuer, label layouts, expenses,
// warehouses, discount conditions, entities and the due-date reminder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parameters/horas.h"
#include "parameters/numero_tabela.h"
#include "parameters/plano_gravacao.h"
#include "parameters/validacao_gravacao.h"
#include "platform/core/errors.h"
#include "tests/parameters/gravacao_fixture.h"

namespace korva::parameters::testing {
namespace {

using ui::MessageIcon;

// Adds to GravacaoTest a lookup that flags a missing value, used to pick existing inactive
// entities and another company's warehouse from the demo data.
class CadastrosTest : public GravacaoTest {
 protected:
  // The first value of a query (the test fails when there is none).
  Value primeiro(const std::string& sql) {
    const Value v = scalar(sql);
    // EXPECT rather than ASSERT, so the test goes on; a null value then reaches the cases that use
    // it and makes them fail too.
    EXPECT_FALSE(v.isNull()) << sql;
    return v;
  }
};

// ---- duplicate price-table numbers

// Company 2 repeats number 3 within itself; numbers 1 to 3 repeat across all companies.
TEST_F(CadastrosTest, RepeatedPriceTableNumbersAreRefusedWithinTheCompanyOrAcrossAll) {
  // tabelasListadas is the number of table lines expected in the warning. fim is the closing
  // sentence, chosen by whether price tables are filtered by company.
  struct Caso {
    int empresa;
    bool filtraEmpresa;
    int tabelasListadas;  // 0: the save goes on
    const char* fim;
  };
  const char* kMarcando =
      "\r\rVocê não pode ter \"Tabelas de Preço\" com mesmo número na mesma Empresa marcando a "
      "opção \"Filtrar Tabela de Preço por Empresa\".";
  const char* kDesmarcando =
      "\r\rVocê não pode ter \"Tabelas de Preço\" com mesmo número desmarcando a opção \"Filtrar "
      "Tabela de Preço por Empresa\".";
  // With filtering on, only company 2 repeats a number. With filtering off, company 1 is refused
  // for repeats across all companies: five companies with numbers 1 to 3 give 15 lines, and
  // company 2's second number 3 makes 16.
  const Caso casos[] = {
      {2, true, 2, kMarcando},
      {1, true, 0, nullptr},
      {3, true, 0, nullptr},
      {4, true, 0, nullptr},
      // Five companies with numbers 1 to 3 each, and company 2's second number 3.
      {1, false, 16, kDesmarcando},
  };
  mostra();
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::to_string(caso.empresa) + (caso.filtraEmpresa ? " filtered" : " all"));
    // Each case edits the list's main table in place and cancels afterwards, so one case never
    // sees another's flag.
    ASSERT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(caso.empresa)));
    lista->MainTable->edit();
    lista->MainTable->fieldByName("TABELA_PRECO_DESCENTRALIZADA")
        .setValue(Value::fromBool(caso.filtraEmpresa));
    const std::size_t antes = driver->messages().size();
    // An OK answer is supplied in advance for the expected warning box. None is supplied when the
    // save should go on.
    if (caso.tabelasListadas > 0) driver->answer(ui::ModalResult::OK);
    PlanoGravacao plano;
    bool recusou = false;
    // A refusal surfaces as Abort. Any other exception escapes and fails the test.
    try {
      ValidacaoGravacao(*lista, *lista->MainTable, nullptr, plano).executa();
    } catch (const Abort&) {
      recusou = true;
    }
    // The edit is cancelled in both outcomes, so the next case locates an unchanged row.
    lista->MainTable->cancel();
    if (caso.tabelasListadas == 0) {
      EXPECT_FALSE(recusou);
      // A save that goes on must not show any message at all.
      EXPECT_EQ(driver->messages().size(), antes);
      continue;
    }
    EXPECT_TRUE(recusou);
    ASSERT_EQ(driver->messages().size(), antes + 1);
    const ui::MessageRequest& m = driver->messages().back();
    EXPECT_EQ(m.kind, ui::MessageKind::Box);
    EXPECT_EQ(m.title, ".:: Advertência ::.");
    EXPECT_EQ(m.icon, MessageIcon::Warning);
    const std::string cabecalho = "As Tabelas à seguir estão com número idênticos:";
    EXPECT_EQ(m.text.substr(0, cabecalho.size()), cabecalho);
    EXPECT_TRUE(m.text.ends_with(caso.fim));
    std::size_t linhas = 0;
    // Counts the "\r-> " markers, one for each listed table, starting each search one character
    // past the previous hit.
    for (auto p = m.text.find("\r-> "); p != std::string::npos; p = m.text.find("\r-> ", p + 1))
      ++linhas;
    EXPECT_EQ(linhas, static_cast<std::size_t>(caso.tabelasListadas));
    // Only the filtered case is compared in full, with company 2's two tables numbered 3. The
    // order of the 16-line list is not checked.
    if (caso.filtraEmpresa) {
      EXPECT_EQ(
          m.text,
          cabecalho + "\r-> 3 - Tabela Food Service SP\r-> 3 - Tabela Promocional SP" + caso.fim);
    }
  }
}

// ---- refusals: message, box, focus, and nothing stored

TEST_F(CadastrosTest, EachRefusalShowsItsMessageFocusesItsControlAndStoresNothing) {
  // These are the lowest-coded inactive carrier, supplier, agent and issuer in the demo data. They
  // are read once, before the cases, so a case can point a column at one of them.
  const Value carroInativo = primeiro(
      "SELECT MIN(T.SEQUENCIAL_TRANSPORTADORA) FROM korva_ven.transportadora T "
      "JOIN korva_ven.entidade E ON E.ID_ENTIDADE = T.ID_ENTIDADE WHERE E.ATIVA = 0");
  const Value fornecedorInativo = primeiro(
      "SELECT MIN(F.CODIGO_FORNECEDOR) FROM korva_mat.fornecedor F "
      "JOIN korva_ven.entidade E ON E.ID_ENTIDADE = F.ID_ENTIDADE WHERE E.ATIVA = 0");
  // Deactivates one representative's entity, skipping the freight agent that company 1's row
  // already stores. This keeps the row's own agent active while an inactive agent becomes
  // available.
  exec(
      "UPDATE korva_ven.entidade SET ativa = 0 WHERE id_entidade = (SELECT MIN(R.ID_ENTIDADE) "
      "FROM korva_fin.representante R WHERE R.CODIGO_REPRESENTANTE <> (SELECT "
      "CODIGO_AGENTE_RECEBER_FRETE FROM korva_ven.parametros WHERE CODIGO_EMPRESA = 1))");
  const Value agenteInativo = primeiro(
      "SELECT MIN(R.CODIGO_REPRESENTANTE) FROM korva_fin.representante R "
      "JOIN korva_ven.entidade E ON E.ID_ENTIDADE = R.ID_ENTIDADE WHERE E.ATIVA = 0");
  const Value emitenteInativo = primeiro(
      "SELECT MIN(E.CODIGO_ENTIDADE) FROM korva_ven.entidade E JOIN korva_ven.transportadora T "
      "ON T.ID_ENTIDADE = E.ID_ENTIDADE WHERE T.GERAR_CONHECIMENTO_TRANSPORTE = 1 AND E.ATIVA = 0");
  // An active warehouse of company 2, which the warehouse case sets on company 1's row.
  const Value almoxarifadoOutraEmpresa = primeiro(
      "SELECT MIN(CODIGO_ALMOXARIFADO) FROM korva_mat.almoxarifado "
      "WHERE CODIGO_EMPRESA = 2 AND ATIVO = 1");
  // "inativada" for a carrier, "inativado" for the others.
  auto inativa = [](const std::string& quem, const char* genero = "o") {
    return "Atenção! " + quem + " encontra-se inativad" + genero +
           " no Sistema. Verificar o Cadastro de Entidades! ";
  };

  // valores are set on the record before the save. recusa is the expected refusal; where erro or
  // aviso is given a second argument, it is the control expected to get focus. antes prepares
  // database rows before the save.
  struct Caso {
    const char* nome;
    std::vector<std::pair<const char*, Value>> valores;
    Recusa recusa;
    std::vector<std::pair<const char*, Value>> naLinha{};  // written into the row before it
    std::function<void()> antes{};
  };
  const std::string kDespesaCredito =
      "Tipo Despesa inválido. Só é permitido informar um Tipo Despesa de Crédito.";
  // Three reversal movement types (1, 5 and 3) get the same refusal. A freight supplier matching
  // no entity gets the inactive-supplier message. The last case pairs the first refusal with an
  // unknown expense and expects the expense key to stay 2, which shows the later check never ran.
  const std::vector<Caso> casos = {
      {"storage shipment without its movement type",
       {{"UTILIZA_REMESSA_ARMAZENAGEM", Value(1)}, {"TIPO_MOV_ARMAZENAGEM", Value()}},
       erro("A opção Utiliza Remessa Armazenagem está preenchida! Informe o campo Tipo Mov. "
            "Estoque corretamente ! ")},
      {"invoice import without warehouse",
       {{"ALMOXARIFADO_ESTOQUE_NOTA", Value()}},
       erro("É necessário informar o Almoxarifado corretamente na \"Aba Importação Nota Saída\" "
            "! ")},
      {"invoice import without movement type",
       {{"TIPO_MOVIMENTACAO_IMPORTACAO", Value()}},
       erro("É necessário informar o Tipo de Movimentação corretamente na \"Aba Importação Nota "
            "Saída\" ! ")},
      {"unknown credit species",
       {{"CODIGO_ESPECIE_CREDITO", Value("XYZ")}},
       erro("Espédie inválida ou não cadastrada como crédito!", "DBEdit97"),
       {{"ESPECIE_COMISSAO_CANCELAMENTO", Value()}}},
      {"payable occurrence without species",
       {{"CODIGO_ESPECIE_CREDITO", Value()}, {"OCORRENCIA_PAGAR_CANCELAMENTO", Value(1)}},
       erro("Não foi configurado a espécie de estorno do conta corrente agente para os casos de "
            "devolução com titulo a pagar! ")},
      {"issuer that issues no transport documents",
       {{"CODIGO_EMITENTE", Value(987654)}},
       aviso("ATENÇÃO! Emitente não localizado, por favor verifique!", "edtEmitente")},
      {"inactive receiving front layout, named by its control",
       {{"ID_LAYOUT_TESTEIRA_RECEPCAO", Value(9)}},
       aviso("O \"Layout Testeira\" (Antiga) da aba \"Recepção de Produtos\" encontra-se "
             "inativo! Por favor, verifique! ",
             "dbLayoutTesteira")},
      {"missing rail layout",
       {{"ID_LAYOUT_TENDAL_RECEPCAO", Value(77)}},
       aviso("O \"Layout Tendal\" (Tendal 77) da aba \"Recepção de Produtos\" encontra-se "
             "inativo! Por favor, verifique! ",
             "dbLayoutTendal")},
      {"inactive client label layout",
       {{"LAYOUT_ETQ_CLIENTE_EXPEDICAO", Value(10)}},
       aviso("O \"Layout Etiqueta\" (10) da aba \"Expedição\" encontra-se inativo! Por favor, "
             "verifique! ",
             "cxDBVerticalGrid1")},
      {"reversal type that touches the average cost",
       {{"TIPO_MOV_ESTOQUE_CANCELAMENTO", Value(1)}},
       erro("Tipo Mov. Estorno Estoque utilizado não é permitido. Informar Tipo de Movimentação "
            "de Entrada e que não incida no Custo Médio. ")},
      {"reversal type that leaves stock",
       {{"TIPO_MOV_ESTOQUE_CANCELAMENTO", Value(5)}},
       erro("Tipo Mov. Estorno Estoque utilizado não é permitido. Informar Tipo de Movimentação "
            "de Entrada e que não incida no Custo Médio. ")},
      {"reversal type that overrides the cost",
       {{"TIPO_MOV_ESTOQUE_CANCELAMENTO", Value(3)}},
       erro("Tipo Mov. Estorno Estoque utilizado não é permitido. Informar Tipo de Movimentação "
            "de Entrada e que não incida no Custo Médio. ")},
      {"negative pending stub days",
       {{"IMPRIME_CANHOTO_PENDENTE_FAT", Value(1)}, {"CANHOTO_PENDENTE_DIAS", Value(-1)}},
       erro("ATENÇÃO! A Quantidade de dias Pendentes deverá ser maior ou igual a zero. Por favor "
            "verifique.")},
      {"unknown unloading expense",
       {{"CODIGO_DESPESA_DESCARGA", Value(999)}},
       aviso("Tipo Despesa inválido ou não cadastrado.", "edtDespesaDescarga"),
       {{"DESCRICAO_DESPESA_DESCARGA", Value()}, {"SEQUENCIAL_TIPO_DESPESA_DESCAR", Value()}}},
      {"debit unloading expense",
       {{"CODIGO_DESPESA_DESCARGA", Value(104)}},
       aviso(kDespesaCredito, "edtDespesaDescarga"),
       {{"DESCRICAO_DESPESA_DESCARGA", Value()}, {"SEQUENCIAL_TIPO_DESPESA_DESCAR", Value()}}},
      {"delivery fee without expense",
       {{"CODIGO_DESPESA_TAXA_ENTREGA", Value()}},
       erro("ATENÇÃO! É obrigatório informar a Despesa Taxa Entrega. Por favor verifique.",
            "edtDespesaTaxaEntrega")},
      {"unknown delivery fee expense",
       {{"CODIGO_DESPESA_TAXA_ENTREGA", Value(999)}},
       aviso("Tipo Despesa Taxa Entrega inválido ou não cadastrado.", "edtDespesaTaxaEntrega"),
       {{"DESCRICAO_DESPESA_TAXA_ENTREGA", Value()}, {"DESPESA_TAXA_ENTREGA", Value()}}},
      {"debit delivery fee expense",
       {{"CODIGO_DESPESA_TAXA_ENTREGA", Value(105)}},
       aviso(kDespesaCredito, "edtDespesaTaxaEntrega"),
       {{"DESCRICAO_DESPESA_TAXA_ENTREGA", Value()}, {"DESPESA_TAXA_ENTREGA", Value()}}},
      {"default receiving warehouse missing",
       {{"ALMOXARIFADO_PADRAO_RECEPCAO", Value()}},
       aviso("É Necessário Informar o Almoxarifado Padrão para a Recepção, verifique a aba "
             "Recepção Produtos!")},
      {"default receiving warehouse of another company",
       {{"ALMOXARIFADO_PADRAO_RECEPCAO", almoxarifadoOutraEmpresa}},
       aviso("Almoxarifado Informado na Recepção não Pertence a esta Empresa!")},
      {"discount by client with a client listed twice",
       {{"CONDICAO_DESCONTO", Value("C")}},
       erro("Não é possível definir a Condição de Desconto por Cliente pois no cadastro de "
            "Desconto por Condição existem clientes cadastrados mais de uma vez! Verifique!"),
       {},
       [this] {
         // Two conditions for client 77 of company 1. Each key is the current maximum plus one, so
         // the client ends up listed twice.
         exec(
             "INSERT INTO korva_ven.condicao_desconto (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, "
             "CODIGO_CLIENTE, PERCENTUAL_DESCONTO) SELECT MAX(ID_CONDICAO_DESCONTO) + 1, 1, 77, 5 "
             "FROM korva_ven.condicao_desconto");
         exec(
             "INSERT INTO korva_ven.condicao_desconto (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, "
             "CODIGO_CLIENTE, PERCENTUAL_DESCONTO) SELECT MAX(ID_CONDICAO_DESCONTO) + 1, 1, 77, 7 "
             "FROM korva_ven.condicao_desconto");
       }},
      {"inactive carrier",
       {{"SEQUENCIAL_TRANSPORTADORA", carroInativo}},
       erro(inativa("Essa Transportadora (Guia Parametros Gerais)", "a"))},
      {"inactive transfer carrier",
       {{"TRANSPORTADORA_TRANSFERENCIA", carroInativo}},
       erro(inativa("Essa Transportadora (Guia Parametros Gerais / Transferencia)", "a"))},
      {"inactive invoice/title supplier",
       {{"FORNECEDOR_TITULO_FRETE", fornecedorInativo}},
       erro(inativa("Esse Fornecedor Nota/Título"))},
      {"inactive import supplier",
       {{"FORNECEDOR_IMPORT_FRETE", fornecedorInativo}},
       erro(inativa("Esse Fornecedor para Importação"))},
      {"inactive freight agent",
       {{"CODIGO_AGENTE_RECEBER_FRETE", agenteInativo}},
       erro(inativa("Esse Agente (Guia Frete)"))},
      {"inactive issuer",
       {{"CODIGO_EMITENTE", emitenteInativo}},
       erro(inativa("Esse Emitente (Guia Frete)"))},
      {"inactive ICMS supplier",
       {{"FORNECEDOR_ICMS", fornecedorInativo}},
       erro(inativa("Esse Fornecedor (Guia ICMS)"))},
      {"freight supplier that matches no entity",
       {{"FORNECEDOR_FRETE", Value(987654)}},
       erro(inativa("Esse Fornecedor do Frete"))},
      {"reminder without auto text",
       {{"NOTIFICAR_TITULO_VENCENDO", Value(1)}, {"ID_AUTO_TEXTO", Value()}},
       aviso("É Necessário Informar o Auto Texto! Verifique a Aba Lembrete Vencimento.")},
      {"reminder at an hour that is not HH:MM",
       {{"NOTIFICAR_TITULO_VENCENDO", Value(1)}, {"DESC_HORA_NOTIF_LEMBRETE_TIT", Value("8h")}},
       aviso("É necessário informar o horário da notificação! Verifique a Aba Lembrete "
             "Vencimento."),
       {{"HORA_NOTIFICACAO_LEMBRETE_TIT", Value(0.0)}}},
      {"the first failing check wins",
       {{"UTILIZA_REMESSA_ARMAZENAGEM", Value(1)},
        {"TIPO_MOV_ARMAZENAGEM", Value()},
        {"CODIGO_DESPESA_DESCARGA", Value(999)}},
       erro("A opção Utiliza Remessa Armazenagem está preenchida! Informe o campo Tipo Mov. "
            "Estoque corretamente ! "),
       {{"SEQUENCIAL_TIPO_DESPESA_DESCAR", Value(2)}}},
  };
  // Company 1's stored row and a count and sum of DBA_JOBS are taken once and compared after every
  // case and at the end, so no refused save may change either.
  const std::vector<Value> gravada = linhaGravada(1);
  const Value jobs = scalar("SELECT COUNT(*) || '/' || SUM(JOB) FROM DBA_JOBS");
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    if (caso.antes) caso.antes();
    std::vector<std::string> observadas;
    // The naLinha columns are passed to grava to be observed. After the refusal they are compared
    // with their expected values, because a check may already have cleared or set a key in the
    // record before refusing.
    for (const auto& [coluna, valor] : caso.naLinha) observadas.emplace_back(coluna);
    const Resultado r = grava(
        1,
        [&](db::Dataset& registro) {
          for (const auto& [coluna, valor] : caso.valores) {
            registro.fieldByName(coluna).setValue(valor);
          }
          // A layout edit shows the layout's name, not the key in the row.
          auto* testeira = dynamic_cast<ui::Edit*>(editor->findComponentDeep("dbLayoutTesteira"));
          // The two edits are set in every case so the testeira and tendal refusals can quote
          // "Antiga" and "Tendal 77". The label layout inside the grid is quoted by its key, 10.
          testeira->setText("Antiga");
          auto* tendal = dynamic_cast<ui::Edit*>(editor->findComponentDeep("dbLayoutTendal"));
          tendal->setText("Tendal 77");
        },
        true, observadas);
    confereRecusa(r, caso.recusa);
    for (const auto& [coluna, valor] : caso.naLinha) EXPECT_EQ(r.naLinha(coluna), valor) << coluna;
    // The stored row must equal the snapshot, even when a check changed the record in memory
    // before refusing.
    EXPECT_EQ(linhaGravada(1), gravada);
  }
  // Count and sum are joined into one text, so an added or removed job changes the comparison.
  EXPECT_EQ(scalar("SELECT COUNT(*) || '/' || SUM(JOB) FROM DBA_JOBS"), jobs);
}

// The issuer and the label layouts name a control that may be the one being edited: then the
// save stops without repeating the message.
TEST_F(CadastrosTest, AControlAlreadyBeingEditedStopsTheSaveSilently) {
  // linha names the grid row to focus when the control is the property grid. It is null for plain
  // edits.
  struct Caso {
    const char* coluna;
    Value valor;
    const char* controle;
    const char* linha;
  };
  const Caso casos[] = {
      {"CODIGO_EMITENTE", Value(987654), "edtEmitente", nullptr},
      {"ID_LAYOUT_TESTEIRA_RECEPCAO", Value(9), "dbLayoutTesteira", nullptr},
      {"LAYOUT_ETQ_CLIENTE_EXPEDICAO", Value(9), "cxDBVerticalGrid1",
       "cxDBVerticalGrid1LAYOUT_ETQ_CLIENTE_EXPEDICAO"},
  };
  const std::vector<Value> gravada = linhaGravada(1);
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.coluna);
    const Resultado r = grava(
        1,
        [&](db::Dataset& registro) {
          // The column gets a value the check refuses, and its own control is made active, as if
          // the user were still editing it.
          registro.fieldByName(caso.coluna).setValue(caso.valor);
          auto* c = dynamic_cast<ui::Control*>(editor->findComponentDeep(caso.controle));
          editor->setActiveControl(c);
          if (caso.linha) {
            auto* grade = dynamic_cast<ui::DBPropertyGrid*>(c);
            // Focuses the row whose name is the grid's name followed by the column's name.
            for (ui::PropertyRow* row : grade->allRows()) {
              if (row->name() == caso.linha) grade->setFocusedRow(row);
            }
          }
        },
        false);
    // Refused with no message, focus kept on the same control, and nothing stored.
    EXPECT_FALSE(r.gravou);
    EXPECT_TRUE(r.mensagens.empty());
    EXPECT_EQ(r.foco, caso.controle);
    EXPECT_EQ(linhaGravada(1), gravada);
  }
  // Another row of the grid being edited: the label layout is shown and its row focused.
  const Resultado r = grava(
      1,
      [&](db::Dataset& registro) {
        registro.fieldByName("LAYOUT_ETQ_CLIENTE_EXPEDICAO").setValue(Value(9));
        auto* grade =
            dynamic_cast<ui::DBPropertyGrid*>(editor->findComponentDeep("cxDBVerticalGrid1"));
        editor->setActiveControl(grade);
        grade->setFocusedRow(grade->allRows().front());
      },
      true);
  ASSERT_EQ(r.mensagens.size(), 1u);
  EXPECT_EQ(r.foco, "cxDBVerticalGrid1");
  EXPECT_EQ(r.linhaFocada, "cxDBVerticalGrid1LAYOUT_ETQ_CLIENTE_EXPEDICAO");
}

// ---- derived values stored

TEST_F(CadastrosTest, DerivedKeysDefaultsAndClearedColumnsAreStored) {
  // An active issuer that generates transport documents, and its entity key, so the test can check
  // that the typed code is stored as that key.
  const Value emitenteAtivo = scalar(
      "SELECT MIN(E.CODIGO_ENTIDADE) FROM korva_ven.entidade E JOIN korva_ven.transportadora T "
      "ON T.ID_ENTIDADE = E.ID_ENTIDADE WHERE T.GERAR_CONHECIMENTO_TRANSPORTE = 1 AND E.ATIVA = 1");
  ASSERT_FALSE(emitenteAtivo.isNull());
  const Value idEmitente =
      scalar("SELECT ID_ENTIDADE FROM korva_ven.entidade WHERE CODIGO_ENTIDADE = " +
             emitenteAtivo.asText());
  // valores are typed into the record. gravados are the stored columns read back after a save that
  // must pass.
  struct Caso {
    const char* nome;
    std::vector<std::pair<const char*, Value>> valores;
    std::vector<std::pair<const char*, Value>> gravados;
  };
  // In the demo data, expense code 108 maps to key 8 and species code CCA to key 2. The hour 08:30
  // is 8 × 60 + 30 = 510 minutes, which is stored as horas::fracaoDeMinutos(510).
  const std::vector<Caso> casos = {
      {"empty weight-loss limit becomes 0",
       {{"LIMITE_QUEBRA_PESO", Value()}},
       {{"LIMITE_QUEBRA_PESO", Value(0)}}},
      {"credit species key from its code",
       {{"CODIGO_ESPECIE_CREDITO", Value("CCA")}},
       {{"ESPECIE_COMISSAO_CANCELAMENTO", Value(2)}}},
      {"no credit species, no occurrence: key cleared",
       {{"CODIGO_ESPECIE_CREDITO", Value("")}, {"OCORRENCIA_PAGAR_CANCELAMENTO", Value()}},
       {{"ESPECIE_COMISSAO_CANCELAMENTO", Value()}}},
      {"issuer key from its code",
       {{"CODIGO_EMITENTE", emitenteAtivo}},
       {{"EMITENTE_ID_ENTIDADE", idEmitente}}},
      {"unloading expense key from its code",
       {{"CODIGO_DESPESA_DESCARGA", Value(108)}},
       {{"SEQUENCIAL_TIPO_DESPESA_DESCAR", Value(8)}}},
      {"delivery fee expense key from its code",
       {{"CODIGO_DESPESA_TAXA_ENTREGA", Value(108)}},
       {{"DESPESA_TAXA_ENTREGA", Value(8)}}},
      {"delivery fee off clears its expense",
       {{"TAXA_ENTREGA_SETOR", Value(0)}},
       {{"DESPESA_TAXA_ENTREGA", Value()}}},
      {"discount by client with one condition per client",
       {{"CONDICAO_DESCONTO", Value("C")}},
       {{"CONDICAO_DESCONTO", Value("C")}}},
      {"reminder hour from its text",
       {{"NOTIFICAR_TITULO_VENCENDO", Value(1)},
        {"ID_AUTO_TEXTO", Value(1)},
        {"DESC_HORA_NOTIF_LEMBRETE_TIT", Value("08:30")}},
       {{"HORA_NOTIFICACAO_LEMBRETE_TIT", Value(horas::fracaoDeMinutos(510))}}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const Resultado r = grava(
        1,
        [&](db::Dataset& registro) {
          for (const auto& [coluna, valor] : caso.valores) {
            registro.fieldByName(coluna).setValue(valor);
          }
        },
        false);
    EXPECT_TRUE(r.gravou);
    for (const auto& [coluna, valor] : caso.gravados) {
      const Value gravado = armazenado(coluna, 1);
      // A null expectation requires a null stored value and text is compared exactly. Numbers are
      // compared as doubles, so an integer read back as a float still matches.
      if (valor.isNull()) {
        EXPECT_TRUE(gravado.isNull()) << coluna << " = " << gravado.asText();
      } else if (valor.type() == ValueType::Text) {
        EXPECT_EQ(gravado, valor) << coluna;
      } else {
        EXPECT_DOUBLE_EQ(gravado.asFloat(), valor.asFloat()) << coluna;
      }
    }
  }
}

// A stored reminder hour read back as its text is not rewritten by a save.
TEST_F(CadastrosTest, AnUnchangedReminderHourIsNotRewritten) {
  // The stored hour is close to 08:30 (510/1440 = 0.354166…) but not equal to it. A rewrite
  // computed from the text would change the stored digits and fail the exact comparison below.
  exec(
      "UPDATE korva_ven.parametros SET NOTIFICAR_TITULO_VENCENDO = 1, ID_AUTO_TEXTO = 1, "
      "HORA_NOTIFICACAO_LEMBRETE_TIT = 0.3541666 WHERE CODIGO_EMPRESA = 1");
  const Resultado r = grava(
      1,
      [](db::Dataset& registro) {
        // Only an unrelated column changes, so the save itself happens.
        registro.fieldByName("PERCENTUAL_LIMITE_TROCA").setValue(Value(4));
      },
      false);
  EXPECT_TRUE(r.gravou);
  // Compared exactly, not as doubles, so even a tiny recomputed difference fails.
  EXPECT_EQ(armazenado("HORA_NOTIFICACAO_LEMBRETE_TIT", 1), Value(0.3541666));
}

}  // namespace
}  // namespace korva::parameters::testing
