/*
 * Wraps the X11 window of another program in a GdkWindow, whose reference the caller has to
 * release.
 */
#include "platform/webview/gtk/WebKitGtkX11.h"

#include <gdk/gdkx.h>

namespace platform {

GdkWindow* ForeignX11Window(unsigned long x11Window) {
    GdkDisplay* display = gdk_display_get_default();
    if (!x11Window || !display || !GDK_IS_X11_DISPLAY(display))
        return nullptr;
    return gdk_x11_window_foreign_new_for_display(display, static_cast<Window>(x11Window));
}

}  // namespace platform
