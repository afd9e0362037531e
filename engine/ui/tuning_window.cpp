/*
 * Builds the tuning window and keeps its rows, plots and figures in step with two worker threads.
 * A new value, from a slider, a box, a range or a dragged pole, is stored in rows_, repeated in
 * the row's controls with their signals blocked, and submitted as a numbered request. The workers
 * compute off the window's thread and post a queued call, on which TakeFrame or TakePaths takes
 * the result and redraws. The frame in shown_ can thus lag behind the rows, so saving reads the
 * rows. The workers exist before the first row is added and end before the window does.
 */
#include "engine/ui/tuning_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "data/hand_back.h"
#include "engine/analysis/root_locus.h"
#include "engine/module_texts.h"
#include "engine/report/report_texts.h"
#include "engine/report/result_files.h"
#include "engine/report/text_format.h"
#include "engine/tuning/tuning_report.h"
#include "engine/tuning/tuning_texts.h"
#include "engine/ui/help_page.h"
#include "engine/ui/tuning_plot.h"
#include "engine/ui/window_kit.h"
#include "engine/ui/window_size.h"

namespace engine {

namespace {

using namespace tuning_texts;

// The style sheets and the rich text below spell some of these colours out as text (#d62728 is
// kRed, #2ca02c is kGreen), so a change here has to be made there too. The fourth number of
// kForbidden is its opacity, 0x30 of 0xff, which lets the curves and the grid show through.
const QColor kTuned(0x1f, 0x77, 0xb4), kStoredColour(0x9a, 0x9a, 0x9a), kRed(0xd6, 0x27, 0x28),
    kGreen(0x2c, 0xa0, 0x2c), kOrange(0xff, 0x7f, 0x0e), kPath(0xa8, 0xc8, 0xe8),
    kBand(0x80, 0x80, 0x80), kForbidden(0xd6, 0x27, 0x28, 0x30);

// How near, in pixels, the mouse must come to a pole to take it, and to a
// path to read it.
constexpr double kGrab = 10, kHover = 8;
// The step plot keeps a diverging response within this many times the
// stored response's extent (it is clipped there).
constexpr double kClipExtent = 3;
// The share of the extent a plot's automatic range adds on each side.
constexpr double kPad = 0.06;
// A far value for the ends of lines and regions that span a plot.
constexpr double kFarValue = 1e12;

QPen Pen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(colour, width);
  pen.setStyle(style);
  return pen;
}

// Reads the whole text as one finite number, with a comma or a point: "1,5" gives 1.5, while
// "1,234.5" becomes "1.234.5" and fails at the second point. from_chars does not depend on the
// locale. After a false return `value` may still have been written ("12abc" leaves 12), so a
// caller that must keep its old number reads into a copy.
bool ReadNumber(const QString& text, double& value) {
  const std::string s = text.trimmed().replace(',', '.').toStdString();
  const char* end = s.data() + s.size();
  const std::from_chars_result r = std::from_chars(s.data(), end, value);
  return !s.empty() && r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

QString Text(double value) { return Q(Num(value)); }

// The slider with the stored value marked under its groove by a triangle.
class MarkedSlider : public QSlider {
 public:
  // Positions are whole numbers from 0 to kSliderSteps and stand for a share of the row's range;
  // the row turns them into values, so the slider knows nothing of units or of a logarithmic
  // scale.
  MarkedSlider() : QSlider(Qt::Horizontal) {
    setRange(0, kSliderSteps);
    setMinimumWidth(160);
    setToolTip(Q(kRowStoredTip));
  }
  // The stored value's position, or −1 for none in the range.
  void Mark(int position) {
    mark_ = position;
    // A repaint is only scheduled; no valueChanged comes of it, so marking cannot start a frame.
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QSlider::paintEvent(event);
    if (mark_ < 0) return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The handle's centre travels the groove's width less one handle, and the mark has to follow
    // the same way to sit under the handle at an equal position. With a groove from 0 to 200 and a
    // handle 20 wide, the middle position gives 10 + 180 * 0.5 = 100.
    const int span = groove.width() - handle.width();
    const double x =
        groove.left() + handle.width() / 2.0 + span * static_cast<double>(mark_) / kSliderSteps;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    const double y = height() - 1;
    p.drawPolygon(QPolygonF({QPointF(x, y - 6), QPointF(x - 5, y), QPointF(x + 5, y)}));
  }

 private:
  int mark_ = -1;
};

// The spin box of a value: the number as the module writes it (6
// significant digits), read in either notation; a step moves the slider.
class ValueBox : public QDoubleSpinBox {
 public:
  // The toolkit rounds a spin box's value to its decimals, so 15 of them keep small coefficients
  // from being rounded to zero. Without keyboard tracking valueChanged waits until the typing is
  // finished, and "0.05" does not first tune to 0.
  explicit ValueBox(QSlider* slider) : slider_(slider) {
    setDecimals(15);
    setKeyboardTracking(false);
    setMinimumWidth(96);
  }
  QString textFromValue(double value) const override { return Text(value); }
  double valueFromText(const QString& text) const override {
    // Starting from the present value means that text with no number at its start leaves the box
    // as it was.
    double v = value();
    ReadNumber(text, v);
    return v;
  }
  QValidator::State validate(QString& text, int&) const override {
    double v;
    // Intermediate, not Invalid, since the box would refuse the keystroke for an Invalid text and
    // beginnings such as "-" or "1e" could not be typed. The range is not tested here; SetValue
    // clamps to it.
    return ReadNumber(text, v) ? QValidator::Acceptable : QValidator::Intermediate;
  }
  // A step is ten slider positions, a share of the range and not a fixed amount, so it suits large
  // and small parameters alike. The new value comes back to the box through the slider's
  // valueChanged and ShowRow.
  void stepBy(int steps) override { slider_->setValue(slider_->value() + 10 * steps); }

 private:
  QSlider* slider_;
};

// The range of the values: its ends, widened where they are one value.
void Extent(const std::vector<double>& values, double& lo, double& hi) {
  // `lo` and `hi` are input as well as result: they are only moved apart, so the caller sets them
  // first, and an empty list leaves them alone. From 0 and 1 the values 0.2, 1.4 and infinity give
  // 0 and 1.4.
  for (double v : values)
    if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
}

// The horizontal axis is padded only on request. On the logarithmic one a pad added to the value
// would pass zero: from 0.01 to 100 it is about 6, and the left end would become negative.
// Vertically 0 to 1 becomes -0.06 to 1.06.
PlotRange Padded(double x0, double x1, double y0, double y1, bool padX = false) {
  const double dy = (y1 - y0) * kPad, dx = padX ? (x1 - x0) * kPad : 0;
  return {x0 - dx, x1 + dx, y0 - dy, y1 + dy};
}

std::vector<QPointF> Points(const std::vector<double>& x, const std::vector<double>& y) {
  std::vector<QPointF> p;
  p.reserve(x.size());
  // The shorter of the two lists decides the length. Values that are not finite are passed on, as
  // the plot breaks the line at them.
  for (size_t k = 0; k < x.size() && k < y.size(); ++k) p.emplace_back(x[k], y[k]);
  return p;
}

// A scroll area that asks for the whole of its content (the toolkit's
// keeps the content's first size): the splitter gives it that where the
// screen allows, and it scrolls where the screen is lower.
class WholeScroll : public QScrollArea {
 public:
  QSize sizeHint() const override {
    const QSize content = widget() ? widget()->sizeHint() : QSize(0, 0);
    const int frame = 2 * frameWidth();
    // The vertical bar's width is reserved even while the bar is hidden. The horizontal bar is
    // switched off, so a vertical one that appeared later would otherwise cover the ends of the
    // rows with no way to scroll to them.
    return {content.width() + frame + verticalScrollBar()->sizeHint().width(),
            content.height() + frame};
  }
};

}  // namespace

// The order matters: the controls come first, then the workers, then the rows, because AddRow
// places widgets in rowsLayout_, switches add_ and asks pathWorker_ for paths.
TuningWindow::TuningWindow(TuningStart start, QWidget* parent)
    : QWidget(parent), start_(std::move(start)) {
  setWindowTitle(Q(kTuningWindowTitle));
  // Until the first computed frame arrives the stored one stands in for it, so that Draw has
  // something to show at once.
  shown_ = start_.Stored;

  step_ = new TuningPlot();
  step_->SetTitles(Q(kChartStep), Q(kAxisTime), Q(kAxisResponse));
  magnitude_ = new TuningPlot();
  magnitude_->SetLogX(true);
  magnitude_->SetTitles(Q(kChartBode), QString(), Q(kAxisMagnitude));
  phase_ = new TuningPlot();
  phase_->SetLogX(true);
  phase_->SetTitles(QString(), Q(kAxisOmega), Q(kAxisPhase));
  poles_ = new TuningPlot();
  poles_->SetEqualScale(true);
  poles_->SetTitles(Q(kChartPoles), Q(kAxisRe), Q(kAxisIm));
  connect(poles_, &TuningPlot::Pressed, this, &TuningWindow::PolePressed);
  connect(poles_, &TuningPlot::Dragged, this, &TuningWindow::PoleDragged);
  // Ending the drag stops PoleDragged from acting and lets DrawPoles fit the range again.
  connect(poles_, &TuningPlot::Released, this, [this] { dragBranch_ = -1; });
  connect(poles_, &TuningPlot::Hovered, this, &TuningWindow::PoleHovered);

  auto* bode = new QSplitter(Qt::Vertical);
  bode->addWidget(magnitude_);
  bode->addWidget(phase_);
  auto* left = new QSplitter(Qt::Vertical);
  left->addWidget(step_);
  left->addWidget(bode);
  left->setStretchFactor(0, 1);
  left->setStretchFactor(1, 1);
  auto* plots = new QSplitter(Qt::Horizontal);
  plots->addWidget(left);
  plots->addWidget(poles_);
  plots->setStretchFactor(0, 3);
  plots->setStretchFactor(1, 2);
  plots->setSizes({680, 460});
  plots_ = plots;

  figures_ = new QLabel();
  // Set outright because DrawFigures writes markup; every text it inserts is escaped there for the
  // same reason.
  figures_->setTextFormat(Qt::RichText);
  figures_->setWordWrap(true);
  notice_ = new QLabel();
  notice_->setWordWrap(true);
  notice_->setStyleSheet("color: #d62728");

  // The step's horizon and the requirements.
  auto* options = new QHBoxLayout();
  options->addWidget(new QLabel(Q(kHorizon)));
  horizon_ = new QLineEdit(Text(start_.Options.Horizon));
  horizon_->setMaximumWidth(80);
  // editingFinished comes with Return or when the field is left, so a half-typed horizon is not
  // computed.
  connect(horizon_, &QLineEdit::editingFinished, this, &TuningWindow::HorizonChanged);
  options->addWidget(horizon_);
  options->addSpacing(16);
  require_ = new QCheckBox(Q(kRequirements));
  options->addWidget(require_);
  options->addWidget(new QLabel(Q(kRequireOvershoot)));
  sigma_ = new QLineEdit("20");
  sigma_->setMaximumWidth(60);
  options->addWidget(sigma_);
  options->addWidget(new QLabel(Q(kPercent)));
  options->addWidget(new QLabel(Q(kRequireSettling)));
  const double settling = start_.Stored.Figures.Step.Settling;
  // The field starts from what the stored setting achieves. Where its response does not settle
  // there is no finite time, and half the horizon is taken: 5 s for a horizon of 10 s.
  settling_ = new QLineEdit(Text(std::isfinite(settling) ? settling : start_.Options.Horizon / 2));
  settling_->setMaximumWidth(70);
  options->addWidget(settling_);
  options->addWidget(new QLabel(Q(kSecondsUnit)));
  options->addStretch(1);
  // The requirements change shading and colours and nothing in the model, so drawing again is
  // enough and no frame is requested.
  for (QLineEdit* e : {sigma_, settling_})
    connect(e, &QLineEdit::editingFinished, this, [this] { Draw(); });
  connect(require_, &QCheckBox::toggled, this, [this] { Draw(); });

  rowsLayout_ = new QGridLayout();
  // Column 5 holds the slider in Cells(), which therefore gets the spare width; the two numbers
  // have to change together.
  rowsLayout_->setColumnStretch(5, 1);
  add_ = new QPushButton(Q(kButtonAddRow));
  connect(add_, &QPushButton::clicked, this, [this] { AddRow(); });
  reset_ = new QPushButton(Q(kButtonReset));
  connect(reset_, &QPushButton::clicked, this, [this] {
    // The rows and their ranges stay, and the values go back through SetValue, which clamps: a
    // stored value outside a row's range ends at the range's nearest end.
    for (int r = 0; r < RowCount(); ++r)
      SetValue(r, start_.Setting.StoredValue(RowValue(r).Parameter));
  });
  auto* rowButtons = new QHBoxLayout();
  rowButtons->addWidget(add_);
  rowButtons->addWidget(reset_);
  rowButtons->addStretch(1);

  save_ = new QPushButton(Q(kButtonSave));
  save_->setToolTip(Q(kSaveTip));
  connect(save_, &QPushButton::clicked, this, [this] { Save(); });
  ExportRow row;
  row.ResetZoom = [this] { ResetZoom(); };
  row.CsvName = kTuningCsvName;
  row.WriteCsv = [this](const QString& path, QString& error) { return ExportCsv(path, error); };
  row.PngName = kTuningPngName;
  row.WritePng = [this](const QString& path, QString& error) { return ExportPng(path, error); };
  auto* lead = new QLabel(Q(kTuningHint));
  lead->setWordWrap(true);
  row.Lead = lead;
  row.BeforeClose = {save_};
  row.CloseText = &kButtonCancel;
  const ExportRowButtons buttons = MakeExportRow(this, row);
  // The export row makes the closing button; it is kept here as the window's cancel button.
  cancel_ = buttons.Close;
  cancel_->setToolTip(Q(kCancelTip));
  AddWindowKeys(this, [this] { ShowHelp(); });

  auto* controls = new QWidget();
  auto* controlsLayout = new QVBoxLayout(controls);
  controlsLayout->setContentsMargins(0, 0, 0, 0);
  controlsLayout->addLayout(options);
  controlsLayout->addLayout(rowsLayout_);
  controlsLayout->addLayout(rowButtons);
  controlsLayout->addStretch(1);
  // The rows scroll where the screen is low (four rows on a projector's
  // 800 x 600), so that the plots and the figures keep their room and the
  // buttons stay on the screen.
  auto* scroll = new WholeScroll();
  scroll->setWidget(controls);
  // Resizable, so that the rows follow the width of the window and the slider column can stretch.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setMinimumHeight(90);
  auto* lower = new QWidget();
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  lowerLayout->addWidget(figures_);
  lowerLayout->addWidget(notice_);
  // The stretch gives spare height to the rows and none to the two labels above them.
  lowerLayout->addWidget(scroll, 1);
  auto* split = new QSplitter(Qt::Vertical);
  split->addWidget(plots);
  split->addWidget(lower);
  // When the window grows, the plots take the gain and the lower part keeps its height.
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(split, 1);
  layout->addLayout(buttons.Layout);

  // The first function runs on the worker's thread and reads the request and start_.Setting, never
  // the rows or the widgets. It holds a pointer to the setting, which must therefore stay in place
  // and unchanged while the worker lives. The second function merely queues TakeFrame, so that the
  // drawing is done on the window's thread.
  frames_ = std::make_unique<LatestWins<FrameRequest, FrameResult>>(
      [setting = &start_.Setting](const FrameRequest& r, long long sequence) {
        FrameResult out;
        out.Tuned = ComputeTuningFrame(*setting, r.Values, r.Options);
        out.Tuned.Sequence = sequence;
        out.HasStored = r.Stored;
        // An empty list of values computes the setting as stored. It is done only when asked for,
        // since the stored frame depends on the options and not on the rows.
        if (r.Stored) out.Stored = ComputeTuningFrame(*setting, {}, r.Options);
        return out;
      },
      [this] { QMetaObject::invokeMethod(this, &TuningWindow::TakeFrame, Qt::QueuedConnection); });
  // The paths have a worker of their own, so that a long sweep along a range does not hold up the
  // frames while a slider moves.
  pathWorker_ = std::make_unique<LatestWins<PathRequest, PolePaths>>(
      [setting = &start_.Setting](const PathRequest& r, long long sequence) {
        PolePaths p = ComputePolePaths(*setting, r.Values, r.Row, r.Range);
        p.Sequence = sequence;
        return p;
      },
      [this] { QMetaObject::invokeMethod(this, &TuningWindow::TakePaths, Qt::QueuedConnection); });

  // The rows the command line named, or the first parameter offered.
  const std::vector<TunedValue> given = start_.Values;
  // A name that is unknown or already has a row is passed over, as AddRow then returns false. The
  // value given is clamped to the parameter's default range by SetValue.
  for (const TunedValue& v : given)
    if (AddRow(v.Parameter.Name)) SetValue(RowCount() - 1, v.Value);
  if (rows_.empty()) AddRow();
  // Shows the stored frame at once; the request after it is needed because AddRow alone asks for
  // paths and not for a frame.
  Draw();
  RequestFrame();
  ResizeWithinScreen(this, 1180, 820);
  // The rows' whole height where the window has room for it, the rest the
  // plots' (the splitter shares out a shortfall in the same proportion).
  scroll->updateGeometry();  // the rows added since the layout was made
  const int rowsHeight = lower->sizeHint().height();
  // Three least heights, since the step, magnitude and phase plots stand above one another. With a
  // height of 820 and rows of 260 the plots get 560; with a height of 500 they ask for 300 rather
  // than 240, and the splitter scales both parts down to fit.
  split->setSizes({std::max(3 * kPlotLeastHeight, height() - rowsHeight), rowsHeight});
}

TuningWindow::~TuningWindow() {
  // The threads end before the window they post to.
  frames_.reset();
  pathWorker_.reset();
}

// ---------------------------------------------------------------------------
// The rows.

bool TuningWindow::AddRow(const std::string& name) {
  // Returns false, with no row added, when the rows are full, the name is unknown, the parameter
  // already has a row or nothing is left to offer.
  if (RowCount() >= kTuningRows) return false;
  std::string chosen = name;
  if (chosen.empty()) {
    // With no name given, the first parameter offered that no row tunes is taken: of A, B and C
    // with A and C in use, B.
    for (const std::string& offered : start_.Setting.Offered()) {
      bool used = false;
      for (const RowState& r : rows_) used |= r.Value.Parameter.Name == offered;
      if (!used) {
        chosen = offered;
        break;
      }
    }
    if (chosen.empty()) return false;
  }
  StudyParameter p;
  std::string error;
  if (!start_.Setting.Find(chosen, p, error)) return false;
  for (const RowState& r : rows_)
    if (r.Value.Parameter.Name == p.Name) return false;
  // The row has to be in rows_ before it is built and filled: its handlers look it up there, and
  // ChooseParameter works on it by index. No row is added in between, so the reference from back()
  // stays good.
  rows_.push_back(RowState{});
  const int index = RowCount() - 1;
  BuildRow(rows_.back(), index);
  ChooseParameter(index, p.Name);
  // Off once either limit is reached, the rows the window holds or the parameters there are to
  // tune.
  add_->setEnabled(RowCount() < kTuningRows &&
                   RowCount() < static_cast<int>(start_.Setting.Offered().size()));
  // A row added is the one about to be moved: its paths are drawn.
  active_ = index;
  // Until the new paths arrive the old ones may still be drawn, but PolePressed does not take a
  // pole by them. RequestPaths reads active_, which is why it is set first.
  pathsValid_ = false;
  RequestPaths();
  return true;
}

// Makes the controls and connects them. They are created without a parent and get one from the
// layout in PlaceRow; the values are left to ChooseParameter and ShowRow.
void TuningWindow::BuildRow(RowState& row, int index) {
  TuningRowControls& c = row.Controls;
  c.Parameter = new QComboBox();
  for (const std::string& name : start_.Setting.Offered()) c.Parameter->addItem(Q(name));
  c.From = new QLineEdit();
  c.To = new QLineEdit();
  for (QLineEdit* e : {c.From, c.To}) e->setMaximumWidth(80);
  c.Scale = new QComboBox();
  c.Scale->addItems({Q(kScaleLinear), Q(kScaleLog)});
  auto* slider = new MarkedSlider();
  // ShowRow casts this pointer back to MarkedSlider, so no other kind of slider may be put here.
  c.Slider = slider;
  c.Value = new ValueBox(slider);
  c.Stored = new QLabel();
  c.Limits = new QLabel();
  c.Limits->setStyleSheet("color: #606060");
  c.Remove = new QToolButton();
  c.Remove->setText("×");
  c.Remove->setToolTip(Q(kRowRemoveTip));

  row.FromLabel = new QLabel(Q(kRowFrom));
  row.ToLabel = new QLabel(Q(kRowTo));
  PlaceRow(row, index);

  // Each handler finds its row by its slider: rows removed before it move
  // it up.
  QSlider* key = c.Slider;
  auto rowOf = [this, key] {
    for (int r = 0; r < RowCount(); ++r)
      if (rows_[static_cast<size_t>(r)].Controls.Slider == key) return r;
    return -1;
  };
  connect(c.Parameter, &QComboBox::activated, this, [this, rowOf](int item) {
    const int r = rowOf();
    // The list was filled from Offered() in the same order, so the item's index is the index
    // there.
    const std::string name = start_.Setting.Offered()[static_cast<size_t>(std::max(item, 0))];
    for (int other = 0; other < RowCount(); ++other)
      if (other != r && RowValue(other).Parameter.Name == name) {
        ShowRow(r);  // tuned in another row already
        return;
      }
    // A new parameter starts from its stored value and default range; nothing of the former one is
    // kept. `activated` comes from the user's choice and not from setCurrentText, so ShowRow does
    // not lead back here.
    ChooseParameter(r, name);
    active_ = r;
    pathsValid_ = false;
    RequestPaths();
    RequestFrame();
  });
  connect(c.Slider, &QSlider::valueChanged, this, [this, rowOf](int position) {
    const int r = rowOf();
    RowState& state = rows_[static_cast<size_t>(r)];
    // The position becomes a share from 0 to 1 and the range turns it into a value. The row keeps
    // that value itself; ShowRow then writes it to the box with signals blocked.
    state.Value.Value = state.Range.ValueAt(static_cast<double>(position) / kSliderSteps);
    ShowRow(r);
    Touched(r);
    RequestFrame();
  });
  connect(c.Value, &QDoubleSpinBox::valueChanged, this, [this, rowOf](double value) {
    const int r = rowOf();
    // A value the row already has needs no new frame.
    if (value != RowValue(r).Value) SetValue(r, value);
  });
  for (QLineEdit* e : {c.From, c.To})
    connect(e, &QLineEdit::editingFinished, this, [this, rowOf] { ApplyRange(rowOf()); });
  connect(c.Scale, &QComboBox::activated, this, [this, rowOf] { ApplyRange(rowOf()); });
  connect(c.Remove, &QToolButton::clicked, this, [this, rowOf] { RemoveRow(rowOf()); });
}

// Expects a name that Find knows, as its result is not looked at; both callers take theirs from
// Offered() or from an earlier Find.
void TuningWindow::ChooseParameter(int r, const std::string& name) {
  RowState& row = rows_[static_cast<size_t>(r)];
  std::string error;
  start_.Setting.Find(name, row.Value.Parameter, error);
  // Parameter and value are set before the range, because Current() applies all rows, this one
  // included, and would otherwise see the row's former contents.
  row.Value.Value = start_.Setting.StoredValue(row.Value.Parameter);
  row.Range = start_.Setting.DefaultRange(row.Value.Parameter, row.Value.Value, Current());
  ShowRow(r);
}

// Reads the range fields, refuses or fits what they ask for, and in either case ends in ShowRow,
// which writes the range in force back over the text. The first fault found is the one reported.
void TuningWindow::ApplyRange(int r) {
  // rowOf gives -1 for a control whose row is no longer listed.
  if (r < 0) return;
  RowState& row = rows_[static_cast<size_t>(r)];
  // The checks work on a copy, so a refused entry leaves the row's range as it was.
  TuningRange range = row.Range;
  range.Log = row.Controls.Scale->currentIndex() == 1;
  notice_->clear();
  if (!ReadNumber(row.Controls.From->text(), range.From)) {
    notice_->setText(Q(kNotNumber) + row.Controls.From->text());
  } else if (!ReadNumber(row.Controls.To->text(), range.To)) {
    notice_->setText(Q(kNotNumber) + row.Controls.To->text());
  } else if (!(range.To > range.From)) {
    notice_->setText(Q(kRangeOrder));
  } else if (range.Log && !(range.From > 0)) {
    // Testing From is enough: To has been found greater just before.
    notice_->setText(Q(kLogNeedsPositive));
  } else {
    // The limits are asked for with all rows' present values applied, so they can differ from one
    // call to the next.
    const ValueLimits limits = start_.Setting.Limits(row.Value.Parameter, Current());
    const TuningRange asked = range;
    // A range that cannot be fitted is dropped for the old one; one that was merely cut is
    // accepted, and the same notice tells the limits.
    if (!FitRange(limits, range)) {
      notice_->setText(Q(kRangeOutside + LimitsText(limits)));
      range = row.Range;
    } else if (range.From != asked.From || range.To != asked.To) {
      notice_->setText(Q(kRangeOutside + LimitsText(limits)));
    }
    row.Range = range;
    // A value outside the new range is brought to its nearest end.
    row.Value.Value = std::clamp(row.Value.Value, range.From, range.To);
  }
  ShowRow(r);
  // The paths sweep the range, so a new range needs new ones. Touched would not ask for them when
  // the row is already the active one; for another row it does.
  if (active_ == r) RequestPaths();
  Touched(r);
  RequestFrame();
}

// Shows the row's parameter, range, value and stored mark without asking
// for a frame.
void TuningWindow::ShowRow(int r) {
  RowState& row = rows_[static_cast<size_t>(r)];
  TuningRowControls& c = row.Controls;
  // Unblocked, setRange and setValue would call the handlers, which call ShowRow again and ask for
  // frames, and the slider's rounded position would replace the exact value. From and To need no
  // blocker, as setText does not emit editingFinished.
  const QSignalBlocker b1(c.Parameter), b2(c.Slider), b3(c.Value), b4(c.Scale);
  c.Parameter->setCurrentText(Q(row.Value.Parameter.Name));
  c.From->setText(Text(row.Range.From));
  c.To->setText(Text(row.Range.To));
  c.Scale->setCurrentIndex(row.Range.Log ? 1 : 0);
  // The range goes first: setValue is bounded by the range in force and would cut a value that
  // fits only the new one.
  c.Value->setRange(row.Range.From, row.Range.To);
  c.Value->setValue(row.Value.Value);
  // The slider shows the nearest whole position; the exact value stays in row.Value.
  c.Slider->setValue(
      static_cast<int>(std::lround(row.Range.ShareOf(row.Value.Value) * kSliderSteps)));
  const double stored = start_.Setting.StoredValue(row.Value.Parameter);
  // A stored value outside the range has no place under the groove, and -1 hides the mark.
  const bool inside = stored >= row.Range.From && stored <= row.Range.To;
  static_cast<MarkedSlider*>(c.Slider)->Mark(
      inside ? static_cast<int>(std::lround(row.Range.ShareOf(stored) * kSliderSteps)) : -1);
  c.Stored->setText(Q(kRowStored) + Text(stored));
  c.Limits->setText(
      Q(kRowLimits + LimitsText(start_.Setting.Limits(row.Value.Parameter, Current()))));
}

// The way in for values from the box, the reset button, the command line and the pole map. It
// clamps, shows, and asks for a frame and, where needed, for paths.
void TuningWindow::SetValue(int r, double value) {
  // The paths on screen can name a row that has been removed since, so the index is checked here.
  if (r < 0 || r >= RowCount()) return;
  RowState& row = rows_[static_cast<size_t>(r)];
  row.Value.Value = std::clamp(value, row.Range.From, row.Range.To);
  ShowRow(r);
  Touched(r);
  RequestFrame();
}

std::vector<TuningWindow::GridCell> TuningWindow::Cells(const RowState& row) {
  // The row's first line: the parameter, the range, the slider, the value,
  // the scale, the stored value and the removal; under it the limits.
  const TuningRowControls& c = row.Controls;
  // Each entry is a widget, its line within the row, its column and the columns it spans; the
  // limits start under the From field and reach to column 9. PlaceRow and RemoveRow both go by
  // this list, so a new control has to be entered here to be shown and to be deleted with its row.
  return {{c.Parameter, 0, 0, 1}, {row.FromLabel, 0, 1, 1}, {c.From, 0, 2, 1},
          {row.ToLabel, 0, 3, 1}, {c.To, 0, 4, 1},          {c.Slider, 0, 5, 1},
          {c.Value, 0, 6, 1},     {c.Scale, 0, 7, 1},       {c.Stored, 0, 8, 1},
          {c.Remove, 0, 9, 1},    {c.Limits, 1, 2, 8}};
}

void TuningWindow::PlaceRow(const RowState& row, int index) {
  for (const GridCell& cell : Cells(row))
    rowsLayout_->addWidget(cell.Widget, 2 * index + cell.Line, cell.Column, 1, cell.Span);
}

void TuningWindow::RemoveRow(int r) {
  // The last row cannot be removed, since the paths need an active row.
  if (r < 0 || r >= RowCount() || RowCount() == 1) return;
  for (const GridCell& cell : Cells(rows_[static_cast<size_t>(r)])) {
    rowsLayout_->removeWidget(cell.Widget);
    cell.Widget->hide();
    // The call comes from the removal button's own click, so the button must outlive its handler:
    // deletion is left to the event loop, and hiding takes the controls off the screen until then.
    cell.Widget->deleteLater();
  }
  rows_.erase(rows_.begin() + r);
  // The rows below move up a line.
  for (int i = r; i < RowCount(); ++i) {
    for (const GridCell& cell : Cells(rows_[static_cast<size_t>(i)]))
      rowsLayout_->removeWidget(cell.Widget);
    PlaceRow(rows_[static_cast<size_t>(i)], i);
  }
  // Rows tune different parameters, so with one removed there is both a free place and a parameter
  // to offer.
  add_->setEnabled(true);
  // Keeps active_ on the same row where it can: with row 2 active, removing row 0 makes it 1. If
  // the active row itself goes, the one that moves into its place is active, or the last row if
  // none does.
  if (active_ > r || active_ >= RowCount()) active_ = std::max(0, active_ - 1);
  pathsValid_ = false;
  RequestPaths();
  // The removed row's value no longer applies, so the model has changed even though no slider
  // moved.
  RequestFrame();
}

// The row moved last is the one whose paths are drawn: paths of another
// row are asked for when it is moved (the others' values shape them).
void TuningWindow::Touched(int r) {
  // A path runs over the whole range of its row's parameter, so moving that same row along it
  // changes nothing in the path and one request serves the whole movement. Moving row 1 and then
  // row 0 again asks anew, because row 1 has changed meanwhile.
  if (r == active_ && pathsRequested_ > 0) return;
  active_ = r;
  pathsValid_ = false;
  RequestPaths();
}

std::vector<TunedValue> TuningWindow::Values() const {
  std::vector<TunedValue> values;
  for (const RowState& r : rows_) values.push_back(r.Value);
  return values;
}

// Applied anew from the rows at each call, so it is up to date even where shown_ is not.
TransferKT TuningWindow::Current() const { return start_.Setting.Applied(Values()); }

// ---------------------------------------------------------------------------
// The hand-off with the workers.

void TuningWindow::RequestFrame(bool stored) {
  if (!frames_) return;
  // The number of the newest request is kept in requested_, while drawn_ holds that of the frame
  // on the screen; where they differ, a frame is still to come.
  requested_ = frames_->Submit({Values(), start_.Options, stored});
}

void TuningWindow::RequestPaths() {
  if (!pathWorker_ || rows_.empty()) return;
  pathsRequested_ =
      pathWorker_->Submit({Values(), active_, rows_[static_cast<size_t>(active_)].Range});
}

void TuningWindow::TakeFrame() {
  FrameResult result;
  long long sequence = 0;
  // Where there is nothing to take, the drawing stays as it is.
  if (!frames_ || !frames_->Take(result, sequence)) return;
  shown_ = std::move(result.Tuned);
  // Without the test an ordinary frame, which carries no stored part, would wipe the stored
  // curves.
  if (result.HasStored) start_.Stored = std::move(result.Stored);
  drawn_ = sequence;
  Draw();
  // Sent after the drawing, so a receiver finds the plots already showing this frame.
  emit FrameDrawn(sequence);
}

void TuningWindow::TakePaths() {
  PolePaths paths;
  long long sequence = 0;
  if (!pathWorker_ || !pathWorker_->Take(paths, sequence)) return;
  // Paths of a request older than the newest are drawn only until the
  // newest comes; paths of another row are none of this one's.
  paths_ = std::move(paths);
  // Older paths are drawn but not valid, and PolePressed takes no pole by them.
  pathsValid_ = sequence == pathsRequested_;
  // The range is fitted before the drawing, which compares the poles with the range shown.
  RefitPoles();
  DrawPoles();
  emit PathsDrawn();
}

void TuningWindow::HorizonChanged() {
  double h;
  // A horizon that cannot be read or is not positive is reported, and the field gets back the one
  // in force.
  if (!ReadNumber(horizon_->text(), h) || !(h > 0)) {
    notice_->setText(Q(kNotNumber) + horizon_->text());
    horizon_->setText(Text(start_.Options.Horizon));
    return;
  }
  // Leaving the field untouched also ends the editing; it must not cost a computation.
  if (h == start_.Options.Horizon) return;
  start_.Options.Horizon = h;
  // The stored response is computed again as well, so that both curves cover the same time.
  RequestFrame(true);
}

// ---------------------------------------------------------------------------
// Drawing.

void TuningWindow::Draw() {
  // The four read shown_, start_.Stored and the requirement fields as they stand and ask the
  // workers for nothing, so they may be called at any time.
  DrawStep();
  DrawBode();
  DrawPoles();
  DrawFigures();
}

void TuningWindow::DrawStep() {
  const TuningFrame& f = shown_;
  const TuningFrame& s = start_.Stored;
  PlotContent c;
  const double amplitude = start_.Options.Amplitude;
  // The final value the requirements are measured from: the tuned response's, else the stored
  // one's, else the size of the step itself.
  const double final = f.StepOk && f.Figures.Step.Defined   ? f.Figures.Step.Final
                       : s.StepOk && s.Figures.Step.Defined ? s.Figures.Step.Final
                                                            : amplitude;
  // The extent: the stored response's, the step's and the tuned one's
  // within kClipExtent of it.
  double lo = std::min(0.0, amplitude), hi = std::max(0.0, amplitude);
  if (s.StepOk) Extent(s.Response, lo, hi);
  // With a stored response between 0 and 1.2 the reach is 3.6: a tuned response that runs to 50
  // widens the axis to 3.6 and no further, and its curve is clipped there. Otherwise a diverging
  // response would flatten the stored one to a line.
  const double reach = kClipExtent * std::max(std::abs(lo), std::abs(hi));
  if (f.StepOk)
    for (double y : f.Response)
      if (std::isfinite(y))
        lo = std::min(lo, std::max(y, -reach)), hi = std::max(hi, std::min(y, reach));

  const double band = f.StepOk && f.Figures.Step.Defined ? f.Figures.Step.Band : 0;
  double sigma = 0, settling = 0;
  // A field that cannot be read switches the shading off, just as the box does.
  const bool required = require_->isChecked() && ReadNumber(sigma_->text(), sigma) &&
                        ReadNumber(settling_->text(), settling);
  if (required) {
    // Where the response must not go: beyond the overshoot allowed, and
    // outside the band after the settling time allowed (tп counts from the
    // step). `sign` turns "beyond" towards −∞ for a negative step.
    const double top = final * (1 + sigma / 100);
    const double sign = final < 0 ? -1 : 1;
    // With a step at 1 s and 4 s allowed, the band is required from 5 s on.
    const double from = (f.StepOk && f.Figures.Step.Defined ? f.Figures.Step.StepAt : 0) + settling;
    const double halfBand = band > 0 ? band : std::abs(final) * 0.05;
    // For a final value of 1, 20 % allowed and a half band of 0.05: top 1.2, over 1.05, under
    // 0.95. For a final value of -1 the signs turn, giving -1.2, -1.05 and -0.95, and "over" is
    // still the side away from zero.
    const double over = final + sign * halfBand, under = final - sign * halfBand;
    c.Regions.push_back({{{-kFarValue, top},
                          {kFarValue, top},
                          {kFarValue, sign * kFarValue},
                          {-kFarValue, sign * kFarValue}},
                         kForbidden});
    // Between the band and the overshoot allowed, where that is wider.
    if (sign * (top - over) > 0)
      c.Regions.push_back(
          {{{from, over}, {kFarValue, over}, {kFarValue, top}, {from, top}}, kForbidden});
    // The side towards zero, which the response must have left for good by then.
    c.Regions.push_back({{{from, under},
                          {kFarValue, under},
                          {kFarValue, -sign * kFarValue},
                          {from, -sign * kFarValue}},
                         kForbidden});
    // Brings the allowed overshoot into view even where no response comes near it.
    lo = std::min(lo, top);
    hi = std::max(hi, top);
  }
  if (s.StepOk)
    c.Series.push_back({Points(s.Time, s.Response), Pen(kStoredColour, 1), Q(kLegendStored)});
  if (f.StepOk) {
    const bool unstable = f.Verdict == Stability::Unstable;
    c.Series.push_back(
        {Points(f.Time, f.Response), Pen(unstable ? kRed : kTuned, 2), Q(kLegendTuned)});
    if (f.Figures.Step.Defined) {
      const StepFigures& st = f.Figures.Step;
      c.Series.push_back({{{-kFarValue, st.Final}, {kFarValue, st.Final}},
                          Pen(kBand, 1, Qt::DashLine),
                          QString()});
      if (st.Band > 0)
        for (double side : {-1.0, 1.0})
          c.Series.push_back(
              {{{-kFarValue, st.Final + side * st.Band}, {kFarValue, st.Final + side * st.Band}},
               Pen(kBand, 1, Qt::DotLine),
               QString()});
      if (std::isfinite(st.PeakAt))
        c.Marks.push_back({QPointF(st.PeakAt, st.PeakValue), kTuned, PlotMarkShape::Disc, 4, 1});
      // The settling time counts from the step and the axis from zero, so the line stands at their
      // sum: a step at 1 s settled after 3 s is marked at 4 s.
      if (std::isfinite(st.Settling))
        c.Series.push_back(
            {{{st.StepAt + st.Settling, -kFarValue}, {st.StepAt + st.Settling, kFarValue}},
             Pen(kGreen, 1, Qt::DashLine),
             QString()});
    }
  }
  if (f.Ok && f.Verdict == Stability::Unstable)
    c.Notes.push_back({Q(VerdictText(f) + "; " + kDiverges), kRed});
  else if (!f.StepOk && !f.StepError.empty())
    c.Notes.push_back({Q(kNoResponse + f.StepError), kRed});
  // The time axis runs exactly from 0 to the horizon; only the response gets a margin.
  step_->SetAutoRange(Padded(0, start_.Options.Horizon, lo, hi));
  step_->SetContent(std::move(c));
}

void TuningWindow::DrawBode() {
  const TuningFrame& f = shown_;
  const TuningFrame& s = start_.Stored;
  PlotContent m, p;
  // The starting values keep 0 dB and -180° in view whatever the curves do, while the frequency
  // bounds start reversed so that the first curve sets them.
  double w0 = INFINITY, w1 = 0, m0 = 0, m1 = 0, p0 = -180, p1 = -180;
  for (const TuningFrame* x : {&s, &f}) {
    if (!x->HasLoop || x->Omega.empty()) continue;
    // First and last are taken as the ends, so Omega has to be in ascending order.
    w0 = std::min(w0, x->Omega.front());
    w1 = std::max(w1, x->Omega.back());
    Extent(x->MagnitudeDb, m0, m1);
    Extent(x->PhaseDeg, p0, p1);
  }
  // Holds when neither frame has a curve; four decades are shown then, so that the axes have a
  // range.
  if (!(w1 > w0)) w0 = 0.01, w1 = 100;
  // On a logarithmic axis the ends must be positive, so the level lines run a decade past the
  // curves and not from -kFarValue.
  m.Series.push_back({{{w0 / 10, 0}, {w1 * 10, 0}}, Pen(kBand, 1, Qt::DashLine), QString()});
  p.Series.push_back({{{w0 / 10, -180}, {w1 * 10, -180}}, Pen(kBand, 1, Qt::DashLine), QString()});
  if (s.HasLoop) {
    m.Series.push_back({Points(s.Omega, s.MagnitudeDb), Pen(kStoredColour, 1), Q(kLegendStored)});
    p.Series.push_back({Points(s.Omega, s.PhaseDeg), Pen(kStoredColour, 1), QString()});
  }
  if (f.HasLoop) {
    const QColor colour = f.Verdict == Stability::Unstable ? kRed : kTuned;
    m.Series.push_back({Points(f.Omega, f.MagnitudeDb), Pen(colour, 2), Q(kLegendTuned)});
    p.Series.push_back({Points(f.Omega, f.PhaseDeg), Pen(colour, 2), QString()});
    const Margins& g = f.Margin;
    // The margins as segments: ΔL at ωπ from the curve up to 0 dB, Δφ at
    // ωср from −180° to the curve.
    if (std::isfinite(g.PhaseCrossoverFrequency) && g.PhaseCrossoverFrequency > 0 &&
        std::isfinite(g.GainMargin)) {
      const double w = g.PhaseCrossoverFrequency;
      // A gain margin of 6 dB means that the curve is at -6 dB there, and the segment runs from -6
      // up to 0. The dotted line in the other plot shows the same frequency.
      m.Series.push_back({{{w, -g.GainMargin}, {w, 0}}, Pen(kOrange, 3), QString()});
      p.Series.push_back(
          {{{w, -kFarValue}, {w, kFarValue}}, Pen(kOrange, 1, Qt::DotLine), QString()});
    }
    if (std::isfinite(g.GainCrossoverFrequency) && std::isfinite(g.PhaseMargin)) {
      const double w = g.GainCrossoverFrequency;
      // A phase margin of 45° gives a segment from -180° to -135°; a negative one points
      // downwards.
      p.Series.push_back({{{w, -180}, {w, -180 + g.PhaseMargin}}, Pen(kGreen, 3), QString()});
      m.Series.push_back(
          {{{w, -kFarValue}, {w, kFarValue}}, Pen(kGreen, 1, Qt::DotLine), QString()});
    }
    if (!f.MainLoop) p.Notes.push_back({Q(kNoMargins), QColor(0x40, 0x40, 0x40)});
  } else if (f.Ok && !f.LoopError.empty()) {
    m.Notes.push_back({Q(kNoLoop + f.LoopError), kRed});
  }
  magnitude_->SetTitles(Q(f.MainLoop ? kChartBode : kChartBodeForward), QString(),
                        Q(kAxisMagnitude));
  // Bounded to 300 dB either way, and the phase to 10000°, so that an extreme value at one
  // frequency does not flatten the rest of the curve.
  magnitude_->SetAutoRange(Padded(w0, w1, std::max(m0, -300.0), std::min(m1, 300.0)));
  phase_->SetAutoRange(Padded(w0, w1, std::max(p0, -1e4), std::min(p1, 1e4)));
  magnitude_->SetContent(std::move(m));
  phase_->SetContent(std::move(p));
}

void TuningWindow::RefitPoles() {
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  auto take = [&](std::complex<double> z) {
    // A value that is not finite would spoil the range for good, so it is left out.
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) return;
    x0 = std::min(x0, z.real()), x1 = std::max(x1, z.real());
    y0 = std::min(y0, z.imag()), y1 = std::max(y1, z.imag());
  };
  for (auto z : start_.Stored.Poles) take(z);
  for (auto z : shown_.Poles) take(z);
  if (paths_.Ok)
    for (const LocusBranch& b : paths_.Branches)
      for (const LocusPoint& q : b.Points) take(q.Pole);
  // Symmetric about the real axis, the imaginary axis always in view.
  const double im = std::max(std::abs(y0), std::abs(y1));
  // The least span keeps the room right of the axis above zero when all poles lie at the origin.
  const double span = std::max({x1 - x0, 2 * im, 1e-6});
  // Poles at -4 ± 3i give a span of 6 and a right end of 0.3; after padding the map shows about
  // -4.26 to 0.56 across and -3.36 to 3.36 upwards.
  x1 = std::max(x1, 0.05 * span);
  poles_->SetAutoRange(Padded(x0, x1, -im, im, true));
}

