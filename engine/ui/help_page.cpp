/*
 * Shows a local help file in a separate text browser window, jumping to the requested page through
 * the URL fragment.
 */
#include "engine/ui/help_page.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

#include "engine/ui/ui_texts.h"
#include "engine/ui/window_kit.h"

namespace engine {

void ShowHelpPage(QWidget* owner, QTextBrowser*& help, const std::string& anchor) {
  if (help == nullptr) {
    // The pointer is taken by reference, so the next call finds the window made here; `owner`, as
    // its parent, deletes it.
    help = new QTextBrowser(owner);
    help->setWindowFlags(Qt::Window);
    help->setWindowTitle(Q(kHelpTitle));
    help->resize(760, 640);
  }
  QUrl page = QUrl::fromLocalFile(QFileInfo(Q(kHelpFileName)).absoluteFilePath());
  page.setFragment(Q(anchor));
  if (QFileInfo::exists(Q(kHelpFileName))) {
    help->setSource(page, QTextDocument::HtmlResource);
    help->scrollToAnchor(Q(anchor));
  } else {
    help->setPlainText(Q(kHelpMissing + kHelpFileName));
  }
  help->show();
  help->raise();
}

}  // namespace engine
