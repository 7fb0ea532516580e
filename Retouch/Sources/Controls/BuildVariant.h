// Which program this process is: the application or the photo-editing extension. The shared bars
// and panels differ between the two; the value is fixed once when the program starts.
#pragma once

enum class BuildVariant { Application, Extension };

// Application unless the program set otherwise at its start.
BuildVariant buildVariant();
bool isExtensionBuild();
// Called once by the program's start (and by tests that show the other variant).
void setBuildVariant(BuildVariant variant);
