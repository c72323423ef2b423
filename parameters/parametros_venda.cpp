#include "parameters/parametros_venda.h"

#include <exception>
#include <utility>

#include "parameters/funcoes_venda.h"
#include "parameters/historico_gravacao.h"
#include "parameters/parametros_record.h"
#include "parameters/plano_gravacao.h"
#include "parameters/ponto_gravacao.h"
#include "parameters/validacao_gravacao.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/db/update_errors.h"
#include "platform/ui/application.h"
#include "session/global_library.h"

namespace korva::parameters {

TF_ParametrosVenda::TF_ParametrosVenda(ui::Component* owner, CriaEditor criaEditor)
    : framework::TCF_EntryGridXE(owner, "F_ParametrosVenda"), criaEditor_(std::move(criaEditor)) {
  setClassName("TF_ParametrosVenda");
  setCaption("Parâmetros Módulo de Vendas");
  setSize(870, 520);

  btnFiltro->setVisible(false);
  btnImprime->setVisible(false);
  btnNovo->onClick = [this](ui::Component& sender) { btnNovoClick(sender); };
  btnAltera->onClick = [this](ui::Component& sender) { btnAlteraClick(sender); };
  btnExclui->onClick = [this](ui::Component& sender) { btnExcluiClick(sender); };
  btnLocaliza->onClick = [this](ui::Component& sender) { btnLocalizaClick(sender); };

  ParametrosRecord::configure(*MainTable);
  // The record's own after-open work runs inside the window's (button states follow it).
  MainTable->afterOpen = [this](db::Dataset& ds) { MainTableAfterOpen(ds); };
  MainTable->beforePost = [this](db::Dataset& ds) { MainTableBeforePost(ds); };

  Q_ObservacaoBloqueioDevolucao = std::make_unique<ObservacaoBloqueioDevolucao>();
  if (MainTable->hasConnection()) {
    Q_ObservacaoBloqueioDevolucao->setConnection(MainTable->connection());
  }
  Q_ObservacaoBloqueioDevolucao->beforeOpen = [this](db::Dataset& ds) {
    Q_ObservacaoBloqueioDevolucaoBeforeOpen(ds);
  };
  DS_ObservacaoBloqueioDevolucao =
      std::make_unique<db::DataSource>(Q_ObservacaoBloqueioDevolucao.get());

  cxGridParametros = &ui::create<ui::DBTableView>(this, "cxGridParametros");
  cxGridParametros->setParent(this);
  cxGridParametros->setAlign(ui::Align::Client);
  cxGridParametros->setDataSource(dsMainTable.get());
  cxGridParametros->setEditing(false);
  cxGridParametros->setInserting(false);
  cxGridParametros->setDeleting(false);
  cxGridParametros->setShowGroupBox(false);
  auto coluna = [this](std::string name, std::string field, std::string caption, int width) {
    auto& column = ui::create<ui::TableColumn>(this, std::move(name));
    column.setFieldName(std::move(field));
    column.setCaption(std::move(caption));
    column.setHeaderAlignment(ui::TextAlignment::Center);
    column.setWidthChars(width);  // 103 : 747, as designed
    column.setEditing(false);
    cxGridParametros->addColumn(column);
    return &column;
  };
  cxGridParametrosCODIGO_EMPRESA =
      coluna("cxGridParametrosCODIGO_EMPRESA", "CODIGO_EMPRESA", "Empresa", 12);
  cxGridParametrosRAZAO_SOCIAL =
      coluna("cxGridParametrosRAZAO_SOCIAL", "RAZAO_SOCIAL", "Razão Social", 87);
  cxGridParametros->onCellDblClick = [this](ui::Component& sender) { btnAlteraClick(sender); };

  onShow = [this](ui::Component& sender) { FormShow(sender); };
  setActiveControl(cxGridParametros);
}

TF_ParametrosVenda::~TF_ParametrosVenda() {
  // The grid and the editors go before the datasets they show.
  beginDestroy();
}

// ---- actions --------------------------------------------------------------------------------

void TF_ParametrosVenda::comEditor(
    ui::Component* owner, const std::function<void(framework::TCF_DetailGridXE&)>& operacao) {
  ParametrosVendaEditor& editor = criaEditor_(owner, *this);
  F_ParametrosVendaDetalhe = &editor;
  framework::TCF_DetailGridXE& janela = editor.janela();
  // Every save of the editor plans before its transaction and applies in the record's post.
  janela.PlanejaGravacao = [this](db::Dataset& registro) {
    if (&registro == MainTable.get()) PlanejaGravacao(registro);
  };
  janela.GravacaoDesfeita = [this](db::Dataset& registro) {
    if (&registro == MainTable.get()) GravacaoDesfeita(registro);
  };
  struct Libera {
    TF_ParametrosVenda& lista;
    framework::TCF_DetailGridXE& janela;
    ~Libera() {
      lista.F_ParametrosVendaDetalhe = nullptr;
      janela.release();
    }
  } libera{*this, janela};
  operacao(janela);
}

void TF_ParametrosVenda::btnNovoClick(ui::Component& sender) {
  try {
    comEditor(this,
              [this](framework::TCF_DetailGridXE& editor) { editor.NovoRegistro(*MainTable); });
  } catch (...) {
    // The list never shows a half-saved row; the editor's error is the one to see.
    try {
      btnLocalizaClick(sender);
    } catch (...) {
    }
    throw;
  }
  btnLocalizaClick(sender);
}

void TF_ParametrosVenda::btnAlteraClick(ui::Component& sender) {
  try {
    comEditor(&ui::Application::instance().owner(),
              [this](framework::TCF_DetailGridXE& editor) { editor.AlteraRegistro(*MainTable); });
  } catch (...) {
    try {
      btnLocalizaClick(sender);
    } catch (...) {
    }
    throw;
  }
  btnLocalizaClick(sender);
}

void TF_ParametrosVenda::btnExcluiClick(ui::Component&) {
  // The deleted row has left the dataset: no reopening.
  comEditor(this, [this](framework::TCF_DetailGridXE& editor) {
    editor.ExcluiRegistro(*MainTable, true);
  });
}

void TF_ParametrosVenda::btnLocalizaClick(ui::Component&) {
  MainTable->close();
  MainTable->open();
}

void TF_ParametrosVenda::FormShow(ui::Component& sender) {
  btnLocalizaClick(sender);
}

// ---- the record -----------------------------------------------------------------------------

void TF_ParametrosVenda::MainTableAfterOpen(db::Dataset& dataset) {
  ParametrosRecord::afterOpen(dataset);
  framework::TCF_EntryGridXE::MainTableAfterOpen(dataset);
}

namespace {

std::vector<Value> valoresDoRegistro(const db::Dataset& registro) {
  std::vector<Value> valores;
  valores.reserve(registro.fields().size());
  for (const auto& campo : registro.fields()) valores.push_back(campo->value());
  return valores;
}

}  // namespace

void TF_ParametrosVenda::PlanejaGravacao(db::Dataset& dataset) {
  planoPreparado_.reset();
  planoAplicado_.reset();
  PlanoGravacao plano;
  ValidacaoGravacao validacao(*this, dataset, F_ParametrosVendaDetalhe, plano);
  if (AoPlanejar) AoPlanejar(validacao);
  validacao.executa();
  planoPreparado_ = PlanoPreparado{std::move(plano), valoresDoRegistro(dataset)};
}

std::vector<FalhaVerificacao> TF_ParametrosVenda::VerificaRegistro(db::Dataset& dataset) {
  // A plan of its own, dropped: the plan kept for the next save stays as it was.
  PlanoGravacao plano;
  ValidacaoGravacao validacao(*this, dataset, F_ParametrosVendaDetalhe, plano);
  return validacao.verificaTudo();
}

void TF_ParametrosVenda::MainTableBeforePost(db::Dataset& dataset) {
  if (!planoPreparado_ || planoPreparado_->valores != valoresDoRegistro(dataset)) {
    PlanejaGravacao(dataset);
  }
  // A plan serves one apply: a later save plans again.
  planoAplicado_ = std::move(planoPreparado_->plano);
  planoPreparado_.reset();
  planoAplicado_->aplica(dataset.connection(), &dataset);
  passouPor(PontoGravacao::Plano);
}

void TF_ParametrosVenda::GravacaoDesfeita(db::Dataset& dataset) {
  planoPreparado_.reset();
  if (!planoAplicado_) return;
  PlanoGravacao plano = std::move(*planoAplicado_);
  planoAplicado_.reset();
  plano.desfaz(dataset);
}

void TF_ParametrosVenda::MainTableAfterPost(db::Dataset& dataset) {
  // Joins the save's transaction; alone (a post outside the editor) it is one of its own.
  db::Transaction transaction(dataset.connection());
  framework::TCF_EntryGridXE::MainTableAfterPost(dataset);
  dataset.applyUpdates();
  registraHistorico(dataset);
  passouPor(PontoGravacao::Registro);
  GravaDadosAdicionaisDanfe(dataset);
  passouPor(PontoGravacao::DadosAdicionaisDanfe);
  if (Q_ObservacaoBloqueioDevolucao->alterada()) {
    Q_ObservacaoBloqueioDevolucao->grava(dataset.fieldByName("CODIGO_EMPRESA").value());
  }
  passouPor(PontoGravacao::Observacao);
  transaction.commit();
}

void TF_ParametrosVenda::GravaDadosAdicionaisDanfe(db::Dataset& registro) {
  if (!F_ParametrosVendaDetalhe) return;
  const std::optional<std::string> texto = F_ParametrosVendaDetalhe->TextoDadosAdicionaisDanfe();
  if (!texto) return;
  // What the row holds as this workstation knows it: as read, or as the row's own write just
  // stored it (checked there against what was read). The same text is not written again, so
  // another workstation's change of the text is never overwritten by a save that left it be.
  const Value lido = registro.fieldByName("DADOS_ADICIONAIS_DANFE").value();
  const std::string textoLido = lido.isNull() ? std::string() : lido.asText();
  if (*texto == textoLido) return;
  // Written only where the text is still the one read: a change made meanwhile refuses the
  // save, as the row's columns do.
  db::Query bloco(registro.connection());
  bloco.setSqlLines({"UPDATE KORVA_VEN.PARAMETROS",
                     "   SET DADOS_ADICIONAIS_DANFE = :DADOS_ADICIONAIS_DANFE",
                     " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA",
                     textoLido.empty() ? "   AND DADOS_ADICIONAIS_DANFE IS NULL"
                                       : "   AND DADOS_ADICIONAIS_DANFE = :DADOS_LIDOS"});
  bloco.paramByName("DADOS_ADICIONAIS_DANFE").setAsText(*texto);
  bloco.paramByName("CODIGO_EMPRESA").setAsFloat(registro.fieldByName("CODIGO_EMPRESA").asFloat());
  if (!textoLido.empty()) bloco.paramByName("DADOS_LIDOS").setAsText(textoLido);
  if (bloco.exec() != 1) throw DatabaseError(db::kRowNotFound);
}

void TF_ParametrosVenda::Q_ObservacaoBloqueioDevolucaoBeforeOpen(db::Dataset& dataset) {
  dataset.paramByName("CODIGO_EMPRESA")
      .setAsFloat(MainTable->fieldByName("CODIGO_EMPRESA").asFloat());
}

// ---- functions ------------------------------------------------------------------------------

bool TF_ParametrosVenda::Fn_CalculoFaturamentoMetodoM() {
  return parameters::Fn_CalculoFaturamentoMetodoM();
}

bool TF_ParametrosVenda::ValidaTrechoConsumidorFinal() {
  if (!F_ParametrosVendaDetalhe) return true;
  const auto texto = F_ParametrosVendaDetalhe->TextoDadosAdicionaisDanfe();
  return !texto || parameters::ValidaTrechoConsumidorFinal(*texto);
}

double TF_ParametrosVenda::ValorNumerico(const Value& valor) {
  return parameters::ValorNumerico(valor);
}

}  // namespace korva::parameters
