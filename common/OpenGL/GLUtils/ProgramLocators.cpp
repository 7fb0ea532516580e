// The identifiers of the locator slots; the shader texts use exactly these names.
#include "OpenGL/GLUtils/ProgramLocators.h"

// Indexed by slot, so each row's position must match its ELocatorId value: KVertexLoc is row 0,
// KColorLoc row 19, KEffParam4Loc row 27. Inserting or reordering a row shifts every slot after
// it, and the engine then reads the wrong location for each. The second field picks
// glGetAttribLocation over glGetUniformLocation. Here rows 0 and 5 to 18, except 14, are
// attributes. The array length is fixed by KLocatorsCount, so an extra row fails to compile, while
// a missing row leaves a null name at the end.
const LocatorName KLocatorNames[KLocatorsCount] = {
    {"xc", true},  // 0 KVertexLoc
    {"Nb", false},  // 1 KSamplerLoc
    {"Mc", false},  // 2
    {"Qb", false},  // 3 KSamplerLoc2
    {"Tb", false},  // 4 KSamplerLoc3
    {"yc", true},  // 5 KTexCoordLoc
    {"Ac", true},  // 6 KTexCoordLoc2
    {"Bc", true},  // 7 KTexCoordLoc3
    {"Ec", true},  // 8
    {"Cc", true},  // 9
    {"Dc", true},  // 10
    {"Fc", true},  // 11
    {"Gc", true},  // 12
    {"Hc", true},  // 13
    {"Kc", false},  // 14
    {"Lc", true},  // 15
    {"Ic", true},  // 16
    {"Jc", true},  // 17
    {"Nc", true},  // 18
    {"S", false},  // 19 KColorLoc
    {"Oc", false},  // 20
    {"Pc", false},  // 21 KAlphaTestLoc
    {"Zb", false},  // 22 KParameter
    {"n", false},  // 23 KEffParam0Loc
    {"tc", false},  // 24
    {"v", false},  // 25 KEffParam2Loc
    {"D", false},  // 26 KEffParam3Loc
    {"H", false},  // 27 KEffParam4Loc
    {"Qc", false},  // 28
    {"Rc", false},  // 29
    {"Sc", false},  // 30
    {"Tc", false},  // 31
    {"Uc", false},  // 32
    {"Vc", false},  // 33
    {"Wc", false},  // 34
    {"Xc", false},  // 35
    {"Yc", false},  // 36
    {"Zc", false},  // 37
    {"ad", false},  // 38
    {"bd", false},  // 39
    {"cd", false},  // 40
    {"dd", false},  // 41
    {"od", false},  // 42
    {"nd", false},  // 43
    {"md", false},  // 44
    {"ed", false},  // 45
    {"fd", false},  // 46
    {"gd", false},  // 47
    {"hd", false},  // 48
    {"id", false},  // 49
    {"jd", false},  // 50
    {"kd", false},  // 51
    {"ld", false},  // 52
    {"pd", false},  // 53
    {"qd", false},  // 54
    {"rd", false},  // 55
    {"sd", false},  // 56
    {"td", false},  // 57
    {"ud", false},  // 58
    {"vd", false},  // 59
    {"wd", false},  // 60
    {"xd", false},  // 61
    {"yd", false},  // 62
    {"zd", false},  // 63
    {"Ad", false},  // 64
    {"Bd", false},  // 65
    {"Cd", false},  // 66
};
