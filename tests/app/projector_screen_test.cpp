// Every window of the workbench and of the module on a projector's screen of
// 800 x 600 (the offscreen platform given a screen of that size, window
// frames included): each opens within the screen, its buttons whole and on
// it, and its minimum size fits, so that the user can always shrink a
// window that was made larger back onto the screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/app_texts.h"
#include "app/globals.h"
#include "app/torvik_app.h"
#include "app/u_main_window.h"
#include "data/nonlinear_table.h"
#include "data/transfer_kt.h"
#include "dialogs/dialog_openers.h"
#include "dialogs/nonlinear_dialog.h"
#include "dialogs/study_dialog.h"
#include "dialogs/synthesis_dialog.h"
#include "engine/analysis/loop_analysis.h"
#include "engine/analysis/root_locus.h"
#include "engine/calculation.h"
#include "engine/design/synthesis.h"
#include "engine/model/drive_model.h"
#include "engine/model/model_file.h"
#include "engine/study/element_blocks.h"
#include "engine/study/locus_study.h"
#include "engine/study/study.h"
#include "engine/ui/analysis_window.h"
#include "engine/ui/locus_window.h"
#include "engine/ui/phase_portrait_window.h"
#include "engine/ui/results_window.h"
#include "engine/ui/run_history_panel.h"
#include "engine/ui/sweep_window.h"
#include "engine/ui/synthesis_window.h"
#include "platform/dialog.h"
#include "platform/frame_window.h"
#include "platform/help.h"
#include "platform/list_choice.h"
#include "platform/message_box_script.h"
#include "resources/resources.h"
#include "rules/study_rules.h"
#include "tests/support/data_files.h"
#include "tests/support/frame_driver.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// What does not fit, in words; empty when the window fits.
std::string Misfits(QWidget* window) {
  std::string why;
  const QRect screen = Screen();
  const QRect frame = window->frameGeometry();
  const QSize margins = frame.size() - window->geometry().size();
  if (!screen.contains(frame))
    why += " opens at " + std::to_string(frame.width()) + " x " + std::to_string(frame.height()) +
           " +" + std::to_string(frame.x()) + "+" + std::to_string(frame.y()) + ";";
  const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize()) + margins;
  if (least.width() > screen.width() || least.height() > screen.height())
    why += " its minimum is " + std::to_string(least.width()) + " x " +
           std::to_string(least.height()) + ";";
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (!b->isVisibleTo(window) || b->text().isEmpty()) continue;
    const QRect on(b->mapToGlobal(QPoint(0, 0)), b->size());
    if (!screen.contains(on) || b->width() < b->minimumSizeHint().width())
      why += " «" + b->text().toStdString() + "» is cut or off the screen;";
  }
  return why;
}

// With TORVIK_SNAPSHOTS naming a folder, each window is saved there as it
// lies on the screen, for a look by eye.
void Snapshot(QWidget* window, const std::string& name) {
  const QByteArray folder = qgetenv("TORVIK_SNAPSHOTS");
  if (folder.isEmpty()) return;
  window->grab().save(QString::fromLocal8Bit(folder) + "/" + QString::fromStdString(name) + ".png");
}

// The texts of the plots (tick labels, titles, legends) drawn cut short
// ("…") as the window lies on the screen, on every page of its tabs.
std::string CutTexts(QWidget* window) {
  std::string cut;
  std::string page;
  auto look = [&] {
    QApplication::processEvents();
    for (QChartView* view : window->findChildren<QChartView*>()) {
      if (!view->isVisible()) continue;
      view->grab();
      const QRectF inView = view->mapToScene(view->viewport()->rect()).boundingRect();
      for (QGraphicsItem* item : view->scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        // A legend the window draws itself under the plot leaves the
        // chart's own one there unseen (opacity 0).
        if (text == nullptr || !text->isVisible() || text->effectiveOpacity() <= 0 ||
            !inView.intersects(text->sceneBoundingRect()))
          continue;
        const QString shown = text->toPlainText();
        if (shown.contains(QChar(0x2026)) || shown.contains("..."))
          cut += page + " «" + shown.toStdString() + "»";
      }
    }
  };
  look();
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    const int shown = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      page = " " + tabs->tabText(i).toStdString() + ":";
      look();
    }
    tabs->setCurrentIndex(shown);
  }
  return cut;
}

