// The invoicing tab over the small demo: the grid's rows and their rules by cause, the typed
// search rows, the cancellation destination, the group flags and their bulk buttons, the DANFE
// substitution fields and history, and the freight rules and modalities. Company 1 requires
// physical reception and has freight closing with retention; company 4 returns stock
// automatically to destination 1.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "editor/detalhe_historico_dados_adicionais.h"
#include "editor/detalhe_modalidade_frete.h"
#include "editor/tab_faturamento.h"
#include "editor/tab_parametros_gerais.h"
#include "platform/core/errors.h"
#include "platform/ui/keys.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::MessageIcon;
using ui::ModalResult;

class TabFaturamentoTest : public EditorTest {
 protected:
  TabFaturamento& aba(TF_ParametrosVendaDetalhe& e) {
    EXPECT_TRUE(ui::input::page(*e.PageControl1, "Faturamento"));
    return *e.TabSheet5;
  }
  db::Field& campo(const std::string& nome) { return lista->MainTable->fieldByName(nome); }
  bool travada(TabFaturamento& a, const char* coluna) {
    return LinhasPropriedade::Travada(a.linha(coluna));
  }
  double hoje() { return std::floor(ui::now().days); }
  void grava(TF_ParametrosVendaDetalhe& e) { EXPECT_TRUE(ui::input::click(*e.B_Grava)); }
  // Leaves a changed record without saving it.
  void sai(TF_ParametrosVendaDetalhe& e) {
    driver->answer(ModalResult::No);
    ui::input::click(*e.B_Sair);
  }
  // Leaves an untouched record: nothing is asked.
  void fecha(TF_ParametrosVendaDetalhe& e) { ui::input::click(*e.B_Sair); }
  framework::TF_PesquisaGlobalXE& pesquisa() { return *framework::F_PesquisaGlobalXE; }
};

// Every kind of row stores the value it shows.
TEST_F(TabFaturamentoTest, GridRowsStoreTheChosenValues) {
  struct Caso {
    const char* coluna;
    bool escolhe;  // else typed
    const char* entrada;
    Value esperado;
  } casos[] = {
      {"DISTRIBUICAO_MARCHANT", true, "Manual", Value("M")},
      {"DEVOLUCAO_MERCADORIA", true, "Nota Saída", Value("N")},
      {"IMPRIME_TIPO_NOTA", true, "Entrada", Value("2")},
      {"IMPRIME_IPI_NOTA", true, "Sim", Value(1)},
      {"UTILIZA_SELO_FISCAL", true, "Não", Value(0)},
      {"DATA_EMISSAO_IMPOSTOS", true, "Emissão da Nota", Value("N")},
      {"CASA_DECIMAL_PESO_NFE", true, "3", Value(3)},
      {"VALOR_PAUTA_FIS", false, "12,34", Value(12.34)},
      {"HORA_INICIO_FATURAMENTO", false, "07:30", Value(7.5 / 24)},
      {"CONSISTE_EXPED_PESO_LIQUIDO", true, "Sim", Value(1)},
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& a = aba(e);
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.coluna);
      ui::EditorRow& row = a.linha(c.coluna);
      EXPECT_TRUE(c.escolhe ? ui::input::choose(row, c.entrada) : ui::input::type(row, c.entrada));
    }
    grava(e);
  });
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.coluna);
    const Value v = armazenado(c.coluna, 1);
    if (c.esperado.isNumber()) {
      EXPECT_NEAR(v.asFloat(), c.esperado.asFloat(), 1e-9);
    } else {
      EXPECT_EQ(v.asText(), c.esperado.asText());
    }
  }
}

// The grid's two lookup lists are read only while "Faturamento" is the active tab, whose
// entering expands both categories again.
TEST_F(TabFaturamentoTest, GridListsOpenOnlyOnTheInvoicingTab) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& a = *e.TabSheet5;
    EXPECT_FALSE(a.Q_TipoCarga->active());
    a.linhasFaturamento->linha("DBVerticalGrid_FaturamentoCategoryRow2").setExpanded(false);
    aba(e);
    EXPECT_TRUE(a.Q_TipoCarga->active());
    EXPECT_TRUE(a.Q_ProdutoPredominante->active());
    EXPECT_TRUE(a.linhasFaturamento->linha("DBVerticalGrid_FaturamentoCategoryRow2").expanded());
    ASSERT_TRUE(ui::input::page(*e.PageControl1, "ICMS"));
    EXPECT_FALSE(a.Q_TipoCarga->active());
    EXPECT_FALSE(a.Q_ProdutoPredominante->active());
    fecha(e);
  });
}

