/*
 * Lays out a report on a simulated drive as a PDF of flowing A4 pages and can repeat its plots as
 * separate SVG files. WriteLabReport makes one PDF painter, wraps it in a PageFlow that tracks the
 * current height and page number, and passes that flow through the section functions in reading
 * order. Sections that draw also append Plot records to a shared list, and each record carries a
 * closure that can run again on another painter. The flow must be finished before the PDF is
 * written, because the last footer is drawn only then; the SVGs follow from the list.
 */
#include "engine/lab_report/lab_report.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <utility>

#include "data/element_names.h"
#include "data/nonlinear_texts.h"
#include "engine/analysis/analysis_texts.h"
#include "engine/codes.h"
#include "engine/lab_report/lab_report_texts.h"
#include "engine/lab_report/report_figures.h"
#include "engine/model/model_texts.h"
#include "engine/model/run_settings.h"
#include "engine/report/analysis_report.h"
#include "engine/report/axis_ticks.h"
#include "engine/report/painter.h"
#include "engine/report/report.h"
#include "engine/report/report_texts.h"
#include "engine/report/result_files.h"
#include "engine/report/text_format.h"
#include "engine/simulation/simulation_texts.h"
#include "engine/study/study_report.h"
#include "engine/ui/ui_texts.h"
#include "scheme/scheme_picture.h"

namespace engine {

namespace {

using Complex = std::complex<double>;
using Row = std::vector<std::string>;

// A4 in points, and the margins: 2 cm on the left for the binding.
constexpr double kPageWidth = 595.2756, kPageHeight = 841.8898;
// These leave a text area 595.28 - 56.69 - 42.52 = 496.07 points wide, with y running down from
// 42.52 to 841.89 - 56.69 = 785.20. The footer is drawn inside the bottom margin, so shrinking
// kBottom brings the text down on to it.
constexpr double kLeft = 56.69, kRight = 42.52, kTop = 42.52, kBottom = 56.69;
constexpr uint32_t kInk = 0x000000, kRule = 0x9a9a9a, kHeadFill = 0xeeeeee, kGreyText = 0x555555;

const PaintFont kBody{10, false, false}, kBold{10, true, false}, kHeading{13, true, false},
    kTitle{18, true, false}, kSmall{8.5, false, false}, kMono{8, false, true};

// The characters of a UTF-8 text, and the byte at which the character
// `n` starts.
size_t Characters(const std::string& text) {
  size_t n = 0;
  // Continuation bytes of UTF-8 have the form 10xxxxxx, so counting the others counts characters:
  // "ξ1" is the three bytes CE BE 31 and gives 2.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}
size_t CharacterOffset(const std::string& text, size_t n) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == n) return i;
  return text.size();
}

// A figure is drawn at the size of RESULT.PNG's plot, or of a square-ish
// plane, and scaled to the page's width.
constexpr double kFigureWidth = 1000, kFigureHeight = 600, kPlaneHeight = 760;

// Element (0-based) of each name of the scheme's table, for the table of
// parameters: k1…k11, T1…T11, f6.
constexpr int kElementOfName[scheme_picture::kNameCount] = {0, 1, 2, 3, 4, 5, 8,  6,  11, 9,  13, 2,
                                                            2, 2, 2, 2, 2, 4, 12, 12, 10, 10, 7};

// Lines of text flowing down the pages, with a footer on each.
class PageFlow {
 public:
  PageFlow(Painter& p, std::string footer) : p_(p), footer_(std::move(footer)) {}

  double Width() const { return kPageWidth - kLeft - kRight; }
  int Pages() const { return page_; }

  void Space(double h) { y_ += h; }

  // A new page unless `h` more fits on this one.
  void Need(double h) {
    // At the top of a page the flow stays even when `h` does not fit: a new page would offer no
    // more room and would leave an empty one behind. Something taller than the text area therefore
    // runs over the bottom margin.
    if (y_ + h <= kPageHeight - kBottom || y_ <= kTop) return;
    // The footer goes first, while the painter is still on the old page and page_ still holds its
    // number.
    EndPage();
    p_.NewPage();
    ++page_;
    y_ = kTop;
  }

