// DATA_FILE: the drawing settings read from "SSFORM.INI" at start-up: the
// scheme font, the cell grid of the picture, the highlight's colour and
// raster operation, and the mode in which the calculation module is started.
#pragma once

#include <cstdint>
#include <string>

#include "scheme/translator_file.h"

class DATA_FILE : public TranslatorFile {
 public:
  // Reads the fourteen settings; every fault ends the program with its
  // report (TranslatorFile::Fail).
  void Load(const std::string& fileName, platform::TWindow* owner);

  int16_t height = 0;
  int16_t width = 0;
  int16_t escapement = 0;
  int16_t orientation = 0;
  int16_t weight = 0;
  int16_t istring = 0;
  int16_t dxputss = 0;
  int16_t roppenbrush = 0;
  int16_t setrop2 = 0;
  int16_t dxrectangless = 0;
  int16_t dyrectangless = 0;
  int16_t mxrectangless = 0;
  int16_t myrectangless = 0;
  int16_t spawnpwait = 0;
};
