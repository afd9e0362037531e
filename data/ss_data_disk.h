// SS_DATA_DISK: a data store, binding one MAT file name to one in-memory
// image of the parameter vector. Three exist for the whole run: the working
// store ("TORVIK.MAT"), the start-up backup ("TORVIKTM.MAT") and the user's
// file. The file is a MATLAB Level-4 MAT file holding exactly one real 1 x 212
// double matrix named "TransferKT", 1727 bytes.
#pragma once

#include <cstdint>
#include <string>

#include "data/data_store_base.h"
#include "data/file_io.h"
#include "data/mat_header.h"
#include "data/transfer_kt.h"

// Exchange modes of the rule operations.
enum : int {
  XFER_LOAD = 1000,
  XFER_STORE = 1001,
  XFER_CHECK = 1002,
  XFER_SHOW_CHOICE = 1003,
  XFER_READ_CHOICE = 1004
};

// Results of ValidateData.
enum : int { VALID_OK = 0, VALID_BAD_HEADER = 1, VALID_BAD_SIZE = 2 };

// Policies of CopyData for an invalid source.
enum : int { COPY_BACKUP = 0, COPY_LOAD = 102, COPY_SAVE = 103 };

// The whole data file for an image: the header, then the 212 doubles as they
// lie in memory.
std::string DataFileBytes(const TransferKT& image);

// The current form of description (1..5), program-wide; 0 until read.
extern uint8_t SpecForm;

// Every write replaces the whole file in one step (file_io::AtomicWrite): a
// crash, a kill or a full disk leaves the old content or the new one. The
// program's own files are never written through a link (the write is
// refused and reported, naming the file); a file the user picked in a
// dialog is written where its link points.
class SS_DATA_DISK : public DataStoreBase {
 public:
  SS_DATA_DISK();
  ~SS_DATA_DISK() override;

  // Keeps the file name and the owner; touches no file.
  void Init(const std::string& fileName, platform::TWindow* owner);
  // The file the user picked in a dialog.
  void SetFileName(const std::string& fileName);
  void Release();

  // Rewrites `fileName` with the header and the default image, sets SpecForm
  // to 1 and says so. Answers 1, or 0 after reporting a write that failed.
  int RestoreDefaults(const std::string& fileName);

  // VALID_OK, VALID_BAD_HEADER or VALID_BAD_SIZE. With report 1 an invalid
  // file is reported in two boxes and replaced by the defaults.
  int ValidateData(const std::string& fileName, int report);

  // Copies this store's file over the target's; the code chooses what an
  // invalid source does. Answers 1 or 0.
  int CopyData(SS_DATA_DISK& target, int code);

  // Code 1000 (XFER_LOAD): validates with report, reads the image and sets
  // `value` to index 44 (index 206 when `alternative` is not 0). Any other
  // code: index 44 = value, written as the 8 bytes at offset 383, the rest of
  // the file as it was (a file that already holds them is not rewritten).
  // Answers 1; 0 when the file could not be read or written (reported once).
  int FormSlot(int code, uint8_t& value, int alternative);

  // The steps of an exchange, used by the rules on the working store.
  // OpenExchange validates with report and opens the file; it answers 0
  // (after a report) when the file cannot be opened. ReadImage fills Image
  // from offset 31; WriteImage replaces the file by the header and the image
  // and answers 0 after reporting a failed write (a file that may be read but
  // not written is refused so). CloseExchange closes the file, whatever
  // happened.
  int OpenExchange();
  int ReadImage();
  int WriteImage();
  void CloseExchange();

  // The store's image of the vector.
  TransferKT Image;

 private:
  void ReportWriteFailure(const std::string& fileName);

  // How this store's file is replaced (file_io::AtomicWrite's options).
  unsigned WriteOptions() const;

  file_io::File exchange_;
  bool formWriteReported_ = false;
  bool picked_ = false;  // the user picked the file in a dialog
};