  void Title(const std::string& text) {
    Wrapped(text, kTitle, kInk);
    Space(4);
  }

  void Heading(const std::string& text) {
    Need(p_.LineHeight(kHeading) + 3 * p_.LineHeight(kBody));
    Space(10);
    Wrapped(text, kHeading, kInk);
    p_.FillRect(kLeft, y_ + 1, kLeft + Width(), y_ + 1.6, kRule);
    Space(7);
  }

  void Paragraph(const std::string& text, const PaintFont& font = kBody, uint32_t colour = kInk) {
    Wrapped(text, font, colour);
    Space(3);
  }

  // A text laid out in columns of blanks, as the module's panels show it: in
  // the monospaced face, each line as it stands, a line too long for the
  // page broken at its last blank that fits and carried on under its own
  // indentation.
  void Preformatted(const std::string& text, const PaintFont& font = kMono) {
    const double line = p_.LineHeight(font), ascent = p_.Ascent(font);
    const size_t fits =
        std::max<size_t>(20, static_cast<size_t>(Width() / p_.TextWidth("0", font)));
    auto put = [&](const std::string& piece) {
      Need(line);
      p_.Text(kLeft, y_ + ascent, piece, font, kInk);
      y_ += line;
    };
    size_t from = 0;
    while (from <= text.size()) {
      size_t end = text.find('\n', from);
      if (end == std::string::npos) end = text.size();
      std::string rest = text.substr(from, end - from);
      const size_t indent = std::min(rest.find_first_not_of(' '), rest.size());
      while (Characters(rest) > fits) {
        size_t cut = CharacterOffset(rest, fits);
        const size_t blank = rest.rfind(' ', cut);
        // A blank within the indentation is no break point: cutting there would put out an empty
        // line and carry the same words on. With fits = 20 the line "  alpha beta gamma delta"
        // breaks at byte 18, and "delta" goes on behind 2 + 2 = 4 blanks.
        if (blank != std::string::npos && blank > indent) cut = blank;
        put(rest.substr(0, cut));
        rest = std::string(indent + 2, ' ') + rest.substr(rest[cut] == ' ' ? cut + 1 : cut);
      }
      put(rest);
      from = end + 1;
    }
    Space(4);
  }

  // A table: the first row its head when `head`; each column as wide as its
  // widest cell, the whole in a smaller type where it would not fit.
  void Table(const std::vector<Row>& rows, bool head, const PaintFont& base = kBody) {
    if (rows.empty()) return;
    size_t columns = 0;
    for (const Row& r : rows) columns = std::max(columns, r.size());
    PaintFont font = base, bold = base;
    bold.Bold = true;
    std::vector<double> widths(columns);
    constexpr double kPad = 4;
    // Text shrinks with the type but the 8 points of padding per column do not, so one
    // proportional step can leave the table slightly too wide, and the widths are measured again.
    // A total of 620 points at size 10 gives 10 · 496.07 / 620 = 8.0 for the next try. At size 6
    // the shrinking stops, whether or not the table fits.
    for (int attempt = 0; attempt < 8; ++attempt) {
      std::fill(widths.begin(), widths.end(), 0);
      for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j)
          widths[j] = std::max(widths[j],
                               p_.TextWidth(rows[i][j], head && i == 0 ? bold : font) + 2 * kPad);
      double total = 0;
      for (double w : widths) total += w;
      if (total <= Width() || font.Size <= 6) break;
      font.Size = bold.Size = std::max(6.0, font.Size * Width() / total);
    }
    const double line = p_.LineHeight(font) + 3;
    for (size_t i = 0; i < rows.size(); ++i) {
      Need(line);
      const bool isHead = head && i == 0;
      // The exact comparison works because Need assigns kTop itself after a page break. For a
      // later row it therefore means that this row has just opened a new page.
      if (isHead || (head && y_ == kTop && i > 0)) {
        // The head, and again at the top of a page the table runs on to.
        if (!isHead) DrawRow(rows[0], widths, bold, line, true);
      }
      DrawRow(rows[i], widths, isHead ? bold : font, line, isHead);
    }
    Space(6);
  }

