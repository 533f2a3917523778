#include <QApplication>
#include <QMainWindow>

// Placeholder until the application shell lands.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow w;
  w.setWindowTitle(QStringLiteral("Orvela"));
  w.show();
  return app.exec();
}
