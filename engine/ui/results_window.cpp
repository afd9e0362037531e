#include "engine/ui/results_window.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QFontDatabase>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPainter>
#include <QPen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "data/file_io.h"
#include "engine/engine_texts.h"
#include "engine/report/plot_points.h"
#include "engine/report/result_files.h"

namespace engine {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The samples the plot draws, as points.
QList<QPointF> Points(const std::vector<double>& t, const std::vector<double>& y) {
  QList<QPointF> out;
  const std::vector<size_t> shown = PlotIndices(y);
  out.reserve(static_cast<qsizetype>(shown.size()));
  for (size_t i : shown) out.append(QPointF(t[i], y[i]));
  return out;
}

// A chart view that also zooms with the wheel.
class ZoomView : public QChartView {
 public:
  explicit ZoomView(QChart* chart) : QChartView(chart) {
    setRubberBand(QChartView::RectangleRubberBand);
  }

 protected:
  void wheelEvent(QWheelEvent* e) override {
    chart()->zoom(e->angleDelta().y() > 0 ? 1.25 : 0.8);
    e->accept();
  }
};

}  // namespace

QChart* MakeChart(const Calculation& c) {
  auto* chart = new QChart();
  const std::string unit = kAngleUnitNames[c.Settings.AngleUnit];
  const SimulationResult& r = c.Result;
  auto* axisX = new QValueAxis();
  axisX->setTitleText(Q(kAxisTime));
  chart->addAxis(axisX, Qt::AlignBottom);
  if (!r.Time.empty())
    axisX->setRange(r.Time.front(), std::max(r.Time.back(), r.Time.front() + 1e-9));
  axisX->applyNiceNumbers();

  // The angles (control and coordinate) share the left axis; velocity and
  // acceleration, whose values are of other orders, get an axis of their
  // own on the right, in their series' colour, so every curve fills the
  // plot's height.
  struct Curve {
    const std::vector<double>* Y;
    std::string Name;
    QColor Colour;
  };
  auto rangeOf = [](const std::vector<const std::vector<double>*>& ys) {
    double lo = 0, hi = 0;
    bool first = true;
    for (const auto* y : ys)
      for (double v : *y) {
        lo = first ? v : std::min(lo, v);
        hi = first ? v : std::max(hi, v);
        first = false;
      }
    return std::pair<double, double>(lo, hi);
  };
  auto makeAxis = [&](const std::vector<const std::vector<double>*>& ys, Qt::Alignment side) {
    auto* axis = new QValueAxis();
    chart->addAxis(axis, side);
    auto [lo, hi] = rangeOf(ys);
    double pad = hi > lo ? 0.05 * (hi - lo) : std::max(1.0, std::abs(hi)) * 0.05;
    axis->setRange(lo - pad, hi + pad);
    axis->applyNiceNumbers();
    return axis;
  };
  auto add = [&](const Curve& curve, QValueAxis* axisY) {
    auto* s = new QLineSeries();
    s->setName(Q(curve.Name));
    s->setPen(QPen(curve.Colour, 2));
    s->replace(Points(r.Time, *curve.Y));
    chart->addSeries(s);
    s->attachAxis(axisX);
    s->attachAxis(axisY);
  };

  bool shown[3];
  ShownOutputs(c.Settings.OutputCode, shown);
  const Curve control{&r.Control, kSeriesControl + ", " + unit, QColor(0x1f, 0x77, 0xb4)};
  const Curve outputs[3] = {
      {&r.Output[0], kSeriesCoordinate + ", " + unit, QColor(0x2c, 0xa0, 0x2c)},
      {&r.Output[1], kSeriesVelocity + ", " + unit + kVelocitySuffix, QColor(0xff, 0x7f, 0x0e)},
      {&r.Output[2], kSeriesAcceleration + ", " + unit + kAccelerationSuffix,
       QColor(0x94, 0x67, 0xbd)}};
  std::vector<const std::vector<double>*> angles{&r.Control};
  if (shown[0]) angles.push_back(&r.Output[0]);
  QValueAxis* axisAngle = makeAxis(angles, Qt::AlignLeft);
  add(control, axisAngle);
  if (shown[0]) add(outputs[0], axisAngle);
  for (int i = 1; i < 3; ++i) {
    if (!shown[i]) continue;
    QValueAxis* axis = makeAxis({outputs[i].Y}, Qt::AlignRight);
    axis->setTitleText(Q(outputs[i].Name));
    axis->setLabelsColor(outputs[i].Colour);
    axis->setTitleBrush(outputs[i].Colour);
    axis->setLinePenColor(outputs[i].Colour);
    axis->setGridLineVisible(false);
    add(outputs[i], axis);
  }
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setTitle(Q(kFormNames[c.Settings.Form] + ", " + kMethodNames[CodeOf(c.Solver)]));
  return chart;
}

