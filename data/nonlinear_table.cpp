/*
 * Converts the table of nonlinear elements to and from a small MATLAB Level-4 matrix file, and
 * holds the rules that say which element may stand where and with what parameters.
 * CheckNonlinearElement is the one judge of a row: the reader applies it to each row it decodes
 * and the writer to each row before it encodes anything, so both sides accept the same tables. The
 * other functions map places to elements and build the names, labels and summaries shown to the
 * user, several of which the fault messages reuse.
 */
#include "data/nonlinear_table.h"

#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "data/element_names.h"
#include "data/file_io.h"
#include "data/nonlinear_texts.h"
#include "data/transfer_kt.h"

static_assert(std::endian::native == std::endian::little,
              "the companion holds little-endian IEEE doubles, copied as they lie in memory");

namespace {

constexpr int kHeaderWords = 5;  // type, rows, columns, imaginary flag, name length
constexpr int kHeaderBytes = 4 * kHeaderWords;
constexpr char kMatrixName[] = "Nonlinear";
constexpr int kNameBytes = sizeof kMatrixName;  // with its zero
constexpr int kDataOffset = kHeaderBytes + kNameBytes;
constexpr int kValues = nl::kPlaces * nl::kColumns;
// Ties the layout to the declared size: 20 header bytes and 10 name bytes put the first double at
// offset 30. A change to the name, the places or the columns must keep this sum true.
static_assert(kDataOffset + 8 * kValues == nl::kFileSize);

// Element indices of the places, by place.
constexpr int kPlaceElement[nl::kPlaces] = {0, 1, 2, 3, 4, 6, 7, -1};

// The parameters each type uses and what each must satisfy: the check of a
// parameter alone, then (for the second) its relation to the first.
enum Bound { ANY, POSITIVE, NEGATIVE, NOT_NEGATIVE };
// Bounds entries at or beyond Count are not consulted; the check wants those parameters to be zero
// instead.
struct TypeRule {
  int Count;
  Bound Bounds[2];
};
constexpr TypeRule kTypeRules[nl::kTypes] = {
    {0, {ANY, ANY}},                    // NONE
    {2, {POSITIVE, NEGATIVE}},          // SATURATION: b₊, b₋
    {1, {POSITIVE, ANY}},               // DEAD_ZONE: a
    {2, {POSITIVE, POSITIVE}},          // SATURATION_DEAD_ZONE: a, b (b > a below)
    {1, {POSITIVE, ANY}},               // IDEAL_RELAY: c
    {2, {POSITIVE, POSITIVE}},          // RELAY_DEAD_ZONE: a, c
    {2, {POSITIVE, POSITIVE}},          // RELAY_HYSTERESIS: h, c
    {1, {POSITIVE, ANY}},               // BACKLASH: b
    {2, {NOT_NEGATIVE, NOT_NEGATIVE}},  // DRY_FRICTION: Mc, Ms (Ms ≥ Mc below)
};

std::string ParameterName(int place, int type, int index) {
  // A parameter the type does not use has no label, so it is named by position: index 2 becomes
  // "p3". The type must already be in range, since it indexes the rules directly.
  if (index < kTypeRules[type].Count)
    return nl::kParameter + "«" + ParameterLabel(place, type, index) + "»";
  return nl::kParameter + "p" + std::to_string(index + 1);
}

// The answer is false in every case, which lets the check record a fault and leave in a single
// return statement.
bool Refuse(int at, std::string text, int& field, std::string& reason) {
  field = at;
  reason = std::move(text);
  return false;
}

std::string PlaceName(int place) {
  int element = kPlaceElement[place];
  return element < 0 ? nl::kErrorChannelName : kElementNames[element];
}

// A type stored as a double: a whole number 0..8, or -1.
int TypeOfValue(double value) {
  // The comparison is written in the negative so that NaN fails it as well. The cast comes after
  // the range test because converting an out-of-range double to int is undefined. A stored 2.5
  // gives -1, which the row check then refuses as an unknown type.
  if (!(value >= 0 && value < nl::kTypes) || value != std::floor(value)) return -1;
  return static_cast<int>(value);
}

int32_t WordAt(const std::string& bytes, int index) {
  // Copied rather than read through a pointer, which would break the aliasing rules. The caller
  // must have made sure that the bytes reach past this word.
  int32_t word;
  std::memcpy(&word, bytes.data() + 4 * index, 4);
  return word;
}

// Whether a Level-4 type word MOPT is one the format defines: M (the number
// format) 0..4, O 0, P (the precision) 0..5, T (full, text, sparse) 0..2.
bool IsLevel4Type(int32_t word) {
  if (word < 0 || word > 4999) return false;
  // 1021 splits into 1, 0, 2, 1 and passes as a genuine type word, though the reader goes on to
  // refuse it as a kind it does not take.
  int m = word / 1000, o = word / 100 % 10, p = word / 10 % 10, t = word % 10;
  return m <= 4 && o == 0 && p <= 5 && t <= 2;
}

std::string FileFault(const std::string& path, const std::string& what) {
  return nl::kNlFile + path + what;
}

// "Файл нелинейностей X: строка 4 (Усилитель мощности): reason".
std::string RowFault(const std::string& path, int row, const std::string& reason) {
  return FileFault(path, nl::kNlBadRow) + std::to_string(row + 1) + " (" + PlaceName(row) +
         "): " + reason;
}

}  // namespace

