// The nonlinear elements of the drive, as the companion file beside a data
// file holds them: a MATLAB Level-4 MAT file (TORVIK.NL beside TORVIK.MAT,
// LAB1.NL beside LAB1.MAT) of one real 8 x 6 double matrix named
// "Nonlinear", little-endian, column after column. Row r is a place of the
// scheme, its columns the type and the parameters p1..p4, then a 0. The data
// file itself never changes for it: no companion is a linear drive.
//
// Standard library only, so that the calculation module reads the same
// definition without the workbench.
#pragma once

#include <string>

namespace nl {
constexpr int kPlaces = 8;   // rows of the matrix `Nonlinear`
constexpr int kColumns = 6;  // type, p1, p2, p3, p4, 0
// Rows (0-based here; the file's rows 1..8): the outputs of elements 1..5, the gearbox, the
// friction element, the error channel of forms 2–5.
enum Place : int {
  SENSING = 0,
  AMPLIFIER = 1,
  CORRECTING = 2,
  POWER_AMPLIFIER = 3,
  MOTOR = 4,
  GEARBOX = 5,
  FRICTION = 6,
  ERROR_CHANNEL = 7
};
enum Type : int {
  NONE = 0,
  SATURATION = 1,            // p1 = b₊ > 0, p2 = b₋ < 0: the output clipped to b₋..b₊
  DEAD_ZONE = 2,             // p1 = a > 0: 0 for |x| ≤ a, x − a·sign x beyond
  SATURATION_DEAD_ZONE = 3,  // p1 = a > 0, p2 = b > a: the dead zone held at ±(b − a) beyond ±b
  IDEAL_RELAY = 4,           // p1 = c > 0: c·sign x
  RELAY_DEAD_ZONE = 5,       // p1 = a > 0, p2 = c > 0: 0 for |x| ≤ a, c·sign x beyond
  RELAY_HYSTERESIS = 6,      // p1 = h > 0, p2 = c > 0: ±c, the sign kept until x passes ∓h
  BACKLASH = 7,              // p1 = b > 0, rad: a gap of total width 2b (gearbox only)
  DRY_FRICTION = 8           // p1 = Mc ≥ 0, p2 = Ms ≥ Mc, N·m (friction element only)
};
constexpr int kTypes = 9;

// The size of a valid companion: the 20-byte header, the name "Nonlinear"
// with its zero, 48 doubles.
constexpr int kFileSize = 20 + 10 + 8 * kPlaces * kColumns;  // 414

// The element index (0..13) a place belongs to, -1 for the error channel;
// and the place of an element index, -1 for an element that has none.
int ElementOfPlace(int place);
int PlaceOfElement(int element);
// How many of p1..p4 a type uses (0 for NONE and for a type that does not exist).
int ParameterCount(int type);
}  // namespace nl

struct NonlinearElement {  // one row
  int Type = nl::NONE;
  double P[4] = {0, 0, 0, 0};  // p1..p4 as the file holds them
};
struct NonlinearTable {
  NonlinearElement Rows[nl::kPlaces];
  bool AnyOn() const;  // some row has a type other than NONE
};

// A place as the status line names it: the element's number ("4"), or
// "канал ошибки"; and a type on a place: "насыщение (4)", "реле с
// гистерезисом (канал ошибки)".
std::string NonlinearPlaceLabel(int place);
std::string NamedNonlinearity(int place, int type);

// A parameter's label with its place's unit, as the dialog and the refusals
// write it: "Полуширина петли h, рад" on the error channel, "Уровень реле c, В"
// after an amplifier; empty for a parameter the type does not use.
std::string ParameterLabel(int place, int type, int index);
// Whether the parameters on a place are angles (held in radians).
bool AngleParameters(int place);

// The places on in the form `form` (the scheme's seven in form 1, the error
// channel in forms 2–5), as the status line names them: "Нелинейности:
// насыщение (4), люфт (7)"; empty when none is on.
std::string NonlinearSummary(const NonlinearTable& table, int form);

// "TORVIK.MAT" -> "TORVIK.NL", "EXAMPLES/LAB1.MAT" -> "EXAMPLES/LAB1.NL", "a.b/lab" ->
// "a.b/lab.NL": the data file's name with its last extension (if any) replaced by ".NL".
std::string CompanionName(const std::string& dataFile);

// Whether a row may hold a type (types 1–6 in rows 0–4 and 7; BACKLASH in row 5 only;
// DRY_FRICTION in row 6 only), and whether its parameters are acceptable; on refusal `field` is the
// 0-based parameter (0..3, or -1 for the type itself) and `reason` the Russian text naming it.
// Every parameter must be finite, and those the type does not use must be 0, so that a row
// means one thing only.
bool CheckNonlinearElement(int place, const NonlinearElement& e, int& field, std::string& reason);

// Reads the companion at `path`. No file: a table with every row NONE, answer 1, `missing` true.
// A damaged file (not a MAT Level-4 file of one real 8 x 6 double matrix named "Nonlinear",
// little-endian, column after column, or a row the check above refuses): answer 0, `error` says
// what is wrong and names the file, the table is all NONE (the caller treats it as none).
int ReadNonlinearTable(const std::string& path, NonlinearTable& table, bool& missing,
                       std::string& error);
// Writes it through the atomic write of data/file_io; answers 1, or 0 with `error` (a table with a
// row the check refuses is not written, as it could not be read back).
int WriteNonlinearTable(const std::string& path, const NonlinearTable& table, std::string& error);
