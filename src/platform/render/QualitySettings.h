#pragma once

namespace platform {

// Levels 0 (fastest: per-vertex light) to 5 (soft shadows).
class QualitySettings {
 public:
  static int GetQualityLevel() { return level_; }
  static void SetQualityLevel(int level);  // clamped to 0..5
  static const char* const* names();       // six names, fastest first
  // Lights drawn per pixel; 0 forces per-vertex light at any level.
  static inline int pixelLightCount = 1;
  // The 3D view's size as a fraction of the screen's (0.5 to 1); the UI keeps the screen's size.
  static float GetRenderScale() { return renderScale_; }
  static void SetRenderScale(float scale);  // clamped to 0.5..1; not a number: 1

 private:
  static inline int level_ = 3;
  static inline float renderScale_ = 1.0f;
};

}  // namespace platform
