#include "matlab/model_translator.h"

#include <array>
#include <bit>
#include <charconv>

#include "data/element_blocks.h"
#include "data/file_io.h"
#include "data/file_limits.h"
#include "data/mat_header.h"
#include "data/transfer_kt.h"
#include "matlab/matlab_texts.h"

namespace {

using namespace matlab_texts;

// The element parameters are the first entries of the vector; the translator
// reads entries 0..29.
constexpr size_t kParameterCount = 30;
using Parameters = std::array<double, kParameterCount>;
// Every parameter that fills a block is among those read.
static_assert([] {
  for (const ElementBlock& b : kElementBlocks) {
    if (b.Gain >= static_cast<int>(kParameterCount)) return false;
    for (const ElementFactors* f : {&b.Zeros, &b.Poles})
      for (int i = 0; i < f->Count; ++i)
        if (f->Index[i] >= static_cast<int>(kParameterCount)) return false;
  }
  return true;
}());

// Positions in the template are 16-bit: the template is smaller than this.
constexpr size_t kTemplateLimit = file_limits::kModelFile + 1;
// A section's marker stands within this many characters after the block's
// number mark (the first section) or after the previous section's "]".
constexpr size_t kMarkerReach = 150;
// A section's "]" stands within this many characters of its marker's start.
// The translator's own output must fit, since the rewritten model is the
// template of the next translation: three zeros of T = 1/3 alone take 63.
constexpr size_t kClosingReach = 200;

const std::string kBlockName = "TF";
const std::string kGainMarker = "'Gain','[";
const std::string kZerosMarker = "'Zeros','[";
const std::string kPolesMarker = "'Poles','[";
constexpr char kClosing = ']';

// Entries 0..29 of the vector, stored as little-endian doubles right after
// the data file's header.
bool ReadParameters(Parameters& parameters) {
  file_io::File f = file_io::OpenForReading(kWorkingFile);
  unsigned char bytes[8 * kParameterCount];
  if (!f || !file_io::ReadAt(f, kHeaderSize, bytes, sizeof bytes)) return false;
  for (size_t i = 0; i < kParameterCount; ++i) {
    uint64_t bits = 0;
    for (int b = 7; b >= 0; --b) bits = bits << 8 | bytes[8 * i + static_cast<size_t>(b)];
    parameters[i] = std::bit_cast<double>(bits);
  }
  return true;
}

bool ReadTemplate(std::string& text) {
  return file_io::ReadWhole(kModelFile, text, kTemplateLimit - 1);
}

// A value as gcvt writes it with 15 significant digits (printf's %.15g in
// the C locale, whatever the user's locale says about the decimal point).
std::string General15(double value) {
  char buffer[32];
  std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::string(buffer, r.ptr);
}

class Translation {
 public:
  Translation(TranslationState& state, const Parameters& parameters) : s_(state), v_(parameters) {}

  int Run() {
    for (;;) {
      size_t first = s_.Text.find(kBlockName, s_.Scan);
      if (first == std::string::npos) break;
      // The first name of a pair is passed over; the second is the number
      // mark, and the block's sections follow it.
      size_t mark = s_.Text.find(kBlockName, first + 1);
      if (mark == std::string::npos) return TRANSLATE_ODD_TF;
      mark_ = mark;
      s_.Scan = mark;
      s_.Line = LineOf(mark);
      s_.Block = NumberAt(mark + kBlockName.size());
      const ElementBlock* kind = ElementBlockByNumber(s_.Block);
      if (kind == nullptr) return TRANSLATE_BAD_NUMBER;
      if (int code = Fill(*kind); code != TRANSLATE_OK) return code;
      if (s_.Block == kLastFilledBlock) break;
    }
    s_.Output.append(s_.Text, s_.Copy);
    return TRANSLATE_OK;
  }

 private:
  int Fill(const ElementBlock& kind) {
    firstSection_ = true;
    if (kind.Zeros.Count > 0) {
      if (!CopyTo(kZerosMarker)) return TRANSLATE_NO_ZEROS;
      for (int i = 0; i < kind.Zeros.Count; ++i) Term(" -1/", kind.Zeros.Index[i]);
      if (!Close()) return TRANSLATE_NO_CLOSING;
    }
    if (kind.Poles.Count > 0) {
      if (!CopyTo(kPolesMarker)) return TRANSLATE_NO_POLES;
      for (int i = 0; i < kind.Poles.Count; ++i) Term(" -1/", kind.Poles.Index[i]);
      if (!Close()) return TRANSLATE_NO_CLOSING;
    }
    if (!CopyTo(kGainMarker)) return TRANSLATE_NO_GAIN;
    // The leading gain is written even when it is 0.
    s_.Output += kind.Gain == kElementGainOne ? "1" : General15(Value(kind.Gain));
    for (int i = 0; i < kind.Zeros.Count; ++i) Term("*", kind.Zeros.Index[i]);
    for (int i = 0; i < kind.Poles.Count; ++i) Term("/", kind.Poles.Index[i]);
    if (!Close()) return TRANSLATE_NO_CLOSING;
    return TRANSLATE_OK;
  }

