// The edit tool a tool is in, carried by edit-tool notices to the screens.
#pragma once

// Numbers with the bit of value 16 set (16 to 31) let a one-finger drag pan the picture.
enum EEditTool : int {
  KEditToolDefault = 16,
  KEditToolSpotTap = 18,
  KEditToolLineContinued = 19,
  KEditToolLineSegment = 20,
  KEditToolPathMask = 21,
  KEditToolDiscTap = 22,
  KEditToolLasso = 32,
  KEditToolBrush = 64,
  KEditToolEraser = 65,
  KEditToolCloneStamp = 66,
};

// The tools that mark a line (a wire or a path) rather than an area.
inline bool isLineTool(int tool) {
  return tool == KEditToolLineContinued || tool == KEditToolLineSegment || tool == KEditToolPathMask;
}