void TuningWindow::DrawPoles() {
  const TuningFrame& f = shown_;
  PlotContent c;
  c.Series.push_back(
      {{{0, -kFarValue}, {0, kFarValue}}, Pen(QColor(0x60, 0x60, 0x60), 1), QString()});
  c.Series.push_back({{{-kFarValue, 0}, {kFarValue, 0}}, Pen(kBand, 1, Qt::DashLine), QString()});
  if (paths_.Ok) {
    for (const LocusBranch& b : paths_.Branches) {
      PlotSeries s{{}, Pen(kPath, 1.5), QString()};
      for (const LocusPoint& q : b.Points) s.Points.emplace_back(q.Pole.real(), q.Pole.imag());
      c.Series.push_back(std::move(s));
    }
    // One legend entry on the last branch speaks for all of them, which share one pen.
    c.Series.back().Legend = Q(kLegendPath);
    // Critical values lie on the imaginary axis and come in conjugate pairs, so one frequency
    // gives a mark above and one below.
    for (const CriticalValue& k : paths_.Critical)
      for (double side : {1.0, -1.0})
        c.Marks.push_back({QPointF(0, side * k.Frequency), kOrange, PlotMarkShape::Disc, 3.5, 1});
  } else if (!paths_.Error.empty()) {
    c.Notes.push_back({Q(kPathFailed + paths_.Error), kRed});
  }
  // Rings for the stored poles and crosses for the tuned ones, so that both can be seen where they
  // coincide.
  for (auto z : start_.Stored.Poles)
    c.Marks.push_back({QPointF(z.real(), z.imag()), kStoredColour, PlotMarkShape::Ring, 4, 1.2});
  bool outside = false;
  const PlotRange r = poles_->Shown();
  for (auto z : f.Poles) {
    c.Marks.push_back(
        {QPointF(z.real(), z.imag()), z.real() > 0 ? kRed : kTuned, PlotMarkShape::Cross, 5, 2.5});
    // Compared with the range shown, which is the zoomed one after a turn of the wheel.
    outside |= z.real() < r.X0 || z.real() > r.X1 || z.imag() < r.Y0 || z.imag() > r.Y1;
  }
  if (f.Ok && f.Verdict == Stability::Unstable) c.Notes.push_back({Q(VerdictText(f)), kRed});
  // Not during a drag: a new range would shift the map under the mouse, and the pole held would
  // jump.
  if (outside && dragBranch_ < 0) RefitPoles();
  poles_->SetContent(std::move(c));
}