namespace nl {

int ElementOfPlace(int place) { return place >= 0 && place < kPlaces ? kPlaceElement[place] : -1; }

int PlaceOfElement(int element) {
  // The test for a negative element keeps -1 from matching the error channel, whose entry in the
  // table is -1.
  for (int place = 0; place < kPlaces; ++place)
    if (element >= 0 && kPlaceElement[place] == element) return place;
  return -1;
}

int ParameterCount(int type) { return type >= 0 && type < kTypes ? kTypeRules[type].Count : 0; }

}  // namespace nl

bool NonlinearTable::AnyOn() const {
  for (const NonlinearElement& row : Rows)
    if (row.Type != nl::NONE) return true;
  return false;
}

bool AngleParameters(int place) { return place == nl::GEARBOX || place == nl::ERROR_CHANNEL; }

std::string ParameterLabel(int place, int type, int index) {
  // The type is tested before its texts are looked up, and the parameter count bounds the index,
  // so any bad combination gives an empty label.
  if (place < 0 || place >= nl::kPlaces || type <= nl::NONE || type >= nl::kTypes || index < 0 ||
      index >= nl::ParameterCount(type))
    return {};
  return std::string(nl::kTypeTexts[type].Labels[index]) + ", " + nl::kPlaceUnits[place];
}

std::string NonlinearPlaceLabel(int place) {
  const int element = nl::ElementOfPlace(place);
  // Elements count from 0 inside the program and from 1 for the user: element 6 is shown as "7".
  return element < 0 ? nl::kErrorChannelShort : std::to_string(element + 1);
}

std::string NamedNonlinearity(int place, int type) {
  const char* name = type >= 0 && type < nl::kTypes ? nl::kTypeTexts[type].ShortName : "?";
  return std::string(name) + " (" + NonlinearPlaceLabel(place) + ")";
}

std::string NonlinearSummary(const NonlinearTable& table, int form) {
  std::string summary;
  for (int place = 0; place < nl::kPlaces; ++place) {
    const int type = table.Rows[place].Type;
    if (type <= nl::NONE || type >= nl::kTypes) continue;
    const bool scheme = place != nl::ERROR_CHANNEL;
    // The error channel is listed for the forms other than the scheme, and the remaining places
    // for the scheme alone. A row that does not fit the current form is left out of the summary
    // but stays in the table.
    if (scheme != (form == SF_SCHEME)) continue;
    summary += summary.empty() ? nl::kStatusPrefix : ", ";
    summary += NamedNonlinearity(place, type);
  }
  return summary;
}

