#pragma once

#include <QString>

// The footer's help texts, one for each control, indexed 0 to 14.
QString TextoRodape(int Index);