void TuningWindow::DrawFigures() {
  const TuningFrame& f = shown_;
  QString html;
  if (!f.Ok) {
    html = "<span style='color:#d62728'>" + Q(kNoDrive + f.Error).toHtmlEscaped() + "</span>";
  } else {
    double sigma = 0, settling = 0;
    const bool required = require_->isChecked() && ReadNumber(sigma_->text(), sigma) &&
                          ReadNumber(settling_->text(), settling);
    const StepFigures& st = f.Figures.Step;
    const bool defined = f.StepOk && st.Defined;
    const std::vector<FigureText> texts = StepFigureTexts(f);
    for (size_t i = 0; i < texts.size(); ++i) {
      QString item = Q(texts[i].Name + texts[i].Value).toHtmlEscaped();
      // Goes by position: the first text must be the overshoot and the fourth the settling time. A
      // change of the order in StepFigureTexts has to be followed here.
      if (required && (i == 0 || i == 3)) {
        // A requirement counts as not met where the figures are undefined or the response does not
        // settle.
        const bool met =
            defined && (i == 0 ? st.Overshoot <= sigma
                               : std::isfinite(st.Settling) && st.Settling <= settling);
        item = "<span style='color:" + QString(met ? "#2ca02c" : "#d62728") + "'>" + item +
               Q(met ? kMet : kNotMet) + "</span>";
      }
      html += (html.isEmpty() ? "" : "&nbsp;&nbsp; ") + item;
    }
    for (const FigureText& t : MarginTexts(f))
      html += "&nbsp;&nbsp; " + Q(t.Name + t.Value).toHtmlEscaped();
    const bool unstable = f.Verdict == Stability::Unstable;
    html += "<br><span style='color:" + QString(unstable ? "#d62728" : "#404040") + "'>" +
            Q(VerdictText(f)).toHtmlEscaped() + "</span>";
  }
  if (start_.NonlinearLeftOut) html += "<br>" + Q(kNonlinearIgnored).toHtmlEscaped();
  if (!f.RuleFault.empty())
    html += "<br><span style='color:#d62728'>" + Q(kRulesRefuse + f.RuleFault).toHtmlEscaped() +
            "</span>";
  figures_->setText(html);
  // This goes by the frame drawn; Save checks the rows' present values once more, as they may be
  // newer.
  save_->setEnabled(f.RuleFault.empty());
  save_->setToolTip(Q(f.RuleFault.empty() ? kSaveTip : kRulesRefuse + f.RuleFault));
}

