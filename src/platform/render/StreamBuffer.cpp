#include "platform/render/StreamBuffer.h"

#include <algorithm>
#include <cstring>

namespace platform {

StreamBuffer::StreamBuffer(std::size_t initialBytes) { grow(std::max<std::size_t>(initialBytes / kSections, 1024)); }

StreamBuffer::~StreamBuffer() {
  for (GLsync& f : fences_)
    if (f) glDeleteSync(f);
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

int StreamBuffer::takeGrowths() {
  const int n = growths_;
  growths_ = 0;
  return n;
}

// A new store with sections of at least `bytes`: the old one may still be read by draws in flight,
// which GL keeps alive for them.
void StreamBuffer::grow(std::size_t bytes) {
  for (GLsync& f : fences_)
    if (f) {
      glDeleteSync(f);
      f = nullptr;
    }
  if (buffer_) glDeleteBuffers(1, &buffer_);
  std::size_t cap = std::max<std::size_t>(capacity_, 4096);
  while (cap / kSections < bytes) cap *= 2;
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cap), nullptr, GL_STREAM_DRAW);
  capacity_ = cap;
  head_ = 0;
  section_ = 0;
  ++growths_;
}

void StreamBuffer::enterSection(int section) {
  GLsync& f = fences_[static_cast<std::size_t>(section)];
  if (f) {
    // Written a lap ago: normally long done, so this returns at once.
    glClientWaitSync(f, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64{1000000000});
    glDeleteSync(f);
    f = nullptr;
  }
  section_ = section;
}

std::size_t StreamBuffer::upload(const void* data, std::size_t bytes, std::size_t align) {
  const std::size_t sectionBytes = capacity_ / kSections;
  if (bytes > sectionBytes) grow(bytes);
  std::size_t offset = (head_ + align - 1) / align * align;
  const std::size_t sectionEnd = (capacity_ / kSections) * static_cast<std::size_t>(section_ + 1);
  if (offset + bytes > sectionEnd) {
    // Leave this section fenced and move to the next (the first after the last).
    GLsync& f = fences_[static_cast<std::size_t>(section_)];
    if (f) glDeleteSync(f);
    f = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    const int next = (section_ + 1) % kSections;
    enterSection(next);
    offset = (capacity_ / kSections) * static_cast<std::size_t>(next);
    offset = (offset + align - 1) / align * align;
    if (offset + bytes > (capacity_ / kSections) * static_cast<std::size_t>(next + 1)) {
      grow(bytes + align);
      offset = 0;
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Unsynchronised: the range is one no draw in flight reads (the fences above see to it).
  void* dst = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                               GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
  if (dst) {
    std::memcpy(dst, data, bytes);
    glUnmapBuffer(GL_ARRAY_BUFFER);
  } else {
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
  }
  head_ = offset + bytes;
  return offset;
}

}  // namespace platform
