#pragma once

// The parameter editor "Detalhes Parâmetros Módulo de Vendas": one record of
// korva_ven.parametros (the list window's current row, edited in place) in twelve tabs, with the
// company selector above them, the record's child tables, and the show, save, renew and close
// procedures that every tab's rules hang on.

#include <memory>
#include <optional>
#include <string>

#include "editor/child_dataset.h"
#include "editor/child_grids.h"
#include "editor/permission_gate.h"
#include "framework/detail_grid.h"
#include "parameters/parametros_venda.h"
#include "platform/db/datasource.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_controls.h"

namespace korva::editor {

class TabParametrosGerais;
class TabEstoque;
class TabPedido;
class TabFaturamento;
class TabFrete;
class TabExpedicao;
class TabRecepcao;
class TabIcms;
class TabCreditoCobranca;
class TabCertificadoInspecao;
class TabDevolucaoNotaSaida;
class TabIntegracao;
class TF_ParametrosVendaDetalheCertificadoInspecao;
class TF_ParametrosVendaDetalheHistoricoDadosAdicionais;
class TF_ParametrosVendaDetalheFornecedorUF;
class BuscaConfiguracao;
class ComparacaoEmpresas;
class HistoricoConfiguracoes;
class VerificacaoRegistro;

class TF_ParametrosVendaDetalhe : public framework::TCF_DetailGridXE,
                                  public parameters::ParametrosVendaEditor {
 public:
  static constexpr const char* kAvisoLayoutEtiquetaCliente =
      "O parâmetro \"Forma Impressão\" do Grupo \"Imprimir Etiqueta de Identificação do Cliente a "
      "cada caixa Expedida\" \r\nfoi marcado como Imprime Por Produto ou Por Usuário, mas não foi "
      "informado o layout da etiqueta. Por favor verifique!";
  static constexpr const char* kAvisoInformeEmpresa = "Informe a Empresa.";
  static constexpr const char* kAvisoAreaSeparacao =
      "Ao marcar o parâmetro \"Utiliza Área de Separação\" é obrigatório informar o campo "
      "\"Câmara\".";

  TF_ParametrosVendaDetalhe(ui::Component* owner, parameters::TF_ParametrosVenda& lista);
  ~TF_ParametrosVendaDetalhe() override;

  // The factory the list window is given.
  static parameters::ParametrosVendaEditor& cria(ui::Component* owner,
                                                 parameters::TF_ParametrosVenda& lista);

  // ---- what the list window reads
  framework::TCF_DetailGridXE& janela() override { return *this; }
  std::optional<std::string> TextoDadosAdicionaisDanfe() const override;
  std::string NomeEmpresa() override;
  bool PossuiPermissaoTipoAgente(const Value& empresa) override;
  int PlanoContasUnificado() const override { return plano_contas_unificado; }
  void verifica_conta_contabil(double codigoEmpenho) override;
  std::optional<ContaAberta> ContaContabilIcms() const override;
  std::optional<ContaAberta> ContaContabilIcmsStAntecipado() const override;
  int ClientesSafeTrace() override;
  bool ExisteInconsistenciaNumeroTabela(bool filtraEmpresa, const Value& empresa) override;

  parameters::TF_ParametrosVenda& lista() const { return lista_; }
  // The record: the list window's data source over its MainTable.
  db::DataSource& registro() const { return *lista_.dsMainTable; }
  db::Dataset& tabela() const { return *lista_.MainTable; }
  // What writes through the editor declares itself here; locked without update permission.
  PermissionGate& portao() const { return *portao_; }

  // ---- layout
  ui::Panel* Panel1 = nullptr;
  ui::Label* Label1 = nullptr;
  ui::DBLookupComboBox* DBLookupComboBox1 = nullptr;
  ui::PageControl* PageControl1 = nullptr;
  TabParametrosGerais* TabSheet2 = nullptr;
  TabEstoque* tabEstoqueCentralizado = nullptr;
  TabPedido* TabSheet7 = nullptr;
  TabFaturamento* TabSheet5 = nullptr;
  TabFrete* TabSheet6 = nullptr;
  TabExpedicao* TabSheetExp = nullptr;
  TabRecepcao* TabSheet15 = nullptr;
  TabIcms* TabSheet8 = nullptr;
  TabCreditoCobranca* TabSheet9 = nullptr;
  TabCertificadoInspecao* TabSheet10 = nullptr;
  TabDevolucaoNotaSaida* TabSheet24 = nullptr;
  TabIntegracao* tabRoteirizacao = nullptr;

  // ---- state, re-derived by every show
  int plano_contas_unificado = 0;
  int permite_enderecar_camara = 0;
  std::string nomeTerminal;
  bool vValidaObjetoCustoDaContaContabil = false;
  // The dispatch-exceptions summary shown by the dispatch grid.
  std::string ExcecoesExpedicao;
  // "N" or "S": the invoicing grid's pending user check.
  std::string ValidaUsuarioFaturamento = "N";

  // ---- sub-dialogs, created with the editor and freed with it
  TF_ParametrosVendaDetalheCertificadoInspecao* F_ParametrosVendaDetalheCertificadoInspecao =
      nullptr;
  TF_ParametrosVendaDetalheHistoricoDadosAdicionais*
      F_ParametrosVendaDetalheHistoricoDadosAdicionais = nullptr;
  TF_ParametrosVendaDetalheFornecedorUF* F_ParametrosVendaDetalheFornecedorUF = nullptr;

  // ---- tools over the settings, in the toolbar
  std::unique_ptr<BuscaConfiguracao> Busca;
  std::unique_ptr<ComparacaoEmpresas> Comparacao;

  // ---- the history of the settings and "Verificar", in the toolbar
  std::unique_ptr<HistoricoConfiguracoes> Historico;
  std::unique_ptr<VerificacaoRegistro> Verificacao;

  // ---- datasets
  std::unique_ptr<db::Dataset> Q_Empresa;
  std::unique_ptr<db::DataSource> DS_Empresa;
  std::unique_ptr<db::Dataset> Q_PermiteCamara;
  // The clients enrolled in the Safe Trace integration (the same list for every company).
  std::unique_ptr<ChildDataset> Q_ClientesSafeTrace;
  // Child tables of the record, each of the record's company.
  std::unique_ptr<ChildDataset> Q_AnaliseCredito;
  std::unique_ptr<ChildDataset> Q_PermissoesControleVida;
  std::unique_ptr<ChildDataset> Q_Permissao_Agente;
  std::unique_ptr<ChildDataset> Q_Certificado_Inspecao;
  std::unique_ptr<ChildDataset> Q_NFE_Contingencia;
  std::unique_ptr<ChildDataset> Q_Autorizacao_Download_XML;
  std::unique_ptr<ChildDataset> QParametroUsuarioCobranca;
  std::unique_ptr<ChildDataset> Q_ExcecaoPorAgenteVendas;
  std::unique_ptr<ChildDataset> Q_ExcecoesExpedicao;
  std::unique_ptr<ChildDataset> Q_CancelamentoRomaneio;
  std::unique_ptr<ChildDataset> Q_RemocaoPedido;
  std::unique_ptr<ChildDataset> Q_ExcecoesUsuarioPedidos;
  std::unique_ptr<ChildDataset> Q_ExcecoesUsuarioDataEntrega;
  std::unique_ptr<ChildDataset> Q_UsuarioFormaExpedicao;

  // ---- events
  void FormShow(ui::Component& sender) override;
  void B_GravaClick(ui::Component& sender) override;
  void B_NovoClick(ui::Component& sender) override;
  void FormCloseQuery(ui::Component& sender, bool& canClose);
  void FormClose(ui::Component& sender, ui::CloseAction& action) override;
  void PageControl1Change(ui::Component& sender);
  void DBLookupComboBox1CloseUp(ui::Component& sender);

  // The save procedure without closing: the editor's checks, the child datasets, then the
  // record in one transaction. False when a check stopped it (its message was shown).
  bool GravaRegistro();
  // Before child rows that refer to the record are written: a new record (and, with
  // `tambemEditado`, an edited one) is saved without closing, put back into edit state with its
  // company fixed, and the child tables are read again for it. False when a check refused the
  // save: its message was shown and nothing was written. `filhoEmGravacao` is the child dataset
  // whose row is being posted: the save leaves it alone.
  bool GaranteGravado(bool tambemEditado = false, const db::Dataset* filhoEmGravacao = nullptr);
  // GaranteGravado as the child grids take it.
  GaranteRegistro Garante(bool tambemEditado = false) {
    return [this, tambemEditado](const db::Dataset& filho) {
      return GaranteGravado(tambemEditado, &filho);
    };
  }
  // The child dataset whose post is storing the record right now (none outside such a save).
  const db::Dataset* FilhoEmGravacao() const { return filhoEmGravacao_; }

 private:
  bool registroNovo() const;
  bool registroEmEdicao() const;
  // Save step 1-9: the editor's own checks and the child datasets; false stops the save.
  bool VerificaAntesGravar();
  // The company of a new record: preset to the session company only when the selector lists it.
  void PreencheEmpresaNova();
  // A new record needs a listed company that has no record yet; false after the warning.
  bool VerificaEmpresaNova();
  // A client label printed per product or user without its layout: warns, shows the dispatch
  // tab and returns true.
  bool AvisaLayoutEtiquetaCliente();
  void criaDatasets();
  // Whether `filho` is in edit or insert state and not the child being posted.
  bool pendente(const db::Dataset& filho) const;

  parameters::TF_ParametrosVenda& lista_;
  const db::Dataset* filhoEmGravacao_ = nullptr;
  // Made before the tabs, which declare their writing controls to it.
  std::unique_ptr<PermissionGate> portao_;
};

}  // namespace korva::editor