// ---------------------------------------------------------------------------
// The pole map's mouse.

void TuningWindow::PolePressed(QPointF at) {
  // Each press starts afresh, so a press beside the poles holds nothing.
  dragBranch_ = -1;
  if (!paths_.Ok || !pathsValid_) return;
  // The signal carries the axes' values, but the reach is in pixels and must not change with the
  // zoom, so both points are compared on the screen.
  const QPointF pressed = poles_->ToPixel(at);
  // The present pole nearest the press, within reach; then its branch.
  double best = kGrab;
  std::complex<double> taken;
  bool found = false;
  for (auto z : shown_.Poles) {
    const QPointF p = poles_->ToPixel({z.real(), z.imag()});
    const double d = std::hypot(p.x() - pressed.x(), p.y() - pressed.y());
    // The reach shrinks to the nearest pole found so far; one exactly kGrab away still counts.
    if (d <= best) best = d, taken = z, found = true;
  }
  if (!found) return;
  const PlotRange r = poles_->Shown();
  const QRectF a = poles_->PlotRect();
  PathPoint on;
  // The two factors are pixels per unit, 400 pixels over 8 units being 50, so that nearness is
  // judged as it looks on the screen.
  if (NearestPathPoint(paths_, taken, a.width() / (r.X1 - r.X0), a.height() / (r.Y1 - r.Y0), on))
    dragBranch_ = on.Branch;
}

