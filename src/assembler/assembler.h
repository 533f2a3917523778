#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "assembler/model_image.h"
#include "common/message_file.h"
#include "common/ms_lst.h"
#include "common/text_encoding.h"

namespace orvela {

/// The most cards one source may have; the card after them stops the assembly. Every card
/// stays in the listing, and a source of millions of blank or comment lines would cost many
/// times its size in memory; no model of at most 1500 statements comes near this.
inline constexpr int kMaxSourceCards = 100000;
/// Characters of a source line the card reader keeps; the rest of the line is skipped.
inline constexpr size_t kMaxSourceLine = 255;
/// Bytes those characters can take in UTF-8.
inline constexpr size_t kMaxSourceLineBytes = 4 * kMaxSourceLine;
/// The assembler never looks further into a source than this (every card read without error
/// has at most 252 characters and a line end), so a reader of a model may stop here.
inline constexpr size_t kMaxSourceBytes = (kMaxSourceCards + 1) * (kMaxSourceLineBytes + 2);

/// How a model is to be read.
struct AssemblerOptions {
  Dialect Language = Dialect::kClassic;
  /// The termination count of the START an extended model without one is run with (its user
  /// types it in a dialog or on the command line); 0 when none was given.
  int32_t StartCount = 0;
};

/// What an assembly found that its caller may act on.
struct AssemblyNotes {
  /// An extended model has no START and no StartCount was given: ask for one and assemble again.
  bool MissingStart = false;
};

/// Assembles the model text `source` (UTF-8) into `image` and writes the numbered listing into
/// `listing`; the listing's message line for a numbered error comes from `messages` (the
/// texts of GPSSASM.ERR). Returns 0 for a clean model, 1 when the model has errors.
int Assemble(std::string_view source, const MessageFile& messages, ModelImage& image,
             TMSLst& listing, const AssemblerOptions& options = {});
int Assemble(std::string_view source, const MessageFile& messages, ModelImage& image,
             TMSLst& listing, const AssemblerOptions& options, AssemblyNotes& notes);

/// The model text of a model file's bytes, as far as the assembler ever looks
/// (kMaxSourceBytes): an RTF model as its plain text, else UTF-8, else Windows-1250
/// (DecodeModelFile), with the encoding it was in.
DecodedText ModelFileText(std::string_view bytes);

/// Assembles the file `baseName + ".gps"` (a path; relative names are taken from the current
/// directory), read as DecodeModelFile reads a model file (an RTF model as its plain text, else
/// UTF-8, else Windows-1250). A file that cannot be read gives a listing that says why, with
/// the system's reason, and returns 1.
int AssembleFile(const std::string& baseName, const MessageFile& messages, ModelImage& image,
                 TMSLst& listing, const AssemblerOptions& options = {});

}  // namespace orvela