// A parent switch changed by the user locks or opens its child and writes what its rule says;
// the record's show sets looks only.
TEST_F(TabFaturamentoTest, ParentSwitchesByTheUserWriteAndByTheShowOnlyLook) {
  altera(1,
         "IMPRIME_CANHOTO_PENDENTE_FAT = 0, CANHOTO_PENDENTE_DIAS = 7, "
         "ATIVAR_CONTROLE_DT_FATURAMENTO = 0, DATA_INICIO_CONTROLE_FAT = NULL, "
         "UTILIZA_FATURAMENTO_COTA = 1, NAO_UTILIZA_CONTA_ESPECPADRAO = 1, "
         "COTA_FATURAMENTO_ATE = 1, COTA_QUANTIDADE_DIAS = 9");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& a = aba(e);
    // Looks from the stored parents; nothing written.
    EXPECT_TRUE(travada(a, "CANHOTO_PENDENTE_DIAS"));
    EXPECT_TRUE(travada(a, "DATA_INICIO_CONTROLE_FAT"));
    EXPECT_FALSE(travada(a, "NAO_UTILIZA_CONTA_ESPECPADRAO"));
    EXPECT_FALSE(travada(a, "COTA_QUANTIDADE_DIAS"));
    EXPECT_EQ(campo("CANHOTO_PENDENTE_DIAS").value(), Value(7));

    // Pending receipts on: the days are entered anew; off: kept, locked.
    ASSERT_TRUE(ui::input::choose(a.linha("IMPRIME_CANHOTO_PENDENTE_FAT"), "Sim"));
    EXPECT_FALSE(travada(a, "CANHOTO_PENDENTE_DIAS"));
    EXPECT_TRUE(campo("CANHOTO_PENDENTE_DIAS").isNull());
    ASSERT_TRUE(ui::input::type(a.linha("CANHOTO_PENDENTE_DIAS"), "5"));
    ASSERT_TRUE(ui::input::choose(a.linha("IMPRIME_CANHOTO_PENDENTE_FAT"), "Não"));
    EXPECT_TRUE(travada(a, "CANHOTO_PENDENTE_DIAS"));
    EXPECT_EQ(campo("CANHOTO_PENDENTE_DIAS").value(), Value(5));

    // Date control on with no date: today minus 10; a date present stays; off clears it.
    ASSERT_TRUE(ui::input::choose(a.linha("ATIVAR_CONTROLE_DT_FATURAMENTO"), "Sim"));
    EXPECT_DOUBLE_EQ(campo("DATA_INICIO_CONTROLE_FAT").asFloat(), hoje() - 10);
    campo("DATA_INICIO_CONTROLE_FAT").setValue(Value(DateTime(hoje() - 3)));
    ASSERT_TRUE(ui::input::choose(a.linha("ATIVAR_CONTROLE_DT_FATURAMENTO"), "Não"));
    EXPECT_TRUE(campo("DATA_INICIO_CONTROLE_FAT").isNull());
    campo("DATA_INICIO_CONTROLE_FAT").setValue(Value(DateTime(hoje() - 3)));
    ASSERT_TRUE(ui::input::choose(a.linha("ATIVAR_CONTROLE_DT_FATURAMENTO"), "Sim"));
    EXPECT_DOUBLE_EQ(campo("DATA_INICIO_CONTROLE_FAT").asFloat(), hoje() - 3);

    // Quota off: its preferential-species switch goes to 0; "até" off clears the days.
    ASSERT_TRUE(ui::input::choose(a.linha("UTILIZA_FATURAMENTO_COTA"), "Não"));
    EXPECT_TRUE(travada(a, "NAO_UTILIZA_CONTA_ESPECPADRAO"));
    EXPECT_EQ(campo("NAO_UTILIZA_CONTA_ESPECPADRAO").value(), Value(0));
    ASSERT_TRUE(ui::input::choose(a.linha("COTA_FATURAMENTO_ATE"), "Não"));
    EXPECT_TRUE(travada(a, "COTA_QUANTIDADE_DIAS"));
    EXPECT_TRUE(campo("COTA_QUANTIDADE_DIAS").isNull());
    sai(e);
  });
  EXPECT_EQ(armazenado("COTA_QUANTIDADE_DIAS", 1), Value(9));
}

