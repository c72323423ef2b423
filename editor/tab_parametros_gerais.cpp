#include "editor/tab_parametros_gerais.h"

#include <cmath>

#include "editor/parametros_venda_detalhe.h"
#include "platform/ui/layout.h"

namespace korva::editor {

namespace {

constexpr const char* kTransportadoraInativa =
    "Atenção! Essa Transportadora (Guia Parametros Gerais) encontra-se inativada no Sistema. "
    "Verificar o Cadastro de Entidades! ";

}  // namespace

TabParametrosGerais::TabParametrosGerais(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "TabSheet2", "Parâmetros Gerais") {
  ui::FieldRow limite(*this, "Limite Troca", "Label4");
  Label4 = &limite.label();
  DBEdit4 = &limite.add<ui::DBEdit>("DBEdit4", {.widthChars = 8});
  DBEdit4->setDataSource(&registro());
  DBEdit4->setDataField("PERCENTUAL_LIMITE_TROCA");
  limite.add<ui::Label>("Label5").setCaption("%");

  Transportadora = std::make_unique<CodeField>(
      *this, registro(),
      CodeFieldDefinition{
          .caption = "Transportadora",
          .codeColumn = "SEQUENCIAL_TRANSPORTADORA",
          .descriptionColumn = "RAZAO_SOCIAL_TRANSPORTADORA",
          .labelName = "Label6",
          .editName = "DBEdit5",
          .buttonName = "SpeedButton1",
          .descriptionName = "DBText1",
          .searchSql =
              [] {
                return "SELECT T.SEQUENCIAL_TRANSPORTADORA \"Código\", T.RAZAO_SOCIAL "
                       "\"Descrição\"\n"
                       "  FROM korva_ven.Transportadora T\n"
                       " INNER JOIN korva_ven.v_entidade E ON E.ID_ENTIDADE = T.ID_ENTIDADE\n"
                       " ORDER BY T.RAZAO_SOCIAL";
              },
          .lookupTable = "KORVA_VEN.transportadora",
          .lookupColumn = "Razao_social",
          .lookupKey = "Sequencial_Transportadora",
          .entityColumn = "ID_ENTIDADE",
          .entityInactive = Refusal{.message = kTransportadoraInativa,
                                    .icon = ui::MessageIcon::Error,
                                    .clearDescription = false},
      });

  PGC_Bottom = &ui::create<ui::PageControl>(&editor, "PGC_Bottom");
  PGC_Bottom->setParent(this);
  PGC_Bottom->setSize(0, 240);
  auto pagina = [&](const char* name, const char* caption) {
    auto& page = ui::create<ui::TabSheet>(&editor, name);
    page.setCaption(caption);
    page.setParent(PGC_Bottom);
    return &page;
  };
  tbsTransferencia = pagina("tbsTransferencia", "Transferência");
  tbsPreCadastro = pagina("tbsPreCadastro", "Pré-Cadastro de Cliente");
  tbsPermissoes = pagina("tbsPermissoes", "Permissões");
  tbsPermissoes->setArrange(ui::Arrange::Line);

  auto lista = [&](const char* group, const char* caption, const char* grid, const char* add,
                   const char* remove, ChildDataset& dataset,
                   std::unique_ptr<db::DataSource>& source, ui::GroupBox*& box, ui::DBGrid*& grade,
                   ui::SpeedButton*& adiciona, ui::SpeedButton*& exclui) {
    box = &ui::create<ui::GroupBox>(&editor, group);
    box->setCaption(caption);
    box->setParent(tbsPermissoes);
    box->setLayout({.stretch = true});
    source = std::make_unique<db::DataSource>(&dataset);
    grade = &ui::create<ui::DBGrid>(&editor, grid);
    grade->setParent(box);
    grade->setDataSource(source.get());
    grade->setReadOnly(true);
    grade->setColumns({{.fieldName = "USUARIO", .title = "Usuário", .widthChars = 30}});
    adiciona = &ui::create<ui::SpeedButton>(&editor, add);
    adiciona->setCaption("Adiciona");
    adiciona->setParent(box);
    exclui = &ui::create<ui::SpeedButton>(&editor, remove);
    exclui->setCaption("Exclui");
    exclui->setParent(box);
    exclui->setLayout({.sameLine = true});
    auto usuarios =
        std::make_unique<ChildGrid>(dataset, editor, ListaUsuarios(dataset), editor.Garante());
    usuarios->botoes(*adiciona, *exclui);
    return usuarios;
  };
  remocaoPedido_ = lista("GBX_RemocaoPedidos", "Remoção Pedidos Romaneio", "grdRemocaoPedido",
                         "btnAddUsuarioRecep", "B_ExcluiUserRemovePedido", *editor.Q_RemocaoPedido,
                         DS_RemocaoPedido, GBX_RemocaoPedidos, grdRemocaoPedido, btnAddUsuarioRecep,
                         B_ExcluiUserRemovePedido);
  cancelamentoRomaneio_ =
      lista("GBX_CancelRomaneio", "Cancelamento de Romaneio", "grdCancelRomaneio",
            "B_AddUserCancelRomaneio", "B_ExcluiUserCancelRomaneio", *editor.Q_CancelamentoRomaneio,
            DS_CancelamentoRomaneio, GBX_CancelRomaneio, grdCancelRomaneio, B_AddUserCancelRomaneio,
            B_ExcluiUserCancelRomaneio);
}

TabParametrosGerais::~TabParametrosGerais() = default;

void TabParametrosGerais::AjustaPaginaInferior() {
  PGC_Bottom->setActivePageIndex(0);
  const int metade = static_cast<int>(std::lround(PGC_Bottom->height() / 2.0));
  GBX_CancelRomaneio->setSize(GBX_CancelRomaneio->width(), metade);
  GBX_RemocaoPedidos->setSize(GBX_RemocaoPedidos->width(), metade);
}

}  // namespace korva::editor