  // A time constant of 0 contributes nothing.
  void Term(const char* prefix, int index) {
    double value = Value(index);
    if (value == 0.0) return;
    s_.Output += prefix;
    s_.Output += General15(value);
  }

  double Value(int index) const { return v_[static_cast<size_t>(index)]; }

  // Writes the template up to and including the marker. The marker counts
  // only before the next block name, and within reach: after the number mark
  // for a block's first section, after the previous "]" for the others.
  bool CopyTo(const std::string& marker) {
    size_t next = s_.Text.find(kBlockName, s_.Scan + 1);
    size_t at = s_.Text.find(marker, s_.Scan);
    if (at == std::string::npos || next == std::string::npos || at >= next) return false;
    s_.Scan = at;
    // The first section is measured from the number mark, the others from
    // the copy position, which then stands on the previous "]". A marker
    // before that "]" lies inside the previous section's old value: it is
    // no section of its own, and copying up to it would run backwards.
    size_t from = firstSection_ ? mark_ : s_.Copy;
    firstSection_ = false;
    if (at < from || at - from > kMarkerReach) return false;
    size_t end = at + marker.size();
    s_.Output.append(s_.Text, s_.Copy, end - s_.Copy);
    s_.Copy = end;
    return true;
  }

  // Drops the old value: the copy goes on from the section's "]". The "]"
  // must also stand before the next block name, or the copy would skip that
  // block's name and leave a model that no longer translates.
  bool Close() {
    size_t closing = s_.Text.find(kClosing, s_.Scan);
    if (closing == std::string::npos || closing - s_.Scan > kClosingReach) return false;
    size_t next = s_.Text.find(kBlockName, s_.Scan + 1);
    if (next != std::string::npos && closing > next) return false;
    s_.Copy = closing;
    return true;
  }

  uint16_t LineOf(size_t position) const {
    uint16_t line = 1;
    for (size_t i = 0; i < position; ++i)
      if (s_.Text[i] == '\n') ++line;
    return line;
  }

  // Two decimal digits; a second character that is not a digit ends the
  // number, and no digit at all gives 0, which is no block.
  uint16_t NumberAt(size_t position) const {
    auto digit = [&](size_t i) {
      return i < s_.Text.size() && s_.Text[i] >= '0' && s_.Text[i] <= '9';
    };
    if (!digit(position)) return 0;
    uint16_t number = static_cast<uint16_t>(s_.Text[position] - '0');
    if (digit(position + 1))
      number = static_cast<uint16_t>(number * 10 + (s_.Text[position + 1] - '0'));
    return number;
  }

  TranslationState& s_;
  const Parameters& v_;
  size_t mark_ = 0;
  bool firstSection_ = true;
};

}  // namespace

int Translate(TranslationState& state) {
  state = TranslationState{};
  Parameters parameters{};
  if (!ReadParameters(parameters)) return TRANSLATE_NO_DATA;
  if (!ReadTemplate(state.Text)) return TRANSLATE_NO_TEMPLATE;

  // The new model is written as kNewModelFile, flushed to the disk and
  // renamed over the old one: until the rename the old model is in place, and
  // a failure at any step removes the new one. The old model is replaced even
  // when it is read-only, as a rename replaces it.
  file_io::AtomicWrite out(kModelFile, kNewModelFile, file_io::AtomicWrite::kReplaceReadOnly);
  if (!out.IsOpen()) return TRANSLATE_NOT_WRITTEN;
  int code = Translation(state, parameters).Run();
  if (code == TRANSLATE_OK && !(out.Write(state.Output) && out.Commit()))
    code = out.LastFailure() == file_io::AtomicWrite::RENAME ? TRANSLATE_NOT_REPLACED
                                                             : TRANSLATE_NOT_WRITTEN;
  return code;
}

std::string TranslationMessage(int code, const TranslationState& state) {
  switch (code) {
    case TRANSLATE_ODD_TF:
    case TRANSLATE_BAD_NUMBER:
    case TRANSLATE_NO_GAIN:
    case TRANSLATE_NO_ZEROS:
    case TRANSLATE_NO_POLES:
    case TRANSLATE_NO_CLOSING:
      return kTranslationFaults[static_cast<size_t>(code)] + kTranslationPositionLine +
             std::to_string(state.Line) + kTranslationPositionBlock + std::to_string(state.Block) +
             kTranslationPositionFunction + kModelFile;
    case TRANSLATE_NO_TEMPLATE:
      return kTranslationFaults[TRANSLATE_NO_TEMPLATE] + kModelFile;
    case TRANSLATE_NO_DATA:
      return kTranslationFaults[TRANSLATE_NO_DATA];
    case TRANSLATE_NOT_WRITTEN:
      return kNewModelNotWritten + kNewModelFile + kOldModelKept;
    case TRANSLATE_NOT_REPLACED:
      return kModelNotReplaced + kModelFile + kOldModelKept;
    default:
      return {};
  }
}

int TranslateModel(platform::TWindow* owner) {
  TranslationState state;
  int code = Translate(state);
  if (code == TRANSLATE_OK) return 0;
  owner->MessageBox(TranslationMessage(code, state), kCaptionTranslator,
                    platform::MB_ICONERROR | platform::MB_OK);
  return -1;
}
