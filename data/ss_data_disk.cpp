#include "data/ss_data_disk.h"

#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/data_texts.h"

static_assert(std::endian::native == std::endian::little,
              "the data file holds little-endian IEEE doubles, copied as they lie in memory");

uint8_t SpecForm = 0;

namespace {

// A data file is kDataFileSize bytes; one of another size is damaged, and is
// copied or rewritten as it stands only within this bound.
constexpr size_t kDataReadLimit = 64 * 1024;

std::string ReadFailure(const std::string& fileName) {
  return kDataReadFailed + fileName + (errno == EFBIG ? kDataFileTooLarge : "");
}

}  // namespace

using namespace platform;

std::string DataFileBytes(const TransferKT& image) {
  std::string bytes(reinterpret_cast<const char*>(kHeaderTemplate), kHeaderSize);
  bytes.append(reinterpret_cast<const char*>(image.data()), kImageSize);
  return bytes;
}

SS_DATA_DISK::SS_DATA_DISK() : Image(DefaultTransferKT()) {}

SS_DATA_DISK::~SS_DATA_DISK() = default;

void SS_DATA_DISK::Init(const std::string& fileName, TWindow* owner) {
  fileName_ = fileName;
  picked_ = false;
  Owner = owner;
  Image = DefaultTransferKT();
}

void SS_DATA_DISK::SetFileName(const std::string& fileName) {
  fileName_ = fileName;
  picked_ = true;
}

unsigned SS_DATA_DISK::WriteOptions() const {
  return picked_ ? file_io::AtomicWrite::kFollowLink : file_io::AtomicWrite::kDefault;
}

void SS_DATA_DISK::Release() {
  exchange_.Close();
  fileName_.clear();
}

void SS_DATA_DISK::ReportWriteFailure(const std::string& fileName) {
  const std::string why = errno == ELOOP ? kDataWriteThroughLink : "";
  Owner->MessageBox(kDataWriteFailed + fileName + why, kCaptionTorvik, MB_ICONERROR | MB_OK);
}

int SS_DATA_DISK::RestoreDefaults(const std::string& fileName) {
  // A plain file is replaced in one step; whatever else stands in its place
  // (a pipe, a device, an empty directory) is deleted first. A link stays,
  // with what it points to: the write is refused and reported.
  struct stat status {};
  if (::lstat(fileName.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
      !S_ISLNK(status.st_mode))
    std::remove(fileName.c_str());
  if (!file_io::WriteWhole(fileName, DataFileBytes(DefaultTransferKT()),
                           file_io::AtomicWrite::kReplaceReadOnly)) {
    ReportWriteFailure(fileName);
    return 0;
  }
  SpecForm = SF_SCHEME;
  Owner->MessageBox(kDefaultsRestored, kCaptionTorvik, MB_ICONINFORMATION | MB_OK);
  return 1;
}

int SS_DATA_DISK::ValidateData(const std::string& fileName, int report) {
  int result = VALID_OK;
  file_io::File f = file_io::OpenForReading(fileName);
  uint64_t size = 0;
  if (!f) {
    result = VALID_BAD_SIZE;  // no file has no length either
  } else {
    unsigned char header[kHeaderSize];
    if (!file_io::ReadAt(f, 0, header, kHeaderSize) ||
        std::memcmp(header, kHeaderTemplate, kHeaderSize) != 0) {
      result = VALID_BAD_HEADER;
    }
    if (!file_io::SizeOf(f, size) || size != kDataFileSize) result = VALID_BAD_SIZE;
  }
  f.Close();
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
  std::string bytes;
  if (!file_io::ReadWhole(fileName_, bytes, kDataReadLimit)) {
    Owner->MessageBox(ReadFailure(fileName_), kCaptionCopy, MB_ICONERROR | MB_OK);
    return 0;
  }
  if (!file_io::WriteWhole(target.fileName_, bytes, target.WriteOptions())) {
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
  // The file is rewritten whole with the eight bytes in their place and every
  // other byte as it was; a file that ends before the slot is filled up to it
  // with zeros, as a write at that offset would.
  std::string bytes;
  bool ok = file_io::ReadWhole(fileName_, bytes, kDataReadLimit);
  if (ok) {
    constexpr size_t kSlotEnd = kFormSlotOffset + 8;
    if (bytes.size() < kSlotEnd) bytes.resize(kSlotEnd, '\0');
    const char* slot = reinterpret_cast<const char*>(&Image[kt::SPEC_FORM]);
    // The menu asks for the slot whenever it opens: a file that holds it
    // already need not go to the disk again, as long as it could.
    if (bytes.compare(kFormSlotOffset, 8, slot, 8) == 0) {
      ok = file_io::CanReplace(fileName_, WriteOptions());
    } else {
      bytes.replace(kFormSlotOffset, 8, slot, 8);
      ok = file_io::WriteWhole(fileName_, bytes, WriteOptions());
    }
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
  // A file that may be read but not written still shows its values; the
  // write that follows is refused and reported.
  exchange_ = file_io::OpenForReading(fileName_);
  if (!exchange_) {
    Owner->MessageBox(kDataOpenFailed + fileName_, kCaptionTorvik, MB_ICONERROR | MB_OK);
    return 0;
  }
  return 1;
}

int SS_DATA_DISK::ReadImage() {
  if (!exchange_) return 0;
  TransferKT read;
  if (!file_io::ReadAt(exchange_, kHeaderSize, read.data(), kImageSize)) {
    Owner->MessageBox(kDataReadFailed + fileName_, kCaptionTorvik, MB_ICONERROR | MB_OK);
    return 0;
  }
  Image = read;
  return 1;
}

int SS_DATA_DISK::WriteImage() {
  if (!exchange_ || !file_io::WriteWhole(fileName_, DataFileBytes(Image), WriteOptions())) {
    ReportWriteFailure(fileName_);
    return 0;
  }
  // The open file is the old one now: a read that follows reads the new.
  exchange_ = file_io::OpenForReading(fileName_);
  return 1;
}

void SS_DATA_DISK::CloseExchange() { exchange_.Close(); }
