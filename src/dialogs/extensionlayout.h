#pragma once

#include "twips.h"

#include <QSize>

// Where every control of the extension dialog sits, in twips.
namespace ExtensionLayout {

constexpr QSize ClientSize(546, 281);

constexpr TwipsRect Label5{240, 240, 7695, 375};
constexpr TwipsRect Label1{480, 960, 7215, 495};
constexpr TwipsRect ChangeString{480, 1560, 5295, 375};
constexpr TwipsRect ChangeLabel{6000, 1560, 1695, 375};
constexpr TwipsRect ChangeNote1{480, 2040, 7095, 495};
constexpr TwipsRect ChangeNote2{480, 2640, 7095, 495};
constexpr TwipsRect Command1{1680, 3360, 2055, 495};
constexpr TwipsRect Command2{4440, 3360, 2055, 495};

} // namespace ExtensionLayout
