#pragma once

// The integrations tab: routing and monitoring, Safe Trace, JCOM, client pre-registration and
// Multi CTe. The tab only records settings; no exchange with these systems happens here.

#include <memory>
#include <optional>

#include "editor/child_grids.h"
#include "editor/code_field.h"
#include "editor/dependent_controls.h"
#include "editor/editor_tab.h"
#include "editor/secret_field.h"
#include "editor/text_checks.h"
#include "parameters/contas_contabeis.h"
#include "platform/db/dataset.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/grids.h"

namespace korva::editor {

// An edit that takes digits only: typed keys other than digits and the clipboard and backspace
// control characters are dropped, and a pasted text holding anything but digits is not taken.
class DigitsEdit : public ui::DBEdit {
 public:
  DigitsEdit(ui::Component* owner, std::string name = {});

 protected:
  void userChangedText(std::string text) override;
};

class TabIntegracao : public EditorTab {
 public:
  explicit TabIntegracao(TF_ParametrosVendaDetalhe& editor);
  ~TabIntegracao() override;

  // Rules that the shell runs; each acts once the controls it needs are on this tab.
  // Show: the session user's staff row.
  void ReabrePermissaoUsuario();
  // Show of a new record: the routing layout "Roteirizador".
  void SelecionaLayoutRoteirizador();
  // Show: the integration layouts.
  void AbreLayoutIntegracao();
  // The layout visibility rule: the monitoring sub-page of the monitoring layout and the
  // routing panels of the routing layout. Runs on the close-up of the layout lists, of the
  // monitoring type and of the invoicing tab's default freight modality, and on show.
  void cbxLayoutIntegracaoCloseUp();
  // Show: monitoring types and layouts.
  void AbreMonitoramento();
  // Show: the Safe Trace switch.
  void RegraSafeTrace(bool ativo);
  // Show: the Multi CTe switch (looks only).
  void RegraMultiCTe();
  // Save: the Multi CTe categories; false stops the save.
  bool ValidaCategoriasMultiCTe();
  // Save: the Multi CTe account and cost object; false stops the save.
  bool ValidaContaMultiCTe();

  ui::PageControl* PageControl8 = nullptr;
  ui::TabSheet* TabSheet1 = nullptr;                      // "Sistema de Roteirização"
  ui::TabSheet* TabSheet4 = nullptr;                      // "Sistema Monitoramento"
  ui::TabSheet* TabSheet32 = nullptr;                     // "Safe Trace - Garantia Procedência"
  ui::TabSheet* tbsJCOM = nullptr;                        // "JCOM"
  ui::TabSheet* TabSheetIntegracaoPreCadastro = nullptr;  // "Integração Pré Cadastro Cliente"
  ui::TabSheet* tabMultiCTe = nullptr;                    // "Multi CTe"

  // Fixed lists: code `CODIGO`, text `DESCRICAO`.
  std::unique_ptr<db::Dataset> Q_LayoutIntegracao;
  std::unique_ptr<db::DataSource> DS_LayoutIntegracao;
  std::unique_ptr<db::Dataset> Q_LayoutIntegracaoMonitoramento;
  std::unique_ptr<db::DataSource> DS_LayoutIntegracaoMonitoramento;
  std::unique_ptr<db::Dataset> Q_TipoMonitoramento;
  std::unique_ptr<db::DataSource> DS_TipoMonitoramento;

  // ---- "Sistema de Roteirização"
  ui::Panel* pnlWebservice = nullptr;
  ui::DBEdit* edtUsuarioWebservice = nullptr;
  std::unique_ptr<SecretField> SenhaWebservice;
  ui::Panel* pnlDespesaPedagio = nullptr;
  std::unique_ptr<CodeField> DespesaPedagio;  // edtDespesaPedagio
  ui::Panel* pnlApiRavex = nullptr;
  std::unique_ptr<CodeField> ApiRavex;  // dbIdApiRav2
  ui::DBEdit* edtIdEmpresaRavex = nullptr;
  ui::DBEdit* edtIdEmbarcadorRavex = nullptr;
  ui::Panel* pnlRotaPedido = nullptr;
  ui::DBRadioGroup* rgRoteirizarPedidos = nullptr;
  ui::DBRadioGroup* rgFiltroPedido = nullptr;
  ui::DBLookupComboBox* cbxLayoutIntegracao = nullptr;
  ui::Panel* pnlExportacao = nullptr;
  ui::Panel* pnlCaminhoExportacao = nullptr;
  std::unique_ptr<FolderField> CaminhoArquivoExportacao;  // edtCaminhoArquivoExportacao
  ui::Panel* pnlCaminhoImportacao = nullptr;
  std::unique_ptr<FolderField> CaminhoArquivoImportacao;  // edtCaminhoArquivoImportacao
  ui::Panel* pnlAtualizaCoordenadasCliente = nullptr;
  ui::DBCheckBox* chkAtualizaCoordenadasCliente = nullptr;