// A new record keeps both day rows grey, also after the renew from a record that opened them.
TEST_F(TabFaturamentoTest, NewRecordKeepsTheDayRowsGreyAlsoAfterRenew) {
  altera(1, "IMPRIME_CANHOTO_PENDENTE_FAT = 1, COTA_FATURAMENTO_ATE = 1, COTA_QUANTIDADE_DIAS = 4");
  edita(1, {[&](TF_ParametrosVendaDetalhe& e) {
              TabFaturamento& a = aba(e);
              EXPECT_FALSE(travada(a, "CANHOTO_PENDENTE_DIAS"));
              EXPECT_FALSE(travada(a, "COTA_QUANTIDADE_DIAS"));
              EXPECT_TRUE(ui::input::click(*e.B_Novo));
            },
            [&](TF_ParametrosVendaDetalhe& e) {
              TabFaturamento& a = *e.TabSheet5;
              EXPECT_TRUE(travada(a, "CANHOTO_PENDENTE_DIAS"));
              EXPECT_TRUE(travada(a, "COTA_QUANTIDADE_DIAS"));
              sai(e);
            }});
}

TEST_F(TabFaturamentoTest, ManualDepartureHourNeedsBillingMethodM) {
  exec("UPDATE korva.config_korva SET CALCULO_FATURAMENTO = 'METODO_A'");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& a = aba(e);
    driver->answer(ModalResult::OK);
    EXPECT_FALSE(ui::input::choose(a.linha("DBEditorHORA_SAIDA_FATURAMENTO"),
                                   "SEMPRE Informar manualmente"));
    EXPECT_EQ(mensagem().icon, MessageIcon::Warning);
    EXPECT_EQ(campo("HORA_SAIDA_FATURAMENTO").value(), Value(0));
    exec("UPDATE korva.config_korva SET CALCULO_FATURAMENTO = 'METODO_M'");
    EXPECT_TRUE(ui::input::choose(a.linha("DBEditorHORA_SAIDA_FATURAMENTO"),
                                  "SEMPRE Informar manualmente"));
    EXPECT_EQ(campo("HORA_SAIDA_FATURAMENTO").value(), Value(1));
    sai(e);
  });
}

// Typed text is looked up without case; an unknown text warns once until it changes; an empty
// one clears the pair. The typed path ignores the button's SEQUENCIAL_ROMANEIO condition.
TEST_F(TabFaturamentoTest, TypedSearchRowsFoundNotFoundOnceAndEmptied) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& a = aba(e);
    ui::EditorRow& termo = a.linha("DESCRICAO_TERMO_COMPROMISSO");
    ASSERT_TRUE(ui::input::type(termo, "declaração de conteúdo"));
    EXPECT_EQ(campo("ID_DOCUMENTO_TERMO_COMPROMISSO").asFloat(), 3);

    ui::EditorRow& cobranca = a.linha("DESCRICAO_ESPECIE_COBRANCA");
    driver->answer(ModalResult::OK);
    EXPECT_FALSE(ui::input::type(cobranca, "Permuta"));
    EXPECT_EQ(mensagem().text, "Espécie Cobrança não cadastrado !");
    EXPECT_TRUE(campo("ESPECIE_COBRANCA_MEIA_NOTA").isNull());
    const std::size_t avisos = driver->messages().size();
    ui::input::type(cobranca, "Permuta");
    EXPECT_EQ(driver->messages().size(), avisos) << "the same text is not checked again";

    ASSERT_TRUE(ui::input::type(a.linha("CODIGO_ESPECIE_MEIA_NOTA"), ""));
    EXPECT_TRUE(campo("CODIGO_ESPECIE_MEIA_NOTA").isNull());
    EXPECT_TRUE(campo("DESCRICAO_ESPECIE_MEIA_NOTA").isNull());
    sai(e);
  });
}

