#include "data/ss_data_disk.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <vector>

#include "data/data_texts.h"

static_assert(std::endian::native == std::endian::little,
              "the data file holds little-endian IEEE doubles, copied as they lie in memory");

const unsigned char kHeaderTemplate[kHeaderSize] = {
    0,   0,   0,   0,  // type: Level 4, little-endian doubles
    1,   0,   0,   0,  // rows
    212, 0,   0,   0,  // columns
    0,   0,   0,   0,  // real data only
    11,  0,   0,   0,  // name length with its zero
    'T', 'r', 'a', 'n', 's', 'f', 'e', 'r', 'K', 'T', 0,
};

uint8_t SpecForm = 0;

namespace {

using namespace platform;

// Opens a data file. Anything in its place that is not a plain file (a
// directory, a pipe, a device) counts as a file that cannot be opened, so that
// the program neither reads it oddly nor waits for a writer that never comes.
std::FILE* OpenData(const std::string& name, const char* mode) {
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(name, error);
  if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    return nullptr;
  }
  return std::fopen(name.c_str(), mode);
}

// The whole content of a file, or false when it cannot be opened or read.
bool ReadWhole(const std::string& name, std::vector<unsigned char>& bytes) {
  std::FILE* f = OpenData(name, "rb");
  if (f == nullptr) return false;
  bytes.clear();
  unsigned char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

// Writes `size` bytes as the whole new content of `name`; false when any
// part of the write, or the close, fails.
bool WriteWhole(const std::string& name, const void* first, size_t firstSize, const void* second,
                size_t secondSize) {
  std::FILE* f = OpenData(name, "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(first, 1, firstSize, f) == firstSize;
  if (ok && secondSize > 0) ok = std::fwrite(second, 1, secondSize, f) == secondSize;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

void SS_DATA_DISK::FileCloser::operator()(std::FILE* f) const { std::fclose(f); }

SS_DATA_DISK::SS_DATA_DISK() : Image(DefaultTransferKT()) {}

SS_DATA_DISK::~SS_DATA_DISK() = default;

void SS_DATA_DISK::Init(const std::string& fileName, TWindow* owner) {
  fileName_ = fileName;
  Owner = owner;
  Image = DefaultTransferKT();
}

void SS_DATA_DISK::SetFileName(const std::string& fileName) { fileName_ = fileName; }

void SS_DATA_DISK::Release() {
  exchange_.reset();
  fileName_.clear();
}

void SS_DATA_DISK::ReportWriteFailure(const std::string& fileName) {
  Owner->MessageBox(kDataWriteFailed + fileName, kCaptionTorvik, MB_ICONERROR | MB_OK);
}

int SS_DATA_DISK::RestoreDefaults(const std::string& fileName) {
  std::remove(fileName.c_str());
  const TransferKT& defaults = DefaultTransferKT();
  if (!WriteWhole(fileName, kHeaderTemplate, kHeaderSize, defaults.data(), kImageSize)) {
    ReportWriteFailure(fileName);
    return 0;
  }
  SpecForm = SF_SCHEME;
  Owner->MessageBox(kDefaultsRestored, kCaptionTorvik, MB_ICONINFORMATION | MB_OK);
  return 1;
}

int SS_DATA_DISK::ValidateData(const std::string& fileName, int report) {
  int result = VALID_OK;
  std::FILE* f = OpenData(fileName, "rb");
  if (f == nullptr) {
    result = VALID_BAD_SIZE;  // no file has no length either
  } else {
    unsigned char header[kHeaderSize];
    size_t got = std::fread(header, 1, kHeaderSize, f);
    if (got != kHeaderSize || std::memcmp(header, kHeaderTemplate, kHeaderSize) != 0) {
      result = VALID_BAD_HEADER;
    }
    if (std::fseek(f, 0, SEEK_END) != 0 || std::ftell(f) != kDataFileSize) result = VALID_BAD_SIZE;
    std::fclose(f);
  }
  if (result != VALID_OK && report == 1) {
    Owner->MessageBox(result == VALID_BAD_HEADER ? kBadHeader : kBadSize, kCaptionValidate,
                      MB_ICONERROR | MB_OK);
    Owner->MessageBox(kCannotReadData, kCaptionWarning, MB_ICONWARNING | MB_OK);
    RestoreDefaults(fileName);
  }
  return result;
}

int SS_DATA_DISK::CopyData(SS_DATA_DISK& target, int code) {
  if (ValidateData(fileName_, 0) != VALID_OK) {
    if (code == COPY_LOAD) {
      Owner->MessageBox(fileName_ + kNotTorvikFile, kCaptionCopy, MB_ICONWARNING | MB_OK);
      return 0;
    }
    if (code != COPY_SAVE) {
      return Owner->MessageBox(kBackupLost, kCaptionCopy, MB_ICONWARNING | MB_YESNO) == IDYES ? 1
                                                                                              : 0;
    }
  }
  // The source is read whole before the target is touched, so a source that
  // cannot be read leaves the target as it was.
  std::vector<unsigned char> bytes;
  if (!ReadWhole(fileName_, bytes)) {
    Owner->MessageBox(kDataReadFailed + fileName_, kCaptionCopy, MB_ICONERROR | MB_OK);
    return 0;
  }
  if (!WriteWhole(target.fileName_, bytes.data(), bytes.size(), nullptr, 0)) {
    ReportWriteFailure(target.fileName_);
    return 0;
  }
  return 1;
}

int SS_DATA_DISK::FormSlot(int code, uint8_t& value, int alternative) {
  if (code == XFER_LOAD) {
    if (OpenExchange() == 0) return 0;
    int read = ReadImage();
    CloseExchange();
    if (read == 0) return 0;
    int index = alternative != 0 ? kt::ANGLE_UNIT : kt::SPEC_FORM;
    value = static_cast<uint8_t>(TruncateCode(Image[static_cast<size_t>(index)]));
    return 1;
  }
  Image[kt::SPEC_FORM] = value;
  std::FILE* f = OpenData(fileName_, "r+b");
  bool ok = f != nullptr;
  if (ok) {
    ok = std::fseek(f, kFormSlotOffset, SEEK_SET) == 0 &&
         std::fwrite(&Image[kt::SPEC_FORM], 1, 8, f) == 8;
    ok = std::fclose(f) == 0 && ok;
  }
  if (!ok) {
    // The enabler writes the slot on every menu query: one report per failing
    // stretch is enough.
    if (!formWriteReported_) ReportWriteFailure(fileName_);
    formWriteReported_ = true;
    return 0;
  }
  formWriteReported_ = false;
  return 1;
}

int SS_DATA_DISK::OpenExchange() {
  ValidateData(fileName_, 1);
  exchange_.reset(OpenData(fileName_, "r+b"));
  // A file that may be read but not written still shows its values; the
  // write that follows is refused and reported.
  if (!exchange_) exchange_.reset(OpenData(fileName_, "rb"));
  if (!exchange_) {
    Owner->MessageBox(kDataOpenFailed + fileName_, kCaptionTorvik, MB_ICONERROR | MB_OK);
    return 0;
  }
  return 1;
}

int SS_DATA_DISK::ReadImage() {
  if (!exchange_) return 0;
  TransferKT read;
  if (std::fseek(exchange_.get(), kHeaderSize, SEEK_SET) != 0 ||
      std::fread(read.data(), 1, kImageSize, exchange_.get()) != kImageSize) {
    Owner->MessageBox(kDataReadFailed + fileName_, kCaptionTorvik, MB_ICONERROR | MB_OK);
    return 0;
  }
  Image = read;
  return 1;
}

int SS_DATA_DISK::WriteImage() {
  bool ok = exchange_ != nullptr && std::fseek(exchange_.get(), 0, SEEK_SET) == 0 &&
            std::fwrite(kHeaderTemplate, 1, kHeaderSize, exchange_.get()) == kHeaderSize &&
            std::fwrite(Image.data(), 1, kImageSize, exchange_.get()) == kImageSize &&
            std::fflush(exchange_.get()) == 0;
  if (!ok) {
    ReportWriteFailure(fileName_);
    return 0;
  }
  return 1;
}

void SS_DATA_DISK::CloseExchange() { exchange_.reset(); }
