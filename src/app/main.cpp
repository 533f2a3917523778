// The desktop application's entry: the main window, or a headless run of the model file given.

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>

#include "diagram/form_dijagram.h"
#include "diagram/graficki_simboli.h"
#include "shell/about.h"
#include "shell/application.h"
#include "shell/auto_menu.h"
#include "shell/main_window.h"
#include "shell/program_folders.h"
#include "shell/splash.h"
#include "shell/start_file.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  orvela::PrepareApplication(app);
  QApplication::setApplicationVersion(QStringLiteral(ORVELA_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Orvela: GPSS modelling and discrete-event simulation."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(
      QStringLiteral("FILE"),
      QStringLiteral("a GPSS model (.gps) to load, or a block diagram (.bd) to open in the "
                     "diagram editor"),
      QStringLiteral("[FILE]"));
  parser.process(app);
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    std::fputs("orvela: only one file can be opened\n", stderr);
    return 1;
  }

  const orvela::ProgramFolders folders =
      orvela::ProgramFolders::ForExecutable(QCoreApplication::applicationDirPath());
  // Installed, the symbol pictures lie in the package's data folder, not beside the executable.
  if (folders.Installed) orvela::PostaviFolderSlicica(folders.Program + QStringLiteral("Slicice"));

  orvela::TAForm aform(folders);
  orvela::TfAbout about(aform.FolderPrograma + QStringLiteral("about.jpg"), &aform);
  orvela::TfSplash splash(aform.FolderPrograma + QStringLiteral("splash.jpg"), &aform);
  orvela::TFormDijagram dijagram(&aform, aform.kod,
                                 [&aform] { aform.PageControl->setCurrentWidget(aform.TabKod); });
  aform.PostaviOProgramu(&about);
  aform.PostaviUvodniProzor(&splash);
  aform.PostaviDijagram(&dijagram);
  aform.showMaximized();
  aform.activateWindow();
  if (!files.isEmpty()) orvela::OpenStartFile(aform, dijagram, files.first());

  // A check of an installed program: once started, tell what is loaded and leave the way
  // "Kraj" does, so the files written at exit are written as usual.
  if (qEnvironmentVariableIsSet("ORVELA_START_CHECK")) {
    QTimer::singleShot(0, &aform, [&aform, &dijagram] {
      std::fputs(orvela::StartState(aform, dijagram).toLocal8Bit().constData(), stdout);
      std::fflush(stdout);
      aform.AM->Kraj();
    });
  }
  return app.exec();
}
