// The short names the dialog templates' tables are written in: the styles
// and kinds of control that nearly every row of a template takes.
#pragma once

#include "platform/resource.h"

namespace template_shorthand {
using platform::ControlKind;
using platform::CS_AUTOHSCROLL;
using platform::CS_BORDER;
using platform::CS_GROUP;
using platform::CS_HIDDEN;
using platform::CS_SUNKEN;

inline constexpr unsigned kEdit = CS_BORDER | CS_AUTOHSCROLL;  // an edit that scrolls
inline constexpr ControlKind kGroup = ControlKind::GroupBox;
inline constexpr ControlKind kText = ControlKind::Text;
inline constexpr ControlKind kEditKind = ControlKind::Edit;
inline constexpr ControlKind kRadio = ControlKind::AutoRadioButton;
inline constexpr ControlKind kCheck = ControlKind::AutoCheckBox;
}  // namespace template_shorthand
