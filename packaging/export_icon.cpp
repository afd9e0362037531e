// Writes the program's icon 1001 as PNG files of the desktop's icon sizes.
// The icon is 32 x 32 pixel art in sixteen colours: whole multiples are
// scaled pixel for pixel, so its squares stay sharp; the other sizes are
// scaled smoothly from the nearest multiple above them.
// Usage: export_icon DIRECTORY SIZE...   (writes DIRECTORY/SIZExSIZE.png)
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/resource.h"
#include "resources/resources.h"

namespace {

constexpr int kProgramIcon = 1001;

QImage Scaled(const QImage& icon, int size) {
  const int side = icon.width();
  if (size % side == 0) {
    return icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  int multiple = (size + side - 1) / side;
  QImage sharp =
      icon.scaled(side * multiple, side * multiple, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return sharp.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DIRECTORY SIZE...\n", argv[0]);
    return 2;
  }
  RegisterIcons();
  const QImage icon = platform::FindIcon(kProgramIcon).convertToFormat(QImage::Format_RGB32);
  if (icon.isNull() || icon.width() != icon.height()) {
    std::fprintf(stderr, "%s: icon %d is missing or not square\n", argv[0], kProgramIcon);
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    int size = std::atoi(argv[i]);
    if (size <= 0) {
      std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[i]);
      return 2;
    }
    std::string path =
        std::string(argv[1]) + "/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
    if (!Scaled(icon, size).save(QString::fromStdString(path), "PNG")) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
      return 1;
    }
  }
  return 0;
}
