#include <QApplication>

#include "diagram/form_dijagram.h"
#include "shell/about.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/splash.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  orvela::PrepareApplication(app);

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
