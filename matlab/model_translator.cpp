#include "matlab/model_translator.h"

#include <array>
#include <bit>
#include <charconv>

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

// Time constants of the factors (T p + 1): each gives the zero or pole -1/T
// and multiplies (zeros) or divides (poles) the gain by T.
struct Terms {
  int Count;
  std::array<int, 3> Index;
};
constexpr Terms kNone = {0, {}};

// The leading gain of blocks 11 and 13 is the literal 1.
constexpr int kLiteralOne = -1;

struct BlockKind {
  uint16_t Number;
  int Gain;  // the index of the leading gain, or kLiteralOne
  Terms Zeros;
  Terms Poles;
};

// The element blocks. A block with no zero terms has no zeros section to fill
// (block 05 keeps its empty one), likewise for poles.
constexpr BlockKind kBlocks[] = {
    {1, kt::K1, kNone, kNone},                                                  // sensing element
    {2, kt::K2, kNone, kNone},                                                  // amplifier
    {3, kt::K3, {3, {kt::T1, kt::T3, kt::T5}}, {3, {kt::T2, kt::T4, kt::T6}}},  // correcting link
    {4, kt::K4, kNone, kNone},                                                  // power amplifier
    {5, kt::K5, kNone, {1, {kt::T7}}},                                          // motor
    {6, kt::K6, kNone, kNone},                          // reduced moment of inertia
    {7, kt::K8, kNone, kNone},                          // gearbox
    {8, kt::F6, kNone, kNone},                          // friction
    {9, kt::K7, kNone, kNone},                          // back EMF
    {10, kt::K10, kNone, kNone},                        // accelerometer
    {11, kLiteralOne, {1, {kt::T10}}, {1, {kt::T11}}},  // acceleration-feedback link
    {12, kt::K9, kNone, kNone},                         // tachogenerator
    {13, kLiteralOne, {1, {kt::T8}}, {1, {kt::T9}}},    // velocity-feedback link
    {14, kt::K11, kNone, kNone},                        // main feedback
    {71, kt::K8, kNone, kNone},                         // gearbox, load torque
};
// Processing ends after this block.
constexpr uint16_t kLastBlock = 7;

const BlockKind* FindBlock(uint16_t number) {
  for (const BlockKind& kind : kBlocks)
    if (kind.Number == number) return &kind;
  return nullptr;
}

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
      const BlockKind* kind = FindBlock(s_.Block);
      if (kind == nullptr) return TRANSLATE_BAD_NUMBER;
      if (int code = Fill(*kind); code != TRANSLATE_OK) return code;
      if (s_.Block == kLastBlock) break;
    }
    s_.Output.append(s_.Text, s_.Copy);
    return TRANSLATE_OK;
  }

 private:
  int Fill(const BlockKind& kind) {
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
    s_.Output += kind.Gain == kLiteralOne ? "1" : General15(Value(kind.Gain));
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