  // A picture `w` × `h` in its own units, scaled to the page's width (or
  // to `height` points high where that is less).
  void Picture(double w, double h, const std::function<void(Painter&)>& draw, double most = 0) {
    double k = Width() / w;
    // A figure 1000 units wide gets k = 0.496, so 600 units of height take about 298 points and
    // 760 take about 377. `most` = 0 sets no limit on the height.
    if (most > 0) k = std::min(k, most / h);
    Need(h * k);
    p_.Push(kLeft + (Width() - w * k) / 2, y_, k);
    draw(p_);
    p_.Pop();
    Space(h * k + 6);
  }

  // The footer of the last page.
  void Finish() { EndPage(); }

 private:
  // Draws a row at y_ and moves y_ below it; it never breaks the page itself. The 4 points before
  // the text are Table's kPad and have to change with it. A row with fewer cells than the table
  // has columns leaves the rest blank.
  void DrawRow(const Row& row, const std::vector<double>& widths, const PaintFont& font,
               double line, bool head) {
    double x = kLeft;
    const double ascent = p_.Ascent(font);
    double total = 0;
    for (double w : widths) total += w;
    if (head) p_.FillRect(kLeft, y_, kLeft + total, y_ + line, kHeadFill);
    for (size_t j = 0; j < widths.size(); ++j) {
      if (j < row.size()) p_.Text(x + 4, y_ + 1.5 + ascent, row[j], font, kInk);
      x += widths[j];
    }
    p_.FillRect(kLeft, y_ + line - 0.25, kLeft + total, y_ + line + 0.25, kRule);
    y_ += line;
  }

  // Words laid in lines no wider than the page, from `indent`.
  void Wrapped(const std::string& text, const PaintFont& font, uint32_t colour, double indent = 0) {
    const double line = p_.LineHeight(font), ascent = p_.Ascent(font);
    const double room = Width() - indent;
    std::string current;
    auto flush = [&] {
      Need(line);
      p_.Text(kLeft + indent, y_ + ascent, current, font, colour);
      y_ += line;
      current.clear();
    };
    size_t from = 0;
    while (from < text.size()) {
      size_t end = text.find(' ', from);
      if (end == std::string::npos) end = text.size();
      const std::string word = text.substr(from, end - from);
      const std::string tried = current.empty() ? word : current + " " + word;
      // A line's first word is taken however wide it is, since breaking before it could not help;
      // a word wider than the page runs over the right margin. Only blanks separate words, so a
      // newline inside the text breaks nothing.
      if (!current.empty() && p_.TextWidth(tried, font) > room) {
        flush();
        current = word;
      } else {
        current = tried;
      }
      from = end + 1;
    }
    if (!current.empty() || text.empty()) flush();
  }

  // Draws in the bottom margin and leaves y_ and page_ alone. Need moves on to the next page
  // afterwards, and Finish uses it for the last page, which no Need closes. Calling it twice on
  // one page would draw the footer twice.
  void EndPage() {
    const double baseline = kPageHeight - kBottom / 2;
    p_.FillRect(kLeft, baseline - 11, kLeft + Width(), baseline - 10.6, kRule);
    p_.Text(kLeft, baseline, footer_, kSmall, kGreyText);
    const std::string page = kLabPage + std::to_string(page_);
    p_.Text(kLeft + Width() - p_.TextWidth(page, kSmall), baseline, page, kSmall, kGreyText);
  }

  Painter& p_;
  std::string footer_;
  double y_ = kTop;
  int page_ = 1;
};

// A plot of the report, drawn into the PDF and, on request, into its SVG:
// its size in its own units and its drawing at (0, 0).
struct Plot {
  std::string Name;  // of its SVG file
  double Width = kFigureWidth, Height = kFigureHeight;
  // May run more than once: PageFlow::Picture calls it under a scaled origin, and WriteSvgs calls
  // it again after the section that built it has returned. What it needs from that section must
  // therefore be captured by value.
  std::function<void(Painter&)> Draw;
};

