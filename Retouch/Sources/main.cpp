// mendora [FILE]: the photo-retouching program.
#include "Retouch/Sources/Application/MendoraLaunch.h"

int main(int argc, char** argv) { return runMendora(argc, argv); }