QImage RenderChart(const Calculation& c, int width, int height) {
  // The chart laid out in a scene of its own: no view, no window.
  QGraphicsScene scene;
  QChart* chart = MakeChart(c);
  scene.addItem(chart);
  chart->setGeometry(QRectF(0, 0, width, height));
  QCoreApplication::processEvents();
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  scene.render(&painter, QRectF(0, 0, width, height), QRectF(0, 0, width, height));
  return image;
}

ResultsWindow::ResultsWindow(const Calculation& c, QWidget* parent) : QWidget(parent), c_(c) {
  setWindowTitle(Q(kWindowTitle));
  view_ = new ZoomView(MakeChart(c));
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setMinimumSize(640, 420);

  auto* report = new QPlainTextEdit(Q(FormatReport(c)));
  report->setReadOnly(true);
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  report->setFont(mono);
  report->setMinimumWidth(380);

  auto* reset = new QPushButton(Q(kButtonResetZoom));
  auto* csv = new QPushButton(Q(kButtonExportCsv));
  auto* png = new QPushButton(Q(kButtonExportPng));
  auto* close = new QPushButton(Q(kButtonClose));
  connect(reset, &QPushButton::clicked, this, [this] { view_->chart()->zoomReset(); });
  connect(csv, &QPushButton::clicked, this, &ResultsWindow::AskCsv);
  connect(png, &QPushButton::clicked, this, &ResultsWindow::AskPng);
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  auto* buttons = new QHBoxLayout();
  buttons->addWidget(new QLabel(Q(kZoomHint)));
  buttons->addStretch();
  buttons->addWidget(reset);
  buttons->addWidget(csv);
  buttons->addWidget(png);
  buttons->addWidget(close);
  auto* top = new QHBoxLayout();
  top->addWidget(view_, 3);
  side_ = new QVBoxLayout();
  side_->addWidget(report, 3);
  top->addLayout(side_, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
  resize(1200, 640);
}

void ResultsWindow::AddSidePanel(QWidget* panel) { side_->addWidget(panel, 2); }

bool ResultsWindow::ExportCsv(const QString& path, QString& error) const {
  std::string why;
  if (!WriteCsv(path.toStdString(), c_, why)) {
    error = Q(why);
    return false;
  }
  return true;
}

bool SavePng(const QImage& image, const QString& path) {
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return false;
  return file_io::WriteWhole(QFile::encodeName(path).toStdString(),
                             std::string_view(png.constData(), static_cast<size_t>(png.size())));
}

bool ResultsWindow::ExportPng(const QString& path) const {
  return SavePng(view_->grab().toImage(), path);
}

namespace {

// The toolkit's own save dialog: a desktop's native one may wait for a
// desktop service that a plain X session does not have, and never show.
QString AskSavePath(QWidget* parent, const QString& caption, const QString& name,
                    const QString& filter) {
  return QFileDialog::getSaveFileName(parent, caption, name, filter, nullptr,
                                      QFileDialog::DontUseNativeDialog);
}

}  // namespace

void ResultsWindow::AskCsv() {
  QString path = AskSavePath(this, Q(kButtonExportCsv), Q(kResultCsvName), Q(kCsvFilter));
  if (path.isEmpty()) return;
  QString error;
  if (!ExportCsv(path, error)) QMessageBox::critical(this, Q(kCaptionModule), error);
}

void ResultsWindow::AskPng() {
  QString path = AskSavePath(this, Q(kButtonExportPng), Q(kResultPngName), Q(kPngFilter));
  if (path.isEmpty()) return;
  if (!ExportPng(path)) QMessageBox::critical(this, Q(kCaptionModule), Q(kCannotWrite) + path);
}

}  // namespace engine
