/*
 * Builds and owns an OpenGL context, either on EGL without a surface or on an SDL window, and
 * hides the difference behind one set of calls. The offscreen kind renders into a framebuffer
 * object made of two renderbuffers, while the window kind keeps those names at zero and uses the
 * default framebuffer. Both factories leave the new context current on the calling thread. Methods
 * that touch GL, such as resizeOffscreen and finish, don't switch contexts themselves, so
 * makeCurrent has to come first when several contexts are in use.
 */
#include "platform/render/GpuContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <SDL.h>
#include <spdlog/spdlog.h>

namespace platform {

namespace {

const char* eglErrorName(EGLint e) {
  switch (e) {
    case EGL_SUCCESS: return "EGL_SUCCESS";
    case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
    case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
    case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
    default: return "EGL error";
  }
}

// Matches whole names in a space-separated list by padding both sides with spaces. Without the
// padding, "EGL_EXT_platform" would be found inside "EGL_EXT_platform_base". A null list counts as
// having no extensions.
bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  const std::string all = std::string(" ") + list + " ";
  return all.find(std::string(" ") + name + " ") != std::string::npos;
}

std::string glString(GLenum name) {
  // glGetString returns null on error, and building a std::string from null is undefined, hence
  // the empty fallback.
  const GLubyte* s = glGetString(name);
  return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

std::unique_ptr<GpuContext> GpuContext::createOffscreen(int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "offscreen context: size must be positive";
    return nullptr;
  }
  // Asking with EGL_NO_DISPLAY yields the client extensions, which can be read before any display
  // exists.
  const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!hasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
    error = "offscreen context: EGL_MESA_platform_surfaceless is not available (no Mesa EGL?)";
    return nullptr;
  }
  EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    error = std::string("offscreen context: no surfaceless EGL display (") + eglErrorName(eglGetError()) + ")";
    return nullptr;
  }
  EGLint major = 0, minor = 0;
  // Initialising a display that is already initialised succeeds, so a second offscreen context can
  // go through the same path.
  if (!eglInitialize(display, &major, &minor)) {
    error = std::string("offscreen context: eglInitialize failed (") + eglErrorName(eglGetError()) + ")";
    return nullptr;
  }
  auto fail = [&](const std::string& what) {
    // The display is per process and may serve other contexts: left initialised.
    error = "offscreen context: " + what + " (" + eglErrorName(eglGetError()) + ")";
    return nullptr;
  };
  // EGL's default API is OpenGL ES. The binding is per thread and decides what eglCreateContext
  // makes, so it has to come first.
  if (!eglBindAPI(EGL_OPENGL_API)) return fail("desktop OpenGL is not supported by EGL");

  // A surface type of 0 asks for no surface support at all. Leaving the attribute out would fall
  // back to EGL_WINDOW_BIT and could reject every config on a headless display.
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  eglChooseConfig(display, configAttribs, &config, 1, &count);
  if (count == 0) config = EGL_NO_CONFIG_KHR;  // configless contexts are fine for FBO rendering

  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
  if (context == EGL_NO_CONTEXT) return fail("cannot create a GL 3.3 core context");
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    eglDestroyContext(display, context);
    return fail("cannot make the context current without a surface");
  }

  // From here the object owns the context, so an early return destroys it through the destructor.
  // The constructor is private, which rules out std::make_unique.
  std::unique_ptr<GpuContext> ctx(new GpuContext());
  ctx->eglDisplay_ = display;
  ctx->eglContext_ = context;
  ctx->rendererName_ = glString(GL_RENDERER) + " | " + glString(GL_VERSION);
  if (!ctx->createScreenFbo(width, height, error)) return nullptr;
  spdlog::info("render: offscreen GL context {}x{} on {}", width, height, ctx->rendererName_);
  return ctx;
}

// SDL keeps these values as global state and reads them when a window or context is created, so
// they affect whatever is created next.
void GpuContext::prepareSdlWindowAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

