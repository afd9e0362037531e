// StrShemaForm: the structural scheme of the drive, read from the code page
// 866 picture "STRSHEMA.VIK": the stored lines, the elements' rectangles
// found from their markers, the compilation of the picture for the current
// parameters, its drawing, and the picking of elements.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/nonlinear_shape.h"
#include "data/nonlinear_table.h"
#include "data/ss_data_disk.h"
#include "platform/device_context.h"
#include "scheme/data_file.h"
#include "scheme/translator_file.h"

struct ElementRect {
  int16_t Left = 0;
  int16_t Top = 0;
  int16_t Right = 0;
  int16_t Bottom = 0;
};

struct SchemePoint {
  int x = 0;
  int y = 0;
};

class StrShemaForm : public TranslatorFile {
 public:
  enum Which { STORED = 0, DISPLAY = 1 };

  // Reads the picture; `settings` (already loaded) gives the cell grid and
  // the highlight. Every fault ends the program with its report.
  void Load(const std::string& fileName, platform::TWindow* owner, const DATA_FILE& settings);
  void Release();

  // Compiles DisplayLines for the values of the working store; a picture it
  // cannot make sense of ends the program with its report.
  void Compile(SS_DATA_DISK& store);
  void DrawPicture(platform::TDC& dc, Which which);
  // The parameter list under the picture, in columns that end at `bottom`,
  // each as wide as its longest value; where they would run past `right`
  // (0: no limit), they end at `lowest` instead, so that more fit in a row.
  void DrawValues(platform::TDC& dc, SS_DATA_DISK& store, int bottom, int right = 0,
                  int lowest = 0);

  // Moves the highlight to the selected element and writes its name at
  // (20, 300).
  void Highlight(platform::TDC& dc);
  bool HitTest(SchemePoint point);
  // The element whose pixel rectangle holds `point` (as HitTest finds it),
  // -1 for none; the selection stays.
  int ElementAt(SchemePoint point) const;
  // The pixel rectangle of element `element` (0-based) for highlighting and
  // picking: left, top, right, bottom.
  ElementRect PixelRect(int element) const;
  void Step(char direction);
  // Runs the parameter dialog of the selected element until its values are
  // accepted or it is cancelled (the element dialogs).
  void OpenSelected(platform::TWindow* owner, SS_DATA_DISK& working);

  // Beside each element that has a nonlinearity in `table`, a small mark of
  // its characteristic, in red, in the cells where the picture had the
  // element's marker (".4"), which the drawing leaves blank.
  void DrawNonlinearMarks(platform::TDC& dc, const NonlinearTable& table) const;
  // The pixels of element `element`'s mark (0-based).
  PixelBox MarkBox(int element) const;

  // The stored lines (markers blanked, without line ends), as code page 866.
  std::vector<std::string> Lines;
  // The working copy that the compilation fills.
  std::vector<std::string> DisplayLines;
  int16_t LineCount = 0;
  int16_t ElementCount = 0;
  int16_t Selected = 0;
  int16_t Highlighted = -1;
  std::vector<ElementRect> Elements;
  // Where each element's marker stood: its dot's column and row.
  std::vector<SchemePoint> Markers;
  int16_t NameCount = 0;

 private:
  void Resolve(int element, SchemePoint marker);
  void DrawElementRect(platform::TDC& dc, int element) const;

  const DATA_FILE* settings_ = nullptr;
};
