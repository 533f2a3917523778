// The file the desktop program is started with: a model or a block diagram.
#include "shell/start_file.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTimer>

#include "diagram/form_dijagram.h"
#include "shell/auto_menu.h"
#include "shell/dialogs.h"
#include "shell/main_window.h"

namespace orvela {

StartFileKind KindOfStartFile(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("gps")) return StartFileKind::Model;
  if (suffix == QLatin1String("bd")) return StartFileKind::Diagram;
  return StartFileKind::Other;
}

void OpenStartFile(TAForm& window, TFormDijagram& dijagram, const QString& path) {
  // Absolute now, since a run changes the current directory and the recent list keeps it.
  const QFileInfo info(path);
  const QString file = info.absoluteFilePath();
  const StartFileKind kind = KindOfStartFile(file);
  if (kind == StartFileKind::Other) {
    CurrentDialogs().Error(&window, QStringLiteral("Orvela otvara GPSS modele (.gps) i blok "
                                                   "dijagrame (.bd), a ne \"%1\".")
                                        .arg(file));
    return;
  }
  if (!info.isFile()) {
    // Said before the recent list takes the name, which a missing file must not enter.
    CurrentDialogs().Information(&window, QStringLiteral("Izabrana datoteka ne postoji!"));
    return;
  }
  if (kind == StartFileKind::Model) {
    window.AM->OtvoriFajl(file);
    return;
  }
  if (dijagram.Otvori(file)) QTimer::singleShot(0, &dijagram, [&dijagram] { dijagram.exec(); });
}

QString StartState(const TAForm& window, const TFormDijagram& dijagram) {
  return QStringLiteral("caption: %1\nsource lines: %2\ndiagram symbols: %3\n")
      .arg(window.windowTitle())
      .arg(window.LinijeKoda().size())
      .arg(dijagram.Simboli().size());
}

}  // namespace orvela