void ExpectFits(QWidget* window, const std::string& name) {
  window->show();
  QApplication::processEvents();
  EXPECT_EQ(Misfits(window), "") << name;
  EXPECT_EQ(CutTexts(window), "") << name << ": texts of its plots cut short";
  Snapshot(window, name);
}

TEST(ProjectorScreen, IsThe800x600ItIsMeantToBe) {
  EXPECT_EQ(Screen().size(), QSize(kWidth, kHeight));
}

// K/(s(s+1)(s+2)) in the zeros-and-poles form.
TransferKT ThirdOrder() {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_ZEROS_POLES;
  v[kt::METHOD] = METHOD_LINSIM;
  for (int i = 0; i < 15; ++i) {
    v[static_cast<size_t>(kt::ZEROS + i)] = NAN;
    v[static_cast<size_t>(kt::POLES + i)] = i < 3 ? -i : NAN;
  }
  v[kt::OUTPUT] = OUT_ALL;
  return v;
}

TEST(ProjectorScreen, TheModulesWindowsFit) {
  testing_support::ScratchDir dir;
  const TransferKT v = ThirdOrder();
  std::string error;
  engine::Calculation c;
  ASSERT_TRUE(engine::RunCalculation(v, nullptr, c, error)) << error;
  {
    engine::ResultsWindow results(c);
    engine::RunHistory history("RUNS");
    results.AddSidePanel(
        new engine::RunHistoryPanel(results.View()->chart(), c, history, 0, "", &results));
    ExpectFits(&results, "results");
  }
  engine::DriveModel drive;
  engine::LoopAnalysis a;
  ASSERT_TRUE(engine::BuildDriveModel(v, nullptr, drive, error)) << error;
  ASSERT_TRUE(engine::AnalyseLoop(v, drive, a, error)) << error;
  {
    engine::AnalysisWindow analysis(a);
    ExpectFits(&analysis, "analysis");
  }
  engine::Study study;
  ASSERT_TRUE(study.Init(v, nullptr, "K", error)) << error;
  engine::LocusStudy locus;
  ASSERT_TRUE(engine::RunLocusStudy(study, {"K", 0.1, 20, 60, true}, locus, error)) << error;
  {
    engine::LocusWindow window(locus, "K");
    ExpectFits(&window, "locus");
  }
  engine::SweepWindow sweep(study, engine::GridValues(0.5, 4, 6, false), false, nullptr);
  sweep.WaitUntilFinished();
  ExpectFits(&sweep, "series");

  // The synthesis of the drive's series link.
  TransferKT scheme = DefaultTransferKT();
  scheme[kt::K11] = 1;
  engine::Model model;
  ASSERT_TRUE(engine::ReadModelFile(TORVIK_PROGRAM_DIR "/ADD/TOR_STR.M", model, error)) << error;
  engine::SetElementBlocks(scheme, model);
  engine::SynthesisRequest request;
  engine::SynthesisResult synthesis;
  ASSERT_TRUE(engine::RunSynthesis(scheme, &model, request, synthesis, error)) << error;
  engine::SynthesisWindow window(synthesis);
  ExpectFits(&window, "synthesis");

  // A drive with a nonlinear element: the results window with the list of
  // the element's curves, and the phase portrait's window.
  TransferKT relay = ThirdOrder();
  relay[kt::METHOD] = METHOD_RK45;
  NonlinearTable table;
  table.Rows[nl::ERROR_CHANNEL] = {nl::RELAY_HYSTERESIS, {0.05, 0.2, 0, 0}};
  engine::Calculation nonlinear;
  ASSERT_TRUE(engine::RunCalculation(relay, nullptr, table, nonlinear, error)) << error;
  engine::ResultsWindow results(nonlinear);
  engine::RunHistory history("RUNS");
  results.AddSidePanel(
      new engine::RunHistoryPanel(results.View()->chart(), nonlinear, history, 0, "", &results));
  ASSERT_NE(results.ElementList(), nullptr);
  ExpectFits(&results, "results, nonlinear");
  ExpectFits(results.ShowPhasePortrait(), "phase portrait");
}

