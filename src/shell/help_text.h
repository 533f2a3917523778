#pragma once

#include <QString>

namespace orvela {

/// The help text of the "Uputstvo" page.
QString HelpText();

}  // namespace orvela
