// Whatever draws into the editing view: it receives redraws, touches, accelerometer and clock events.
#pragma once

class GLDisplay;

// The phase of a touch, passed unchanged from the view through the editor to the tools.
enum EGLTouchType {
  KTouchBegan = 0,
  KTouchMoved = 1,
  KTouchEnded = 2,
  KTouchCancelled = 3,
  KTouchDoubleTap = 4,
  // Never reported by the view: the tools make it themselves and offer it to their menus.
  KTouchLongPress = 5,
};

// The photo editor is the canvas. The platform's GL view attaches its display, moves the canvas
// clock on every timer tick and forwards redraws and accelerometer events. All calls come from the
// main thread.
class GLCanvas {
 public:
  virtual ~GLCanvas() = default;

  virtual void redraw() = 0;
  virtual bool needsRedraw() = 0;
  // Whether a step is still to come that the canvas takes by its own clock on a later frame, with
  // nothing to draw until then (a tap kept until it can no longer begin a double tap).
  virtual bool hasStepDueLater() { return false; }
  virtual void onTouch(int x, int y, EGLTouchType type, int touchId, double time) = 0;
  virtual void onAccelerateEvent(float x, float y, float z, double time);
  // Around a change of the attached display.
  virtual void onDisplaySettingsChanging();
  virtual void onDisplaySettingsChanged();

  // Attaches a display (not owned); a canvas that already had one hears onDisplaySettingsChanging
  // first, and every attachment ends with onDisplaySettingsChanged.
  void setDisplay(GLDisplay* display);
  GLDisplay* getDisplay() const { return m_display; }

  // Moves the clock to t (seconds of system uptime). The first call reports the whole uptime as
  // the time since the previous frame, because the clock starts at 0.
  void updateCanvasTimer(double t);
  double getCanvasTime() const { return m_time; }
  float getTimeSincePreviousFrame() const { return m_timeSincePreviousFrame; }

  void processRedrawEvent();
  void processAccelerateEvent(float x, float y, float z, double time);

 private:
  double m_time = 0;
  float m_timeSincePreviousFrame = 0;
  GLDisplay* m_display = nullptr;
};
