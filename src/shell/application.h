#pragma once

class QApplication;

namespace orvela {

/// Sets the program up as main does before any window is made: its name (the window system
/// gets no display name, which it would append to every caption), the Serbian texts of Qt's
/// own dialogs and buttons, and the exit through the file menu only.
void PrepareApplication(QApplication& app);

/// Installs the Serbian texts of Qt's own dialogs and buttons (compiled into the program);
/// false when they cannot be loaded, and Qt then speaks English.
bool InstallSerbianTranslation(QApplication& app);

}  // namespace orvela
