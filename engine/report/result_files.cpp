#include "engine/report/result_files.h"

#include <cerrno>
#include <cstdio>

#include "data/file_io.h"
#include "engine/file_texts.h"
#include "engine/nonlinear/nonlinear_texts.h"
#include "engine/report/report_texts.h"
#include "engine/report/text_format.h"

namespace engine {

// Each file is replaced in one step: a run that is killed or fills the disk
// leaves the file as it was before, never a part of the new one.

std::string CannotWrite(const std::string& path) {
  return kCannotWrite + path + (errno == ELOOP ? kWriteThroughLink : "");
}

unsigned WriteOptionsOf(FileKind kind) {
  switch (kind) {
    case FileKind::Result:
      return file_io::AtomicWrite::kRegenerable;
    case FileKind::Kept:
      return file_io::AtomicWrite::kDefault;
    case FileKind::User:
      return file_io::AtomicWrite::kFollowLink;
  }
  return file_io::AtomicWrite::kDefault;
}

bool WriteCsv(const std::string& path, const Calculation& c, std::string& error, FileKind kind) {
  file_io::AtomicWrite f(path, "", WriteOptionsOf(kind));
  if (!f.IsOpen()) {
    error = CannotWrite(path);
    return false;
  }
  // Written in chunks: a long run's table need not fit in memory twice.
  const SimulationResult& r = c.Result;
  // The nonlinear elements' input and output, by the companion's rows.
  std::vector<size_t> channels;
  std::string header = kCsvHeader;
  for (int place = 0; place < nl::kPlaces; ++place)
    for (size_t i = 0; i < c.NonlinearDrive.Places.size() && 2 * i + 1 < r.Channels.size(); ++i)
      if (c.NonlinearDrive.Places[i] == place) {
        channels.push_back(2 * i);
        header += Fmt(kCsvNonlinearColumns.c_str(), place + 1, place + 1);
      }
  std::string out = header + "\n";
  char row[256];
  bool ok = true;
  for (size_t i = 0; i < r.Time.size() && ok; ++i) {
    int n = std::snprintf(row, sizeof row, "%.15g,%.15g,%.15g,%.15g,%.15g,%.15g\n", r.Time[i],
                          r.Control[i], r.Disturbance[i], r.Output[0][i], r.Output[1][i],
                          r.Output[2][i]);
    out.append(row, static_cast<size_t>(n));
    if (!channels.empty()) {
      out.pop_back();
      for (size_t k : channels) {
        n = std::snprintf(row, sizeof row, ",%.15g,%.15g", r.Channels[k][i], r.Channels[k + 1][i]);
        out.append(row, static_cast<size_t>(n));
      }
      out += '\n';
    }
    if (out.size() > (1 << 20) || i + 1 == r.Time.size()) {
      ok = f.Write(out);
      out.clear();
    }
  }
  if (r.Time.empty()) ok = f.Write(out);
  if (!ok || !f.Commit()) {
    error = CannotWrite(path);
    return false;
  }
  return true;
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error,
                   FileKind kind) {
  if (!file_io::WriteWhole(path, text, WriteOptionsOf(kind))) {
    error = CannotWrite(path);
    return false;
  }
  return true;
}

bool WriteFlag(const std::string& path, unsigned char value) {
  return file_io::WriteWhole(path, std::string(1, static_cast<char>(value)),
                             file_io::AtomicWrite::kRegenerable);
}

}  // namespace engine
