#pragma once

// The cards of an assembler listing read back from its lines: which source card holds
// which statement, so that a run-time error can name the card of its statement.

#include <string>
#include <vector>

namespace orvela {

/// The source card (1-based line of the model) of statement `statement` (1-based, in the
/// order of the compiled model) in a clean listing's lines; 0 when the listing has no such
/// statement.
int StatementCard(const std::vector<std::string>& listing, int statement);

}  // namespace orvela
