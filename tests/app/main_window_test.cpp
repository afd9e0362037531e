// The main window in a scratch copy of the program directory, offscreen: the
// creation sequence, the form commands and their enabler, the enabling of the
// actual-scheme command, the keys, the file dialogs of loading and saving, and
// leaving without keeping the changes, and the analysis on its key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QRect>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_texts.h"
#include "app/example_texts.h"
#include "app/globals.h"
#include "app/torvik_app.h"
#include "app/u_main_window.h"
#include "platform/dialog.h"
#include "platform/exit_catcher.h"
#include "platform/file_dialog.h"
#include "platform/frame_window.h"
#include "platform/help.h"
#include "platform/keys.h"
#include "platform/list_choice.h"
#include "platform/message_box_script.h"
#include "platform/resource.h"
#include "platform/spawn.h"
#include "resources/resources.h"
#include "tests/support/data_files.h"
#include "tests/support/frame_driver.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::IDCANCEL;
using platform::IDOK;
using platform::IDYES;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using Bytes = std::vector<unsigned char>;
using testing_support::DataFile;
using testing_support::FormIn;

// Index from 0 into the popups of menu 1, used both to open the popup and to look at its items.
constexpr int kWorkPopup = 2;  // "&Работа"

// The form commands 11844..11848 that show the check mark.
std::vector<int> CheckedForms(platform::TFrameWindow& frame) {
  // All five commands are asked, so a comparison with a single id also proves that no second form
  // is checked. The id is 11843 plus the form: form 3 gives 11846.
  std::vector<int> checked;
  for (int id = 11844; id <= 11848; ++id) {
    if (platform::QueryCommand(frame, id).Checked) checked.push_back(id);
  }
  return checked;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::CopyProgramDir(TORVIK_PROGRAM_DIR, dir.Path());
    // What a session or a run in the program directory leaves (the README's
    // run command runs the module there) is not the test's.
    for (const char* name :
         {"TORVIKTM.MAT", "TORVIK.NL", "TORVIKTM.NL", "START.FLG", "matlabrc.m", "RESULT.CSV",
          "RESULT.TXT", "RESULT.PNG", "ANALYSIS.TXT", "ANALYSIS.JSON", "FREQ.CSV"})
      fs::remove(name);
    fs::remove_all("RUNS");
    // A working file of an earlier session, in the transfer-function form.
    WriteBytes("TORVIK.MAT", DataFile(3, 42));
    WriteBytes("TORVIKTM.MAT", DataFile(5, 7));
  }

  // The frame was built around a raw pointer to the client, so it goes first. Scheme is global and
  // outlives the fixture, so it is released by hand, after both windows are gone.
  void TearDown() override {
    frame.reset();
    client.reset();
    Scheme.Release();
  }

  // Kept out of SetUp so that a test can replace TORVIK.MAT before the creation sequence reads it,
  // as the calculation and analysis tests do.
  void Start() {
    client = std::make_unique<TUMainWindow>();
    frame = MakeMainFrame(client.get());
    ASSERT_TRUE(frame->Create());
  }

  // The module in the copy is a link to the built one: a stand-in script
  // replaces the link, it does not write through it.
  void StandInModule(const std::string& script) {
    fs::remove("matlab-s.exe");
    testing_support::WriteText("matlab-s.exe", "#!/bin/sh\n" + script);
    fs::permissions("matlab-s.exe", fs::perms::owner_all);
  }

  testing_support::ScratchDir dir;
  platform::MessageBoxScript boxes;
  std::unique_ptr<TUMainWindow> client;
  std::unique_ptr<platform::TFrameWindow> frame;
};

TEST_F(MainWindowTest, StartUpReadsTheFormAndBacksUpTheWorkingFile) {
  Start();

  // The text after << is evaluated only when the check fails, so Shown()[0] is not reached while
  // the list is empty.
  EXPECT_TRUE(boxes.Shown().empty()) << boxes.Shown()[0].Text;
  EXPECT_EQ(SpecForm, 3);
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(3, 42));
  // SetUp wrote form 5 with 7 here, so these bytes can only come from the working file.
  EXPECT_EQ(ReadBytes("TORVIKTM.MAT"), DataFile(3, 42));
  // SetUp removed any earlier matlabrc.m, so the one found was written during start-up.
  EXPECT_TRUE(fs::exists("matlabrc.m"));
  EXPECT_EQ(CheckedForms(*frame), std::vector<int>{11846});
  EXPECT_EQ(client->HelpPath, (dir.Path() / "TORVIK.HLP").string());

  EXPECT_EQ(frame->Widget()->window()->windowTitle().toStdString(), kMainCaption);
  EXPECT_EQ(frame->Attr.X, 0);
  EXPECT_EQ(frame->Attr.Y, 0);
  EXPECT_EQ(frame->Attr.W, platform::FullScreenClientWidth());
  EXPECT_EQ(frame->Attr.H, platform::FullScreenClientHeight() + 20);
  EXPECT_EQ(frame->Attr.AccelTable, 1);
  // Attr holds what was asked for; the geometry shows that the real top-level window got that
  // size.
  const QRect placed = frame->Widget()->window()->geometry();
  EXPECT_EQ(placed.width(), platform::FullScreenClientWidth());
  EXPECT_EQ(placed.height(), platform::FullScreenClientHeight() + 20);
}

