// Program-wide set-up shared by main and the tests that check it.
#include "shell/application.h"

#include <QApplication>
#include <QTranslator>

#include "shell/program_folders.h"

namespace orvela {

bool InstallSerbianTranslation(QApplication& app) {
  // Debian has no Serbian translation of Qt's base strings; ours is compiled in.
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral(":/translations/orvela_sr.qm"))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

void PrepareApplication(QApplication& app) {
  QApplication::setApplicationName(QStringLiteral("Orvela"));
  InstallSerbianTranslation(app);
  // The window ends the program itself, through the file menu's exit path.
  QApplication::setQuitOnLastWindowClosed(false);
  // Scratch folders of earlier programs that were killed before they could remove them.
  RemoveStaleScratchFolders();
}

}  // namespace orvela
