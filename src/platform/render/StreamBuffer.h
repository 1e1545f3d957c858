#pragma once
// A vertex buffer that per-frame data (instance matrices, particles, UI quads) streams through
// without allocating: one store written front to back in four sections, each fenced when the
// writing leaves it and waited for before it is written again. The store only grows when one
// upload would not fit a section, which happens in the first frames.
#include <array>
#include <cstddef>
#include <cstdint>

#include <epoxy/gl.h>

namespace platform {

class StreamBuffer {
 public:
  static constexpr int kSections = 4;

  explicit StreamBuffer(std::size_t initialBytes);
  ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  // Copies `bytes` into the store and returns its offset, a multiple of `align`; the store is
  // left bound to GL_ARRAY_BUFFER.
  std::size_t upload(const void* data, std::size_t bytes, std::size_t align);

  GLuint id() const { return buffer_; }
  std::size_t capacity() const { return capacity_; }
  // Times the store was made anew since the last call (its first making included).
  int takeGrowths();

 private:
  void grow(std::size_t bytes);
  void enterSection(int section);

  GLuint buffer_ = 0;
  std::size_t capacity_ = 0;
  std::size_t head_ = 0;
  int section_ = 0;
  int growths_ = 0;
  std::array<GLsync, kSections> fences_{};
};

}  // namespace platform
