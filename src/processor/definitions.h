#pragma once

// Definition statements (FUNCTION, INITIAL, STORAGE, TABLE, VARIABLE), RESET and CLEAR.

#include "processor/state.h"

namespace orvela {

/// The definition statement at StatementIndex, defining entity n.
void ProcessDefinition(ProcessorState& s, int n);
void ResetStatistics(ProcessorState& s);
void ClearModel(ProcessorState& s);

}  // namespace orvela