// The status line under the scheme names the current form whichever way it
// changed, a cancelled form dialog included, and gives way to a wait notice.
TEST_F(MainWindowTest, StatusLineNamesTheCurrentForm) {
  Start();
  EXPECT_EQ(client->StatusLine(), "Форма описания: передаточная функция");
  platform::SendCommand(*frame, 11844);
  EXPECT_EQ(client->StatusLine(), "Форма описания: структурная схема");
  // The driver answers dialogs in place of a user and stays set beyond the test. The earlier one
  // is therefore put back as soon as the command has returned.
  auto previous = platform::TDialog::SetDriver([](platform::TDialog&) { return IDCANCEL; });
  platform::SendCommand(*frame, 11845);
  platform::TDialog::SetDriver(previous);
  // The dialog was cancelled, yet the line names form 2: the command changes the form, and Cancel
  // does not take that back.
  EXPECT_EQ(client->StatusLine(), "Форма описания: матрицы состояния");
  client->ShowWaitNotice("Идёт расчёт");
  EXPECT_EQ(client->StatusLine(), "Идёт расчёт");
  client->ShowWaitNotice("");
  EXPECT_EQ(client->StatusLine(), "Форма описания: матрицы состояния");
}

// Ctrl++ doubles the cells; a click at twice an element's place picks it and
// its highlight covers twice its rectangle; Ctrl+- and Ctrl+0 go back; the
// scale stops at the limit; the actual-scheme window opens at the scale.
TEST_F(MainWindowTest, ScaleKeysEnlargeTheSchemeAndPickingFollows) {
  Start();
  frame->Show();
  QApplication::processEvents();
  client->ScaleLimit = 2;
  auto key = [&](int virtualKey, unsigned modifiers) {
    for (const platform::Accelerator& a : platform::FindAccelerators(1)->Entries)
      if (a.Key == virtualKey && a.Modifiers == modifiers)
        return platform::SendCommand(*frame, a.Command);
    return false;
  };
  ASSERT_TRUE(key(platform::VK_OEM_PLUS, platform::ACC_CONTROL));
  EXPECT_EQ(client->Scale(), 2);
  key(platform::VK_ADD, platform::ACC_CONTROL);
  EXPECT_EQ(client->Scale(), 2);  // the limit, and the status line says why
  EXPECT_EQ(client->StatusLine().rfind(kScaleLimitBefore, 0), 0u) << client->StatusLine();

  const ElementRect r = Scheme.PixelRect(1);
  QWidget* canvas = client->Widget();
  ASSERT_NE(canvas, nullptr);
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(r.Left + r.Right, r.Top + r.Bottom));
  EXPECT_EQ(Scheme.Selected, 1);
  client->UpdateWindow();
  const QImage& image = client->Canvas();
  const QRgb inside = image.pixel(r.Left * 2 + 3, (r.Top + r.Bottom));
  const QRgb outside = image.pixel(r.Left * 2 - 3, (r.Top + r.Bottom));
  EXPECT_NE(inside, outside);  // the highlight at twice the rectangle

  platform::SendCommand(*frame, 11850);
  ASSERT_EQ(client->NumChildren(), 1);
  key(platform::VK_OEM_MINUS, platform::ACC_CONTROL);
  EXPECT_EQ(client->Scale(), 1);
  EXPECT_EQ(client->StatusLine(), "Форма описания: передаточная функция");
  key(platform::VK_OEM_PLUS, platform::ACC_CONTROL | platform::ACC_SHIFT);
  key('0', platform::ACC_CONTROL);
  EXPECT_EQ(client->Scale(), 1);
}

// The current form and the form in the file may differ for a while. Form 1 is current when a file
// with form 3 is loaded, and the file keeps its 3 until the popup opens and writes the current
// form over it. The value 99 survives, as only the form is written.
TEST_F(MainWindowTest, LoadingKeepsTheCurrentFormWhichTheNextPopupWritesBack) {
  Start();
  platform::SendCommand(*frame, 11844);
  WriteBytes("lab.mat", DataFile(3, 99));
  // Takes the place of the file dialog: it fills in the name as if the user had picked the file
  // and returns IDOK.
  auto previous = platform::SetFileDialogHandler(
      [&](platform::FileDialogKind, platform::TOpenSaveDialogData& data) {
        data.FileName = (dir.Path() / "lab.mat").string();
        return IDOK;
      });
  platform::SendCommand(*frame, 102);
  platform::SetFileDialogHandler(previous);
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(3, 99));

  platform::OpenPopup(*frame, kWorkPopup);
  EXPECT_EQ(CheckedForms(*frame), std::vector<int>{11844});
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(1, 99));
}

