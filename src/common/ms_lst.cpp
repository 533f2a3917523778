// The line list that holds the listing and the report.

#include "common/ms_lst.h"

namespace orvela {

void TMSLst::Write(std::string_view text) {
  if (Lines.empty()) Lines.emplace_back();
  Lines.back().append(text);
}

void TMSLst::WriteLn(std::string_view text) {
  Write(text);
  Lines.emplace_back();
}

std::string TMSLst::Text(std::string_view eol) const {
  std::string out;
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (i) out.append(eol);
    out.append(Lines[i]);
  }
  return out;
}

}  // namespace orvela