// A typed destination stores its key; an unknown one is refused; 0 or empty clears all three.
TEST_F(TabFaturamentoTest, TypedDestinationStoresItsKey) {
  struct Caso {
    const char* texto;
    bool aceito;
    Value id;
    const char* descricao;
  } casos[] = {
      {"4", true, Value(4), "Reprocesso"},
      {"99", false, Value(1), ""},
      {"0", true, Value(), ""},
      {"", true, Value(), ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    edita(4, [&](TF_ParametrosVendaDetalhe& e) {
      TabFaturamento& a = aba(e);
      ASSERT_TRUE(ui::input::page(*a.PageControl4, "Cancelamento Nota"));
      ASSERT_TRUE(a.DestinoRecepcao->edit.enabled());
      if (!c.aceito) driver->answer(ModalResult::OK);
      ASSERT_TRUE(ui::input::type(a.DestinoRecepcao->edit, c.texto));
      EXPECT_EQ(ui::input::leave(a.DestinoRecepcao->edit), c.aceito);
      if (!c.aceito) {
        EXPECT_EQ(mensagem().text, "Destino de Recepção não encontrado. Por favor, verifique!");
        sai(e);
        return;
      }
      EXPECT_EQ(campo("ID_DESTINO_RECEPCAO").isNull(), c.id.isNull());
      if (!c.id.isNull()) {
        EXPECT_EQ(campo("ID_DESTINO_RECEPCAO").asFloat(), c.id.asFloat());
      }
      EXPECT_EQ(campo("DESC_DESTINO_RECEP").asText(), c.descricao);
      sai(e);
    });
    EXPECT_EQ(armazenado("ID_DESTINO_RECEPCAO", 4).asFloat(), 1) << "nothing stored yet";
  }
}

// Code fields of the sub-tabs: the dispatch file's auto text must be of process 7 itself; the
// reversal movement must be an entry that leaves the average cost alone.
TEST_F(TabFaturamentoTest, CodeFieldsRefuseWhatTheirRulesExclude) {
  const Value comercial =
      scalar("SELECT MIN(ID_AUTO_TEXTO) FROM korva.auto_texto WHERE ID_PROCESSO_NOTIFICACAO = 7");
  const Value outro =
      scalar("SELECT MIN(ID_AUTO_TEXTO) FROM korva.auto_texto WHERE ID_PROCESSO_NOTIFICACAO <> 7");
  const Value saida = scalar(
      "SELECT MIN(CODIGO_TIPO_MOVIMENTACAO) FROM korva_mat.tipo_movimentacao WHERE "
      "OPERACAO = 'S'");
  ASSERT_FALSE(comercial.isNull());
  ASSERT_FALSE(outro.isNull());
  ASSERT_FALSE(saida.isNull());
  struct Caso {
    const char* pagina;
    std::unique_ptr<CodeField> TabFaturamento::*campo;
    Value codigo;
    const char* recusa;  // nullptr: accepted
  } casos[] = {
      {"Arquivo Expedição", &TabFaturamento::AutoTextoExpedicao, comercial, nullptr},
      {"Arquivo Expedição", &TabFaturamento::AutoTextoExpedicao, outro,
       "Código Auto Texto informado não pertence ao Processo de Notificação 7 - Comercial!"},
      {"Cancelamento Nota", &TabFaturamento::TipoMovEstorno, saida,
       "Tipo Mov. Estorno Estoque utilizado não é permitido. Informar Tipo de Movimentação de "
       "Entrada e que não incida no Custo Médio."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo.asText());
    edita(1, [&](TF_ParametrosVendaDetalhe& e) {
      TabFaturamento& a = aba(e);
      ASSERT_TRUE(ui::input::page(*a.PageControl4, c.pagina));
      CodeField& campo = *(a.*c.campo);
      if (c.recusa) driver->answer(ModalResult::OK);
      ASSERT_TRUE(ui::input::type(campo.edit, c.codigo.asText()));
      EXPECT_EQ(ui::input::leave(campo.edit), c.recusa == nullptr);
      if (c.recusa) {
        EXPECT_EQ(mensagem().text, c.recusa);
        EXPECT_EQ(mensagem().icon, MessageIcon::Error);
      }
      sai(e);
    });
  }
}

// Physical reception and automatic return exclude each other; unchecking the return clears the
// stored destination.
TEST_F(TabFaturamentoTest, ReceptionAndAutomaticReturnExcludeEachOther) {
  edita(4, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& a = aba(e);
    ASSERT_TRUE(ui::input::page(*a.PageControl4, "Cancelamento Nota"));
    EXPECT_FALSE(a.chkExigeRecpFisRetEstCancelamento->enabled());
    EXPECT_TRUE(a.cxRetornoAutomatico->checked());
    ASSERT_TRUE(ui::input::click(*a.cxRetornoAutomatico));
    EXPECT_TRUE(campo("ID_DESTINO_RECEPCAO").isNull());
    EXPECT_FALSE(a.DestinoRecepcao->edit.enabled());
    EXPECT_EQ(a.DestinoRecepcao->edit.color(), ui::Color::ButtonFace);
    EXPECT_TRUE(a.chkExigeRecpFisRetEstCancelamento->enabled());
    ASSERT_TRUE(ui::input::click(*a.chkExigeRecpFisRetEstCancelamento));
    EXPECT_FALSE(a.cxRetornoAutomatico->enabled());
    EXPECT_FALSE(a.cxRetornoAutomatico->checked());
    sai(e);
  });
}

