// The check that a window's export goes through the one-step replacement:
// every way the replacement can fail leaves the old file byte for byte and
// no temporary file beside it, and a new name no file at all.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <filesystem>
#include <string>

#include "engine/ui/window_kit.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/write_faults.h"

namespace engine {

// `write` exports to the path it is given, a file of the kind `extension`
// (".png", ".csv"). Run in a scratch directory.
inline void ExpectFailedExportsLeaveTheOldFile(const ExportWriter& write,
                                               const std::string& extension) {
  using namespace testing_support;
  const std::string old = "what an earlier export wrote";
  const std::string oldName = "old" + extension, newName = "new" + extension;
  for (const FaultKind& kind : kFaultKinds) {
    SCOPED_TRACE(kind.Name);
    WriteText(oldName, old);
    const std::vector<std::string> before = EntriesOf();
    QString error;
    {
      ScopedWriteFaults faults(kind.For(oldName));
      EXPECT_FALSE(write(QString::fromStdString(oldName), error));
    }
    EXPECT_TRUE(error.contains(QString::fromStdString(oldName))) << error.toStdString();
    EXPECT_EQ(ReadText(oldName), old);
    EXPECT_EQ(EntriesOf(), before);
    {
      ScopedWriteFaults faults(kind.For(newName));
      EXPECT_FALSE(write(QString::fromStdString(newName), error));
    }
    EXPECT_EQ(EntriesOf(), before);
  }
  // Without a fault the export replaces the old file.
  QString error;
  ASSERT_TRUE(write(QString::fromStdString(oldName), error)) << error.toStdString();
  EXPECT_NE(ReadText(oldName), old);
  if (extension == ".png") {
    EXPECT_FALSE(QImage(QString::fromStdString(oldName)).isNull());
  }
}

}  // namespace engine
