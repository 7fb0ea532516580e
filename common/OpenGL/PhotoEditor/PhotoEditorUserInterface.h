// The callback interface through which the engine reaches the platform: screens, resources, undo blobs and sessions.
#pragma once

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "Sessions/SessionObject.h"
#include "algotest/mathutils/vect.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Implemented once by the tools' subsystem for both programs and handed to the editor with
// setUserInterface, after which the editor owns it and deletes it. It is a session object: the
// editor stores it under "user_interface".
//
// Conventions: colours are 0xRRGGBBAA; pixels are device pixels; buffers returned by the undo,
// resource and session readers come from the C allocator and are freed with free(). The undo,
// session and progress operations may be called from engine background threads; the
// implementation moves screen work to the main thread itself. The hooks and queries with a
// default body have no behaviour in this system and no caller relies on an answer from them.
class PhotoEditorUserInterface : public SessionObject {
 public:
  ~PhotoEditorUserInterface() override = default;

  // A two-finger double tap; the screens react.
  virtual void onTwoFingersDoubleTap() = 0;
  virtual void reservedHookA() {}
  // The removal tool's touch ended with an empty selection; the answer is ignored.
  virtual int onSelectionEmptied() = 0;
  virtual void showExifInfo() = 0;
  // Enables the undo and redo buttons; (false, false) when a new image is loaded.
  virtual void setUndoRedoEnabled(bool undo, bool redo) = 0;
  // A generic query or command by code; the largest double means no value.
  virtual double doUICommand(int code, double x, double y) = 0;
  // Stores an undo blob; the id (> 0) names it from then on.
  virtual int saveUndoData(const void* data, int length) = 0;
  // A new buffer with the blob, or null when it cannot be read.
  virtual void* loadUndoData(int id, int& length) = 0;
  virtual void deleteUndoData(int id) = 0;
  virtual int getToolbarHeight() = 0;
  virtual int getBottomPanelHeight() = 0;
  // A tool changed its edit tool; the screens are told it together with the brush size.
  virtual void onEditToolChanged(int editTool) = 0;
  // Asked before a menu switch; setting refuse stops the switch.
  virtual bool canSwitchToMenu(EActiveMenu menu, bool& refuse) = 0;
  // After every menu switch and after a session was loaded.
  virtual void onActiveMenuChanged() = 0;
  virtual void onApplyChangesFinished() = 0;
  virtual void onSavedScreenReleased() = 0;
  virtual bool shouldRestoreScreenAfterProcessing() = 0;
  virtual int getHintState() = 0;
  virtual bool areScrollBarsEnabled() = 0;
  // The undo store's last file number, set back when a session is restored.
  virtual void setLastUndoFileNumber(int number) = 0;
  virtual void reservedHookB() {}
  virtual unsigned getSelectionColor() = 0;
  // The colour behind the image; the editor reads it once.
  virtual unsigned getBackgroundColor() = 0;
  virtual int reservedQueryA() { return 1; }
  virtual void onImageScaleChanged() = 0;
  virtual void onZoomChanged() = 0;
  virtual void onImageShiftChanged() = 0;
  virtual void reservedHookC() {}
  virtual void onLayerRemoved(int index) = 0;
  virtual void onCurrentLayerChanged() = 0;
  // Just before the editor deletes this object.
  virtual void onPhotoEditorDestroyed() = 0;