std::unique_ptr<GpuContext> GpuContext::createForWindow(SDL_Window* window, std::string& error) {
  if (!window) {
    error = "window context: no window given";
    return nullptr;
  }
  // SDL can only create a GL context on a window that was made with the OpenGL flag.
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0) {
    error = "window context: the window was not created with SDL_WINDOW_OPENGL";
    return nullptr;
  }
  // Set again because other code may have changed the global attributes since the window was
  // created.
  prepareSdlWindowAttributes();
  SDL_GLContext gl = SDL_GL_CreateContext(window);
  if (!gl) {
    error = std::string("window context: SDL_GL_CreateContext failed: ") + SDL_GetError();
    return nullptr;
  }
  int major = 0, minor = 0, profile = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  // Versions are compared as major * 10 + minor: 3.2 gives 32 and is refused, 3.3 gives 33 and 4.0
  // gives 40, and both pass. SDL has already made the new context current, which epoxy_gl_version
  // needs.
  if (major * 10 + minor < 33 || epoxy_gl_version() < 33) {
    SDL_GL_DeleteContext(gl);
    error = "window context: OpenGL 3.3 core is not available";
    return nullptr;
  }
  std::unique_ptr<GpuContext> ctx(new GpuContext());
  // The window is borrowed and never destroyed here. It must outlive this object, because the
  // destructor makes the context current on it once more.
  ctx->window_ = window;
  ctx->sdlContext_ = gl;
  ctx->rendererName_ = glString(GL_RENDERER) + " | " + glString(GL_VERSION);
  spdlog::info("render: window GL context on {}", ctx->rendererName_);
  return ctx;
}

GpuContext::~GpuContext() {
  // Another offscreen context that was current stays current afterwards.
  const EGLContext previous = eglDisplay_ ? eglGetCurrentContext() : EGL_NO_CONTEXT;
  // GL names belong to a context, so they may only be deleted while this one is current. For a
  // window context the names are zero and nothing is deleted.
  if (makeCurrent()) destroyScreenFbo();
  if (sdlContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(sdlContext_));
  if (eglDisplay_) {
    // The earlier context is restored unless it is the one about to be destroyed; in that case the
    // thread ends up with no current context.
    if (previous != EGL_NO_CONTEXT && previous != eglContext_)
      eglMakeCurrent(eglDisplay_, EGL_NO_SURFACE, EGL_NO_SURFACE, previous);
    else
      eglMakeCurrent(eglDisplay_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    // EGL postpones destroying a context that is still current, which is why it was released
    // above.
    if (eglContext_) eglDestroyContext(eglDisplay_, eglContext_);
    // The display is shared by every context of the process; terminating it
    // would pull it from under another live context, so it stays initialised.
  }
}

bool GpuContext::makeCurrent() {
  if (window_) return SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(sdlContext_)) == 0;
  if (eglDisplay_) return eglMakeCurrent(eglDisplay_, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext_) == EGL_TRUE;
  return false;
}

void GpuContext::present() {
  if (window_)
    SDL_GL_SwapWindow(window_);
  else
    glFlush();
}

void GpuContext::finish() { glFinish(); }

void GpuContext::setVsync(bool on) {
  // The swap interval applies to the current context. Offscreen contexts have no swap, so the call
  // is ignored.
  if (window_) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

glm::ivec2 GpuContext::screenSize() const {
  if (window_) {
    int w = 0, h = 0;
    // The drawable size is in pixels and can exceed the window size on high-density displays.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
  }
  return offscreenSize_;
}

bool GpuContext::resizeOffscreen(int width, int height) {
  if (window_ || width <= 0 || height <= 0) return false;
  // After a failed resize the stored size is {0, 0}, which no valid request equals, so repeating
  // the same size tries again instead of returning early.
  if (glm::ivec2(width, height) == offscreenSize_) return true;
  destroyScreenFbo();
  std::string error;
  if (!createScreenFbo(width, height, error)) {
    spdlog::error("render: {}", error);
    return false;
  }
  return true;
}

// Needs this context to be current and any previous framebuffer destroyed, since the names are
// overwritten. On success the new framebuffer stays bound; on failure everything is deleted again.
bool GpuContext::createScreenFbo(int width, int height, std::string& error) {
  glGenFramebuffers(1, &screenFbo_);
  glGenRenderbuffers(1, &screenColor_);
  glGenRenderbuffers(1, &screenDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, screenColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, screenDepth_);
  // Depth and stencil share one packed buffer, which the combined attachment point below requires.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, screenDepth_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "offscreen context: screen framebuffer incomplete";
    destroyScreenFbo();
    return false;
  }
  // Recorded only once the framebuffer is complete, so a non-zero size means a usable screen.
  offscreenSize_ = {width, height};
  return true;
}

void GpuContext::destroyScreenFbo() {
  if (screenFbo_) glDeleteFramebuffers(1, &screenFbo_);
  if (screenColor_) glDeleteRenderbuffers(1, &screenColor_);
  if (screenDepth_) glDeleteRenderbuffers(1, &screenDepth_);
  // Clearing the names makes a second call harmless, as happens when the destructor runs after a
  // failed creation.
  screenFbo_ = screenColor_ = screenDepth_ = 0;
  offscreenSize_ = {0, 0};
}

}  // namespace platform
