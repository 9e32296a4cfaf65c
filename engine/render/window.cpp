#include "engine/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/screen.h"
#include "engine/render/icon_file.h"

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool HasDisplay() {
    return !Environment("DISPLAY").empty() || !Environment("WAYLAND_DISPLAY").empty();
}

// The drivers for the display the environment names. Left to itself, SDL
// falls back to its offscreen driver when the display does not answer, and
// the game would run on with a window nobody can see.
std::vector<std::string> DisplayDrivers() {
    std::vector<std::string> drivers;
    if (!Environment("WAYLAND_DISPLAY").empty()) drivers.push_back("wayland");
    if (!Environment("DISPLAY").empty()) drivers.push_back("x11");
    return drivers;
}

std::string DisplayName() {
    const std::string wayland = Environment("WAYLAND_DISPLAY");
    return wayland.empty() ? Environment("DISPLAY") : wayland;
}

// Starts SDL's video on the first of the drivers that works; the reason
// when none does.
std::optional<std::string> InitVideo(const std::vector<std::string>& drivers) {
    std::string errors;
    for (const std::string& driver : drivers) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return std::nullopt;
        errors += (errors.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return errors;
}

void RequestCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* whyNot) {
    std::string reason;
    std::unique_ptr<Window> window;
    if (!HasDisplay()) {
        reason = "no display: DISPLAY is not set";
    } else {
        window = Create(options, false, reason);
    }
    if (!window) {
        if (whyNot != nullptr) {
            *whyNot = reason;
        } else {
            Debug::LogWarning("Window: " + reason);
        }
    }
    return window;
}

std::unique_ptr<Window> Window::OpenOffscreen(int width, int height) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.resizable = false;
    options.vsync = false;
    std::string reason;
    if (auto window = Create(options, true, reason)) return window;
    if (HasDisplay()) {
        if (auto window = Create(options, false, reason)) return window;
    }
    Debug::LogWarning("Window: no offscreen OpenGL context: " + reason);
    return nullptr;
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options, bool offscreenDriver,
                                       std::string& whyNot) {
    const std::vector<std::string> drivers =
        offscreenDriver ? std::vector<std::string>{"offscreen"} : DisplayDrivers();
    if (const std::optional<std::string> failure = InitVideo(drivers)) {
        whyNot = offscreenDriver
                     ? "no video (offscreen driver): " + *failure
                     : "the display \"" + DisplayName() + "\" does not answer (" + *failure + ")";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    RequestCoreContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (impl->window) impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        whyNot = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    if (epoxy_gl_version() < 33) {
        whyNot = "the OpenGL context is older than 3.3";
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window(std::move(impl)));
    window->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    window->renderer_ = renderer ? renderer : "";
    window->SetVSync(options.vsync);
    window->UpdateSize();
    return window;
}

void Window::SetEventHandler(std::function<void(const WindowEvent&)> handler) {
    handler_ = std::move(handler);
}

bool Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(&event);
    return !quitRequested_;
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(impl_->window); }

bool Window::SetVSync(bool on) {
    if (!on) return SDL_GL_SetSwapInterval(0) == 0;
    // Adaptive first, then plain; either may be refused.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

bool Window::SetIcon(const std::filesystem::path& file) {
    std::string whyNot;
    std::optional<IconPicture> icon = IconFile::Read(file, whyNot);
    SDL_Surface* surface = nullptr;
    if (icon) {
        static_assert(sizeof(Color32) == 4, "icon pixels are read as packed RGBA bytes");
        // Color32 is four bytes, red first, whatever the machine's byte order.
        surface = SDL_CreateRGBSurfaceWithFormatFrom(icon->pixels.data(), icon->width, icon->height,
                                                     32, icon->width * 4, SDL_PIXELFORMAT_RGBA32);
        if (surface == nullptr) whyNot = SDL_GetError();
    }
    if (surface == nullptr) {
        Debug::LogWarning("Window: no icon from " + file.string() + ": " + whyNot);
        return false;
    }
    // SDL copies the pixels; the surface only borrows them until then.
    SDL_SetWindowIcon(impl_->window, surface);
    SDL_FreeSurface(surface);
    return true;
}

void Window::UpdateSize() {
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(impl_->window, &drawableWidth, &drawableHeight);
    if (drawableWidth <= 0 || drawableHeight <= 0) {
        SDL_GetWindowSize(impl_->window, &drawableWidth, &drawableHeight);
    }
    width_ = drawableWidth;
    height_ = drawableHeight;
    Screen::SetSize(width_, height_);
}

void Window::Translate(const void* sdlEvent) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(impl_->window, &windowWidth, &windowHeight);
    // Window coordinates (top-left, points) to drawable pixels (bottom-left).
    const float scaleX = static_cast<float>(width_) / static_cast<float>(std::max(1, windowWidth));
    const float scaleY =
        static_cast<float>(height_) / static_cast<float>(std::max(1, windowHeight));
    auto toPixels = [&](WindowEvent& out, int x, int y) {
        out.x = static_cast<float>(x) * scaleX;
        out.y = static_cast<float>(height_) - static_cast<float>(y) * scaleY;
    };
    WindowEvent out;
    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            out.type = WindowEvent::Type::Quit;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                UpdateSize();
                out.type = WindowEvent::Type::Resized;
                out.width = width_;
                out.height = height_;
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                out.type = WindowEvent::Type::FocusLost;
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                out.type = WindowEvent::Type::FocusGained;
            } else {
                return;
            }
            break;
        case SDL_MOUSEMOTION:
            out.type = WindowEvent::Type::MouseMove;
            toPixels(out, event.motion.x, event.motion.y);
            out.fromTouch = event.motion.which == SDL_TOUCH_MOUSEID;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.type = event.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::MouseDown
                                                         : WindowEvent::Type::MouseUp;
            toPixels(out, event.button.x, event.button.y);
            out.button = MouseButton(event.button.button);
            out.fromTouch = event.button.which == SDL_TOUCH_MOUSEID;
            break;
        case SDL_MOUSEWHEEL: {
            out.type = WindowEvent::Type::MouseWheel;
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.x = flip * static_cast<float>(event.wheel.x);
            out.y = flip * static_cast<float>(event.wheel.y);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            out.type = event.type == SDL_FINGERDOWN ? WindowEvent::Type::FingerDown
                       : event.type == SDL_FINGERUP ? WindowEvent::Type::FingerUp
                                                    : WindowEvent::Type::FingerMove;
            // Fingers come normalised to the window, top-left origin.
            out.x = event.tfinger.x * static_cast<float>(width_);
            out.y = (1.0f - event.tfinger.y) * static_cast<float>(height_);
            out.finger = static_cast<std::int64_t>(event.tfinger.fingerId);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.type =
                event.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
            out.key = static_cast<int>(event.key.keysym.sym);
            out.repeat = event.key.repeat != 0;
            break;
        default:
            return;
    }
    if (handler_) handler_(out);
}

}  // namespace engine
