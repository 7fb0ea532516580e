// The numbers of the interface images that the engine draws as GL textures.
#pragma once

namespace PhotoEditorResourceTextures {

// An index into the fixed table of bundle image names, 0 .. KResourceTexturesCount - 1. Only the
// images the engine asks for by number are named here.
enum ResourceTextures : int {
  KMdLoupeTexture = 137,            // "md_loupe.png": the tools' magnifier hint
  KSelectionEdgeTexture = 144,      // "selection_edge.png": the selection outline
  KSubmenuBackgroundTexture = 145,  // "submenu_background.png": tools measure its width
  KTapEdgeTexture = 147,            // "tap_edge.png": the outline of the removal tool's tap point
  KResourceTexturesCount = 568,
};

// The bundle file name of an image; id must be within the table.
const char* getResourceName(ResourceTextures id);

}  // namespace PhotoEditorResourceTextures