// The bulk buttons walk the groups shown: mark sets 0 to 1, unmark 1 to 0, invert makes 1 of
// anything but 1. Each change is written at once.
TEST_F(TabFaturamentoTest, BulkButtonsSwitchTheGroupFlags) {
  exec(
      "UPDATE korva_mat.grupo SET BAIXA_ESTOQUE_IMPORTACAO_NOTA = CASE MOD(CODIGO_GRUPO, 3) "
      "WHEN 0 THEN 1 WHEN 1 THEN 0 ELSE NULL END");
  const std::string flags =
      "SELECT COUNT(*) FROM korva_mat.grupo G JOIN korva_mat.familia F ON F.CODIGO_FAMILIA = "
      "G.CODIGO_FAMILIA JOIN korva_mat.almoxarifado A ON A.CODIGO_ALMOXARIFADO = "
      "F.CODIGO_ALMOXARIFADO WHERE ";
  const Value listados = scalar(flags + "1 = 1");
  const Value nulos = scalar(flags + "G.BAIXA_ESTOQUE_IMPORTACAO_NOTA IS NULL");
  const Value foraDaLista = scalar(
      "SELECT COUNT(*) FROM korva_mat.grupo G JOIN korva_mat.familia F ON F.CODIGO_FAMILIA = "
      "G.CODIGO_FAMILIA WHERE F.CODIGO_ALMOXARIFADO IS NULL");
  ASSERT_GT(nulos.asInteger(), 0);
  ASSERT_GT(foraDaLista.asInteger(), 0);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& a = aba(e);
    ASSERT_TRUE(ui::input::page(*a.PageControl4, "Importação Nota Saída (Genérica)"));
    EXPECT_EQ(a.cxGrid1->rowCount(), listados.asInteger());
    ASSERT_TRUE(ui::input::click(*a.btnMarcarTodas));
    EXPECT_EQ(scalar(flags + "G.BAIXA_ESTOQUE_IMPORTACAO_NOTA = 0"), Value(0));
    EXPECT_EQ(scalar(flags + "G.BAIXA_ESTOQUE_IMPORTACAO_NOTA IS NULL"), nulos)
        << "mark leaves other values";
    ASSERT_TRUE(ui::input::click(*a.btnInverterMarcacao));
    EXPECT_EQ(scalar(flags + "G.BAIXA_ESTOQUE_IMPORTACAO_NOTA = 1"), nulos);
    ASSERT_TRUE(ui::input::click(*a.btnDesmarcarTodas));
    EXPECT_EQ(scalar(flags + "G.BAIXA_ESTOQUE_IMPORTACAO_NOTA = 0"), listados);
    fecha(e);
  });
  // Groups of families without warehouse are not listed and keep their flags.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM korva_mat.grupo G JOIN korva_mat.familia F ON "
                   "F.CODIGO_FAMILIA = G.CODIGO_FAMILIA WHERE F.CODIGO_ALMOXARIFADO IS NULL AND "
                   "G.BAIXA_ESTOQUE_IMPORTACAO_NOTA = 0 AND MOD(G.CODIGO_GRUPO, 3) <> 1"),
            Value(0));
}