TEST_F(MainWindowTest, TheSchemeFormReachesTheFileOnlyWhenThePopupOpens) {
  Start();
  const Bytes before = ReadBytes("TORVIK.MAT");

  // The command changes only the variable SpecForm; the file still holds 3 afterwards.
  platform::SendCommand(*frame, 11844);
  EXPECT_EQ(SpecForm, 1);
  EXPECT_EQ(FormIn(ReadBytes("TORVIK.MAT")), 3.0);

  platform::OpenPopup(*frame, kWorkPopup);
  const Bytes after = ReadBytes("TORVIK.MAT");
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    // The form is stored as one double, so just the 8 bytes from kFormSlotOffset may change. A
    // difference in any other byte would mean that opening the popup damages the user's data.
    if (i < kFormSlotOffset || i >= kFormSlotOffset + 8) {
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
  EXPECT_EQ(FormIn(after), 1.0);
  EXPECT_EQ(CheckedForms(*frame), std::vector<int>{11844});
  EXPECT_TRUE(boxes.Shown().empty());
}

// The form is made current before its dialog runs, and Cancel does not undo that. The next opening
// of the popup therefore writes form 2 to the file, even though nothing was entered in the dialog.
TEST_F(MainWindowTest, ACancelledFormDialogLeavesItsFormCurrent) {
  Start();
  auto previous = platform::TDialog::SetDriver([](platform::TDialog&) { return IDCANCEL; });

  platform::SendCommand(*frame, 11845);
  platform::TDialog::SetDriver(previous);

  EXPECT_EQ(SpecForm, 2);
  EXPECT_EQ(client->LastResult, IDCANCEL);
  platform::OpenPopup(*frame, kWorkPopup);
  EXPECT_EQ(CheckedForms(*frame), std::vector<int>{11845});
  EXPECT_EQ(FormIn(ReadBytes("TORVIK.MAT")), 2.0);
}

TEST_F(MainWindowTest, ShowSchemeIsGreyedWhileTheActualSchemeWindowIsOpen) {
  Start();
  EXPECT_TRUE(platform::QueryCommand(*frame, 11850).Enabled);

  EXPECT_TRUE(platform::SendCommand(*frame, 11850));
  EXPECT_EQ(client->NumChildren(), 1);
  EXPECT_FALSE(platform::QueryCommand(*frame, 11850).Enabled);
  // Sending a disabled command returns false and runs nothing, which is what keeps a second scheme
  // window from opening.
  EXPECT_FALSE(platform::SendCommand(*frame, 11850));
  EXPECT_EQ(client->NumChildren(), 1);

  // Close it as the user would.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // The frame's widget and its top-level window can be two different widgets, so both are passed
    // over; closing either would take the main window away.
    if (w->isVisible() && w != frame->Widget() && w != frame->Widget()->window()) w->close();
  }
  // Lets events queued by the close run before the children are counted.
  QApplication::processEvents();
  EXPECT_EQ(client->NumChildren(), 0);
  EXPECT_TRUE(platform::QueryCommand(*frame, 11850).Enabled);
}

// F6 is bound to command 11855 in the accelerator table, so the command does arrive here. It must
// have no effect on boxes, windows or the working file, and the same goes for 104 and 105.
TEST_F(MainWindowTest, F6AndTheEnterCommandOfTheSchemeWindowDoNothing) {
  Start();
  const Bytes before = ReadBytes("TORVIK.MAT");
  for (int command : {11855, 104, 105}) platform::SendCommand(*frame, command);
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(client->NumChildren(), 0);
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), before);
}

TEST_F(MainWindowTest, ArrowsAndKeypadDigitsStepThroughTheElementsAlike) {
  Start();
  const int first = Scheme.Selected;
  client->EvKeyDown(platform::VK_RIGHT);
  const int next = Scheme.Selected;
  // Without this check the later comparisons would also pass if the keys did nothing at all.
  ASSERT_NE(next, first);
  client->EvKeyDown(platform::VK_LEFT);
  EXPECT_EQ(Scheme.Selected, first);
  client->EvKeyDown(platform::VK_NUMPAD6);
  EXPECT_EQ(Scheme.Selected, next);
  client->EvKeyDown(platform::VK_NUMPAD4);
  EXPECT_EQ(Scheme.Selected, first);
  // Other keys do nothing.
  client->EvKeyDown(platform::VK_UP);
  client->EvKeyDown('A');
  EXPECT_EQ(Scheme.Selected, first);
}

// The driver notes the template of each dialog and cancels it. Comparing with a vector of one id
// also shows that the command opened no second dialog.
TEST_F(MainWindowTest, EachDialogCommandOpensItsTemplate) {
  Start();
  const struct {
    int command;
    int dialog;
    bool keepsResult;  // true: LastResult is not the dialog's
  } cases[] = {
      {11856, 18, false}, {201, 15, false},   {202, 16, false},   {11845, 19, false},
      {11846, 20, false}, {11847, 21, false}, {11848, 22, false}, {11851, 24, true},
      {11849, 23, true},  {11861, 25, false}, {11862, 26, false},
  };
  for (const auto& c : cases) {
    std::vector<int> opened;
    auto previous = platform::TDialog::SetDriver([&](platform::TDialog& dialog) {
      opened.push_back(dialog.GetResId());
      return IDCANCEL;
    });
    // A marker that differs from IDCANCEL: if it is still there afterwards, the command did not
    // store the dialog's result. That is expected of 11851 and 11849 only.
    client->LastResult = 77;
    platform::SendCommand(*frame, c.command);
    platform::TDialog::SetDriver(previous);
    EXPECT_EQ(opened, std::vector<int>{c.dialog}) << c.command;
    EXPECT_EQ(client->LastResult, c.keepsResult ? 77 : IDCANCEL) << c.command;
  }
  EXPECT_TRUE(boxes.Shown().empty());
}

// The studies follow Start in the "&Работа" popup; after their dialog the
// module starts as for Start, the model translated first, with the study's
// arguments.
TEST_F(MainWindowTest, TheStudiesStartTheModuleWithTheirArguments) {
  const std::vector<platform::MenuItem>& work = platform::FindMenu(1)->Popups[kWorkPopup].Items;
  auto at = [&](int command) {
    for (size_t i = 0; i < work.size(); ++i)
      if (work[i].Command == command) return static_cast<int>(i);
    return -1;
  };
  EXPECT_GT(at(11861), at(11843));
  EXPECT_EQ(at(11862), at(11861) + 1);
  EXPECT_EQ(std::string(work[static_cast<size_t>(at(11861))].Text), "&Корневой годограф…");
  EXPECT_EQ(std::string(work[static_cast<size_t>(at(11862))].Text), "Се&рия расчётов…");

  Start();
  StandInModule("echo \"$@\" > ran\nprintf '\\001' > START.FLG\n");
  auto previous = platform::TDialog::SetDriver([](platform::TDialog& dialog) {
    EXPECT_EQ(dialog.GetResId(), 26);
    auto* name = dynamic_cast<platform::TEdit*>(dialog.Controls()[0]);
    auto* count = dynamic_cast<platform::TEdit*>(dialog.Controls()[3]);
    name->SetText("k");  // the transfer function form's gain
    count->SetText("3*10");
    return IDOK;
  });
  platform::SendCommand(*frame, 11862);
  platform::TDialog::SetDriver(previous);
  EXPECT_EQ(testing_support::ReadText("ran"), "--sweep K 0.5 2 30 lin\n");
  // Translated from the working file, whose K1 is 42.
  EXPECT_NE(testing_support::ReadText("ADD/TOR_STR.M").find("'Gain','[42]'"), std::string::npos);
  EXPECT_TRUE(boxes.Shown().empty());
}

