#pragma once

// The windows-side readers need a QGuiApplication (fonts, text layout, widgets); the fuzzing
// process makes one on the offscreen platform, so no display is needed.

#include <QApplication>
#include <cstdlib>

// The QApplication lives until the process ends, and with it fontconfig's caches, which
// LeakSanitizer would otherwise report once at exit (with an empty input) after a clean run.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

namespace orvela {

inline void FuzzGuiApp() {
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "orvela_fuzz";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
}

}  // namespace orvela
