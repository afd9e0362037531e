// The model translator: rewrites the bracketed gains, zeros and poles of the
// element blocks of "ADD/TOR_STR.M" from the element parameters of the
// working data file, leaving every other byte of the model as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/message_box.h"

// Answers of Translate.
enum : int {
  TRANSLATE_OK = 0,
  TRANSLATE_ODD_TF = 1,         // a "TF" without a second one after it
  TRANSLATE_BAD_NUMBER = 2,     // a block number not in the block table
  TRANSLATE_NO_GAIN = 3,        // gain marker missing, too far, or behind the next "TF"
  TRANSLATE_NO_ZEROS = 4,       // zeros marker likewise
  TRANSLATE_NO_POLES = 5,       // poles marker likewise
  TRANSLATE_NO_CLOSING = 6,     // no "]" close enough after a marker
  TRANSLATE_NO_TEMPLATE = 7,    // the model cannot be opened or read
  TRANSLATE_NO_DATA = 8,        // "TORVIK.MAT" cannot be opened or read
  TRANSLATE_NOT_WRITTEN = 9,    // the new model cannot be created or written whole
  TRANSLATE_NOT_REPLACED = 10,  // the new model cannot take the old one's place
};

// One run of the translator. Positions are byte offsets into Text.
struct TranslationState {
  std::string Text;    // the template, whole
  size_t Scan = 0;     // where the next search starts
  size_t Copy = 0;     // start of the template not yet written out
  uint16_t Block = 0;  // the current block's number, 0 before the first
  uint16_t Line = 0;   // the line of its number mark, 0 before the first
  std::string Output;  // the new model as far as it is built
};

// The translation proper: reads the element parameters from "TORVIK.MAT" and
// the template "ADD/TOR_STR.M", and on success puts the new model in its
// place. Answers one of the codes above; on any code but 0 the old model is
// untouched.
int Translate(TranslationState& state);

// The text reported for a failed translation.
std::string TranslationMessage(int code, const TranslationState& state);

// Translates the model; answers 0, or -1 after showing why it failed (the old
// model then stays in place).
int TranslateModel(platform::TWindow* owner);
