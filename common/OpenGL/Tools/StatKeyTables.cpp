// The statistics keys of the partial-adjustment tools, kept for the analytics naming they fix.
#include "OpenGL/Tools/StatKeyTables.h"

// The names are grouped by their bracketed prefix. The header fixes the array at 21 entries, so
// any name added or removed must be changed in both places.
const std::array<std::string, 21> PartialApplyStatManager::params = {
    "[PA_]Solid_Used",        "[PA_]LG_Used",
    "[PA_]CG_Used",           "[PA_]Mask_Used",
    "[PA_]Used_Tools",        "[PA_LG]Gradient_Width",
    "[PA_LG]Inversion_Used",  "[PA_LG]Color_Picking_Used",
    "[PA_LG]Center_Shift_Used", "[PA_LG]Rotation_Used",
    "[PA_CG]Gradient_Width",  "[PA_CG]Inversion_Used",
    "[PA_CG]Mode",            "[PA_CG]Center_Shift_Used",
    "[PA_CG]Scale_Used",      "[PA_Mask]Brush_Used",
    "[PA_Mask]Smart_Brush_Used", "[PA_Mask]Eraser_Used",
    "[PA_Mask]Used_Tools",    "[PA_Mask]Inversion_Used",
    "[PA_Mask]Show_Mask_Used",
};
// The two texts the "[PA_CG]Mode" parameter can carry.
const std::string PartialApplyStatManager::KCGModeSmart = "Smart";
const std::string PartialApplyStatManager::KCGModeSimple = "Simple";
// The text sent for an empty tool list; each of the two structs has its own copy.
const std::string PartialApplyStatManager::KEmptyList = "(none)";
const std::string ToolStatManager::KEmptyList = "(none)";
