// An exported picture of a plot that carries its numbers: the plot as the
// window shows it, its legend under it where the window has one of its own,
// and the lines of its figures (the step figures, the margins, the critical
// values) under that, so that the picture read alone says what the window
// said.
#pragma once

#include <QImage>
#include <QStringList>

class QWidget;

namespace engine {

// `legend` may be nullptr; `figures` are the lines under the plot.
QImage PictureWithFigures(QWidget* plot, QWidget* legend, const QStringList& figures);

}  // namespace engine
