#pragma once

#include "twips.h"

#include <QSize>

// Where every control of the main window sits, in twips (15 to the pixel). The painted
// background draws its panels from the same table.
namespace SelectFormLayout {

constexpr QSize ClientSize(632, 448);
constexpr QSize BackgroundSize(632, 449);

constexpr TwipsRect Drive1{360, 1080, 2775, 315};
constexpr TwipsRect Dir1{360, 1440, 2775, 2055};
constexpr TwipsRect NameList{360, 3480, 2775, 2205};
constexpr TwipsRect FiltSt{3960, 960, 1575, 285};
constexpr TwipsRect FinalPreffix{3720, 2040, 1815, 285};
constexpr TwipsRect StNumber{3720, 2640, 1815, 285};
constexpr TwipsRect IncrementValue{3720, 3240, 1815, 285};
constexpr TwipsRect Accept{3360, 3720, 2415, 375};
constexpr TwipsRect Desmarcar{3360, 4080, 2415, 375};
constexpr TwipsRect Renomear{3360, 4560, 2415, 735};
constexpr TwipsRect Cancelar{3360, 5400, 2415, 375};
constexpr TwipsRect List1{6000, 1320, 855, 4155};
constexpr TwipsRect RenFiles{6960, 1320, 2295, 4155};
constexpr TwipsRect Rodape{240, 5880, 9150, 195};

} // namespace SelectFormLayout
