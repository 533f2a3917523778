// Qt's own texts in Serbian: Debian has no Serbian translation of Qt's base strings.
#include "shell/translation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace orvela {

bool InstallSerbianTranslation(QCoreApplication* app) {
  auto* translator = new QTranslator(app);
  if (!translator->load(QStringLiteral(":/translations/orvela_sr.qm"))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace orvela