std::string CompanionName(const std::string& dataFile) {
  size_t slash = dataFile.find_last_of('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = dataFile.find_last_of('.');
  // A dot counts only within the last path component: "/a.b/data" becomes "/a.b/data.NL", while
  // "TORVIK.MAT" becomes "TORVIK.NL".
  size_t end = dot != std::string::npos && dot >= start ? dot : dataFile.size();
  return dataFile.substr(0, end) + ".NL";
}

bool CheckNonlinearElement(int place, const NonlinearElement& e, int& field, std::string& reason) {
  // On refusal, field is 0 to 3 for the parameter at fault, or -1 when the place, the type or
  // their pairing is wrong. Place and type come first because the steps below use them as indices.
  field = -1;
  reason.clear();
  if (place < 0 || place >= nl::kPlaces) return Refuse(-1, nl::kUnknownPlace, field, reason);
  const int type = e.Type;
  if (type < 0 || type >= nl::kTypes) return Refuse(-1, nl::kUnknownType, field, reason);
  if (type != nl::NONE) {
    // The pairings are tested both ways: the gearbox takes nothing but backlash, and backlash goes
    // nowhere else. The same holds for friction and dry friction.
    if (place == nl::GEARBOX && type != nl::BACKLASH)
      return Refuse(-1, nl::kGearboxTakesBacklash, field, reason);
    if (place == nl::FRICTION && type != nl::DRY_FRICTION)
      return Refuse(-1, nl::kFrictionTakesDryFriction, field, reason);
    if (type == nl::BACKLASH && place != nl::GEARBOX)
      return Refuse(-1, nl::kBacklashOnlyInGearbox, field, reason);
    if (type == nl::DRY_FRICTION && place != nl::FRICTION)
      return Refuse(-1, nl::kFrictionOnlyInFriction, field, reason);
  }
  const TypeRule& rule = kTypeRules[type];
  for (int i = 0; i < 4; ++i) {
    const double p = e.P[i];
    if (!std::isfinite(p))
      return Refuse(i, ParameterName(place, type, i) + nl::kNotFinite, field, reason);
    // Unused parameters must be exactly zero. NONE uses none, so a row that is switched off must
    // have all four cleared to pass.
    if (i >= rule.Count) {
      if (p != 0)
        return Refuse(i, ParameterName(place, type, i) + nl::kUnusedParameter, field, reason);
      continue;
    }
    switch (rule.Bounds[i]) {
      case POSITIVE:
        if (!(p > 0))
          return Refuse(i, ParameterName(place, type, i) + nl::kMustBePositive, field, reason);
        break;
      case NEGATIVE:
        if (!(p < 0))
          return Refuse(i, ParameterName(place, type, i) + nl::kMustBeNegative, field, reason);
        break;
      case NOT_NEGATIVE:
        if (!(p >= 0))
          return Refuse(i, ParameterName(place, type, i) + nl::kMustNotBeNegative, field, reason);
        break;
      case ANY:
        break;
    }
  }
  // Compared after the loop, when both values are known to be finite and within their own bounds.
  // Equal values are refused here, as 0.4 and 0.4 would leave no height between them, but are
  // accepted for dry friction below.
  if (type == nl::SATURATION_DEAD_ZONE && !(e.P[1] > e.P[0]))
    return Refuse(1, nl::kSaturationInsideDeadZone, field, reason);
  if (type == nl::DRY_FRICTION && !(e.P[1] >= e.P[0]))
    return Refuse(1, nl::kStictionBelowCoulomb, field, reason);
  return true;
}

int ReadNonlinearTable(const std::string& path, NonlinearTable& table, bool& missing,
                       std::string& error) {
  // Reset first, so that each early return leaves the caller an empty table and not the previous
  // contents.
  table = NonlinearTable{};
  missing = false;
  error.clear();
  struct stat status {};
  // Any other stat failure falls through to the read, which reports the file as unreadable instead
  // of missing.
  if (::stat(path.c_str(), &status) != 0 && errno == ENOENT) {
    missing = true;
    return 1;
  }
  // A longer file is told by the bounded read, without reading it whole.
  std::string bytes;
  bool tooLong = false;
  if (!file_io::ReadWhole(path, bytes, nl::kFileSize)) {
    if (errno != EFBIG) {
      error = FileFault(path, nl::kNlUnreadable);
      return 0;
    }
    // The verdict on length waits until the header has been examined, so a longer file whose
    // header shows another matrix can be reported by that more telling fault.
    tooLong = true;
  }
  if (bytes.size() < static_cast<size_t>(kHeaderBytes)) {
    error = FileFault(path, nl::kNlBadSize);
    return 0;
  }
  const int32_t type = WordAt(bytes, 0), rows = WordAt(bytes, 1), columns = WordAt(bytes, 2),
                imaginary = WordAt(bytes, 3), nameLength = WordAt(bytes, 4);
  // Words that cannot begin a Level-4 file are told apart from a proper header of a kind not taken
  // here, so the user gets a different message for each.
  if (!IsLevel4Type(type) || (imaginary != 0 && imaginary != 1)) {
    error = FileFault(path, nl::kNlBadHeader);
    return 0;
  }
  if (type != 0 || imaginary != 0) {
    error = FileFault(path, nl::kNlBadType);
    return 0;
  }
  if (rows != nl::kPlaces || columns != nl::kColumns) {
    error = FileFault(path, nl::kNlBadDimensions);
    return 0;
  }
  // The length is tested before the comparison because so far only the 20 header bytes are known
  // to be present. The closing zero is compared along with the name.
  if (nameLength != kNameBytes || bytes.size() < static_cast<size_t>(kDataOffset) ||
      std::memcmp(bytes.data() + kHeaderBytes, kMatrixName, kNameBytes) != 0) {
    error = FileFault(path, nl::kNlBadName);
    return 0;
  }
  if (tooLong || bytes.size() != static_cast<size_t>(nl::kFileSize)) {
    error = FileFault(path, nl::kNlBadSize);
    return 0;
  }
  double values[kValues];
  // The size test above guarantees that all values are there. They start at offset 30, which is
  // not a multiple of 8, so they are copied into an aligned array.
  std::memcpy(values, bytes.data() + kDataOffset, sizeof values);
  // Column after column: the value of row r, column c at c·8 + r.
  auto at = [&values](int r, int c) { return values[c * nl::kPlaces + r]; };
  NonlinearTable read;
  for (int r = 0; r < nl::kPlaces; ++r) {
    // NaN also differs from zero, so it is refused here too.
    if (at(r, nl::kColumns - 1) != 0) {
      error = RowFault(path, r, nl::kNlReservedColumn);
      return 0;
    }
    NonlinearElement& e = read.Rows[r];
    e.Type = TypeOfValue(at(r, 0));
    for (int i = 0; i < 4; ++i) e.P[i] = at(r, i + 1);
    int field = 0;
    std::string reason;
    if (!CheckNonlinearElement(r, e, field, reason)) {
      error = RowFault(path, r, reason);
      return 0;
    }
  }
  // Handed over once all rows have passed; a fault in the last row leaves nothing of the earlier
  // ones.
  table = read;
  return 1;
}

int WriteNonlinearTable(const std::string& path, const NonlinearTable& table, std::string& error) {
  error.clear();
  // All rows are checked before the file is touched, so a refused table leaves the old companion
  // as it was.
  for (int r = 0; r < nl::kPlaces; ++r) {
    int field = 0;
    std::string reason;
    if (!CheckNonlinearElement(r, table.Rows[r], field, reason)) {
      error = RowFault(path, r, reason);
      return 0;
    }
  }
  const int32_t header[kHeaderWords] = {0, nl::kPlaces, nl::kColumns, 0, kNameBytes};
  // The zeros matter: the last column is never filled below, and the reader refuses a row where it
  // is not zero.
  double values[kValues] = {};
  for (int r = 0; r < nl::kPlaces; ++r) {
    values[r] = table.Rows[r].Type;
    // Columns lie one after another, with the type in column 0: P[1] of row 2 goes to 2·8 + 2 =
    // 18.
    for (int i = 0; i < 4; ++i) values[(i + 1) * nl::kPlaces + r] = table.Rows[r].P[i];
  }
  std::string bytes(reinterpret_cast<const char*>(header), sizeof header);
  bytes.append(kMatrixName, kNameBytes);
  bytes.append(reinterpret_cast<const char*>(values), sizeof values);
  if (!file_io::WriteWhole(path, bytes)) {
    error = FileFault(path, nl::kNlWriteFailed);
    return 0;
  }
  return 1;
}
