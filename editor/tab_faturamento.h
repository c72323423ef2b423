#pragma once

// The invoicing tab: the invoicing grid above ten sub-tabs (species and series, cancellation,
// the dispatch file, electronic invoices, the Fundeinfra contribution, the generic import of
// outgoing notes, the DANFE additional data, volume products, remarks and freight). Group
// flags, product volume flags and freight modalities are written at once; everything else
// goes with the record.

#include <memory>
#include <optional>

#include "editor/child_dataset.h"
#include "editor/child_grids.h"
#include "editor/code_field.h"
#include "editor/dependent_controls.h"
#include "editor/editor_tab.h"
#include "editor/property_rows.h"
#include "editor/text_checks.h"
#include "parameters/contas_contabeis.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/grids.h"
#include "platform/ui/property_grid.h"
#include "platform/ui/table_view.h"

namespace korva::editor {

class TabFaturamento : public EditorTab {
 public:
  explicit TabFaturamento(TF_ParametrosVendaDetalhe& editor);
  ~TabFaturamento() override;

  // ---- the invoicing grid
  ui::DBPropertyGrid* DBVerticalGrid_Faturamento = nullptr;
  std::unique_ptr<LinhasPropriedade> linhasFaturamento;
  // The lists of the "Produto Predominante" category, read only while this tab is active.
  std::unique_ptr<db::Dataset> Q_TipoCarga;
  std::unique_ptr<db::DataSource> DS_TipoCarga;
  std::unique_ptr<db::Dataset> Q_ProdutoPredominante;
  std::unique_ptr<db::DataSource> DS_ProdutoPredominante;
  // The grid row bound to `coluna` ("DBVerticalGrid_Faturamento" + column).
  ui::EditorRow& linha(const char* coluna) const;

  ui::PageControl* PageControl4 = nullptr;
  ui::TabSheet* tbsEspecieSerie = nullptr;
  ui::TabSheet* tbsCancelamentoNota = nullptr;
  ui::TabSheet* tbsArquivoExpedicao = nullptr;
  ui::TabSheet* tbsNotaFiscalEletronica = nullptr;  // filled by the electronic-invoice settings
  ui::TabSheet* tbsFundeinfra = nullptr;            // filled with them
  ui::TabSheet* tbsImportacaoNotaSaida = nullptr;
  ui::TabSheet* tbsDadosAdicionaisDanfe = nullptr;
  ui::TabSheet* tbsVolumeProduto = nullptr;
  ui::TabSheet* tbsObservacoesNota = nullptr;
  ui::TabSheet* tbsFrete = nullptr;

  // ---- "Espécie / Série Notas Fiscais"
  ui::DBCheckBox* chkControlaNumeracaoNota = nullptr;
  // The series edits of the five documents whose exit fills an empty "Nota Saída" series.
  std::vector<ui::DBEdit*> seriesNotaSaida;

  // ---- "Cancelamento Nota"
  std::unique_ptr<CodeField> TipoBaixa;       // DBEdit37, SpeedButton22
  std::unique_ptr<CodeField> Instrucao;       // DBEdit48, SpeedButton25
  std::unique_ptr<CodeField> TipoMovEstorno;  // dbeTipoMovEstoqueEstorno, btnPesquisa...
  ui::DBCheckBox* chkExigeRecpFisRetEstCancelamento = nullptr;
  ui::DBCheckBox* cxRetornoAutomatico = nullptr;
  ui::GroupBox* grExigeRecepcao = nullptr;
  std::unique_ptr<CodeField> DestinoRecepcao;  // edtDestinoRecep, btnDestino

  // ---- "Arquivo Expedição"
  std::unique_ptr<CodeField> AutoTextoExpedicao;  // dbedtAutoTexto, spbPesquisarAutoTexto

