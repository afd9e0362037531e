#include "platform/help.h"

#include <QFile>
#include <QFileInfo>
#include <cstdint>

#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdint>
#include "data/file_limits.h"

#include "platform/frame_window.h"
#include "platform/message_box.h"

namespace platform {
namespace {

// How to use the help window itself.
const char* const kHelpOnHelp =
    "<h2>Как пользоваться справкой</h2>"
    "<p>Окно справки показывает описание программы TORVIK. Оно открывается командой "
    "меню «Помощь» — «Справка по ТОРВИК» и остаётся открытым, пока вы работаете с "
    "программой: его можно передвинуть, изменить его размер или закрыть в любой момент.</p>"
    "<ul>"
    "<li>Прокручивайте текст колесом мыши, полосой прокрутки или клавишами "
    "<b>PgUp</b>, <b>PgDn</b>, <b>Home</b>, <b>End</b>.</li>"
    "<li>Подчёркнутые слова — ссылки: щелчок по ссылке переводит к разделу, о котором она "
    "говорит.</li>"
    "<li><b>Alt+Стрелка влево</b> возвращает к предыдущему разделу, <b>Alt+Стрелка "
    "вправо</b> — снова вперёд.</li>"
    "<li>Текст можно выделить мышью и скопировать клавишами <b>Ctrl+C</b>.</li>"
    "<li>Клавиша <b>Esc</b> или кнопка закрытия окна закрывает справку.</li>"
    "</ul>"
    "<p>Текст справки хранится в файле TORVIK.HLP в каталоге программы.</p>";

void ShowHelpOnHelp(QWidget& viewer, QTextBrowser& browser);

// A window with a parent stays above it only as a dialog-like window (the
// window system keeps transients above their parent for those); it keeps
// the buttons of a window and is not modal.
class HelpViewer : public QWidget {
 public:
  explicit HelpViewer(QWidget* owner)
      : QWidget(owner, owner != nullptr
                           ? Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint
                           : Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new QTextBrowser(this);
    browser_->setOpenExternalLinks(false);
    layout->addWidget(browser_);
    resize(640, 480);
  }
  QTextBrowser* Browser() const { return browser_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      close();
      return;
    }
    if (event->key() == Qt::Key_F1) {
      ShowHelpOnHelp(*this, *browser_);
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  QTextBrowser* browser_;
};

QPointer<HelpViewer>& Viewer() {
  static QPointer<HelpViewer> viewer;
  return viewer;
}

void ShowHelpOnHelp(QWidget& viewer, QTextBrowser& browser) {
  viewer.setWindowTitle(QStringLiteral("Справка: как пользоваться справкой"));
  browser.setHtml(QString::fromUtf8(kHelpOnHelp));
}

void ShowFile(QTextBrowser& browser, const std::string& path, const std::string& page) {
  QString name = QString::fromStdString(path);
  QFileInfo info(name);
  if (!QFile(name).open(QIODevice::ReadOnly)) {
    browser.setHtml("<h2>Справка недоступна</h2><p>Не удаётся открыть файл справки «" +
                    name.toHtmlEscaped() + "».</p>");
    return;
  }
  // The browser reads the file whole: one far larger than the help is not
  // read at all.
  constexpr int64_t kHelpFileLimit = 16 * 1024 * 1024;  // the shipped help is 70 KB
  if (info.size() > kHelpFileLimit) {
    browser.setHtml("<h2>Справка недоступна</h2><p>Файл справки «" + name.toHtmlEscaped() +
                    "» слишком велик для файла справки.</p>");
    return;
  }
  // As a source, whatever its extension, so that its links, pictures and the
  // way back work; loaded afresh at every request.
  QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
  if (!page.empty()) url.setFragment(QString::fromStdString(page));
  browser.clearHistory();
  if (browser.source() == url) {
    browser.reload();
  } else {
    browser.setSource(url, QTextDocument::HtmlResource);
  }
  if (!page.empty()) browser.scrollToAnchor(QString::fromStdString(page));
}

}  // namespace

void WinHelp(TWindow* owner, const std::string& path, unsigned command, const std::string& page) {
  HelpViewer* viewer = Viewer();
  QWidget* ownerWidget = TopLevelWidgetOf(owner);
  if (viewer != nullptr && viewer->parentWidget() != ownerWidget) {
    delete viewer;
    viewer = nullptr;
  }
  if (viewer == nullptr) {
    viewer = new HelpViewer(ownerWidget);
    Viewer() = viewer;
  }
  if (command == HELP_HELPONHELP) {
    ShowHelpOnHelp(*viewer, *viewer->Browser());
  } else {
    viewer->setWindowTitle(QStringLiteral("Справка TORVIK"));
    ShowFile(*viewer->Browser(), path, page);
  }
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
  // The frame the help now stands over is painted afresh, its menu and
  // client area both: nothing else tells it that a window opened over it.
  if (ownerWidget != nullptr) ownerWidget->update();
  for (TWindow* w = owner; w != nullptr; w = w->Parent)
    if (auto* frame = dynamic_cast<TFrameWindow*>(w)) {
      frame->Invalidate();
      break;
    }
}

QWidget* HelpWindow() { return Viewer(); }

std::string HelpWindowText() {
  HelpViewer* viewer = Viewer();
  return viewer ? viewer->Browser()->toPlainText().toStdString() : std::string();
}

// Deletes at once instead of calling close(), so Viewer() is already null on return.
void CloseHelp() {
  if (HelpViewer* viewer = Viewer()) delete viewer;
}

}  // namespace platform