// «&Экспорт модели…» follows «&Нелинейности…» in «&Данные»: it asks for a
// folder and starts the module as Start does, with the folder after
// --export as one argument however it is spelled; a cancelled question
// starts nothing. Every module started gets the session's id, the same each
// time.
TEST_F(MainWindowTest, TheModelExportAsksForAFolderAndHandsItToTheModule) {
  const std::vector<platform::MenuItem>& data = platform::FindMenu(1)->Popups[0].Items;
  size_t nonlinear = 0;
  for (size_t i = 0; i < data.size(); ++i)
    if (data[i].Command == 11866) nonlinear = i;
  ASSERT_LT(nonlinear + 1, data.size());
  EXPECT_EQ(data[nonlinear + 1].Command, 11867);
  EXPECT_STREQ(data[nonlinear + 1].Text, "&Экспорт модели…");

  Start();
  StandInModule(
      "for a in \"$@\"; do echo \"[$a]\"; done >> ran\n"
      "echo \"$TORVIK_SESSION\" >> sessions\nprintf '\\001' > START.FLG\n");
  const std::string folder = (dir.Path() / "my lab; $(x)").string();
  std::vector<platform::FileDialogKind> kinds;
  bool cancel = false;
  auto previous = platform::SetFileDialogHandler(
      [&](platform::FileDialogKind kind, platform::TOpenSaveDialogData& answer) {
        kinds.push_back(kind);
        answer.FileName = folder;
        return cancel ? IDCANCEL : IDOK;
      });
  platform::SendCommand(*frame, 11867);
  platform::SendCommand(*frame, 11867);
  cancel = true;
  platform::SendCommand(*frame, 11867);
  platform::SetFileDialogHandler(previous);
  EXPECT_EQ(kinds, std::vector<platform::FileDialogKind>(3, platform::FileDialogKind::Folder));
  const std::string once = "[--export]\n[" + folder + "]\n";
  EXPECT_EQ(testing_support::ReadText("ran"), once + once);
  std::istringstream sessions(testing_support::ReadText("sessions"));
  std::string first, second;
  std::getline(sessions, first);
  std::getline(sessions, second);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  EXPECT_TRUE(boxes.Shown().empty());
}

// «&Отчёт…» follows the studies in «&Работа» and starts the module as
// Start does, with --report and, once a data file has been loaded, its name.
TEST_F(MainWindowTest, TheReportStartsTheModuleNamingTheDataFileLoaded) {
  const std::vector<platform::MenuItem>& work = platform::FindMenu(1)->Popups[kWorkPopup].Items;
  size_t sweep = 0, report = 0;
  for (size_t i = 0; i < work.size(); ++i) {
    if (work[i].Command == 11862) sweep = i;
    if (work[i].Command == 11871) report = i;
  }
  EXPECT_GT(report, sweep);
  EXPECT_STREQ(work[report].Text, "&Отчёт…");

  Start();
  StandInModule(
      "for a in \"$@\"; do echo \"[$a]\"; done >> ran\n"
      "printf '\\001' > START.FLG\n");
  platform::SendCommand(*frame, 11871);
  WriteBytes("lab 1.mat", DataFile(3, 99));
  auto previous = platform::SetFileDialogHandler(
      [&](platform::FileDialogKind, platform::TOpenSaveDialogData& data) {
        data.FileName = (dir.Path() / "lab 1.mat").string();
        return IDOK;
      });
  platform::SendCommand(*frame, 102);
  platform::SetFileDialogHandler(previous);
  platform::SendCommand(*frame, 11871);
  EXPECT_EQ(testing_support::ReadText("ran"), "[--report]\n[--report]\n[--data-file]\n[" +
                                                  (dir.Path() / "lab 1.mat").string() + "]\n");
  for (const auto& box : boxes.Shown())
    if (box.Caption != "TORVIK") ADD_FAILURE() << box.Caption << ": " << box.Text;
}