  // ---- "Nota Fiscal Eletrônica"
  ui::PageControl* pgcNotaFiscalEletronica = nullptr;
  ui::TabSheet* tbsNFeGeral = nullptr;
  ui::TabSheet* tbsNFeContingencia = nullptr;
  ui::TabSheet* tbsNFeDownloadXML = nullptr;
  ui::DBCheckBox* DBCheckBox47 = nullptr;  // on the border of GroupBox17
  ui::GroupBox* GroupBox17 = nullptr;
  ui::DBEdit* edtVersaoXmlNFe = nullptr;
  ui::DBEdit* edtVersaoProcessoNFe = nullptr;
  std::unique_ptr<FolderField> DestinoNFe;  // DBEdit69, SpeedButton35
  std::unique_ptr<CheckedTextField> IpNFe;  // edtIpNFe
  ui::DBEdit* edtPortaNFe = nullptr;
  ui::DBCheckBox* DBCheckBox12 = nullptr;
  ui::DBCheckBox* chkPermiteContingenciaFSDA = nullptr;
  ui::DBRadioGroup* cxDBRadioGroup1 = nullptr;  // environment
  ui::DBRadioGroup* rgFormatoDanfe = nullptr;
  ui::DBRadioGroup* cxDBRadioGroup4 = nullptr;  // issuer
  ui::DBCheckBox* chkImprimeDanfeConferencia = nullptr;
  ui::DBCheckBox* CB_Imprime_NSServicoFormulario = nullptr;
  ui::DBCheckBox* chkNFeTarjaCancelada = nullptr;
  ui::DBCheckBox* chkImprimeDocumentoPDF = nullptr;
  static constexpr const char* kPerguntaEmissorKorva =
      "Uma vez escolhido Emissor Korva, não será possível voltar para Emissor Sefaz.\r"
      "Deseja Continuar?";
  // The issuer group's click: choosing "1 - Korva" is confirmed and then final.
  void cxDBRadioGroup4Click();

  // ---- "Autorização Pedido Contingência": typed in the grid, one new row at a time.
  std::unique_ptr<db::DataSource> DS_NFE_Contingencia;
  ui::DBGrid* DBGrid4 = nullptr;
  ui::SpeedButton* SpeedButton41 = nullptr;  // "Ad&iciona"; pressed again, posts the new row
  ui::SpeedButton* SpeedButton39 = nullptr;  // "Excl&ui"
  void SpeedButton41Click();
  void SpeedButton39Click();

  // ---- "Autorização Download XML"
  std::unique_ptr<db::DataSource> DS_Autorizacao_Download_XML;
  ui::DBGrid* grdAutorizacaoXML = nullptr;
  ui::Button* btnAdicionaXML = nullptr;
  ui::Button* btnExcluiXML = nullptr;
  std::unique_ptr<ChildGrid> gradeAutorizacaoXML;

  // ---- " Fundeinfra "
  ui::DBCheckBox* cbkGerarFundeinfra = nullptr;
  std::unique_ptr<CodeField> TipoImpostoFundeinfra;    // dbeTipoImpostoFundeinfra
  std::unique_ptr<CodeField> ContaContabilFundeinfra;  // dbeContaContabil
  std::unique_ptr<CodeField> FornecedorFundeinfra;     // dbeFornecedor
  std::unique_ptr<CodeField> EspecieFundeinfra;        // dbeEspecie
  std::unique_ptr<CodeField> EmpresaLocalFundeinfra;   // dbeEmpresaLocal
  std::unique_ptr<CodeField> ObjetoCustoFundeinfra;    // dbeObjetoCusto
  ui::DBEdit* dbePrefixoFundeinfra = nullptr;
  ui::DBEdit* dbeDiasVencimentoFundeinfra = nullptr;
  ui::DBCheckBox* cbkVencimentoProxMesFundeinfra = nullptr;
  ui::DBRadioGroup* cxDBRadioGroup6 = nullptr;
  static constexpr const char* kContaFundeinfraObrigatoria =
      "Ao marcar o parâmetro \"Gerar Título Pagar Recolhimento Fundeinfra\" é obrigatório "
      "informar o campo \"Conta Contábil\".";
  static constexpr const char* kObjetoCustoFundeinfraObrigatorio =
      "É obrigatório informar um \"Objeto Custo\" para a \"Conta Contábil\" informada na aba "
      "\"Faturamento -> Fundeinfra\".";
  // Show: the six code fields follow the check box (looks only).
  void HabilitaFundeinfra();

