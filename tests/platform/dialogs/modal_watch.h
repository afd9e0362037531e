// Acts on the next modal window as soon as it shows, from inside its loop, so
// that a test of a modal box or dialog never waits for a user.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace platform {

// `act` gets the modal window; whatever is still modal afterwards is closed.
// Nothing showing within a few seconds: the watch gives up.
inline void WhenModalShows(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr && ++*tries < 300) return;
    if (modal != nullptr) act(modal);
    if (QWidget* still = QApplication::activeModalWidget(); still == modal && modal) {
      modal->close();
    }
    timer->stop();
    timer->deleteLater();
  });
  timer->start(10);
}

}  // namespace platform
