#pragma once
// The one place that includes GDK's X11 header, whose Xlib macros (None, Bool, Window)
// clash with the engine's names.
typedef struct _GdkWindow GdkWindow;

namespace platform {

// A new reference to another program's (SDL's) X11 window, or null when the display is
// not X11 or the window is gone.
GdkWindow* ForeignX11Window(unsigned long x11Window);

}  // namespace platform
