// Every item of a popup of the main menu has a letter of its own: the letter
// after "&" stands on no other item of that popup, whatever items the menu
// holds, except the one pair of the specified menu, «&Старт» and
// «&Структурная схема»; the popups' own letters differ as well.
#include <gtest/gtest.h>

#include <QString>
#include <map>
#include <string>
#include <vector>

#include "platform/resource.h"
#include "resources/resources.h"

namespace {

// The mnemonic of a menu text, lower-cased; empty when it has none.
QString Letter(const char* text) {
  const QString s = QString::fromUtf8(text);
  for (qsizetype i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '&') continue;
    if (s[i + 1] == '&') {
      ++i;
      continue;
    }
    return s.mid(i + 1, 1).toLower();
  }
  return {};
}

// The items of `texts` that share a letter with another, by letter.
std::map<QString, std::vector<std::string>> SharedLetters(const std::vector<const char*>& texts) {
  std::map<QString, std::vector<std::string>> byLetter;
  for (const char* text : texts)
    if (QString letter = Letter(text); !letter.isEmpty()) byLetter[letter].push_back(text);
  std::erase_if(byLetter, [](const auto& entry) { return entry.second.size() < 2; });
  return byLetter;
}

TEST(MenuLetters, FindsTheMnemonic) {
  EXPECT_EQ(Letter("Се&рия расчётов…"), "р");
  EXPECT_EQ(Letter("&Старт                \tAlt-S"), "с");
  EXPECT_EQ(Letter("Справка &Windows"), "w");
  EXPECT_EQ(Letter("A && B &x"), "x");
  EXPECT_EQ(Letter("none"), "");
  const auto shared = SharedLetters({"&Один", "&Опыт", "&Два", "Т&ри"});
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared.begin()->second.size(), 2u);
}

TEST(MenuLetters, NoLetterStandsTwiceInAPopupBeyondTheSpecifiedPair) {
  RegisterResources();
  const platform::MenuResource* menu = platform::FindMenu(1);
  ASSERT_NE(menu, nullptr);
  std::vector<const char*> popups;
  for (const platform::MenuPopup& popup : menu->Popups) {
    popups.push_back(popup.Text);
    std::vector<const char*> items;
    for (const platform::MenuItem& item : popup.Items)
      if (item.Command != 0) items.push_back(item.Text);
    for (const auto& [letter, texts] : SharedLetters(items)) {
      const bool specifiedPair =
          texts.size() == 2 && texts[0].rfind("&Старт", 0) == 0 && texts[1] == "&Структурная схема";
      if (specifiedPair) continue;
      std::string all;
      for (const std::string& t : texts) all += " «" + t + "»";
      ADD_FAILURE() << popup.Text << ": the letter " << letter.toStdString() << " stands on" << all;
    }
  }
  EXPECT_TRUE(SharedLetters(popups).empty());
}

}  // namespace
