// The check that a plot's linear axes tick at round values and label them as
// such whatever range a zoom leaves: a range about zero whose ticks the
// toolkit would sum step by step from its low end (-0.015 + 3 · 0.005 is
// 1.73472e-18, not 0), on the view as drawn.
#pragma once

#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QLogValueAxis>
#include <QStringList>
#include <cmath>
#include <string>

namespace engine {

// The texts drawn on the view's scene (axis labels, titles, legends).
inline QStringList DrawnTexts(QChartView* view) {
  view->resize(view->size().expandedTo(QSize(640, 480)));
  view->grab();
  QStringList texts;
  for (QGraphicsItem* item : view->scene()->items())
    if (auto* text = dynamic_cast<QGraphicsTextItem*>(item)) texts << text->toPlainText();
  return texts;
}

// A drawn text that reads as a number, nonzero but zero to rounding.
inline bool IsRoundingNoise(const QString& text) {
  bool number = false;
  const double v = text.toDouble(&number);
  return number && v != 0 && std::abs(v) < 1e-9;
}

inline void ExpectRoundTicksAboutZero(QChartView* view, const std::string& where) {
  SCOPED_TRACE(where);
  for (QAbstractAxis* a : view->chart()->axes()) {
    if (qobject_cast<QLogValueAxis*>(a) != nullptr) continue;
    auto* axis = qobject_cast<QCategoryAxis*>(a);
    ASSERT_NE(axis, nullptr) << a->titleText().toStdString() << ": not ticked at round values";
    axis->setRange(-0.0155, 0.02);
    // Multiples of a round step (as many as the plot's length holds), the
    // one at zero among them and labelled 0.
    const QStringList labels = axis->categoriesLabels();
    EXPECT_TRUE(labels.contains("0")) << labels.join(" ").toStdString();
    EXPECT_GE(labels.size(), 2);
    for (const QString& label : labels) {
      bool number = false;
      const double v = label.toDouble(&number);
      EXPECT_TRUE(number && std::abs(std::remainder(v, 0.005)) < 1e-12) << label.toStdString();
    }
    const QStringList drawn = DrawnTexts(view);
    for (const QString& text : drawn) EXPECT_FALSE(IsRoundingNoise(text)) << text.toStdString();
  }
}

}  // namespace engine
