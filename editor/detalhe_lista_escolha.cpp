#include "editor/detalhe_lista_escolha.h"

#include "platform/core/errors.h"
#include "platform/ui/menus.h"

namespace korva::editor {

TF_DetalheListaEscolha::TF_DetalheListaEscolha(ui::Component* owner, db::Connection& conexao,
                                               ListaEscolhaDefinicao definicao,
                                               std::function<Value()> empresa)
    : framework::TCF_DetailGridXE(owner, definicao.nome) {
  setClassName(definicao.classe);
  setCaption(definicao.legenda);
  setSize(640, 420);
  // The rows are written by the buttons below, one at a time: the record protocol's new and
  // save have nothing to do here.
  for (ui::SpeedButton* botao : {B_Novo, B_Grava}) {
    botao->setVisible(false);
    botao->setEnabled(false);
  }
  for (ui::MenuItem* item : {Novo1, Grava1}) {
    item->setVisible(false);
    item->setEnabled(false);
  }
  // Scripts reach the dialog's rows through its window.
  NO_Update = definicao.somenteLeitura;

  dataset_ =
      std::make_unique<ChildDataset>(conexao, std::move(definicao.tabela), std::move(empresa));
  fonte_ = std::make_unique<db::DataSource>(dataset_.get());

  pnlBotoes = &ui::create<ui::Panel>(this, "pnlBotoes");
  pnlBotoes->setParent(this);
  pnlBotoes->setAlign(ui::Align::Bottom);
  btnIncluir = &ui::create<ui::Button>(this, "btnIncluir");
  btnIncluir->setCaption("&Incluir");
  btnIncluir->setParent(pnlBotoes);
  btnExcluir = &ui::create<ui::Button>(this, "btnExcluir");
  btnExcluir->setCaption("&Excluir");
  btnExcluir->setParent(pnlBotoes);

  cxGrid1 = &ui::create<ui::DBGrid>(this, "cxGrid1");
  cxGrid1->setParent(this);
  cxGrid1->setAlign(ui::Align::Client);
  cxGrid1->setDataSource(fonte_.get());
  cxGrid1->setColumns(std::move(definicao.colunas));
  cxGrid1->setEditing(false);
  cxGrid1->setRowSelect(true);
  FirstTabField = cxGrid1;

  grade_ = std::make_unique<ChildGrid>(*dataset_, *this, definicao.grade(*dataset_),
                                       std::move(definicao.garante));
  // Without update permission the rows are shown only: the buttons are off, and a click that
  // gets through stops before the lookup opens (the write points refuse as well).
  btnIncluir->setEnabled(!NO_Update);
  btnExcluir->setEnabled(!NO_Update);
  btnIncluir->onClick = [this](ui::Component&) {
    if (NO_Update) throw Abort();
    grade_->Adiciona();
  };
  btnExcluir->onClick = [this](ui::Component&) {
    if (NO_Update) throw Abort();
    grade_->Exclui();
  };

  dataset_->reabre();
}

TF_DetalheListaEscolha::~TF_DetalheListaEscolha() {
  // The grid goes before the dataset it shows.
  beginDestroy();
}

}  // namespace korva::editor
