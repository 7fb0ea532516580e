// The platform's greys, as the menus that no screen creates yet paint with them.
#pragma once

#include "platform/ui/Geometry.h"

namespace creatorless_menu_colors {

inline constexpr ui::Color kDarkGray{1.0 / 3, 1.0 / 3, 1.0 / 3, 1};
inline constexpr ui::Color kGray{0.5, 0.5, 0.5, 1};
inline constexpr ui::Color kLightGray{2.0 / 3, 2.0 / 3, 2.0 / 3, 1};

}  // namespace creatorless_menu_colors