// A group flag being edited is written by the save.
TEST_F(TabFaturamentoTest, SaveStoresAPendingGroupFlag) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& a = aba(e);
    ASSERT_TRUE(ui::input::page(*a.PageControl4, "Importação Nota Saída (Genérica)"));
    db::Dataset& grupos = *a.Q_GeraSaidaEstoque;
    ASSERT_FALSE(grupos.isEmpty());
    grupos.first();
    const Value familia = grupos.fieldByName("CODIGO_FAMILIA").value();
    const Value grupo = grupos.fieldByName("CODIGO_GRUPO").value();
    const int novo =
        ValorInteiro(grupos.fieldByName("BAIXA_ESTOQUE_IMPORTACAO_NOTA").value()) ? 0 : 1;
    grupos.edit();
    grupos.fieldByName("BAIXA_ESTOQUE_IMPORTACAO_NOTA").setValue(Value(novo));
    grava(e);
    EXPECT_EQ(scalar("SELECT BAIXA_ESTOQUE_IMPORTACAO_NOTA FROM korva_mat.grupo WHERE "
                     "CODIGO_FAMILIA = " +
                     familia.asText() + " AND CODIGO_GRUPO = " + grupo.asText()),
              Value(novo));
  });
}

// The final-consumer marker inserts the pair with the caret between them, also when the text
// already holds a pair before; any other field replaces the selection.
TEST_F(TabFaturamentoTest, SubstitutionFieldsGoToTheCaret) {
  struct Caso {
    std::string texto;
    std::size_t inicio, tamanho;
    std::string campo;
    std::string esperado;
    std::size_t cursor;
  };
  const std::string par = "<inicio_trecho_consumidor_final> <final_trecho_consumidor_final>";
  const std::string antigo = "A " + par + " B ";
  const std::vector<Caso> casos = {
      {"Pedido: ", 8, 0, "<numero_pedido>", "Pedido: <numero_pedido>", 23},
      {"Pedido: XX fim", 8, 2, "<numero_pedido>", "Pedido: <numero_pedido> fim", 23},
      {antigo, antigo.size(), 0, TabFaturamento::kMarcaConsumidorFinal, antigo + par,
       antigo.size() + 33},
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& a = aba(e);
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.esperado);
      campo("DADOS_ADICIONAIS_DANFE").setValue(Value(c.texto));
      a.mmDados->setSelStart(c.inicio);
      a.mmDados->setSelLength(c.tamanho);
      a.InsereCampoSubstituicao(c.campo);
      EXPECT_EQ(a.mmDados->text(), c.esperado);
      EXPECT_EQ(a.mmDados->selStart(), c.cursor);
    }
    sai(e);
  });
}

// The history lists the record's company only, newest first; the chosen version goes to the
// memo and nothing is written; an empty list gives nothing back.
TEST_F(TabFaturamentoTest, HistoryListsTheCompanyNewestFirstAndRestoresAVersion) {
  const Value maisNovo = scalar(
      "SELECT VALOR_ATUAL FROM korva.parametro_log WHERE CHAVE_TABELA = 'CODIGO_EMPRESA: 1' "
      "ORDER BY DATA_ALTERACAO DESC");
  const Value logs = scalar("SELECT COUNT(*) FROM korva.parametro_log");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& a = aba(e);
    ASSERT_TRUE(ui::input::page(*a.PageControl4, "Dados Adicionais Danfe"));
    auto& historico = *e.F_ParametrosVendaDetalheHistoricoDadosAdicionais;
    driver->inModal([&](ui::Form&) {
      EXPECT_EQ(historico.grdHistorico->rowCount(), 3);
      EXPECT_FALSE(historico.B_Novo->visible());
      EXPECT_EQ(historico.grdHistorico->cellText(0, 2), maisNovo.asText());
      ui::input::row(*historico.grdHistorico, 2);
      ui::input::doubleClick(*historico.grdHistorico);
    });
    ASSERT_TRUE(ui::input::click(*a.btnHistorico));
    const Value maisAntigo = scalar(
        "SELECT VALOR_ATUAL FROM korva.parametro_log WHERE CHAVE_TABELA = 'CODIGO_EMPRESA: 1' "
        "ORDER BY DATA_ALTERACAO");
    EXPECT_EQ(a.mmDados->text(), maisAntigo.asText());
    sai(e);
  });
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM korva.parametro_log"), logs);
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& a = aba(e);
    ASSERT_TRUE(ui::input::page(*a.PageControl4, "Dados Adicionais Danfe"));
    const std::string antes = a.mmDados->text();
    driver->inModal([&](ui::Form& f) {
      auto& historico = static_cast<TF_ParametrosVendaDetalheHistoricoDadosAdicionais&>(f);
      EXPECT_EQ(historico.grdHistorico->rowCount(), 0);
      ui::input::click(*historico.B_Grava);
      ui::input::close(f);
    });
    ASSERT_TRUE(ui::input::click(*a.btnHistorico));
    EXPECT_EQ(a.mmDados->text(), antes);
    fecha(e);
  });
}