  // ---- "Importação Nota Saída (Genérica)"
  ui::DBCheckBox* DBCheckBox63 = nullptr;
  std::unique_ptr<CodeField> AlmoxarifadoImportacao;  // DBEdit93, SpeedButton42
  std::unique_ptr<CodeField> TipoMovImportacao;       // DBEdit94, SpeedButton43
  // The product groups and their stock-exit flag, written at once (not per company).
  std::unique_ptr<ChildDataset> Q_GeraSaidaEstoque;
  std::unique_ptr<db::DataSource> DS_GeraSaidaEstoque;
  ui::DBTableView* cxGrid1 = nullptr;
  ui::Panel* pnlEtqOV = nullptr;
  ui::SpeedButton* btnMarcarTodas = nullptr;
  ui::SpeedButton* btnDesmarcarTodas = nullptr;
  ui::SpeedButton* btnInverterMarcacao = nullptr;
  // The three bulk buttons: each group row shown gets the flag `novo(flag)`, if any.
  void MarcaGrupos(std::optional<int> (*novo)(const Value& flag));

  // ---- "Dados Adicionais Danfe"
  ui::GroupBox* grbDadosAdicionaisDanfe = nullptr;
  // The DANFE additional data; the list window stores its whole text with the record.
  ui::DBMemo* mmDados = nullptr;
  ui::SpeedButton* btnCamposSubstituicao = nullptr;
  ui::SpeedButton* btnHistorico = nullptr;
  ui::DBCheckBox* chkIncluirLinhaDigitavel = nullptr;
  ui::DBCheckBox* chkNaoImprimirInfCompImpostos = nullptr;
  static constexpr const char* kMarcaConsumidorFinal = "<trecho_observacoes_consumidor_final>";
  static constexpr const char* kInicioConsumidorFinal = "<inicio_trecho_consumidor_final>";
  static constexpr const char* kFinalConsumidorFinal = "<final_trecho_consumidor_final>";
  void btnCamposSubstituicaoClick();
  // Puts a chosen substitution field at the memo's caret (the final-consumer marker: the pair
  // of markers, the caret between them).
  void InsereCampoSubstituicao(const std::string& campo);
  void btnHistoricoClick();

  // ---- "Volume por Produto"
  std::unique_ptr<ChildDataset> Q_VolumeProduto;
  std::unique_ptr<db::DataSource> DS_VolumeProduto;
  ui::DBGrid* grdVolumeProduto = nullptr;
  ui::Button* btnAdicionaVolume = nullptr;
  ui::Button* btnExcluiVolume = nullptr;
  std::unique_ptr<ChildGrid> gradeVolume;

  // ---- "Observações Nota"
  ui::DBEdit* edtObservacaoNotaPauta = nullptr;
  ui::DBMemo* mmObservacaoCorpoNota = nullptr;
  ui::DBEdit* edtObservacaoLocalEntrega = nullptr;

  // ---- "Frete"
  ui::PageControl* pgcFrete = nullptr;
  ui::TabSheet* tbsFreteGeral = nullptr;
  ui::TabSheet* tbsFreteModalidade = nullptr;
  std::unique_ptr<db::Dataset> Q_ModalidadePadrao;
  std::unique_ptr<db::DataSource> DS_ModalidadePadrao;
  ui::DBLookupComboBox* dblkModalidadeFrete = nullptr;
  ui::DBRadioGroup* rgAtribuirModFrete = nullptr;
  ui::DBCheckBox* DBCheckBox37 = nullptr;
  ui::DBCheckBox* DBCheckBox52 = nullptr;
  ui::DBCheckBox* chkRetencaoICMSFrete = nullptr;
  ui::DBEdit* edtAliquotaICMSFrete = nullptr;
  std::unique_ptr<CodeField> CfopIcmsFrete;  // edtCFOPICMSFrete, btnCFOPICMSFrete
  std::unique_ptr<ChildDataset> Q_ModalidadeFrete;
  std::unique_ptr<db::DataSource> DS_ModalidadeFrete;
  ui::DBGrid* grdModalidadeFrete = nullptr;
  ui::Button* btnAdicionaModalidade = nullptr;
  ui::Button* btnExcluiModalidade = nullptr;
  std::unique_ptr<DetailDialogGrid> gradeModalidade;
  // Reads the default-modality list and the modality table again.
  void ReabreModalidades();