  // ---- "Sistema Monitoramento"
  ui::DBCheckBox* chkUtilizaMonitoramentoViagem = nullptr;
  ui::DBLookupComboBox* cmbLayoutIntegracao = nullptr;
  ui::PageControl* pgcLayoutIntegracao = nullptr;
  ui::TabSheet* tbsRavex = nullptr;
  ui::TabSheet* tbsPathFind = nullptr;
  ui::TabSheet* tbsTrafegus = nullptr;
  ui::TabSheet* tbsRavex2 = nullptr;
  std::unique_ptr<FolderField> CaminhoExportacaoXml;  // edtCaminhoExportacao, SpeedButton5
  ui::DBEdit* edtTemperaturaMinima = nullptr;
  ui::DBEdit* edtTemperaturaMaxima = nullptr;
  ui::DBEdit* edtCodigoCancelamento = nullptr;
  ui::DBLookupComboBox* cmbDistribuicao = nullptr;
  ui::GroupBox* grbWebServiceRavex = nullptr;
  ui::DBEdit* edtWebServiceUsuario = nullptr;
  std::unique_ptr<SecretField> WebServiceSenha;
  ui::DBEdit* edtWebServiceHost = nullptr;
  std::unique_ptr<CheckedTextField> WebServiceUrl;
  std::unique_ptr<CodeField> ApiPathFind;  // dbAPI_IntegracaoPathFind
  std::unique_ptr<CodeField> ApiTrafegus;  // dbAPI_IntegracaoTrafegus
  DigitsEdit* dbCodigoPGR_Padrao = nullptr;
  std::unique_ptr<CodeField> ApiRavex2;  // dbApiIntegracaoRavex2

  // ---- "Safe Trace - Garantia Procedência"
  ui::DBCheckBox* ckbRealizaIntegracaoSafeTrace = nullptr;
  ui::GroupBox* grbWebServiceSafeTrace = nullptr;
  ui::DBEdit* edtUsuarioSafeTrace = nullptr;
  std::unique_ptr<SecretField> SenhaSafeTrace;
  ui::DBEdit* edtHostSafeTrace = nullptr;
  std::unique_ptr<CheckedTextField> UrlSafeTrace;
  ui::GroupBox* grbNotificacaoSafeTrace = nullptr;
  std::unique_ptr<CheckedTextField> DestinatarioSafeTrace;
  std::unique_ptr<CodeField> AutoTextoSafeTrace;  // edtAutoTextoSafeTrace
  ui::GroupBox* grbClientesSafeTrace = nullptr;
  ui::DBGrid* grdClientesSafeTrace = nullptr;
  ui::SpeedButton* btnIncluirClienteSafeTrace = nullptr;
  ui::SpeedButton* btnExcluirClienteSafeTrace = nullptr;

  // ---- "JCOM"
  ui::DBCheckBox* chkAtualizaStatusPedidoJCOM = nullptr;
  ui::DBCheckBox* chkAgrupaPedidosJCOM = nullptr;
  ui::DBRadioGroup* rgIntegracaoClienteJCOM = nullptr;

  // ---- "Integração Pré Cadastro Cliente"
  // The session user's staff row (`VISUALIZAR_REGIOES`: every region, else only granted ones).
  std::unique_ptr<db::Dataset> Q_PermissaoUsuario;
  // The sales channel of a client type and service type.
  std::unique_ptr<db::Dataset> Q_BuscaCanalVendas;
  ui::GroupBox* grbPreCadastro = nullptr;
  std::unique_ptr<CodeField> Agente;        // edtAgente
  std::unique_ptr<CodeField> RegiaoVenda;   // edtRegiaoVenda
  std::unique_ptr<CodeField> TipoCadastro;  // DBEdittipocadastro
  ui::GroupBox* grbInformacoesComerciais = nullptr;
  std::unique_ptr<CodeField> TipoCliente;  // edtTipoCliente
  ui::DBText* lblDetalheTipoCliente = nullptr;
  std::unique_ptr<CodeField> Tamanho;
  std::unique_ptr<CodeField> TipoAtendimento;  // edtTipoAtendimento
  std::unique_ptr<CodeField> Metragem;
  std::unique_ptr<CodeField> Funcionarios;
  std::unique_ptr<CodeField> Nivel;
  std::unique_ptr<CodeField> PublicoVendas;
  ui::DBText* lblCanalVendas = nullptr;
  ui::DBRadioGroup* rgBandejado = nullptr;

  // ---- "Multi CTe"
  ui::DBCheckBox* ckbAtivarIntegracaoMultiCTe = nullptr;
  std::unique_ptr<CodeField> ApiMultiCTe;  // edtAPIIntegracaoMultiCTe
  ui::DBEdit* edtCodigoFilialIntegracaoMultiCTe = nullptr;
  std::unique_ptr<CodeField> CategoriaCTe;              // dbeCategoriaCTe
  std::unique_ptr<CodeField> CategoriaCTeComplementar;  // dbeCategoriaCTeComplementar
  ui::GroupBox* grbDistribuicaoFinanceira = nullptr;
  std::unique_ptr<CodeField> ContaMultiCTe;        // dbeContaContabilMultiCteDistribuicaoFinanceira
  std::unique_ptr<CodeField> ObjetoCustoMultiCTe;  // dbeObjetoCustoMultiCteDistribuicaoFinanceira

 private:
  void criaRoteirizacao();
  void criaMonitoramento();
  void criaSafeTrace();
  void criaJCOM();
  void criaPreCadastro();
  void criaMultiCTe();
  // The Multi CTe account of the record's company (or its head office), among those finance
  // may use; nullopt when the column is empty or no such account exists.
  std::optional<parameters::ContaContabil> ContaMultiCTeDoRegistro() const;
  // Selects the Multi CTe page and focuses `edit` when it can take the focus.
  void FocaMultiCTe(ui::Control& edit);
  // The client type's sales channel for the record's service type; none clears it.
  void BuscaCanalVendas();
  // The service type's first item row into the record; refuses a type without items.
  void CopiaItensTipoAtendimento();
  void MostraSubPaginaMonitoramento(ui::TabSheet* pagina);
  void MostraCaminhoImportacao(bool visivel);

  std::unique_ptr<db::DataSource> DS_ClientesSafeTrace;
  std::unique_ptr<ChildGrid> clientesSafeTrace_;
  std::unique_ptr<DependentControls> safeTrace_;
  std::unique_ptr<DependentControls> multiCTe_;
};

}  // namespace korva::editor