Plot FigurePlot(const std::string& name, Figure figure, double height = kFigureHeight) {
  Plot plot;
  plot.Name = name;
  plot.Height = height;
  plot.Draw = [figure = std::move(figure), height](Painter& p) {
    DrawFigure(p, figure, 0, 0, kFigureWidth, height);
  };
  return plot;
}

void DrawPlot(PageFlow& flow, const Plot& plot) {
  flow.Picture(plot.Width, plot.Height, plot.Draw);
}

std::string Values(const TransferKT& v, int first, int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += (i > 0 ? "   " : "") + Exact(v[static_cast<size_t>(first + i)]);
  return text;
}

// The polynomial of 16 coefficients, highest first, without its leading
// zeros.
std::string Polynomial(const TransferKT& v, int first) {
  // Sixteen coefficients allow a degree up to 15. The last one is kept even when it is zero, so an
  // all-zero field still leaves PolynomialText one coefficient; {0, ..., 0, 2, 1} shrinks to {2,
  // 1}.
  std::vector<double> c(v.begin() + first, v.begin() + first + 16);
  while (c.size() > 1 && c.front() == 0) c.erase(c.begin());
  return PolynomialText(c);
}

void TitleBlock(const LabReportInputs& in, PageFlow& flow) {
  flow.Title(kLabTitle);
  flow.Paragraph(kLabProgram, kBody, kGreyText);
  flow.Space(6);
  const int form = CodeOf(in.Data[kt::SPEC_FORM]);
  std::vector<Row> rows{
      {kLabWhen, in.When},
      {kLabDataFile, in.DataFile},
  };
  if (!in.UserFile.empty()) rows.push_back({kLabUserFile, in.UserFile});
  rows.push_back({kLabStudent, in.Student.empty() ? kLabNotGiven : in.Student});
  rows.push_back({kLabGroup, in.Group.empty() ? kLabGroupNotGiven : in.Group});
  rows.push_back({kLabForm, form >= 1 && form <= 5 ? kFormNames[form] : std::to_string(form)});
  flow.Table(rows, false, kBody);
}

void SchemeSection(const LabReportInputs& in, PageFlow& flow, std::vector<Plot>& plots) {
  flow.Heading(kLabScheme);
  flow.Paragraph(kLabSchemeNote, kSmall, kGreyText);
  // The extent is known once drawn: measured on a scratch picture first.
  auto scratch = Painter::Svg(kFigureWidth, kFigureWidth);
  const SchemeExtent extent = DrawActualScheme(*scratch, in.SchemeFault);
  Plot plot;
  plot.Name = kLabSvgNames[0];
  plot.Width = extent.Width;
  plot.Height = extent.Height;
  plot.Draw = [fault = in.SchemeFault](Painter& p) { DrawActualScheme(p, fault); };
  plots.push_back(plot);
  DrawPlot(flow, plots.back());

  flow.Heading(kLabParameters);
  std::vector<Row> rows{{kLabParameterColumns[0], kLabParameterColumns[1], kLabParameterColumns[2],
                         kLabParameterColumns[3]}};
  // Data, kNames, kElementOfName and kLabUnits are read in step by the same index, so a change in
  // the order of one must be made in all. For i = 6 the element is 8, shown as "9. " and its name,
  // with the unit В·с/рад.
  for (int i = 0; i < scheme_picture::kNameCount; ++i) {
    std::string name = scheme_picture::kNames[i];
    name = name.substr(0, name.find('p'));
    rows.push_back({std::to_string(kElementOfName[i] + 1) + ". " + kElementNames[kElementOfName[i]],
                    name, Exact(in.Data[static_cast<size_t>(i)]), kLabUnits[i]});
  }
  flow.Table(rows, true, kSmall);
}

