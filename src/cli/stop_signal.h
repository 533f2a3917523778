#pragma once

// SIGINT and SIGTERM stop a headless run in order: the run ends at its next progress call and
// the report sections finished so far are written. A second signal quits at once.

#include <string>

namespace orvela {

void InstallStopHandlers();
/// Whether a stop signal has come.
bool StopRequested();
/// "SIGINT" or "SIGTERM", for the message that says why the run stopped.
std::string StopSignalName();

}  // namespace orvela