// The synthesis follows the studies in "&Работа"; after its dialog the
// module runs as for Start with the synthesis's arguments, and what its
// window hands back is stored through the element rules, the file removed
// and the start-up backup left as it was.
TEST_F(MainWindowTest, TheSynthesisStoresWhatTheModuleHandsBack) {
  const std::vector<platform::MenuItem>& work = platform::FindMenu(1)->Popups[kWorkPopup].Items;
  size_t sweep = 0;
  while (sweep < work.size() && work[sweep].Command != 11862) ++sweep;
  ASSERT_LT(sweep + 1, work.size());
  EXPECT_EQ(work[sweep + 1].Command, 11869);
  EXPECT_STREQ(work[sweep + 1].Text, "Син&тез корректирующего звена…");

  TransferKT v = DefaultTransferKT();
  v[kt::K11] = 1;
  WriteBytes("TORVIK.MAT", testing_support::DataFileOf(v));
  Start();
  const Bytes backup = ReadBytes("TORVIKTM.MAT");
  StandInModule(
      "echo \"$@\" > ran\n"
      "printf 'k3 = 0.45\\nT1 = 0.25\\nT2 = 0.5\\n' > HANDBACK.TXT\n"
      "printf '\\001' > START.FLG\n");
  auto previous = platform::TDialog::SetDriver([](platform::TDialog& dialog) {
    EXPECT_EQ(dialog.GetResId(), 27);
    return IDOK;
  });
  platform::SendCommand(*frame, 11869);
  platform::TDialog::SetDriver(previous);
  for (const auto& box : boxes.Shown()) ADD_FAILURE() << box.Caption << ": " << box.Text;
  EXPECT_EQ(testing_support::ReadText("ran").rfind("--synthesis 20 0.5 --error 5 --gain k3", 0),
            0u);
  v[kt::K3] = 0.45;
  v[kt::T1] = 0.25;
  v[kt::T2] = 0.5;
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), testing_support::DataFileOf(v));
  EXPECT_FALSE(fs::exists("HANDBACK.TXT"));
  EXPECT_EQ(ReadBytes("TORVIKTM.MAT"), backup);
}

// Live tuning follows the synthesis in "&Работа" and answers Alt+T; the
// module runs as for Start with its task --tune, and what its window hands
// back is stored through the element rules (a value the rules refuse
// stores nothing and is named), the file removed, the backup left alone.
TEST_F(MainWindowTest, AltTRunsTheTuningAndStoresWhatItHandsBack) {
  const std::vector<platform::MenuItem>& work = platform::FindMenu(1)->Popups[kWorkPopup].Items;
  size_t synthesis = 0;
  while (synthesis < work.size() && work[synthesis].Command != 11869) ++synthesis;
  ASSERT_LT(synthesis + 1, work.size());
  EXPECT_EQ(work[synthesis + 1].Command, 11870);
  EXPECT_STREQ(work[synthesis + 1].Text, "Под&бор параметров…\tAlt+T");
  int altT = 0;
  for (const platform::Accelerator& k : platform::FindAccelerators(1)->Entries)
    altT += k.Key == 'T' && k.Modifiers == platform::ACC_ALT && k.Command == 11870;
  EXPECT_EQ(altT, 1);

  TransferKT v = DefaultTransferKT();
  WriteBytes("TORVIK.MAT", testing_support::DataFileOf(v));
  Start();
  const Bytes backup = ReadBytes("TORVIKTM.MAT");
  StandInModule(
      "echo \"$@\" > ran\n"
      "cat PROPOSED > HANDBACK.TXT\n"
      "printf '\\001' > START.FLG\n");
  frame->Widget()->show();

  testing_support::WriteText("PROPOSED", "k11 = 1\nk1 = 3\n");
  QTest::keyClick(frame->Widget(), Qt::Key_T, Qt::AltModifier);
  for (const auto& box : boxes.Shown()) ADD_FAILURE() << box.Caption << ": " << box.Text;
  EXPECT_EQ(testing_support::ReadText("ran"), "--tune\n");
  v[kt::K11] = 1;
  v[kt::K1] = 3;
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), testing_support::DataFileOf(v));
  EXPECT_FALSE(fs::exists("HANDBACK.TXT"));

  // A gain the rules do not allow at 0: their box, then the one naming it.
  testing_support::WriteText("PROPOSED", "k2 = 0\n");
  QTest::keyClick(frame->Widget(), Qt::Key_T, Qt::AltModifier);
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[0].Text, "ВСЕ коэффициенты K1,K2,K3,K4,K5,K6,K8 должны быть ненулевыми");
  EXPECT_NE(boxes.Shown()[1].Text.find("k2 = 0"), std::string::npos) << boxes.Shown()[1].Text;
  boxes.Clear();
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), testing_support::DataFileOf(v));
  EXPECT_FALSE(fs::exists("HANDBACK.TXT"));
  EXPECT_EQ(ReadBytes("TORVIKTM.MAT"), backup);
}

TEST_F(MainWindowTest, ClicksPickElementsAndDoubleClicksOpenTheirDialogs) {
  Start();
  std::vector<int> opened;
  auto previous = platform::TDialog::SetDriver([&](platform::TDialog& dialog) {
    opened.push_back(dialog.GetResId());
    return IDCANCEL;
  });
  auto centre = [](const ElementRect& r) {
    return platform::TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  };
  // A point that hits no element. A click there keeps the selection as it is, and a double click
  // opens nothing.
  const platform::TPoint outside{2, 580};

  client->EvLButtonDown(centre(Scheme.PixelRect(4)));
  EXPECT_EQ(Scheme.Selected, 4);
  client->EvLButtonDown(outside);
  EXPECT_EQ(Scheme.Selected, 4);
  client->EvLButtonDblClk(outside);
  EXPECT_TRUE(opened.empty());

  client->EvLButtonDblClk(centre(Scheme.PixelRect(2)));
  EXPECT_EQ(Scheme.Selected, 2);
  // Enter opens the dialog of the selected element, so the same template is expected once for the
  // double click and once for the key.
  client->EvKeyDown(platform::VK_RETURN);
  platform::TDialog::SetDriver(previous);
  // Element k (0-based) opens template k + 1.
  EXPECT_EQ(opened, (std::vector<int>{3, 3}));
}