void SystemSection(const TransferKT& v, PageFlow& flow) {
  flow.Heading(kLabSystem);
  const int form = CodeOf(v[kt::SPEC_FORM]);
  if (form == SF_MATRICES) {
    // The order is clamped so that the reads below stay within the 15 places of a row. The last
    // row of A is stored against the right end: for n = 3 it is read from MATRIX_A + 12 to
    // MATRIX_A + 14, while B, B2 and C are read from their first place.
    const int n = std::clamp(CodeOf(v[kt::ORDER]), 0, 15);
    flow.Paragraph(kLabCompanion, kSmall, kGreyText);
    flow.Table({{kLabOrder, std::to_string(n)},
                {kLabLastRow, Values(v, kt::MATRIX_A + 15 - n, n)},
                {kLabColumnB, Values(v, kt::MATRIX_B, n)},
                {kLabColumnB2, Values(v, kt::MATRIX_B2, n)},
                {kLabRowC, Values(v, kt::MATRIX_C, n)},
                {kLabD, Values(v, kt::MATRIX_D, 2)}},
               false, kSmall);
  } else if (form == SF_TRANSFER) {
    flow.Paragraph("W(s) = N(s) / D(s)");
    flow.Table({{kLabNumerator, "N(s) = " + Polynomial(v, kt::NUMERATOR)},
                {kLabDenominator, "D(s) = " + Polynomial(v, kt::DENOMINATOR)}},
               false, kSmall);
  } else if (form == SF_LINKS) {
    std::vector<Row> rows{{kLabLinkColumns[0], kLabLinkColumns[1], kLabLinkColumns[2]},
                          {"", kLabLinkGain, Exact(v[kt::LINKS_K])},
                          {"", kLabLinkAstatism, Exact(v[kt::LINKS_L])}};
    // T and ξ of a second-order link lie side by side. T = 0 marks the link as absent, and then
    // neither is listed.
    auto pair = [&](const std::string& link, int number, int at) {
      if (v[static_cast<size_t>(at)] == 0) return;
      rows.push_back({link, "T" + std::to_string(number), Exact(v[static_cast<size_t>(at)])});
      rows.push_back({link, "ξ" + std::to_string(number), Exact(v[static_cast<size_t>(at + 1)])});
    };
    // A link keeps the number of its place even where earlier ones are absent: with first = 3, a
    // value at i = 2 is T5 whether or not T3 and T4 are there.
    auto single = [&](const std::string& link, int first, int at, int count) {
      for (int i = 0; i < count; ++i)
        if (v[static_cast<size_t>(at + i)] != 0)
          rows.push_back(
              {link, "T" + std::to_string(first + i), Exact(v[static_cast<size_t>(at + i)])});
    };
    pair(kLabForcing2, 1, kt::LINKS);
    pair(kLabForcing2, 2, kt::LINKS + 2);
    single(kLabForcing1, 3, kt::LINKS_L + 1, 11);
    pair(kLabOscillatory, 14, 159);
    pair(kLabOscillatory, 15, 161);
    single(kLabAperiodic, 16, 163, 11);
    flow.Table(rows, true, kSmall);
  } else if (form == SF_ZEROS_POLES) {
    // NaN marks an unused place here, not zero as for the links, because a root at the origin is a
    // real value.
    auto roots = [&](int first) {
      std::string text;
      for (int i = 0; i < 15; ++i)
        if (!std::isnan(v[static_cast<size_t>(first + i)]))
          text += (text.empty() ? "" : "   ") + Exact(v[static_cast<size_t>(first + i)]);
      return text.empty() ? kLabNone : text;
    };
    flow.Table({{kLabZpGain, Exact(v[kt::ZP_K])},
                {kLabZeros, roots(kt::ZEROS)},
                {kLabPoles, roots(kt::POLES)}},
               false, kSmall);
  }
}

void NonlinearSection(const NonlinearTable& table, PageFlow& flow) {
  if (!table.AnyOn()) return;
  flow.Heading(kLabNonlinear);
  std::vector<Row> rows{
      {kLabNonlinearColumns[0], kLabNonlinearColumns[1], kLabNonlinearColumns[2]}};
  for (int place = 0; place < nl::kPlaces; ++place) {
    const NonlinearElement& e = table.Rows[place];
    if (e.Type <= nl::NONE || e.Type >= nl::kTypes) continue;
    const int element = nl::ElementOfPlace(place);
    const std::string where = element < 0
                                  ? nl::kErrorChannelName
                                  : std::to_string(element + 1) + ". " + kElementNames[element];
    std::string parameters;
    for (int k = 0; k < nl::ParameterCount(e.Type) && k < 2; ++k)
      parameters += (k > 0 ? ", " : "") + std::string(nl::kTypeTexts[e.Type].Symbols[k]) + " = " +
                    Exact(e.P[k]) + " " + nl::kPlaceUnits[place];
    rows.push_back({where, nl::kTypeTexts[e.Type].Name, parameters});
  }
  flow.Table(rows, true, kSmall);
}

