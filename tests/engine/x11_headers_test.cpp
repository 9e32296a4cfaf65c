// Engine names must not collide with what X11's headers declare and define
// (`Time`, `Window`, `Status`, `None`, ...): a file that includes them first,
// as any code talking to the X server does, still compiles.
#include <gtest/gtest.h>

#include <type_traits>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define MARBLECAST_HAVE_XLIB 1
#else
#define MARBLECAST_HAVE_XLIB 0
#endif

#include "engine/core/time.h"
#include "engine/render/window.h"

using namespace engine;

namespace {

TEST(X11Headers, EngineHeadersCompileAfterXlib) {
#if MARBLECAST_HAVE_XLIB
    // Both sets of names side by side: X11's at global scope, the engine's
    // in its namespace.
    const ::Window x11Window = 0;
    const ::Time x11Time = 0;
    EXPECT_EQ(x11Window, 0u);
    EXPECT_EQ(x11Time, 0u);
    static_assert(std::is_class_v<engine::Window>);
    static_assert(std::is_class_v<engine::Time>);
    EXPECT_GE(engine::Time::frameCount(), 0);
#else
    GTEST_SKIP() << "X11's headers (X11/Xlib.h) are not installed here; nothing to check";
#endif
}

}  // namespace