TEST_F(MainWindowTest, TheFileDialogsAskForDataFilesAndKeepTheCurrentDirectory) {
  Start();
  WriteBytes("lab.mat", DataFile(4, 99));
  const fs::path picked = dir.Path() / "lab.mat";
  std::vector<platform::TOpenSaveDialogData> asked;
  std::vector<platform::FileDialogKind> kinds;
  auto previous = platform::SetFileDialogHandler(
      [&](platform::FileDialogKind kind, platform::TOpenSaveDialogData& data) {
        kinds.push_back(kind);
        // Copied before the name is filled in, so the record shows what the program asked for.
        asked.push_back(data);
        data.FileName = picked.string();
        return IDOK;
      });

  platform::SendCommand(*frame, 102);
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(4, 99));
  // After loading, both files are equal and a save would change nothing visible. New contents in
  // the working file make the direction of the copy show.
  WriteBytes("TORVIK.MAT", DataFile(2, 5));
  platform::SendCommand(*frame, 103);
  EXPECT_EQ(ReadBytes("lab.mat"), DataFile(2, 5));
  platform::SetFileDialogHandler(previous);

  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(kinds[0], platform::FileDialogKind::Open);
  EXPECT_EQ(kinds[1], platform::FileDialogKind::Save);
  for (const auto& data : asked) {
    EXPECT_EQ(data.Filter, "TORVIK MAT Files (*.mat)|*.mat");
    EXPECT_EQ(data.DefExt, "mat");
  }
  using namespace platform;
  // Opening demands an existing file, while saving asks before overwriting one. Both keep the
  // current directory, because names such as TORVIK.MAT are relative and would otherwise point
  // into the picked folder.
  EXPECT_EQ(asked[0].Flags,
            OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY);
  EXPECT_EQ(asked[1].Flags, OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
  EXPECT_EQ(UserStore.GetFileName(), picked.string());
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[0].Text, kDataFileOpened);
  EXPECT_EQ(boxes.Shown()[1].Text, kDataSaved);
}

TEST_F(MainWindowTest, ACancelledFileDialogDoesNothing) {
  Start();
  const Bytes before = ReadBytes("TORVIK.MAT");
  auto previous = platform::SetFileDialogHandler(
      [](platform::FileDialogKind, platform::TOpenSaveDialogData&) { return IDCANCEL; });
  platform::SendCommand(*frame, 102);
  platform::SendCommand(*frame, 103);
  platform::SetFileDialogHandler(previous);
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), before);
  // UserStore is global, so a path left by an earlier test in the same process must have been
  // replaced at start-up for this to hold.
  EXPECT_EQ(UserStore.GetFileName(), "?");
}

TEST_F(MainWindowTest, LeavingWithoutTheChangesRestoresTheStartUpData) {
  Start();
  // Edits of this session: another form, then the defaults.
  platform::SendCommand(*frame, 11844);
  platform::OpenPopup(*frame, kWorkPopup);
  boxes.Answer(IDYES);
  platform::SendCommand(*frame, 101);
  // Makes sure the session really changed the file; if it had not, the checks at the end would
  // pass without any copying.
  ASSERT_NE(ReadBytes("TORVIK.MAT"), DataFile(3, 42));

  // Answers the question asked on leaving. The Yes before it was used up by the restore command.
  boxes.Answer(IDYES);
  platform::ExitCatcher exit;
  try {
    platform::SendCommand(*frame, 11842);
    FAIL() << "the program went on";
  } catch (const platform::ProgramEnded& ended) {
    EXPECT_EQ(ended.Status, 0);
  }
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), ReadBytes("TORVIKTM.MAT"));
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(3, 42));
}

TEST_F(MainWindowTest, HelpShowsTheHelpFileAndHelpOnHelpTheViewersOwnPage) {
  Start();
  platform::SendCommand(*frame, 11853);
  const std::string contents = platform::HelpWindowText();
  // On failure only the first 200 bytes of the help text are printed.
  EXPECT_NE(contents.find("Меню и клавиши"), std::string::npos) << contents.substr(0, 200);
  EXPECT_NE(contents.find("Закончить не сохраняя"), std::string::npos);

  platform::SendCommand(*frame, 11854);
  const std::string usage = platform::HelpWindowText();
  EXPECT_FALSE(usage.empty());
  // The heading from the program's own help must be absent, which shows that the second command
  // replaced the page and did not just leave the first one open.
  EXPECT_EQ(usage.find("Меню и клавиши"), std::string::npos);
  // The fixture does not own the help window, so the test closes it itself.
  platform::CloseHelp();
}

TEST_F(MainWindowTest, StartRunsTheCalculationOnTheFormChosenLast) {
  // Replaces the 42 from SetUp with the first default value, and does so before Start, which reads
  // the file.
  WriteBytes("TORVIK.MAT", DataFile(3, DefaultTransferKT()[0]));
  Start();
  // The scheme form is chosen, and Alt+S pressed before the popup opened
  // again: the accelerator's query writes the form that Start reads back.
  platform::SendCommand(*frame, 11844);
  platform::SendCommand(*frame, 11843);

  // Reports each unexpected box with its text, so a failed calculation shows its reason in the
  // test output.
  for (const auto& box : boxes.Shown()) ADD_FAILURE() << box.Caption << ": " << box.Text;
  EXPECT_EQ(SpecForm, 1);
  EXPECT_EQ(FormIn(ReadBytes("TORVIK.MAT")), 1.0);
  EXPECT_EQ(ReadBytes("START.FLG"), Bytes{1});
  // SetUp removed earlier results, so this file comes from the present run.
  EXPECT_TRUE(fs::exists("RESULT.CSV"));
}

