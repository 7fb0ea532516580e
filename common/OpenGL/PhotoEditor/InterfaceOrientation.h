// The device orientation that the screens report and the editor passes on to its tools.
#pragma once

// The numbers are those of the screens' orientation reports (1 and 2 portrait, 3 and 4
// landscape); the engine only passes them on, so the enumerators live with the screens.
enum InterfaceOrientation : int;
