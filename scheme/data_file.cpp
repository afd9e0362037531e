#include "scheme/data_file.h"

#include <cerrno>

#include "data/file_limits.h"
#include "scheme/scheme_texts.h"

namespace {

struct Setting {
  const char* Keyword;
  int16_t DATA_FILE::*Field;
};

// The order of the lookups decides which fault is reported first.
constexpr Setting kSettings[] = {
    {"height", &DATA_FILE::height},
    {"width", &DATA_FILE::width},
    {"escapement", &DATA_FILE::escapement},
    {"orientation", &DATA_FILE::orientation},
    {"weight", &DATA_FILE::weight},
    {"istring", &DATA_FILE::istring},
    {"setrop2", &DATA_FILE::setrop2},
    {"roppenbrush", &DATA_FILE::roppenbrush},
    {"dxputss", &DATA_FILE::dxputss},
    {"dxrectangless", &DATA_FILE::dxrectangless},
    {"dyrectangless", &DATA_FILE::dyrectangless},
    {"mxrectangless", &DATA_FILE::mxrectangless},
    {"myrectangless", &DATA_FILE::myrectangless},
    {"spawnpwait", &DATA_FILE::spawnpwait},
};

// The keyword text: the file's final line end is dropped (a last line without
// one keeps its last character), the text ends at the first zero byte as a C
// text would, capitals become small
// letters and every "//" comment is blanked up to its line end.
void PrepareKeywordText(std::string& text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  size_t at = 0;
  while ((at = text.find("//", at)) != std::string::npos) {
    while (at < text.size() && text[at] != '\n') text[at++] = ' ';
  }
}

}  // namespace

void DATA_FILE::Load(const std::string& fileName, platform::TWindow* owner) {
  Owner = owner;
  file_io::File file;
  OpenFile(fileName, file);
  Text.clear();
  // A read that fails keeps what came before it, as a short file would.
  bool read = file_io::ReadAll(file, Text, file_limits::kDescriptionFile);
  bool noMemory = !read && errno == ENOMEM;
  bool tooLarge = !read && errno == EFBIG;
  file.Close();
  if (noMemory) Fail(kMemoryError);
  if (tooLarge) Fail(kFileTooLarge);
  PrepareKeywordText(Text);
  for (const Setting& s : kSettings) this->*(s.Field) = FindParameter(s.Keyword);
  std::string().swap(Text);
}