// The analysis of the loop: right after Start in its popup, on Alt+A beside
// the specified keys, and the same steps as Start up to the launch of the
// module, which is told to analyse.
TEST_F(MainWindowTest, AltARunsTheAnalysisFromTheItemAfterStart) {
  const platform::MenuResource* menu = platform::FindMenu(1);
  ASSERT_NE(menu, nullptr);
  const std::vector<platform::MenuItem>& work = menu->Popups[kWorkPopup].Items;
  ASSERT_GE(work.size(), 2u);
  EXPECT_EQ(work[0].Command, 11843);
  EXPECT_STREQ(work[1].Text, "&Анализ системы\tAlt+A");
  EXPECT_EQ(work[1].Command, 11860);
  const platform::AcceleratorTable* keys = platform::FindAccelerators(1);
  ASSERT_NE(keys, nullptr);
  // Matches are counted so that a binding entered twice fails just as a missing one does.
  int altA = 0, f6 = 0;
  for (const platform::Accelerator& k : keys->Entries) {
    altA += k.Key == 'A' && k.Modifiers == platform::ACC_ALT && k.Command == 11860;
    f6 += k.Key == platform::VK_F6 && k.Command == 11855;
  }
  EXPECT_EQ(altA, 1);
  EXPECT_EQ(f6, 1);

  WriteBytes("TORVIK.MAT", DataFile(3, DefaultTransferKT()[0]));
  Start();
  // The key goes in as a Qt event, not through SendCommand, so the whole way from keyboard to
  // command is covered. The widget is shown first to receive it.
  frame->Widget()->show();
  QTest::keyClick(frame->Widget(), Qt::Key_A, Qt::AltModifier);
  for (const auto& box : boxes.Shown()) ADD_FAILURE() << box.Caption << ": " << box.Text;
  EXPECT_EQ(ReadBytes("START.FLG"), Bytes{1});
  EXPECT_TRUE(fs::exists("ANALYSIS.JSON"));
  EXPECT_TRUE(fs::exists("FREQ.CSV"));
  // The analysis leaves its own files and no RESULT.CSV, which tells it apart from the calculation
  // that Start runs.
  EXPECT_FALSE(fs::exists("RESULT.CSV"));
}

// F1 opens the help at the page about the main window. The help stays above
// the frame (a dialog-like window transient for it), the frame is painted
// afresh when it opens, and in the help F1 shows how to use the help and Esc
// closes it.
TEST_F(MainWindowTest, F1OpensTheHelpAtTheMainWindowsPageAboveTheFrame) {
  Start();
  frame->Show();
  QApplication::processEvents();
  client->UpdateWindow();
  // A mark on the canvas that only a paint of the whole client removes.
  const QPoint blank(2, 590);
  {
    platform::TClientDC dc(*client);
    dc.dc().SelectPen(platform::Rgb(0, 0, 0), 1);
    dc.dc().SelectBrush(platform::Rgb(0, 0, 0));
    dc.dc().Rectangle(0, 580, 10, 600);
    dc.dc().RestoreBrush();
    dc.dc().RestorePen();
  }
  ASSERT_EQ(client->Canvas().pixel(blank), qRgb(0, 0, 0));

  QTest::keyClick(frame->Widget(), Qt::Key_F1);
  QWidget* help = platform::HelpWindow();
  ASSERT_NE(help, nullptr);
  auto* browser = help->findChild<QTextBrowser*>();
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->source().fragment(), "window");
  EXPECT_NE(platform::HelpWindowText().find("Главное окно и выбор элемента"), std::string::npos);
  EXPECT_EQ(help->windowType(), Qt::Dialog);
  ASSERT_NE(help->windowHandle(), nullptr);
  EXPECT_EQ(help->windowHandle()->transientParent(), frame->Widget()->windowHandle());
  EXPECT_FALSE(help->isModal());
  QTest::qWait(50);
  EXPECT_EQ(client->Canvas().pixel(blank), qRgb(255, 255, 255));

  QTest::keyClick(browser, Qt::Key_F1);
  EXPECT_NE(platform::HelpWindowText().find("Как пользоваться справкой"), std::string::npos);
  QTest::keyClick(browser, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(platform::HelpWindow() == nullptr || !platform::HelpWindow()->isVisible());
  platform::CloseHelp();
}

