#pragma once

// One field of a CSV line, as every CSV the program writes quotes it.

#include <string>

namespace orvela {

/// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);

}  // namespace orvela