void TuningWindow::PoleDragged(QPointF at) {
  if (dragBranch_ < 0 || !paths_.Ok) return;
  const PlotRange r = poles_->Shown();
  const QRectF a = poles_->PlotRect();
  PathPoint on;
  // The search is held to the branch taken at the press; otherwise the pole would leap to another
  // branch where two run close together.
  if (!NearestPathPoint(paths_, {at.x(), at.y()}, a.width() / (r.X1 - r.X0),
                        a.height() / (r.Y1 - r.Y0), on, dragBranch_))
    return;
  // The mouse chooses a parameter value and not a pole position, so the poles stay on their paths.
  // The frame this asks for moves the crosses.
  SetValue(paths_.Row, on.Value);
}

void TuningWindow::PoleHovered(QPointF at, QPoint global) {
  hover_.clear();
  // The paths may still be those of a row removed since, whose name could not be shown.
  if (paths_.Ok && paths_.Row >= 0 && paths_.Row < RowCount()) {
    const PlotRange r = poles_->Shown();
    const QRectF a = poles_->PlotRect();
    PathPoint on;
    if (NearestPathPoint(paths_, {at.x(), at.y()}, a.width() / (r.X1 - r.X0),
                         a.height() / (r.Y1 - r.Y0), on) &&
        on.Distance <= kHover) {
      // The pole's distance from the origin: 5 for -3 ± 4i.
      const double omega = std::abs(on.Pole);
      hover_ =
          Q(Fmt(kPathHover.c_str(), RowValue(paths_.Row).Parameter.Name.c_str(),
                Num(on.Value).c_str(), Num(DampingRatio(on.Pole)).c_str(), Num(omega).c_str()));
    }
  }
  // Away from the paths the last tip is taken down, as it would otherwise stand beside the wrong
  // place.
  if (hover_.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(global, hover_, poles_);
}

// ---------------------------------------------------------------------------
// Keeping, leaving, exporting.

bool TuningWindow::Save() {
  // The values as they stand, which may be newer than the frame drawn.
  if (const std::string fault = start_.Setting.RuleFault(Current()); !fault.empty()) {
    // The window stays open, so that the values can be corrected.
    notice_->setText(Q(kRulesRefuse + fault));
    return false;
  }
  const std::vector<TunedValue> changed = ChangedValues(start_.Setting, Values());
  // With nothing changed no file is written and the window just closes.
  if (!changed.empty()) {
    std::vector<hand_back::Value> values;
    for (const TunedValue& v : changed)
      values.push_back({v.Parameter.Name, v.Parameter.Index, v.Value});
    std::string error;
    if (!hand_back::Write(hand_back::kFileName, values, error)) {
      // The values exist nowhere else at this point, so the window is kept open after a failed
      // write.
      QMessageBox::critical(this, Q(kCaptionModule), Q(kHandBackFailed + error));
      return false;
    }
    // The values have been handed back by now, so a history that could not be kept is only
    // reported on the error stream and does not stop the closing.
    if (!KeepTunedRun(start_, Values(), error))
      std::fprintf(stderr, "%s: %s%s\n", kCaptionModule.c_str(), kHistoryNotKept.c_str(),
                   error.c_str());
  }
  close();
  return true;
}

void TuningWindow::ShowHelp() { ShowHelpPage(this, help_, kHelpTuningPage); }

void TuningWindow::ResetZoom() {
  for (TuningPlot* p : {step_, magnitude_, phase_, poles_}) p->ResetZoom();
}

bool TuningWindow::ExportPng(const QString& path, QString& error) {
  // The four plots as they stand, with the figures under them.
  QImage image = plots_->grab().toImage();
  const QImage figures = figures_->grab().toImage();
  // As wide as the plots, with the height of both pictures together. The format has no
  // transparency, and the white fill covers what neither picture reaches.
  QImage whole(image.width(), image.height() + figures.height(), QImage::Format_RGB32);
  whole.fill(Qt::white);
  QPainter p(&whole);
  p.drawImage(0, 0, image);
  p.drawImage(0, image.height(), figures);
  // The painter has to be finished before its image is saved.
  p.end();
  return SavePng(whole, path, error);
}

bool TuningWindow::ExportCsv(const QString& path, QString& error) const {
  std::string why;
  // Writes the stored frame and the frame drawn, which may be a little older than the rows.
  // `error` is set on failure alone.
  if (WriteTextFile(QFile::encodeName(path).toStdString(), TuningCsv(start_.Stored, shown_), why,
                    FileKind::User))
    return true;
  error = Q(why);
  return false;
}

}  // namespace engine