void RunSection(const LabReportInputs& in, PageFlow& flow, std::vector<Plot>& plots) {
  flow.Heading(kLabRun);
  if (in.Run == nullptr) {
    // The note is Start's own message where it refused the settings (which
    // begins with the same words), one paragraph a line.
    const std::string note =
        in.RunNote.starts_with(kLabRunFailed) ? in.RunNote : kLabRunFailed + in.RunNote;
    // Paragraph breaks only at blanks, so the note is split at its newlines here; blank lines are
    // dropped.
    std::istringstream lines(note);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) flow.Paragraph(line);
    return;
  }
  const Calculation& c = *in.Run;
  flow.Preformatted(FormatReport(c));
  flow.Paragraph(kLabResultsPlot, kBold);
  plots.push_back(FigurePlot(kLabSvgNames[1], ResultFigure(c, in.Overlays)));
  DrawPlot(flow, plots.back());
  if (!in.Overlays.empty()) {
    flow.Paragraph(kLabOverlays, kSmall);
    for (const OverlayRun& o : in.Overlays) flow.Paragraph("  " + o.Legend, kSmall);
  }
  // With elements on, the poles are those of the linear drive, as the run's
  // own report says above.
  flow.Paragraph(c.Nonlinear ? kLabPolesTableLinear : kLabPolesTable, kBold);
  std::vector<Row> rows{{kLabPoleColumns[0], kLabPoleColumns[1], kLabPoleColumns[2]}};
  for (size_t i = 0; i < c.Figures.Poles.size(); ++i)
    rows.push_back({"λ" + std::to_string(i + 1), Num(c.Figures.Poles[i].real()),
                    Num(c.Figures.Poles[i].imag())});
  if (c.Figures.Poles.empty()) rows.push_back({"", kLabNone, ""});
  flow.Table(rows, true, kSmall);
}