// Saving a record whose DANFE text (with line breaks) was not touched logs nothing; a changed
// text logs one row, also though the list window writes the text once more after the row.
TEST_F(TabFaturamentoTest, SaveLogsTheDanfeTextOnlyWhenChanged) {
  // Other changed columns are logged by the save too; this counts the DANFE text's rows.
  static constexpr const char* kContaLogDanfe =
      "SELECT COUNT(*) FROM korva.parametro_log WHERE NOME_CAMPO = 'DADOS_ADICIONAIS_DANFE'";
  {
    db::Query q(session->connection());
    q.setSql(
        "UPDATE korva_ven.parametros SET DADOS_ADICIONAIS_DANFE = :T WHERE CODIGO_EMPRESA = 1");
    q.paramByName("T").setAsText("Linha 1\r\nLinha 2");
    q.exec();
    lista->btnLocalizaClick(*lista);
  }
  const Value antes = scalar(kContaLogDanfe);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    ASSERT_TRUE(ui::input::type(*e.TabSheet2->DBEdit4, "6"));
    grava(e);
  });
  EXPECT_EQ(scalar(kContaLogDanfe), antes);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& a = aba(e);
    ASSERT_TRUE(ui::input::page(*a.PageControl4, "Dados Adicionais Danfe"));
    ASSERT_TRUE(ui::input::type(*a.mmDados, "Linha 1\nLinha 3"));
    grava(e);
  });
  EXPECT_EQ(scalar(kContaLogDanfe).asInteger(), antes.asInteger() + 1);
  EXPECT_EQ(scalar("SELECT VALOR_ANTERIOR FROM korva.parametro_log WHERE ID_PARAMETRO_LOG = "
                   "(SELECT MAX(ID_PARAMETRO_LOG) FROM korva.parametro_log "
                   "WHERE NOME_CAMPO = 'DADOS_ADICIONAIS_DANFE')"),
            Value("Linha 1\r\nLinha 2"));
}

// Unchecking freight closing by the user clears the rate and CFOP and both flags; the show of a
// record with closing off only disables, keeping the stored rate.
TEST_F(TabFaturamentoTest, FreightClosingWritesOnlyByTheUser) {
  altera(3,
         "FECHAMENTO_FRETE_FATURAMENTO = 0, RETENCAO_ICMS_FRETE = 1, "
         "RETENCAO_ICMS_FRETE_ALIQUOTA = 7, CALCULA_FRETE_AUTOMATICO = 1");
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& a = aba(e);
    EXPECT_FALSE(a.DBCheckBox52->enabled());
    EXPECT_FALSE(a.chkRetencaoICMSFrete->enabled());
    EXPECT_EQ(campo("RETENCAO_ICMS_FRETE_ALIQUOTA").asFloat(), 7);
    EXPECT_FALSE(a.edtAliquotaICMSFrete->readOnly()) << "retention stored on";
    fecha(e);
  });
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& a = aba(e);
    ASSERT_TRUE(ui::input::page(*a.PageControl4, "Frete"));
    EXPECT_EQ(a.pgcFrete->activePage(), a.tbsFreteGeral);
    EXPECT_TRUE(a.chkRetencaoICMSFrete->enabled());
    ASSERT_TRUE(ui::input::click(*a.DBCheckBox37));
    EXPECT_EQ(campo("CALCULA_FRETE_AUTOMATICO").value(), Value(0));
    EXPECT_EQ(campo("RETENCAO_ICMS_FRETE").value(), Value(0));
    EXPECT_TRUE(campo("RETENCAO_ICMS_FRETE_ALIQUOTA").isNull());
    EXPECT_TRUE(campo("RETENCAO_ICMS_FRETE_CFOP").isNull());
    EXPECT_FALSE(a.chkRetencaoICMSFrete->enabled());
    EXPECT_TRUE(a.edtAliquotaICMSFrete->readOnly());
    sai(e);
  });
  EXPECT_EQ(armazenado("RETENCAO_ICMS_FRETE_ALIQUOTA", 3).asFloat(), 7);
}

