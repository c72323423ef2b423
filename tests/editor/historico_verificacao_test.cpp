// The editor's "Histórico" and "Verificar" windows over the demo's company 1: captions from the
// settings, passwords masked and never restored, a restored value stored by the normal save;
// every refusal placed at its setting.

#include <string>

#include "editor/catalogo_configuracoes.h"
#include "editor/historico_configuracoes.h"
#include "editor/verificacao_registro.h"
#include "parameters/historico_gravacao.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

class HistoricoVerificacaoTest : public EditorTest {
 protected:
  void registraNoLog(const std::string& coluna, const std::string& antes,
                     const std::string& depois) {
    exec(
        "INSERT INTO korva.parametro_log (id_parametro_log, nome_tabela, nome_campo, "
        "chave_tabela, usuario, data_alteracao, valor_anterior, valor_atual) "
        "VALUES (korva.sq_parametro_log.NEXTVAL, 'KORVA_VEN.PARAMETROS', '" +
        coluna + "', 'CODIGO_EMPRESA: 1', 'OUTRO', SYSDATE, '" + antes + "', '" + depois + "')");
  }
};

TEST_F(HistoricoVerificacaoTest, TheHistoryMasksPasswordsAndRestoresAValueTheSaveStores) {
  // A column no control shows keeps its name as caption.
  constexpr const char* kSemControle = "EMITENTE_ID_ENTIDADE";
  registraNoLog("PERCENTUAL_LIMITE_TROCA", "9", "2");
  registraNoLog(kSemControle, "11", "12");
  // Another writer left a password in the clear: it is still never shown.
  registraNoLog("WEB_SERVICE_SENHA", "senha-antiga", "senha-nova");
  const Value gravado = armazenado("PERCENTUAL_LIMITE_TROCA", 1);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    ASSERT_FALSE(configuracaoDaColuna(e, kSemControle));
    driver->inModal([&](ui::Form& f) {
      auto& h = dynamic_cast<TF_HistoricoConfiguracoes&>(f);
      // Newest first: the password, the column without control, the limit, then the demo's
      // DANFE history.
      ASSERT_EQ(h.grdHistorico->rowCount(), 6);
      EXPECT_EQ(h.grdHistoricoCONFIGURACAO->cellText(0),
                configuracaoDaColuna(e, "WEB_SERVICE_SENHA")->legenda);
      EXPECT_EQ(h.grdHistoricoVALOR_ANTERIOR->cellText(0), parameters::kMascaraSegredo);
      EXPECT_EQ(h.grdHistoricoVALOR_ATUAL->cellText(0), parameters::kMascaraSegredo);
      EXPECT_FALSE(h.restauravel());
      EXPECT_FALSE(h.btnRestaurar->enabled());
      EXPECT_EQ(h.grdHistoricoCONFIGURACAO->cellText(1), kSemControle);
      EXPECT_EQ(h.grdHistoricoCONFIGURACAO->cellText(2), "Limite Troca");
      EXPECT_EQ(h.grdHistoricoVALOR_ANTERIOR->cellText(2), "9");
      h.grdHistorico->setCurrentRow(2);
      EXPECT_TRUE(h.btnRestaurar->enabled());
      ASSERT_TRUE(ui::input::click(*h.btnRestaurar));
    });
    ASSERT_TRUE(ui::input::click(e.Historico->btnHistoricoConfiguracoes));
    EXPECT_EQ(e.tabela().fieldByName("PERCENTUAL_LIMITE_TROCA").value(), Value(9));
    const auto limite = configuracaoDaColuna(e, "PERCENTUAL_LIMITE_TROCA");
    ASSERT_TRUE(limite);
    EXPECT_EQ(e.activeControl(), limite->controle);
    // Nothing is stored before the save.
    EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", 1), gravado);
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", 1), Value(9));
  EXPECT_EQ(armazenado("WEB_SERVICE_SENHA", 1), Value());
}

TEST_F(HistoricoVerificacaoTest, TheFilterIgnoresCaseAndAccents) {
  registraNoLog("PERCENTUAL_LIMITE_TROCA", "9", "2");
  registraNoLog("EMITENTE_ID_ENTIDADE", "11", "12");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    driver->inModal([&](ui::Form& f) {
      auto& h = dynamic_cast<TF_HistoricoConfiguracoes&>(f);
      const int todas = h.grdHistorico->rowCount();
      EXPECT_GT(todas, 2);
      // The caption is "Limite Troca": typed with an accent it has not, or in capitals.
      for (const char* texto : {"límite TROCA", "LIMITE", "troca"}) {
        ASSERT_TRUE(ui::input::type(*h.edtFiltroHistorico, texto));
        ASSERT_EQ(h.grdHistorico->rowCount(), 1) << texto;
        EXPECT_EQ(h.grdHistoricoCONFIGURACAO->cellText(0), "Limite Troca") << texto;
      }
      ASSERT_TRUE(ui::input::type(*h.edtFiltroHistorico, "nenhuma configuração assim"));
      EXPECT_EQ(h.grdHistorico->rowCount(), 0);
      ASSERT_TRUE(ui::input::type(*h.edtFiltroHistorico, ""));
      EXPECT_EQ(h.grdHistorico->rowCount(), todas);
      ASSERT_TRUE(ui::input::close(f));
    });
    ASSERT_TRUE(ui::input::click(e.Historico->btnHistoricoConfiguracoes));
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(HistoricoVerificacaoTest, EveryRefusalIsPlacedAtItsSetting) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    db::Dataset& r = e.tabela();
    r.fieldByName("LIMITA_DATA_ROMANEIO").setValue(Value(1));
    r.fieldByName("CODIGO_INSTRUCAO_CANCELAMENTO").clear();
    r.fieldByName("COTA_FATURAMENTO_ATE").setValue(Value(1));
    const std::vector<FalhaRegistro> falhas = verificaRegistro(e);
    ASSERT_EQ(falhas.size(), 3u);
    const struct {
      const char* coluna;  // the setting the user is sent to
      const char* linha;   // its property-grid row, when it is one
    } esperadas[] = {{"DIAS_DATA_ROMANEIO", ""},
                     {"CODIGO_INSTRUCAO_CANCELAMENTO", ""},
                     {"COTA_QUANTIDADE_DIAS", "DBVerticalGrid_FaturamentoCOTA_QUANTIDADE_DIAS"}};
    for (std::size_t i = 0; i < falhas.size(); ++i) {
      SCOPED_TRACE(esperadas[i].coluna);
      ASSERT_TRUE(falhas[i].configuracao);
      EXPECT_EQ(falhas[i].configuracao->coluna, esperadas[i].coluna);
      EXPECT_EQ(falhas[i].configuracao->linhaGrade, esperadas[i].linha);
      EXPECT_EQ(falhas[i].lugar, falhas[i].configuracao->lugar);
    }
    EXPECT_EQ(falhas[2].lugar.rfind("Faturamento", 0), 0u) << falhas[2].lugar;
    EXPECT_TRUE(driver->messages().empty());
    r.cancel();
    e.Cancela();
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

}  // namespace
}  // namespace korva::editor::testing
