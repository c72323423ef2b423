// Renders the sample window, one picture per page, so the layout can be looked at:
//   xvfb-run -a build/bin/qt_screenshot /tmp/amostra     -> /tmp/amostra-1.png ...
// or takes a picture of the whole screen (another program's windows under the same X server):
//   build/bin/qt_screenshot --screen /tmp/tela.png

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <iostream>

#include "platform/qt/presentation.h"
#include "platform/ui/application.h"
#include "sample_form.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "uso: qt_screenshot PREFIXO\n";
    return 2;
  }
  QApplication app(argc, argv);
  if (std::string(argv[1]) == "--screen" && argc >= 3) {
    return QApplication::primaryScreen()->grabWindow(0).save(argv[2]) ? 0 : 1;
  }
  korva::qt::installPresentation();
  auto data = korva::qt::testing::makeSampleData();
  auto sample = korva::qt::testing::buildSampleForm(data->source.get(), data->empresasSource.get());
  sample.form->show();
  QWidget* window = korva::qt::windowOf(*sample.form);
  QTest::qWait(300);
  const auto pages = sample.pages->pages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    sample.pages->setActivePage(pages[i]);
    QTest::qWait(100);
    const QString file = QString("%1-%2.png").arg(argv[1]).arg(i + 1);
    if (!window->grab().save(file)) {
      std::cerr << "não foi possível gravar " << file.toStdString() << '\n';
      return 1;
    }
    std::cout << file.toStdString() << '\n';
  }
  korva::qt::uninstallPresentation();
  korva::ui::Application::reset();
  return 0;
}