  // Rules that the shell runs; each acts once the controls it needs are on this tab.
  // Show: the invoice type rule of the electronic invoice.
  void VerificaTipoNF();
  // Show: the NF-e group follows its check box.
  void HabilitaGrupoNFe();
  // Show: the dependent rows of the quota invoicing (and the day rows' design look).
  void RegraFaturamentoCota();
  // Show: freight closing enables its two boxes.
  void DBCheckBox37Click();
  // Show: the environment and issuer groups locked in production and own issuing.
  void BloqueiaAmbienteEmissor();
  // Show: the sub-tabs "Espécie / Série Notas Fiscais" and "Geral".
  void SelecionaSubAbas();
  // Show: the stock exit of the invoice import.
  void RegraSaidaEstoqueImportacao();
  // Show of a stored record: the dependent rows of the pending receipts.
  void RegraCanhotoPendente();
  // Show: the ICMS retention on freight.
  void chkRetencaoICMSFreteClick();
  // Show of a stored record: the dependent rows of the quota "até".
  void RegraCotaFaturamentoAte();
  // Show: the reception destination follows the automatic return.
  void HabilitaDestinoRecepcao();
  // Show: the automatic return box from the record.
  void MarcaRetornoAutomatico();
  // Show: the dependent rows of the invoicing date control.
  void RegraControleDataFaturamento();
  // Tab change: the two lists of the invoicing grid closed, and opened on this tab.
  void FechaListasGrade();
  void AbreListasGrade();
  // Save: the Fundeinfra account and cost object; false stops the save.
  bool ValidaContaFundeinfra();
  // Save: the stock-exit row being edited is posted.
  void GravaGeraSaidaEstoque();

 private:
  void criaGrade();
  void criaEspecieSerie();
  void criaCancelamento();
  void criaArquivoExpedicao();
  void criaImportacao();
  void criaDadosAdicionais();
  void criaVolumeProduto();
  void criaObservacoes();
  void criaFrete();
  void criaNotaFiscalEletronica();
  void criaContingencia();
  void criaAutorizacaoXML();
  void criaFundeinfra();
  void PageControl4Change();
  // Entering " Fundeinfra ": the labels filled, the look of an unticked box, and a new record
  // collecting per period.
  void EntraFundeinfra();
  // The account the Fundeinfra fields refer to, among the record's company's finance accounts.
  std::optional<parameters::ContaContabil> ContaFundeinfra();
  bool restringeObjetoFundeinfra();

  bool emEdicao() const;
  bool ligado(const char* coluna) const;
  void escreve(const char* coluna, const Value& valor);
  // A typed search row's button: the lookup, then the pair of columns.
  void pesquisaGrade(const std::string& sql, int defaultField, const char* colunaValor,
                     const char* tabela, const char* colunaDescricao, const char* chave,
                     const char* destino);
  void cxRetornoAutomaticoClick();
  void chkExigeRecpFisClick();
  // Automatic return: the destination edit and button with their colour.
  void habilitaDestino(bool on);

  std::unique_ptr<DependentControls> saidaEstoque_;  // DBCheckBox63
  std::unique_ptr<DependentControls> fechamentoFrete_;
  std::unique_ptr<DependentControls> retencaoFrete_;
  std::unique_ptr<DependentControls> nfe_;          // DBCheckBox47, DBCheckBox12
  std::unique_ptr<DependentControls> notaServico_;  // CB_Imprime_NSServicoFormulario
  std::unique_ptr<DependentControls> fundeinfra_;   // cbkGerarFundeinfra
  std::unique_ptr<parameters::ContasContabeis> contas_;
};

}  // namespace korva::editor
