#include "dialogs/dialog_units.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <algorithm>

#include "platform/resource.h"

PixelRect DialogUnitsToPixels(int resId, int x, int y, int w, int h) {
  const platform::DialogTemplate* t = platform::FindDialog(resId);
  QFont font(QStringLiteral("Sans Serif"));
  font.setPointSize(std::max(8, t != nullptr ? t->PointSize : 8));
  const QFontMetrics metrics(font);
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const int baseX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
  const int baseY = metrics.height();
  auto mx = [baseX](int v) { return v * baseX / 4; };
  auto my = [baseY](int v) { return v * baseY / 8; };
  return {mx(x), my(y), mx(w), my(h)};
}