// The three checks of a modality come in order; a complete one is written at once.
TEST_F(TabFaturamentoTest, ModalityChecksInOrderThenWrittenAtOnce) {
  exec("DELETE FROM korva_fis.modalidade_frete_nfe WHERE CODIGO_MODALIDADE_FRETE = 7");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& a = aba(e);
    ASSERT_TRUE(ui::input::page(*a.PageControl4, "Frete"));
    ASSERT_TRUE(ui::input::page(*a.pgcFrete, "Modalidade"));
    const int antes = a.grdModalidadeFrete->rowCount();
    driver->inModal([&](ui::Form& f) {
      auto& d = static_cast<TF_ParametrosVendaDetalheModalidadeFrete&>(f);
      const char* esperadas[] = {TF_ParametrosVendaDetalheModalidadeFrete::kFaltaCodigo,
                                 TF_ParametrosVendaDetalheModalidadeFrete::kFaltaDescricao,
                                 TF_ParametrosVendaDetalheModalidadeFrete::kFaltaTipoTransporte};
      for (const char* texto : esperadas) {
        driver->answer(ModalResult::OK);
        EXPECT_FALSE(ui::input::click(*d.B_Grava));
        EXPECT_EQ(mensagem().text, texto);
        EXPECT_EQ(mensagem().icon, MessageIcon::Error);
        if (texto == esperadas[0]) ui::input::type(*d.edtCodigo, "7");
        if (texto == esperadas[1]) ui::input::type(*d.edtDescricao, "Frete Combinado");
      }
      ASSERT_TRUE(ui::input::choose(*d.rgTipoTransporte, "Terceiro"));
      EXPECT_TRUE(ui::input::click(*d.B_Grava));
    });
    ASSERT_TRUE(ui::input::click(*a.btnAdicionaModalidade));
    EXPECT_EQ(a.grdModalidadeFrete->rowCount(), antes + 1);
    fecha(e);
  });
  EXPECT_EQ(scalar("SELECT TIPO_TRANSPORTE FROM korva_fis.modalidade_frete_nfe WHERE "
                   "CODIGO_MODALIDADE_FRETE = 7"),
            Value("T"));
}

// A user without update permission writes no group flag, volume flag or modality.
class TabFaturamentoConsultaTest : public TabFaturamentoTest {
 protected:
  void SetUp() override {
    usuario = "consulta";
    TabFaturamentoTest::SetUp();
  }
};

TEST_F(TabFaturamentoConsultaTest, ReadOnlyUserWritesNoFlag) {
  const Value grupos =
      scalar("SELECT SUM(COALESCE(BAIXA_ESTOQUE_IMPORTACAO_NOTA, 0)) FROM korva_mat.grupo");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& a = aba(e);
    ASSERT_TRUE(ui::input::page(*a.PageControl4, "Importação Nota Saída (Genérica)"));
    EXPECT_FALSE(a.btnMarcarTodas->enabled());
    EXPECT_FALSE(a.btnInverterMarcacao->enabled());
    // Even reached directly, the write point stops.
    EXPECT_THROW(a.MarcaGrupos([](const Value&) -> std::optional<int> { return 1; }), Abort);
    EXPECT_FALSE(a.btnAdicionaVolume->enabled());
    EXPECT_FALSE(a.btnAdicionaModalidade->enabled());
    ui::input::close(e);
  });
  EXPECT_EQ(scalar("SELECT SUM(COALESCE(BAIXA_ESTOQUE_IMPORTACAO_NOTA, 0)) FROM korva_mat.grupo"),
            grupos);
}

}  // namespace
}  // namespace korva::editor::testing