void AnalysisSection(const LabReportInputs& in, PageFlow& flow, std::vector<Plot>& plots) {
  // There are three cases: no result and no note leaves the section out; a note alone gives the
  // heading and the reason; a result gives the full section. LocusSection and SweepSection follow
  // the same rule.
  if (in.Analysis == nullptr && in.AnalysisNote.empty()) return;
  flow.Heading(kLabAnalysis);
  if (in.Analysis == nullptr) {
    flow.Paragraph(kLabAnalysisFailed + in.AnalysisNote);
    return;
  }
  const LoopAnalysis& a = *in.Analysis;
  // The list may already hold the scheme and the results, so the loop below draws only what is
  // added here: with both present first = 2, and plots 2 to 6 are drawn.
  const size_t first = plots.size();
  plots.push_back(FigurePlot(kLabSvgNames[2], MagnitudeFigure(a)));
  plots.push_back(FigurePlot(kLabSvgNames[3], PhaseFigure(a)));
  plots.push_back(FigurePlot(kLabSvgNames[4], NyquistFigure(a), kPlaneHeight));
  plots.push_back(FigurePlot(kLabSvgNames[5], RootsFigure(a), kPlaneHeight));
  plots.push_back(FigurePlot(kLabSvgNames[6], MikhailovFigure(a), kPlaneHeight));
  for (size_t i = first; i < plots.size(); ++i) DrawPlot(flow, plots[i]);

  if (a.MainLoopClosed) {
    flow.Paragraph(kLabMargins, kBold);
    std::vector<Row> gain{
        {kLabGainCrossoverColumns[0], kLabGainCrossoverColumns[1], kLabGainCrossoverColumns[2]}};
    for (const GainCrossover& g : a.Margin.Gain)
      gain.push_back({Num(g.Frequency), Num(g.PhaseMargin), Num(g.Delay)});
    if (a.Margin.Gain.empty()) gain.push_back({kLabNone, "", ""});
    flow.Table(gain, true, kSmall);
    std::vector<Row> phase{{kLabPhaseCrossoverColumns[0], kLabPhaseCrossoverColumns[1]}};
    for (const PhaseCrossover& k : a.Margin.Phase)
      phase.push_back({Num(k.Frequency), Num(k.GainMargin)});
    if (a.Margin.Phase.empty()) phase.push_back({kLabNone, ""});
    flow.Table(phase, true, kSmall);
  }

  flow.Paragraph(kLabHurwitz, kBold);
  flow.Paragraph("D(s) = " + PolynomialText(a.Characteristic), kSmall);
  const HurwitzFigures& h = a.HurwitzCriterion;
  std::vector<Row> hurwitz{{"", kHurwitzValue, kHurwitzSign}};
  // Determinants and Signs run in parallel; the sign shown is the stored one and is not derived
  // from the printed number. The index is shifted by one, so the first determinant is Δ1.
  for (size_t k = 0; k < h.Determinants.size(); ++k)
    hurwitz.push_back({"Δ" + std::to_string(k + 1), Num(h.Determinants[k]),
                       h.Signs[k] == Sign::Positive   ? "+"
                       : h.Signs[k] == Sign::Negative ? "−"
                                                      : "0"});
  flow.Table(hurwitz, true, kSmall);
  flow.Paragraph(h.Stable ? kAnalysisHurwitzStable : kAnalysisHurwitzUnstable, kSmall);

  flow.Paragraph(kLabRouth, kBold);
  const RouthFigures& r = a.RouthTable;
  std::vector<Row> routh;
  // Signed, so that an empty table gives top = -1 and no rows, which Table accepts by returning at
  // once. With 4 rows top = 3, and they are labelled with the powers 3, 2, 1 and 0 of s.
  const int top = static_cast<int>(r.Rows.size()) - 1;
  for (int i = 0; i <= top; ++i) {
    const RouthRow& row = r.Rows[static_cast<size_t>(i)];
    Row cells{"s" + Superscript(top - i)};
    for (size_t j = 0; j < row.Entries.size(); ++j)
      cells.push_back(j == 0 && row.Epsilon ? kAnalysisEpsilon : Num(row.Entries[j]));
    routh.push_back(cells);
  }
  flow.Table(routh, false, kSmall);

  flow.Paragraph(kLabAnalysisText, kBold);
  flow.Preformatted(FormatAnalysis(a));
}

void LocusSection(const LabReportInputs& in, PageFlow& flow, std::vector<Plot>& plots) {
  if (in.Locus == nullptr && in.LocusNote.empty()) return;
  flow.Heading(kLabLocus);
  if (in.Locus == nullptr) {
    flow.Paragraph(kLabLocusFailed + in.LocusNote);
    return;
  }
  plots.push_back(
      FigurePlot(kLabSvgNames[7], LocusFigure(*in.Locus, in.LocusParameter), kPlaneHeight));
  DrawPlot(flow, plots.back());
  flow.Preformatted(FormatLocusReport(*in.Locus, in.LocusParameter));
}

// Gives "-" for a figure that is undefined, infinite or NaN, so that no such number reaches the
// table.
std::string Figure1(bool defined, double v) { return defined && std::isfinite(v) ? Num(v) : "-"; }

