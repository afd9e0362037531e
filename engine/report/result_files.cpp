#include "engine/report/result_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/engine_texts.h"
#include "engine/report/text_format.h"

namespace engine {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Closes the file and tells whether everything reached the disk.
bool Finish(File& f) {
  bool ok = !std::ferror(f.get());
  return std::fclose(f.release()) == 0 && ok;
}

}  // namespace

bool WriteCsv(const std::string& path, const Calculation& c, std::string& error) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) {
    error = kCannotWrite + path;
    return false;
  }
  // Written in chunks: a long run's table need not fit in memory twice.
  std::string out = kCsvHeader + "\n";
  const SimulationResult& r = c.Result;
  char row[256];
  bool ok = true;
  for (size_t i = 0; i < r.Time.size() && ok; ++i) {
    int n = std::snprintf(row, sizeof row, "%.15g,%.15g,%.15g,%.15g,%.15g,%.15g\n", r.Time[i],
                          r.Control[i], r.Disturbance[i], r.Output[0][i], r.Output[1][i],
                          r.Output[2][i]);
    out.append(row, static_cast<size_t>(n));
    if (out.size() > (1 << 20) || i + 1 == r.Time.size()) {
      ok = std::fwrite(out.data(), 1, out.size(), f.get()) == out.size();
      out.clear();
    }
  }
  if (r.Time.empty()) ok = std::fwrite(out.data(), 1, out.size(), f.get()) == out.size();
  if (!Finish(f) || !ok) {
    error = kCannotWrite + path;
    return false;
  }
  return true;
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) {
    error = kCannotWrite + path;
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f.get()) == text.size();
  if (!Finish(f) || !ok) {
    error = kCannotWrite + path;
    return false;
  }
  return true;
}

bool WriteFlag(const std::string& path, unsigned char value) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  bool ok = std::fwrite(&value, 1, 1, f.get()) == 1;
  return Finish(f) && ok;
}

}  // namespace engine
