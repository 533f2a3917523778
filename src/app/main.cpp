#include <QApplication>

#include "diagram/form_dijagram.h"
#include "shell/about.h"
#include "shell/main_window.h"
#include "shell/splash.h"
#include "shell/translation.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvela"));
  orvela::InstallSerbianTranslation(&app);
  // The window ends the program itself, through the file menu's exit path.
  QApplication::setQuitOnLastWindowClosed(false);

  orvela::TAForm aform;
  orvela::TfAbout about(aform.FolderPrograma + QStringLiteral("about.jpg"), &aform);
  orvela::TfSplash splash(aform.FolderPrograma + QStringLiteral("splash.jpg"), &aform);
  orvela::TFormDijagram dijagram(&aform, aform.kod,
                                 [&aform] { aform.PageControl->setCurrentWidget(aform.TabKod); });
  aform.SetAbout(&about);
  aform.SetSplash(&splash);
  aform.SetDijagram(&dijagram);
  aform.showMaximized();
  aform.activateWindow();
  return app.exec();
}