// «&Открыть пример…» stands after «За&грузить из файла» (F3 as it was); the
// chosen example replaces the working file as F3 would, its form becomes the
// current one without a dialog, and Start then computes the example:
// 100 / (s² + 10 s) closed is ωn = 10, ζ = 0.5, whose step overshoots by
// e^(−πζ/√(1−ζ²)) = 16.30 %.
TEST_F(MainWindowTest, OpeningAnExampleChoosesItsFormAndStartComputesIt) {
  const std::vector<platform::MenuItem>& data = platform::FindMenu(1)->Popups[0].Items;
  ASSERT_GE(data.size(), 3u);
  EXPECT_STREQ(data[1].Text, "За&грузить из файла\tF3");
  EXPECT_EQ(data[1].Command, 102);
  EXPECT_STREQ(data[2].Text, "&Открыть пример…");
  EXPECT_EQ(data[2].Command, 11868);

  Start();
  std::vector<std::string> offered;
  auto previousChoice = platform::SetListChoiceHandler([&](platform::TListChoice& choice) {
    offered = choice.Entries;
    choice.Chosen = 3;
    return IDOK;
  });
  std::vector<int> dialogs;
  auto previousDriver = platform::TDialog::SetDriver([&](platform::TDialog& dialog) {
    dialogs.push_back(dialog.GetResId());
    return IDCANCEL;
  });
  platform::SendCommand(*frame, 11868);
  platform::TDialog::SetDriver(previousDriver);
  platform::SetListChoiceHandler(previousChoice);

  ASSERT_EQ(offered.size(), 9u);
  EXPECT_EQ(offered[3].rfind("04_SERVO_TF.MAT — ", 0), 0u) << offered[3];
  EXPECT_NE(offered[3].find("передаточная функция"), std::string::npos);
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), ReadBytes("EXAMPLES/04_SERVO_TF.MAT"));
  EXPECT_EQ(UserStore.GetFileName(), "EXAMPLES/04_SERVO_TF.MAT");
  EXPECT_EQ(SpecForm, 3);
  EXPECT_EQ(CheckedForms(*frame), std::vector<int>{11846});
  EXPECT_EQ(client->StatusLine(), "Форма описания: передаточная функция");
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Text, kDataFileOpened);

  platform::SendCommand(*frame, 11843);
  EXPECT_EQ(boxes.Shown().size(), 1u);
  ASSERT_EQ(ReadBytes("START.FLG"), Bytes{1});
  // RESULT.CSV: t, control, disturbance, coordinate, ...
  std::istringstream csv(testing_support::ReadText("RESULT.CSV"));
  std::string line;
  std::getline(csv, line);
  double peak = 0, last = 0;
  while (std::getline(csv, line)) {
    std::istringstream row(line);
    std::string field;
    for (int column = 0; column < 4 && std::getline(row, field, ','); ++column)
      last = std::stod(field);
    peak = std::max(peak, last);
  }
  const double zeta = 0.5;
  const double overshoot = std::exp(-M_PI * zeta / std::sqrt(1 - zeta * zeta));
  // On a grid of 10 ms the sampled peak lies within (ωd·h)²/2 ≈ 4e-3 of
  // the true one, relatively.
  EXPECT_NEAR(peak, 1 + overshoot, 4e-3);
  EXPECT_NEAR(last, 1, 1e-3);
}

// An example with nonlinear elements brings its companion as F3 brings a
// file's: the relay example's TORVIK.NL is its 09_RELAY.NL, and the linear
// example opened after it leaves no companion behind.
TEST_F(MainWindowTest, AnExampleBringsItsNonlinearElementsAndTheNextTakesThemAway) {
  Start();
  auto choose = [&](int index) {
    auto previous = platform::SetListChoiceHandler([&](platform::TListChoice& choice) {
      choice.Chosen = index;
      return IDOK;
    });
    platform::SendCommand(*frame, 11868);
    platform::SetListChoiceHandler(previous);
  };
  choose(8);
  ASSERT_TRUE(fs::exists("EXAMPLES/09_RELAY.NL"));
  EXPECT_EQ(ReadBytes("TORVIK.NL"), ReadBytes("EXAMPLES/09_RELAY.NL"));
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), ReadBytes("EXAMPLES/09_RELAY.MAT"));
  platform::SendCommand(*frame, 11843);
  ASSERT_EQ(ReadBytes("START.FLG"), Bytes{1});
  EXPECT_NE(testing_support::ReadText("RESULT.TXT").find("реле с гистерезисом (h = 0.1, c = 1)"),
            std::string::npos);
  choose(3);
  EXPECT_FALSE(fs::exists("TORVIK.NL"));
}

TEST_F(MainWindowTest, AMissingOrCancelledExampleChangesNothing) {
  Start();
  const Bytes before = ReadBytes("TORVIK.MAT");
  fs::remove("EXAMPLES/02_TACHO.MAT");
  for (int answer : {IDCANCEL, IDOK}) {
    auto previous = platform::SetListChoiceHandler([&](platform::TListChoice& choice) {
      choice.Chosen = 1;
      return answer;
    });
    platform::SendCommand(*frame, 11868);
    platform::SetListChoiceHandler(previous);
  }
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Text, kExampleMissing + "EXAMPLES/02_TACHO.MAT");
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), before);
  EXPECT_EQ(SpecForm, 3);
  EXPECT_EQ(UserStore.GetFileName(), "?");
}

// While the module runs, its notice stands in the frame's title, which the
// module's window does not cover, and a key that the wait swallows is
// answered with it beside the mouse; afterwards the caption is as it was.
TEST_F(MainWindowTest, TheWaitSaysWhatItWaitsForInTheTitleAndWhenAKeyIsIgnored) {
  Start();
  frame->Show();
  platform::InstallModalWaitPump();
  StandInModule("sleep 1\nprintf '\\001' > START.FLG\n");
  const std::string notice = "Идёт расчёт — закройте окно результатов, чтобы продолжить";
  QString title, tip;
  std::vector<int> opened;
  auto previous = platform::TDialog::SetDriver([&](platform::TDialog& dialog) {
    opened.push_back(dialog.GetResId());
    return IDCANCEL;
  });
  QTimer::singleShot(300, [&] {
    title = frame->Widget()->window()->windowTitle();
    QTest::keyClick(client->Widget(), Qt::Key_Return);
    tip = QToolTip::text();
  });
  platform::SendCommand(*frame, 11843);
  platform::TDialog::SetDriver(previous);
  platform::SetWaitPump(nullptr);

  EXPECT_EQ(title.toStdString(), notice + " — " + kMainCaption);
  EXPECT_EQ(tip.toStdString(), notice);
  EXPECT_TRUE(opened.empty());  // Enter did not open the element's dialog
  EXPECT_EQ(frame->Widget()->window()->windowTitle().toStdString(), kMainCaption);
  EXPECT_EQ(frame->GetCaption(), kMainCaption);
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

}  // namespace

// Qt requires the application object before the first widget is created. The resources are
// registered before the tests run, because menus, accelerators and dialogs are looked up by
// number, in one test even before the window exists.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  RegisterResources();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
