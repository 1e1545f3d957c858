/*
 * Renders into an offscreen framebuffer and copies it to the screen, once per drawing.
 * bindForDrawing sets a pending mark that stretchOnto consumes, so the bind must come first. The
 * GL objects are made on first use and need a current context until release or abandon.
 */
#include "platform/render/ScaledView.h"

#include <algorithm>
#include <cmath>

namespace platform {

ScaledView::~ScaledView() { release(); }

void ScaledView::setScale(float scale) {
  // NaN and infinities fall back to full size; 0.2 becomes 0.5.
  scale_ = std::isfinite(scale) ? std::clamp(scale, kMinScale, 1.0f) : 1.0f;
  if (!active() && fbo_) release();
}

glm::ivec2 ScaledView::bindForDrawing(glm::ivec2 screen, GLenum which) {
  // 1280x720 at 0.75 gives 960x540; the floor of 1 keeps the storage non-empty for a zero-sized
  // screen.
  const glm::ivec2 want{std::max(1, static_cast<int>(std::lround(screen.x * scale_))),
                        std::max(1, static_cast<int>(std::lround(screen.y * scale_)))};
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
  }
  if (want != size_) {
    size_ = want;
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size_.x, size_.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size_.x, size_.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  glBindFramebuffer(which, fbo_);
  pending_ = true;
  return size_;
}

void ScaledView::stretchOnto(GLuint screenFbo, glm::ivec2 screen) {
  if (!pending_ || !fbo_) return;
  pending_ = false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screenFbo);
  // A blit obeys the scissor test, so one left enabled would clip the copy.
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
}

std::int64_t ScaledView::bytes() const {
  // Four bytes each for colour and depth-stencil; the 64-bit factor comes first so the product is
  // not computed in int.
  return fbo_ ? std::int64_t{8} * size_.x * size_.y : 0;  // RGBA8 and depth-stencil
}

void ScaledView::abandon() {
  fbo_ = color_ = depth_ = 0;
  size_ = {0, 0};
  pending_ = false;
}

void ScaledView::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  abandon();
}

}  // namespace platform