  // Reads a bundle file (name with extension) into a new C buffer; null data and size 0 when missing.
  virtual void readResource(std::string& name, void*& data, unsigned long& size) = 0;
  // The same for a name the caller cannot lend (the by-value form).
  void readResource(const std::string& name, void*& data, unsigned long& size) {
    std::string copy = name;
    readResource(copy, data, size);
  }
  // Loads a bundle image into a GL texture and reports its size; 0 when it cannot be loaded.
  virtual unsigned loadTextureFromFile(const std::string& name, int* width, int* height, int reserved,
                                       int flag) = 0;
  virtual unsigned createTextureByName(const std::string& name, int* width, int* height) = 0;
  virtual void* readResourceBitmap(const std::string& name, int* width, int* height) = 0;
  // The full path of a bundle resource, preferring the device-suffixed variant; null when neither exists.
  virtual const char* getResourcePath(const std::string& name, const std::string& type) = 0;
  // Sub-textures of texture atlases: this system has none, so the answers are 0 with zeroed outputs.
  virtual unsigned getSubTexture(const std::string& name, int a, int b, vect2<float>* size) = 0;
  virtual unsigned getSubTextureAlt(const std::string& name, int a, int b, vect2<float>* size) = 0;
  virtual unsigned getSubTextureSized(const std::string& name, int a, int b, int c, int* width,
                                      int* height) = 0;
  virtual unsigned getSubTextureSizedAlt(const std::string& name, int a, int b, int c, int* width,
                                         int* height) = 0;
  virtual void reservedHookD() {}
  virtual void reservedHookE() {}
  virtual void reservedHookF() {}
  virtual void reservedHookG() {}
  virtual void reservedHookH() {}
  virtual void reservedHookI() {}
  virtual void reservedHookJ() {}
  // A tool releases textures when the answer is below what it needs.
  virtual int getAvailableTextureMemory(int needed) = 0;
  virtual void reservedHookK() {}
  virtual int reservedQueryB() { return -1; }
  virtual int reservedQueryC() { return 1; }
  virtual void onStartDrawing() = 0;
  virtual void onFinishDrawing() = 0;
  // Opens "session.dat" in the temporary folder with the given fopen mode.
  virtual FILE* openSessionFile(const char* mode) = 0;
  virtual std::string createUniqueSessionFile() = 0;
  virtual std::string getSessionDirectory() = 0;
  // Runs doAction(action, x, y) on the editor in a background thread, then doAction(endAction,
  // endX, endY) on the main thread.
  virtual void runInBackgroundThread(int action, int endAction, double x, double y, double endX,
                                     double endY) = 0;
  // The same on a thread that first makes the GL context current.
  virtual void runInBackgroundThreadWithGLContext(int action, int endAction, double x, double y,
                                                  double endX, double endY) = 0;
  virtual std::string getEmptyName() = 0;
  virtual void reservedHookL() {}
  virtual void reservedHookM() {}
  virtual void reservedHookN() {}
  virtual int getDeviceClass() = 0;
  // Called by the editor before action 11 is dispatched.
  virtual void onAction11() = 0;
  // A change could not be saved because the undo store is full: the editing screen shows an
  // alert. Called once per failed change, on the main thread.
  virtual void onChangeNotSavedDiskFull() = 0;
  // A change was refused because an undo file it reads is damaged or missing: the editing screen
  // shows an alert. Called once per refused change, on the main thread.
  virtual void onChangeCannotBeUndone() = 0;
  // A usage-statistics event: kind 0 plain, 1 start of a timed event, 2 its end.
  virtual void logStatisticEvent(int kind, const std::string& name,
                                 const std::map<std::string, std::string>* params) = 0;

  // The active session's documents, and the session folders on disk.
  virtual void* readSessionData(const std::string& name, int& size) = 0;
  virtual void writeSessionData(const std::string& name, const void* data, int size) = 0;
  // The documents of one save, as name and text ("main.xml", then "active.xml"), stored as one
  // unit: after a crash the session folder holds all of them from this save or all from the last.
  virtual void writeSessionDocuments(const std::vector<std::pair<std::string, std::string>>& documents) = 0;
  // Empties ids, then fills it with the ids of the session folders on disk.
  virtual void getAvailableSessionIds(std::vector<int>& ids) = 0;
  virtual void removeSessionDirectory(int id) = 0;
  // The session that was active last, −1 when none.
  virtual int getLastSessionId() = 0;
  // Makes a session the one whose folder the session reads and writes use, creating the folder.
  virtual void setActiveSession(int id) = 0;
  virtual void setHintState(int state) = 0;
};

// The generic command that reports the progress 0..1 of a long engine operation.
constexpr int KUICommandProgress = 48;
