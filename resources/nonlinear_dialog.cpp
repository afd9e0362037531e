// Template 30: the nonlinear elements of the drive. On the left the places
// (elements 1–5, the gearbox 7, the friction element 8, the error channel of
// forms 2–5), one group of buttons; on the right each place's own group of
// characteristic types, all in one spot, of which the dialog shows the
// chosen place's; under them the two parameters (each place has its own
// pair of edits in the same spot) and at the bottom the drawing of the
// characteristic with a note on the place.
#include <string>
#include <vector>

#include "data/nonlinear_texts.h"
#include "platform/resource.h"
#include "resources/resources.h"
#include "resources/template_shorthand.h"

namespace {

using namespace template_shorthand;
using platform::ControlTemplate;

constexpr int kTemplate = 30;

constexpr const char* kPlaceButtons[nl::kPlaces] = {
    "1  Чувствительный элемент",
    "2  Электронный усилитель",
    "3  Корректирующее звено",
    "4  Усилитель мощности",
    "5  Двигатель (момент)",
    "7  Редуктор",
    "8  Трение",
    "Канал ошибки (формы 2–5)",
};

// The types each place offers, as its buttons show them: none and the six
// static characteristics, or none and the place's own.
std::vector<int> TypesOf(int place) {
  if (place == nl::GEARBOX) return {nl::NONE, nl::BACKLASH};
  if (place == nl::FRICTION) return {nl::NONE, nl::DRY_FRICTION};
  return {nl::NONE,        nl::SATURATION,      nl::DEAD_ZONE,       nl::SATURATION_DEAD_ZONE,
          nl::IDEAL_RELAY, nl::RELAY_DEAD_ZONE, nl::RELAY_HYSTERESIS};
}

platform::DialogTemplate NonlinearTemplate() {
  platform::DialogTemplate t{kTemplate,           330, 214, "Нелинейности", "MS Sans Serif", 10,
                             platform::DS_CENTER, {}};
  std::vector<ControlTemplate>& c = t.Controls;
  c.push_back({181, kGroup, "Место", 6, 4, 118, 118, CS_GROUP});
  for (int p = 0; p < nl::kPlaces; ++p)
    c.push_back(
        {14201 + p, kRadio, kPlaceButtons[p], 12, 16 + 13 * p, 108, 11, p == 0 ? CS_GROUP : 0u});
  c.push_back({182, kGroup, "Характеристика", 130, 4, 194, 94, CS_GROUP});
  for (int p = 0; p < nl::kPlaces; ++p) {
    const std::vector<int> types = TypesOf(p);
    for (int k = 0; k < static_cast<int>(types.size()); ++k) {
      c.push_back({14301 + 10 * p + k, kRadio, nl::kTypeTexts[types[static_cast<size_t>(k)]].Name,
                   136, 15 + 11 * k, 182, 10, (k == 0 ? CS_GROUP : 0u) | CS_HIDDEN});
    }
  }
  // The parameters' labels, set by the dialog for the chosen type.
  c.push_back({12211, kText, "", 130, 105, 110, 10});
  c.push_back({12212, kText, "", 130, 119, 110, 10});
  for (int p = 0; p < nl::kPlaces; ++p) {
    c.push_back({11201 + 2 * p, ControlKind::Edit, "", 244, 103, 80, 12, kEdit | CS_HIDDEN});
    c.push_back({11202 + 2 * p, ControlKind::Edit, "", 244, 117, 80, 12, kEdit | CS_HIDDEN});
  }
  c.push_back({12300, kText, "", 6, 128, 170, 80});
  c.push_back({12301, kText, "", 182, 134, 142, 52});
  c.push_back({1, ControlKind::DefPushButton, "OK", 214, 194, 50, 14});
  c.push_back({2, ControlKind::PushButton, "Cancel", 272, 194, 50, 14});
  return t;
}

}  // namespace

void RegisterNonlinearDialog() { platform::RegisterDialog(NonlinearTemplate()); }
