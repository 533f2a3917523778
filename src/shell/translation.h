#pragma once

class QCoreApplication;

namespace orvela {

/// Installs the Serbian texts of Qt's own dialogs and buttons (compiled into the program);
/// false when they cannot be loaded, and Qt then speaks English.
bool InstallSerbianTranslation(QCoreApplication* app);

}  // namespace orvela
