#pragma once

#include <string>

#include "assembler/model_image.h"
#include "common/ms_lst.h"

namespace orvela {

/// Assembles the file `baseName + ".gps"` (a path; relative names are taken from the
/// current directory) into `image` and writes the numbered listing into `listing`.
/// The message file "GPSSASM.ERR" is read from `messageFolder` ("" = current directory).
/// Returns 0 for a clean model, 1 when the model has errors or the source cannot be read.
int Assemble(const std::string& baseName, const std::string& messageFolder, ModelImage& image,
             TMSLst& listing);

}  // namespace orvela