// The workbench in a scratch copy of its program directory.
class WorkbenchOnAProjector : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::CopyProgramDir(TORVIK_PROGRAM_DIR, dir.Path());
    client = std::make_unique<TUMainWindow>();
    frame = MakeMainFrame(client.get());
    ASSERT_TRUE(frame->Create());
    frame->Show();
    QApplication::processEvents();
  }
  void TearDown() override {
    platform::CloseHelp();
    frame.reset();
    client.reset();
    Scheme.Release();
  }
  testing_support::ScratchDir dir;
  platform::MessageBoxScript boxes;
  std::unique_ptr<TUMainWindow> client;
  std::unique_ptr<platform::TFrameWindow> frame;
};

TEST_F(WorkbenchOnAProjector, TheMainWindowTheSchemeWindowAndTheHelpFit) {
  ExpectFits(frame->Widget()->window(), "main window");
  // The scheme at twice its size would not fit: Ctrl++ says so.
  platform::SendCommand(*frame, 11863);
  EXPECT_EQ(client->Scale(), 1);
  EXPECT_EQ(client->StatusLine(), kScaleLimitBefore + "800 × 600" + kScaleLimitAfter);
  platform::SendCommand(*frame, 11850);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->windowTitle() == "Структурная схема в натуре") {
      EXPECT_EQ(Misfits(w), "") << "actual scheme";
    }
  }
  platform::SendCommand(*frame, 11853);
  ASSERT_NE(platform::HelpWindow(), nullptr);
  ExpectFits(platform::HelpWindow(), "help");
}

TEST_F(WorkbenchOnAProjector, EveryDialogFits) {
  int shown = 0;
  auto previous = platform::TDialog::SetDriver([&](platform::TDialog& d) {
    d.Widget()->show();
    EXPECT_EQ(Misfits(d.Widget()), "") << "dialog " << d.GetResId();
    Snapshot(d.Widget(), "dialog" + std::to_string(d.GetResId()));
    ++shown;
    return platform::IDCANCEL;
  });
  for (int element = 0; element < 14; ++element)
    RunElementDialog(client.get(), WorkingStore, element);
  RunSignalDialog(client.get(), WorkingStore, 15);
  RunSignalDialog(client.get(), WorkingStore, 16);
  RunSimulationDialog(client.get(), WorkingStore);
  for (int form = SF_MATRICES; form <= SF_ZEROS_POLES; ++form)
    OpenFormDialog(client.get(), WorkingStore, form);
  RunOutputOptions(client.get(), WorkingStore);
  RunAboutBox(client.get());
  std::vector<std::string> args;
  for (int study : {kLocusTemplate, kSweepTemplate})
    RunStudyDialog(client.get(), WorkingStore, study, args);
  RunSynthesisDialog(client.get(), WorkingStore, args);
  RunNonlinearDialog(client.get(), WorkingStore, 0);
  platform::TDialog::SetDriver(previous);
  // The forms' first dialog each, cancelled: 14 + 2 + 1 + 4 + 1 + 1 + 2 + 2.
  EXPECT_EQ(shown, 27);

  // The examples' list, as the screen shows it.
  std::string misfits = "not shown";
  QTimer::singleShot(100, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    misfits = Misfits(modal);
    modal->close();
  });
  platform::TListChoice choice;
  choice.Caption = "Открыть пример";
  choice.Prompt = "—";
  choice.Entries = {"01", "02"};
  platform::RunListChoice(client.get(), choice);
  EXPECT_EQ(misfits, "") << "examples";
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform with one screen of 800 x 600 and window frames.
  QTemporaryDir config;
  const QString file = config.filePath("screen.json");
  QFile json(file);
  if (!json.open(QIODevice::WriteOnly)) return 2;
  json.write(R"({"windowFrameMargins": true, "screens": [{"name": "projector", "x": 0, "y": 0,
                 "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96,
                 "dpr": 1}]})");
  json.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).toLocal8Bit());
  QApplication app(argc, argv);
  RegisterResources();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