void SweepSection(const LabReportInputs& in, PageFlow& flow, std::vector<Plot>& plots) {
  if (in.Sweep == nullptr && in.SweepNote.empty()) return;
  flow.Heading(kLabSweep);
  if (in.Sweep == nullptr) {
    flow.Paragraph(kLabSweepFailed + in.SweepNote);
    return;
  }
  const RunSettings settings = ReadRunSettings(in.Data);
  plots.push_back(
      FigurePlot(kLabSvgNames[8],
                 SweepFigure(*in.Sweep, in.SweepParameter, in.SweepLog,
                             kSeriesCoordinate + ", " + kAngleUnitNames[settings.AngleUnit])));
  DrawPlot(flow, plots.back());
  std::vector<Row> rows{{in.SweepParameter, kSweepColumns[1], kSweepColumns[2], kSweepColumns[3],
                         kSweepColumns[4], kSweepColumns[5], kSweepColumns[6]}};
  for (const SweepRun& r : in.Sweep->Runs) {
    if (!r.Done) continue;
    // An unknown verdict counts as not stable here, which blanks the figures, but its own column
    // shows "-" and not kSweepNo.
    const bool stable = r.VerdictKnown && r.Verdict == Stability::Stable;
    const bool figures = r.Ok && stable && r.Step.Defined;
    // A NaN settling time is tested before Figure1, which would reduce it to "-": for a run whose
    // step figures hold, it is reported as not settled. The end error asks only for a successful
    // stable run, not for Step.Defined.
    rows.push_back({Num(r.Value), r.VerdictKnown ? (stable ? kSweepYes : kSweepNo) : "-",
                    Figure1(figures, r.Step.Overshoot), Figure1(figures, r.Step.Rise),
                    Figure1(figures, r.Step.PeakTime),
                    figures && std::isnan(r.Step.Settling) ? kSweepNotSettled
                                                           : Figure1(figures, r.Step.Settling),
                    Figure1(r.Ok && stable, r.EndError.Value)});
  }
  flow.Table(rows, true, kSmall);
}

// Each plot again, alone, as an SVG of its own size on a white ground.
bool WriteSvgs(const std::vector<Plot>& plots, const std::string& pdfPath, LabReportFiles& out,
               std::string& error) {
  // Stops at the first file that fails. Those already written stay listed in out.Svgs, so the
  // caller can tell how far it came.
  for (const Plot& plot : plots) {
    auto svg = Painter::Svg(plot.Width, plot.Height);
    svg->FillRect(0, 0, plot.Width, plot.Height, 0xffffff);
    plot.Draw(*svg);
    const std::string path = SvgBeside(pdfPath, plot.Name);
    if (!WritePicture(*svg, path, error, FileKind::User)) return false;
    out.Svgs.push_back(path);
  }
  return true;
}

}  // namespace

std::string SvgBeside(const std::string& pdfPath, const std::string& plot) {
  const size_t slash = pdfPath.rfind('/'), dot = pdfPath.rfind('.');
  // A dot starts an extension only after the last slash: "v1.2/report" has its dot at 2 and its
  // slash at 4, so nothing is cut and the plot "scheme" gives "v1.2/report_scheme.svg".
  // "out/REPORT.PDF" loses ".PDF" first.
  const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (extension ? pdfPath.substr(0, dot) : pdfPath) + "_" + plot + ".svg";
}

bool WriteLabReport(const LabReportInputs& in, const std::string& pdfPath, bool svg,
                    LabReportFiles& out, std::string& error) {
  out = LabReportFiles();
  auto pdf = Painter::Pdf(kPageWidth, kPageHeight);
  std::string footer = kLabFooter;
  if (!in.Student.empty()) footer += " · " + in.Student;
  if (!in.Group.empty()) footer += ", " + in.Group;
  PageFlow flow(*pdf, footer);
  std::vector<Plot> plots;

  TitleBlock(in, flow);
  // Only the scheme form adds a plot here. The sections use fixed indices into kLabSvgNames, so
  // the SVG names do not shift when a plot is absent.
  if (CodeOf(in.Data[kt::SPEC_FORM]) == SF_SCHEME) {
    SchemeSection(in, flow, plots);
  } else {
    SystemSection(in.Data, flow);
  }
  NonlinearSection(in.Nonlinear, flow);
  RunSection(in, flow, plots);
  AnalysisSection(in, flow, plots);
  LocusSection(in, flow, plots);
  SweepSection(in, flow, plots);
  flow.Finish();

  out.Pages = flow.Pages();
  if (!WritePicture(*pdf, pdfPath, error, FileKind::User)) return false;
  out.Pdf = pdfPath;
  // An SVG that fails makes the whole call return false, although the PDF is already written and
  // named in out.Pdf.
  return !svg || WriteSvgs(plots, pdfPath, out, error);
}

}  // namespace engine
