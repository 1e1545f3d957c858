#pragma once
// The 3D view at a render scale: the screen's cameras draw into a framebuffer a fraction of the
// screen's size, which is stretched over the screen before the UI draws at its native size.
// Pixel cost falls with the square of the scale; the UI's text and icons stay sharp.
#include <cstdint>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace platform {

class ScaledView {
 public:
  static constexpr float kMinScale = 0.5f;

  ScaledView() = default;
  ~ScaledView();
  ScaledView(const ScaledView&) = delete;
  ScaledView& operator=(const ScaledView&) = delete;

  // Clamped to [kMinScale, 1]; 1 draws the view straight onto the screen.
  void setScale(float scale);
  float scale() const { return scale_; }
  bool active() const { return scale_ < 1.0f; }

  // Binds the framebuffer the screen's cameras draw into (made or resized for `screen`) and
  // returns its size; the view then waits to be stretched over the screen.
  glm::ivec2 bindForDrawing(glm::ivec2 screen, GLenum which);
  // Stretches a view drawn since the last call over `screenFbo`; nothing when none was.
  void stretchOnto(GLuint screenFbo, glm::ivec2 screen);

  std::int64_t bytes() const;
  // Forgets the GL objects without deleting them (their context is gone).
  void abandon();

 private:
  void release();

  float scale_ = 1.0f;
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  glm::ivec2 size_{0};
  bool pending_ = false;
};

}  // namespace platform
